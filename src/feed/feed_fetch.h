#pragma once
// Reading new messages and unlinked notification previews from the store.
#include <cstdint>
#include <vector>

#include "feed/feed_item.h"
#include "store/db.h"
#include "util/result.h"

enum class FetchOrder { ascending, descending };

// Up to window messages with id > after_id, in id order, each with its room.
// The error is the database error text.
Result<std::vector<FeedItem>> fetch_messages(const Connection& conn, std::int64_t after_id, std::int64_t window,
                                             FetchOrder order);

// Up to window notifications with id > after_id not yet linked to a
// message, in id order.
Result<std::vector<FeedItem>> fetch_notifications(const Connection& conn, std::int64_t after_id, std::int64_t window,
                                                  FetchOrder order);
