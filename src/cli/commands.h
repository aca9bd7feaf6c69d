#pragma once
// One handler per command word; each calls its operation and emits the
// result. The exit code, or a CliError.
#include <variant>

#include "cli/args.h"
#include "cli/output.h"

using CommandOutcome = std::variant<int, CliError>;

OutputMode output_mode(const ParsedArgs& args);

CommandOutcome cmd_rooms(const ParsedArgs& args);
CommandOutcome cmd_messages(const ParsedArgs& args);
CommandOutcome cmd_search(const ParsedArgs& args);
CommandOutcome cmd_new(const ParsedArgs& args);
CommandOutcome cmd_cursors(const ParsedArgs& args);
CommandOutcome cmd_schedule(const ParsedArgs& args);
CommandOutcome cmd_status(const ParsedArgs& args);
CommandOutcome cmd_mcp(const ParsedArgs& args);
CommandOutcome cmd_install(const ParsedArgs& args);
CommandOutcome cmd_probe_popups(const ParsedArgs& args);

// The answer of a command whose operation is not built yet.
CliError unknown_command(const std::string& word);
