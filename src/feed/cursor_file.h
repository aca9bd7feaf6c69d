#pragma once
// cursors.json in the data folder: one member per consumer, each an object
// {"cursor": "m<id>.n<id>", "updated_at": "YYYY-MM-DD HH:MM:SS"}.
#include <optional>
#include <string>

#include "feed/cursor.h"
#include "util/json.h"
#include "util/result.h"

// The full path of cursors.json in the data folder.
std::string cursor_file_path(const std::string& data_folder);

// The stored cursors of cursors.json in the data folder; an empty object
// when the file is missing, unreadable, not UTF-8, not JSON or not an object.
Json load_cursor_map(const std::string& data_folder);

// The consumer's cursor in a map from load_cursor_map; absent unless its
// member is an object whose "cursor" string parses.
std::optional<FeedCursor> stored_cursor(const Json& cursor_map, const std::string& consumer);

// The file's text form: two-space pretty JSON, raw UTF-8, no final newline.
std::string cursor_file_text(const Json& cursor_map);

// Stores the consumer's cursor with the local time, keeping every other
// member and the consumers' order. Saves from several processes are
// serialised by a lock file beside cursors.json, and the file is replaced
// by a flushed temporary file, so it is always either the old or the new
// whole file. The error is "cursor_save_failed: <system text>".
Status save_cursor(const std::string& data_folder, const std::string& consumer, const FeedCursor& cursor);
