#include "cli/commands.h"
#include "status/status.h"

// Emits collect_status's result for the data folder in the chosen mode.
CommandOutcome cmd_status(const ParsedArgs& args) {
    return emit_result(output_mode(args), collect_status(args.data_folder), render_status_text);
}
