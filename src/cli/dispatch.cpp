/*
 * Maps the command word to its handler by a linear scan over a fixed table. Also provides
 * output_mode and unknown_command, which the handlers share.
 */
#include "cli/dispatch.h"

#include <string_view>
#include <utility>

namespace {

using Handler = CommandOutcome (*)(const ParsedArgs&);

// Names must match exactly. help and version are absent because run_cli answers them before
// dispatching.
constexpr std::pair<std::string_view, Handler> k_commands[] = {
    {"rooms", cmd_rooms},       {"messages", cmd_messages}, {"search", cmd_search},
    {"new", cmd_new},           {"cursors", cmd_cursors},   {"schedule", cmd_schedule},
    {"status", cmd_status},     {"mcp", cmd_mcp},           {"install", cmd_install},
    {"probe-popups", cmd_probe_popups},
};

}  // namespace

OutputMode output_mode(const ParsedArgs& args) { return args.json ? OutputMode::json : OutputMode::text; }

CliError unknown_command(const std::string& word) { return CliError{"알 수 없는 명령: " + word + " (vimlo-agent help)"}; }

CommandOutcome dispatch_command(const std::string& word, const ParsedArgs& args) {
    for (const auto& [name, handler] : k_commands)
        if (name == word) return handler(args);
    return unknown_command(word);
}
