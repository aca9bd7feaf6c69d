#pragma once
#include <string>

#include "mcp/operations.h"
#include "mcp/rpc.h"
#include "util/json.h"

struct ToolOutcome {
    Json structured;  // the object the tool returned
    bool is_error = false;
};

// Runs one catalogue tool with its arguments (not checked against the
// schema) and returns its result object. The name must be a catalogue name.
ToolOutcome call_tool(const std::string& data_folder, const std::string& name, const Json& arguments,
                      const McpOperations& ops = default_operations());

// True when the result has "ok" and it is the boolean false.
bool is_failure_result(const Json& result);

// "tools/call": the tool result, or -32602 for a name not in the catalogue.
MethodOutcome handle_tools_call(const McpContext& ctx, const Json& params);

// "tools/list": {"tools": the catalogue}; params are ignored.
MethodOutcome handle_tools_list(const McpContext& ctx, const Json& params);
