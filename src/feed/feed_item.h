#pragma once
// Feed items as fetched from the store, and choosing which ones a call
// returns.
#include <cstdint>
#include <string>
#include <vector>

#include "feed/cursor.h"
#include "util/json.h"

enum class ItemKind { message, notification };

struct FeedItem {
    std::string sort_key;  // sent_at (or loaded-at) / received_at, compared bytewise
    Json object;           // the item as the feed returns it
    std::int64_t id = 0;
    ItemKind kind = ItemKind::message;
};

struct FeedSelection {
    std::vector<FeedItem> items;  // oldest first
    FeedCursor cursor;
    bool has_more = false;
};

// After a cursor. messages and notifications are each in ascending id
// order, at most limit + 1 of each. Keeps, per kind, exactly the smallest
// fetched ids (so the new cursor never passes an undelivered item), then
// orders them by sort key, messages before notifications on equal keys,
// then by id. With nothing cut, the notification cursor also passes over
// everything up to notification_max.
FeedSelection select_after_cursor(std::vector<FeedItem> messages, std::vector<FeedItem> notifications,
                                  std::size_t limit, const FeedCursor& start, std::int64_t notification_max);

// First run: the most recent limit items (by sort key, then id) of the
// fetched ones, oldest first; the cursor starts from the maxima.
FeedSelection select_first_run(std::vector<FeedItem> messages, std::vector<FeedItem> notifications,
                               std::size_t limit, std::int64_t message_max, std::int64_t notification_max);
