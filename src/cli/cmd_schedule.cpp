#include "cli/commands.h"
#include "schedule/schedule.h"
#include "util/numbers.h"

// Lists schedule candidates, optionally for the room named by --room.
CommandOutcome cmd_schedule(const ParsedArgs& args) {
    const auto limit = number_option(args, "--limit", 30);
    if (const auto* e = std::get_if<CliError>(&limit)) return *e;
    // Clamped to 1..200 after parsing, so -5 gives 1 and only non-numeric text is an error.
    const std::int64_t clamped = clamp_i64(std::get<std::int64_t>(limit), 1, 200);
    const Json result = schedule_result(schedule_candidates(args.data_folder, option_value(args, "--room"), clamped));
    return emit_result(output_mode(args), result, render_schedule_text);
}
