/*
 * Runs the line-based MCP loop. Each input line is checked for UTF-8, trimmed, handed to
 * handle_mcp_line, and any reply is written back with a newline; serve_mcp wires this loop to the
 * process's standard streams.
 */
#include "mcp/session.h"

#include "mcp/lifecycle.h"
#include "mcp/message.h"
#include "platform/platform.h"
#include "util/utf8.h"

int run_mcp_session(const std::string& data_folder, const McpStreams& streams, const McpOperations& ops) {
    LineReader reader(streams.read);
    while (auto line = reader.next()) {
        // An invalid line ends the whole session; it is not skipped.
        if (!is_valid_utf8(*line)) break;
        const std::string text = trim_unicode(*line);
        if (text.empty()) continue;
        auto reply = handle_mcp_line(data_folder, text, ops);
        // When handle_mcp_line gives no reply, nothing is written for that line.
        if (!reply) continue;
        reply->push_back('\n');
        if (!streams.write(*reply)) break;
    }
    return 0;
}

int serve_mcp(const std::string& data_folder) {
    platform::write_stderr(std::string("vimlo-agent MCP ") + k_server_version + " · data " + data_folder + "\n");
    const McpStreams streams{
        platform::read_stdin,
        [](std::string_view reply) { return platform::write_stdout(reply) && platform::flush_stdout(); },
    };
    return run_mcp_session(data_folder, streams);
}
