#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "util/json.h"

// The merged feed of new messages and notification previews for a consumer.
// since (a cursor text) overrides the stored cursor; without a consumer and
// without since the consumer is "default"; with since alone nothing is read
// from or saved to cursors.json. peek saves nothing. Always a result object:
// the feed, or "bad_cursor", "bad_consumer", a database error text or
// "cursor_save_failed: …".
Json get_new_messages(const std::string& data_folder, const std::optional<std::string>& since,
                      const std::optional<std::string>& consumer, std::int64_t limit, bool peek);

// The `new` command's text: one line per item, then the summary line.
std::string render_feed_text(const Json& result);
