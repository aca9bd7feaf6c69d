#include "cli/commands.h"
#include "popups/probe.h"
#include "util/numbers.h"

// Builds ProbeOptions from the flags and runs the popup probe. The executable defaults to
// VimloTalk.exe and --seconds defaults to 120.
CommandOutcome cmd_probe_popups(const ParsedArgs& args) {
    ProbeOptions o;
    o.exe_name = option_value(args, "--exe").value_or("VimloTalk.exe");
    const auto seconds = number_option(args, "--seconds", 120);
    if (const auto* e = std::get_if<CliError>(&seconds)) return *e;
    // Clamped to 1..3600, so 0 becomes 1 and 9999 becomes 3600.
    o.seconds = clamp_i64(std::get<std::int64_t>(seconds), 1, 3600);
    o.show_text = has_option(args, "--show-text");
    o.self_test = has_option(args, "--self-test");
    o.lines = args.json ? EventLines::json : EventLines::text;
    return emit_result(output_mode(args), probe_popups(o), render_probe_text);
}
