/*
 * Dispatches "tools/call" and "tools/list". handle_tools_call checks the name against the
 * catalogue and takes "arguments", using an empty object when that member is missing. call_tool
 * runs run_tool, which reads each tool's arguments and calls one McpOperations member; any thrown
 * exception becomes a failure object. is_failure_result derives isError from an "ok" false member.
 * tool_result then carries the object twice: as compact JSON text in content, and unchanged as
 * structuredContent.
 */
#include "mcp/tool_call.h"

#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "mcp/tool_args.h"
#include "mcp/tool_catalogue.h"
#include "util/numbers.h"

namespace {

// Its "ok" false is what makes is_failure_result report the call as failed; the error text names
// the missing argument.
Json argument_failure(const char* code) {
    Json r = Json::object();
    r["ok"] = false;
    r["error"] = code;
    return r;
}

// The graph tools pass every text argument they find, whatever their schema
// lists, and always the limit.
std::vector<GraphParam> graph_params(const Json& args, std::int64_t default_limit) {
    std::vector<GraphParam> params;
    for (const char* key : {"type", "room", "q"})
        if (auto v = text_argument(args, key)) params.push_back({key, *v});
    // The limit is always sent as decimal text; with no limit argument get_graph sends "200" and
    // query_entities "50".
    params.push_back({"limit", std::to_string(limit_argument(args, default_limit))});
    return params;
}

Json run_tool(const std::string& folder, std::string_view name, const Json& args, const McpOperations& ops) {
    if (name == "list_rooms") return ops.list_rooms(folder);
    if (name == "get_messages") {
        const auto room = text_argument(args, "room");
        if (!room) return argument_failure("room_required");
        // The limit is passed unclamped here, unlike get_schedule_candidates, and since is passed
        // untrimmed.
        return ops.get_messages(folder, *room, limit_argument(args, 50), before_id_argument(args),
                                text_argument(args, "since"));
    }
    if (name == "search_messages") {
        const auto q = text_argument(args, "q");
        if (!q) return argument_failure("q_required");
        return ops.search_messages(folder, *q, text_argument(args, "room"), limit_argument(args, 50));
    }
    if (name == "get_new_messages") {
        return ops.get_new_messages(folder, text_argument(args, "since"), text_argument(args, "consumer"),
                                    limit_argument(args, 100), peek_argument(args));
    }
    if (name == "get_schedule_candidates")
        return ops.schedule(folder, text_argument(args, "room"), clamp_i64(limit_argument(args, 30), 1, 200));
    if (name == "get_graph") return ops.graph_request(folder, "/api/v1/graph", graph_params(args, 200));
    if (name == "query_entities")
        return ops.graph_request(folder, "/api/v1/graph/entities", graph_params(args, 50));
    if (name == "get_entity") {
        const auto id = entity_id_argument(args);
        if (!id) return argument_failure("id_required");
        // The path is rendered from the integer value, so a JSON 42 and a string holding 42 both
        // give /api/v1/graph/entities/42.
        return ops.graph_request(folder, "/api/v1/graph/entities/" + std::to_string(*id), {});
    }
    if (name == "get_status") return ops.collect_status(folder);
    return argument_failure("unknown_tool");  // not reached: callers check the catalogue
}

Json tool_result(ToolOutcome outcome) {
    Json text = Json::object();
    text["type"] = "text";
    text["text"] = json_compact(outcome.structured);
    Json r = Json::object();
    r["content"] = Json::array({std::move(text)});
    r["structuredContent"] = std::move(outcome.structured);
    r["isError"] = outcome.is_error;
    return r;
}

}  // namespace

bool is_failure_result(const Json& result) {
    if (!result.is_object()) return false;
    const auto it = result.find("ok");
    return it != result.end() && it->is_boolean() && !it->get<bool>();
}

ToolOutcome call_tool(const std::string& data_folder, const std::string& name, const Json& arguments,
                      const McpOperations& ops) {
    Json structured;
    try {
        structured = run_tool(data_folder, name, arguments, ops);
    } catch (const std::exception& e) {
        // Operations report failures as values; should one throw anyway, the
        // call fails like any other tool failure instead of ending the session.
        structured = argument_failure("internal_error");
        structured["error"] = std::string(e.what());
    }
    // A result without "ok", or with "ok" true or not a boolean, does not count as an error.
    const bool failed = is_failure_result(structured);
    return {std::move(structured), failed};
}

MethodOutcome handle_tools_call(const McpContext& ctx, const Json& params) {
    const std::string name = string_param(params, "name");
    if (!find_tool(tool_catalogue(), name)) return RpcError{-32602, "Unknown tool: " + name};
    const Json& p = params_object(params);
    const auto it = p.find("arguments");
    static const Json no_arguments = Json::object();
    // Arguments that are present but not an object are passed on, and the tool_args readers then
    // find no members in them.
    const Json& arguments = it != p.end() ? *it : no_arguments;
    return tool_result(call_tool(ctx.data_folder, name, arguments, ctx.operations));
}

MethodOutcome handle_tools_list(const McpContext&, const Json&) {
    Json r = Json::object();
    r["tools"] = tool_catalogue();
    return r;
}
