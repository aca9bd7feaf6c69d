#pragma once
// The MCP session on standard streams.
#include <functional>
#include <string>
#include <string_view>

#include "mcp/line_reader.h"
#include "mcp/operations.h"

struct McpStreams {
    LineReader::ChunkSource read;                // appends input bytes
    std::function<bool(std::string_view)> write;  // writes and flushes one reply line
};

// Reads messages line by line and answers each with one line until input
// ends, a read fails, a line is not UTF-8 or a write fails. Returns 0.
int run_mcp_session(const std::string& data_folder, const McpStreams& streams,
                    const McpOperations& ops = default_operations());

// The session on the process's standard streams, after the banner on
// standard error. Returns the exit code, always 0.
int serve_mcp(const std::string& data_folder);
