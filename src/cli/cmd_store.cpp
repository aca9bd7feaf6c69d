#include "cli/commands.h"

// Not built yet: answers as an unknown command.
CommandOutcome cmd_rooms(const ParsedArgs&) { return unknown_command("rooms"); }
CommandOutcome cmd_messages(const ParsedArgs&) { return unknown_command("messages"); }
CommandOutcome cmd_search(const ParsedArgs&) { return unknown_command("search"); }
