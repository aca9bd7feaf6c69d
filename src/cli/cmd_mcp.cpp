#include "cli/commands.h"
#include "mcp/session.h"

// The session answers on standard output itself; there is no result to emit.
CommandOutcome cmd_mcp(const ParsedArgs& args) { return serve_mcp(args.data_folder); }
