/*
 * Reads and rewrites cursors.json. load_cursor_map turns any unusable file into an empty object.
 * stored_cursor picks one consumer's parsed cursor out of that map. save_cursor takes a lock file,
 * reloads the map, replaces one member and writes the file through a synced temporary file that is
 * renamed over the old one.
 */
#include "feed/cursor_file.h"

#include <cstdio>

#include "platform/platform.h"
#include "util/utf8.h"

namespace {

constexpr const char* k_file_name = "cursors.json";

Error save_failed(const std::string& system_text) { return Error{"cursor_save_failed: " + system_text}; }

std::string format_local_time(const platform::LocalTime& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

// The map with the consumer's member written; the temporary file is then
// renamed over cursors.json.
Status replace_file(const std::string& path, const Json& map) {
    // The process id in the temporary name keeps one process's temporary file apart from
    // another's.
    const std::string tmp = path + "." + std::to_string(platform::process_id()) + ".tmp";
    if (auto w = platform::write_file_synced(tmp, cursor_file_text(map)); !w) return save_failed(w.error());
    // If the rename fails, the temporary file is removed so it does not linger beside
    // cursors.json; the result of that removal is ignored.
    if (auto r = platform::rename_replace(tmp, path); !r) {
        (void)platform::remove_file(tmp);
        return save_failed(r.error());
    }
    return success();
}

}  // namespace

std::string cursor_file_path(const std::string& data_folder) { return platform::join_path(data_folder, k_file_name); }

Json load_cursor_map(const std::string& data_folder) {
    const auto bytes = platform::read_file(cursor_file_path(data_folder));
    // A missing file and invalid bytes both give an empty map, so a damaged file never blocks a
    // save; the next save simply overwrites it.
    if (!bytes || !is_valid_utf8(*bytes)) return Json::object();
    Json map = json_parse(*bytes);
    if (!map.is_object()) return Json::object();
    return map;
}

std::optional<FeedCursor> stored_cursor(const Json& cursor_map, const std::string& consumer) {
    if (!cursor_map.is_object()) return std::nullopt;
    const auto member = cursor_map.find(consumer);
    if (member == cursor_map.end() || !member->is_object()) return std::nullopt;
    const auto text = member->find("cursor");
    if (text == member->end() || !text->is_string()) return std::nullopt;
    return parse_cursor(text->get_ref<const std::string&>());
}

std::string cursor_file_text(const Json& cursor_map) { return json_pretty_utf8(cursor_map); }

Status save_cursor(const std::string& data_folder, const std::string& consumer, const FeedCursor& cursor) {
    // The data folder may not exist yet on a first save, so it is created before the lock file
    // inside it.
    if (auto s = platform::create_folders(data_folder); !s) return save_failed(s.error());
    // Held only around read-modify-write: two consumers saving at once must
    // both survive, and the system drops the lock if this process dies.
    auto lock = platform::FileLock::acquire(cursor_file_path(data_folder) + ".lock");
    if (!lock) return save_failed(lock.error());
    // The map is reloaded only after the lock is held, so members that other processes saved in
    // the meantime are kept.
    Json map = load_cursor_map(data_folder);
    // The consumer's whole member is replaced, so any other fields it held are dropped.
    map[consumer] = Json{{"cursor", format_cursor(cursor)}, {"updated_at", format_local_time(platform::local_now())}};
    return replace_file(cursor_file_path(data_folder), map);
}
