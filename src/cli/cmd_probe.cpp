#include "cli/commands.h"

// Not built yet: answers as an unknown command.
CommandOutcome cmd_probe_popups(const ParsedArgs&) { return unknown_command("probe-popups"); }
