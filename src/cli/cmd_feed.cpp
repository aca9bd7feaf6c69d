#include "cli/commands.h"
#include "feed/cursors_listing.h"
#include "feed/feed.h"

// --limit defaults to 100, and a non-numeric value is returned as the CliError before anything is
// read.
CommandOutcome cmd_new(const ParsedArgs& args) {
    const auto limit = number_option(args, "--limit", 100);
    if (const auto* e = std::get_if<CliError>(&limit)) return *e;
    const Json result = get_new_messages(args.data_folder, option_value(args, "--since"),
                                         option_value(args, "--consumer"), std::get<std::int64_t>(limit),
                                         has_option(args, "--peek"));
    return emit_result(output_mode(args), result, render_feed_text);
}

CommandOutcome cmd_cursors(const ParsedArgs& args) {
    return emit_result(output_mode(args), list_cursors(args.data_folder), render_cursors_text);
}
