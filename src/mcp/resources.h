#pragma once
// The two fixed JSON resources, and the empty template and prompt lists.
#include "mcp/rpc.h"
#include "util/json.h"

// The room list and the status report, as resource descriptors.
Json resource_catalogue();

// "resources/list": {"resources": the catalogue}.
MethodOutcome handle_resources_list(const McpContext& ctx, const Json& params);
// "resources/templates/list": {"resourceTemplates": []}.
MethodOutcome handle_resource_templates_list(const McpContext& ctx, const Json& params);
// "resources/read": the content of a known URI, else -32002. A content whose
// "ok" is false is delivered like any other.
MethodOutcome handle_resources_read(const McpContext& ctx, const Json& params);
// "prompts/list": {"prompts": []}.
MethodOutcome handle_prompts_list(const McpContext& ctx, const Json& params);
