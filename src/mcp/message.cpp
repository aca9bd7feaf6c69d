/*
 * Turns one input line into at most one reply line. The line is parsed with a depth cap, and a
 * batch array is handled element by element. Each object is classified as a request, a
 * notification or invalid before its method is looked up in k_methods and run. Handler results,
 * RpcErrors and thrown exceptions all end up in JSON-RPC reply envelopes that echo the request id.
 */
#include "mcp/message.h"

#include <exception>
#include <utility>

#include "mcp/lifecycle.h"
#include "mcp/resources.h"
#include "mcp/rpc.h"
#include "mcp/tool_call.h"

namespace {

using Handler = MethodOutcome (*)(const McpContext&, const Json&);

// Methods are found by a linear scan on exact names, and anything not listed gets -32601.
constexpr std::pair<std::string_view, Handler> k_methods[] = {
    {"initialize", handle_initialize},
    {"ping", handle_ping},
    {"tools/list", handle_tools_list},
    {"tools/call", handle_tools_call},
    {"resources/list", handle_resources_list},
    {"resources/templates/list", handle_resource_templates_list},
    {"resources/read", handle_resources_read},
    {"prompts/list", handle_prompts_list},
};

// Deeper JSON than this is refused while parsing, before it can exhaust the
// stack anywhere.
constexpr std::size_t k_max_depth = 512;

Json success_reply(const Json& id, Json result) {
    Json r = Json::object();
    r["jsonrpc"] = "2.0";
    r["id"] = id;
    r["result"] = std::move(result);
    return r;
}

Json error_reply(const Json& id, const RpcError& e) {
    Json error = Json::object();
    error["code"] = e.code;
    error["message"] = e.message;
    Json r = Json::object();
    r["jsonrpc"] = "2.0";
    r["id"] = id;
    r["error"] = std::move(error);
    return r;
}

MethodOutcome dispatch(const McpContext& ctx, const std::string& method, const Json& params) {
    for (const auto& [name, handler] : k_methods)
        if (name == method) return handler(ctx, params);
    return RpcError{-32601, "Method not found: " + method};
}

}  // namespace

const Json& params_object(const Json& params) {
    static const Json empty = Json::object();
    // Handlers call this so that params given as an array, string or null behave like {}.
    return params.is_object() ? params : empty;
}

std::string string_param(const Json& params, const char* name) {
    const Json& p = params_object(params);
    const auto it = p.find(name);
    // A missing or non-string member gives an empty string, not an error.
    return it != p.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<Json> handle_mcp_message(const std::string& data_folder, const Json& message,
                                       const McpOperations& ops) {
    if (!message.is_object()) return std::nullopt;
    const auto id_it = message.find("id");
    const auto method_it = message.find("method");
    const bool has_id = id_it != message.end();
    // A message whose method is missing or not a string gets -32600 only if it carries an id to
    // answer; otherwise it is dropped without a reply.
    if (method_it == message.end() || !method_it->is_string()) {
        // The id is echoed exactly as sent, whatever its JSON type, including null.
        if (has_id) return error_reply(*id_it, {-32600, "Invalid Request"});
        return std::nullopt;
    }
    if (!has_id) return std::nullopt;  // notifications are accepted and ignored

    const auto params_it = message.find("params");
    static const Json no_params = Json::object();
    // Missing params are replaced by {}; params that are present but not an object are passed on
    // for params_object to handle.
    const Json& params = params_it != message.end() ? *params_it : no_params;
    const McpContext ctx{data_folder, ops};
    MethodOutcome outcome;
    try {
        outcome = dispatch(ctx, method_it->get_ref<const std::string&>(), params);
    } catch (const std::exception&) {
        // Handlers read with checks and catch what operations throw; this
        // keeps anything unforeseen from ending the session.
        outcome = RpcError{-32603, "Internal error"};
    }
    if (auto* e = std::get_if<RpcError>(&outcome)) return error_reply(*id_it, *e);
    return success_reply(*id_it, std::move(std::get<Json>(outcome)));
}

std::optional<std::string> handle_mcp_line(const std::string& data_folder, std::string_view line,
                                           const McpOperations& ops) {
    const Json value = json_parse(line, k_max_depth);
    // A line that fails to parse gets a single parse-error reply with a null id, since no id could
    // be read from it.
    if (value.is_discarded()) return json_compact(error_reply(nullptr, {-32700, "Parse error"}));
    if (!value.is_array()) {
        auto reply = handle_mcp_message(data_folder, value, ops);
        if (!reply) return std::nullopt;
        return json_compact(*reply);
    }
    Json replies = Json::array();
    // Batch replies keep the order of their requests. Non-objects and notifications add nothing,
    // so [] or a batch of only notifications gives no reply line.
    for (const Json& element : value)
        if (auto reply = handle_mcp_message(data_folder, element, ops)) replies.push_back(std::move(*reply));
    if (replies.empty()) return std::nullopt;
    return json_compact(replies);
}
