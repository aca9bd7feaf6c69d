#include "cli/commands.h"

// Not built yet: answers as an unknown command.
CommandOutcome cmd_schedule(const ParsedArgs&) { return unknown_command("schedule"); }
