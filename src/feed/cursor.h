#pragma once
// A consumer's position in the feed and its text form m<id>.n<id>.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct FeedCursor {
    std::int64_t message_id = 0;       // largest message id delivered
    std::int64_t notification_id = 0;  // largest notification id delivered or passed over
    bool operator==(const FeedCursor&) const = default;
};

// Accepts a bare message id ("120") or pieces "m<id>"/"n<id>" separated by
// "." or "," (a later piece wins), after trimming Unicode white space.
// Absent when the text is empty after trimming or does not parse.
std::optional<FeedCursor> parse_cursor(std::string_view text);

// "m{}.n{}", the only form the program writes.
std::string format_cursor(const FeedCursor& cursor);
