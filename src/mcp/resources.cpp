/*
 * Serves the two fixed JSON resources and the empty resource-template and prompt lists to the MCP
 * method handlers. The catalogue builds one descriptor per URI with descriptor. "resources/read"
 * checks the URI against the same two constants. read_content then calls the matching operation
 * with the session's data folder, and the result is embedded as compact JSON text. A thrown
 * exception becomes an object whose "ok" is false, so reading a known URI never yields an RPC
 * error.
 */
#include "mcp/resources.h"

#include <exception>

namespace {

constexpr const char* k_rooms_uri = "vimlo-agent://rooms";
constexpr const char* k_status_uri = "vimlo-agent://status";
constexpr const char* k_json_mime = "application/json";

Json descriptor(const char* uri, const char* name, const char* title) {
    Json d = Json::object();
    d["uri"] = uri;
    d["name"] = name;
    d["title"] = title;
    d["mimeType"] = k_json_mime;
    return d;
}

Json single_member(const char* name, Json value) {
    Json r = Json::object();
    r[name] = std::move(value);
    return r;
}

Json read_content(const McpContext& ctx, const std::string& uri) {
    try {
        // The ternary relies on the caller having checked the URI already: any URI other than the
        // rooms one reads the status report.
        return uri == k_rooms_uri ? ctx.operations.list_rooms(ctx.data_folder)
                                  : ctx.operations.collect_status(ctx.data_folder);
    } catch (const std::exception& e) {
        // Same answer as a throwing tool: a failure object, not a lost session.
        Json r = Json::object();
        r["ok"] = false;
        r["error"] = std::string(e.what());
        return r;
    }
}

}  // namespace

Json resource_catalogue() {
    return Json::array({descriptor(k_rooms_uri, "rooms", "대화방 목록"),
                        descriptor(k_status_uri, "status", "Vimlo Agent 상태")});
}

MethodOutcome handle_resources_list(const McpContext&, const Json&) {
    return single_member("resources", resource_catalogue());
}

MethodOutcome handle_resource_templates_list(const McpContext&, const Json&) {
    return single_member("resourceTemplates", Json::array());
}

MethodOutcome handle_prompts_list(const McpContext&, const Json&) { return single_member("prompts", Json::array()); }

MethodOutcome handle_resources_read(const McpContext& ctx, const Json& params) {
    const std::string uri = string_param(params, "uri");
    if (uri != k_rooms_uri && uri != k_status_uri) return RpcError{-32002, "Resource not found: " + uri};
    Json content = Json::object();
    content["uri"] = uri;
    content["mimeType"] = k_json_mime;
    content["text"] = json_compact(read_content(ctx, uri));
    return single_member("contents", Json::array({std::move(content)}));
}
