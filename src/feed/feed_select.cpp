#include <algorithm>
#include <iterator>
#include <utility>

#include "feed/feed_item.h"

namespace {

// The order of returned items after a cursor.
bool comes_before(const FeedItem& a, const FeedItem& b) {
    if (a.sort_key != b.sort_key) return a.sort_key < b.sort_key;
    if (a.kind != b.kind) return a.kind == ItemKind::message;
    return a.id < b.id;
}

std::int64_t max_id(const std::vector<FeedItem>& items, ItemKind kind, std::int64_t floor) {
    for (const auto& item : items)
        if (item.kind == kind) floor = std::max(floor, item.id);
    return floor;
}

}  // namespace

FeedSelection select_after_cursor(std::vector<FeedItem> messages, std::vector<FeedItem> notifications,
                                  std::size_t limit, const FeedCursor& start, std::int64_t notification_max) {
    // Sorting the whole window by time and cutting it could keep an item
    // while leaving out one of the same kind with a smaller id (ids need not
    // rise with time); the cursor would then pass over the one left out.
    // Walking both id-ordered streams keeps a prefix of each instead.
    FeedSelection out;
    std::size_t m = 0, n = 0;
    while (out.items.size() < limit && (m < messages.size() || n < notifications.size())) {
        const bool take_message =
            n == notifications.size() || (m < messages.size() && !comes_before(notifications[n], messages[m]));
        out.items.push_back(std::move(take_message ? messages[m++] : notifications[n++]));
    }
    std::stable_sort(out.items.begin(), out.items.end(), comes_before);
    out.has_more = messages.size() + notifications.size() > limit;
    out.cursor.message_id = max_id(out.items, ItemKind::message, start.message_id);
    out.cursor.notification_id = max_id(out.items, ItemKind::notification, start.notification_id);
    // Nothing was cut, so every unlinked notification was seen; the rest up
    // to the maximum are linked ones the fetch never returns.
    if (!out.has_more) out.cursor.notification_id = std::max(out.cursor.notification_id, notification_max);
    return out;
}

FeedSelection select_first_run(std::vector<FeedItem> messages, std::vector<FeedItem> notifications,
                               std::size_t limit, std::int64_t message_max, std::int64_t notification_max) {
    FeedSelection out;
    out.items = std::move(messages);
    out.items.insert(out.items.end(), std::make_move_iterator(notifications.begin()),
                     std::make_move_iterator(notifications.end()));
    out.cursor.message_id = max_id(out.items, ItemKind::message, message_max);
    out.cursor.notification_id = max_id(out.items, ItemKind::notification, notification_max);
    std::stable_sort(out.items.begin(), out.items.end(), [](const FeedItem& a, const FeedItem& b) {
        if (a.sort_key != b.sort_key) return a.sort_key > b.sort_key;
        return a.id > b.id;
    });
    if (out.items.size() > limit) out.items.resize(limit);
    std::reverse(out.items.begin(), out.items.end());
    return out;
}
