#include "cli/commands.h"

// Not built yet: answers as an unknown command.
CommandOutcome cmd_new(const ParsedArgs&) { return unknown_command("new"); }
CommandOutcome cmd_cursors(const ParsedArgs&) { return unknown_command("cursors"); }
