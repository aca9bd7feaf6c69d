#pragma once
// Message classification, the method table and the reply envelopes.
#include <optional>
#include <string>
#include <string_view>

#include "mcp/operations.h"
#include "util/json.h"

// One message (not a batch): the reply object, or nothing when none is due
// (notifications, non-objects, objects without id and method). Never throws.
std::optional<Json> handle_mcp_message(const std::string& data_folder, const Json& message,
                                       const McpOperations& ops = default_operations());

// One input line, already trimmed and known to be UTF-8: the reply line's
// JSON text (without the line feed), or nothing when no reply is due.
std::optional<std::string> handle_mcp_line(const std::string& data_folder, std::string_view line,
                                           const McpOperations& ops = default_operations());
