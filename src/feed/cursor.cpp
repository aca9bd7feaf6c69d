/*
 * Turns cursor text into a FeedCursor and back; parse_cursor accepts more forms than format_cursor
 * writes.
 */
#include "feed/cursor.h"

#include "util/numbers.h"
#include "util/utf8.h"

std::optional<FeedCursor> parse_cursor(std::string_view text) {
    const std::string t = trim_unicode(text);
    if (t.empty()) return std::nullopt;
    // A bare number sets only the message id, so "120" gives m120.n0.
    if (const auto id = parse_i64(t)) return FeedCursor{*id, 0};
    FeedCursor cursor;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = t.find_first_of(".,", start);
        // On the last piece end is npos, so end - start is huge and substr simply takes the rest
        // of the text.
        const std::string_view piece = std::string_view(t).substr(start, end - start);
        // Empty pieces, as in "m1..n2" or a trailing separator, reject the whole text; "m5,n7"
        // gives {5, 7} and "m5.m9" gives message id 9.
        if (piece.empty() || (piece[0] != 'm' && piece[0] != 'n')) return std::nullopt;
        const auto id = parse_i64(piece.substr(1));
        if (!id) return std::nullopt;
        (piece[0] == 'm' ? cursor.message_id : cursor.notification_id) = *id;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return cursor;
}

std::string format_cursor(const FeedCursor& cursor) {
    return "m" + std::to_string(cursor.message_id) + ".n" + std::to_string(cursor.notification_id);
}
