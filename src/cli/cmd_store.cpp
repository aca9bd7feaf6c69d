/*
 * Handlers for rooms, messages and search. Each turns bad arguments into a CliError before calling
 * the store.
 */
#include "cli/commands.h"
#include "store/messages.h"
#include "store/rooms.h"
#include "store/search.h"
#include "util/numbers.h"
#include "util/utf8.h"

CommandOutcome cmd_rooms(const ParsedArgs& args) {
    return emit_result(output_mode(args), list_rooms(args.data_folder), render_rooms_text);
}

CommandOutcome cmd_messages(const ParsedArgs& args) {
    // positional[0] is the command word, so the room is the second positional word; any extra
    // words are ignored.
    if (args.positional.size() < 2) return CliError{"방 이름이 필요합니다: vimlo-agent messages <방>"};
    std::optional<std::int64_t> before_id;
    if (const auto text = option_value(args, "--before-id")) {
        before_id = parse_i64(*text);
        // Checked before --limit, so a bad id is reported first.
        if (!before_id) return CliError{"--before-id는 숫자여야 합니다."};
    }
    const auto limit = number_option(args, "--limit", 50);
    if (const auto* e = std::get_if<CliError>(&limit)) return *e;
    const Json result = get_messages(args.data_folder, args.positional[1], std::get<std::int64_t>(limit), before_id,
                                     option_value(args, "--since"));
    return emit_result(output_mode(args), result, render_messages_text);
}

CommandOutcome cmd_search(const ParsedArgs& args) {
    std::string query;
    // Words after the command are joined by single spaces, so "search a b" queries "a b"; spaces
    // inside a single argument are kept.
    for (std::size_t i = 1; i < args.positional.size(); ++i) query += (i > 1 ? " " : "") + args.positional[i];
    if (trim_unicode(query).empty()) return CliError{"검색어가 필요합니다: vimlo-agent search <검색어>"};
    const auto limit = number_option(args, "--limit", 50);
    if (const auto* e = std::get_if<CliError>(&limit)) return *e;
    const Json result =
        search_messages(args.data_folder, query, option_value(args, "--room"), std::get<std::int64_t>(limit));
    return emit_result(output_mode(args), result, render_search_text);
}
