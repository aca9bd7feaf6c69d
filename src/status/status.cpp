/*
 * Builds the status report from store counts, the notification feed's setting and storage, process
 * and window checks, and saved cursors. Each helper opens its own connection and returns a
 * fallback object or value instead of failing, so collect_status only assembles the results.
 * messenger_state is kept apart from the window lookups, so its decision is made from plain data.
 */
#include "status/status.h"

#include "feed/cursor_file.h"
#include "notify/notification_db.h"
#include "platform/platform.h"
#include "store/db.h"
#include "win32/lookup.h"

namespace {

const char* const k_how =
    "휴대폰과 연결(Phone Link)로 휴대폰 빔로톡 알림을 PC에 받으면 그 미리보기를 모읍니다. "
    "PC 빔로톡 자체 팝업은 Windows 알림 DB에 남지 않습니다.";

// A failed query counts as 0, the same as an empty table.
std::int64_t count_rows(const Connection& conn, const char* table) {
    return query_int(conn, std::string("SELECT COUNT(*) FROM ") + table).value_or(0);
}

// The first column of the first row when it is text, else null.
Json text_or_null(const Connection& conn, const std::string& sql, int column = 0) {
    // Only the first row is read, and the column is taken by position within the row object.
    auto rows = query_objects(conn, sql);
    if (!rows || rows->empty()) return nullptr;
    const Json& row = rows->front();
    // A column index past the row's size gives null rather than reading out of range.
    if (static_cast<int>(row.size()) <= column) return nullptr;
    const Json& v = std::next(row.begin(), column).value();
    return v.is_string() ? v : Json(nullptr);
}

Json store_stats(const std::string& data_folder) {
    const std::string db = store_db_path(data_folder);
    Json stats = Json::object();
    // A missing store still reports ok with zero counts and "empty", but without the notifications
    // or last_loaded_at members.
    if (!store_exists(data_folder)) {
        stats["ok"] = true;
        stats["empty"] = true;
        stats["rooms"] = 0;
        stats["messages"] = 0;
        stats["exports"] = 0;
        stats["db"] = db;
        return stats;
    }
    auto conn = open_store(data_folder);
    // An open failure reports ok false with an error code and no counts.
    if (!conn) {
        stats["ok"] = false;
        stats["error"] = "db_open_failed";
        stats["db"] = db;
        return stats;
    }
    stats["ok"] = true;
    stats["rooms"] = count_rows(*conn, "rooms");
    stats["messages"] = count_rows(*conn, "messages");
    stats["exports"] = count_rows(*conn, "exports");
    // The table's existence is checked first, so COUNT never runs against a table that is missing.
    stats["notifications"] = notifications_table_exists(*conn) ? count_rows(*conn, "notifications") : 0;
    // MAX over no rows is NULL, which becomes null here.
    stats["last_loaded_at"] = text_or_null(*conn, "SELECT datetime(MAX(created_at), 'localtime') FROM messages");
    stats["db"] = db;
    return stats;
}

bool notify_feed_enabled(const std::string& data_folder) {
    auto text = platform::read_file(platform::join_path(data_folder, "config.json"));
    // A missing file, a non-object, or a missing or non-boolean key all count as enabled; only an
    // explicit false turns the feed off.
    if (!text) return true;
    const Json config = json_parse(*text);  // discarded on invalid UTF-8 or JSON
    if (!config.is_object()) return true;
    const auto it = config.find("notify_feed");
    return it != config.end() && it->is_boolean() ? it->get<bool>() : true;
}

Json stored_notifications(const std::string& data_folder) {
    Json stored = Json::object();
    stored["count"] = 0;
    stored["last_received_at"] = nullptr;
    if (!store_exists(data_folder)) return stored;
    auto conn = open_store(data_folder);
    if (!conn || !notifications_table_exists(*conn)) return stored;
    auto rows = query_objects(*conn, "SELECT COUNT(*), MAX(received_at) FROM notifications");
    // Expects the two columns in query order, COUNT first and then MAX.
    if (!rows || rows->empty() || rows->front().size() < 2) return stored;
    const Json& row = rows->front();
    const Json& count = row.begin().value();
    const Json& last = std::next(row.begin()).value();
    // Values of an unexpected type leave the defaults of 0 and null in place.
    if (count.is_number_integer()) stored["count"] = count;
    if (last.is_string()) stored["last_received_at"] = last;
    return stored;
}

std::string observed_messenger_state() {
    const bool running = process_running("VimloTalk.exe");
    const auto window = find_top_window("빔로톡");
    // With no main window the state rests on the process check alone.
    if (!window) return messenger_state(std::nullopt, running);
    std::vector<std::string> texts;
    // Only the texts of visible children are passed on.
    for (const WindowHandle child : child_windows(*window))
        if (window_visible(child)) texts.push_back(window_text(child));
    return messenger_state(texts, running);
}

}  // namespace

std::string messenger_state(const std::optional<std::vector<std::string>>& visible_texts, bool process_running) {
    if (!visible_texts) return process_running ? "running" : "off";
    // The locked scan finishes before the online scan, so the locked marker wins wherever it sits:
    // {"OnlineMainView", "LockModeView"} gives "locked".
    for (const auto& t : *visible_texts)
        if (t.starts_with("LockModeView")) return "locked";
    for (const auto& t : *visible_texts)
        if (t.starts_with("OnlineMainView")) return "online";
    // A window with neither marker reads as running, even when the process was not detected.
    return "running";
}

Json collect_status(const std::string& data_folder) {
    Json stats = store_stats(data_folder);
    Json cursors = load_cursor_map(data_folder);
    // Checked separately from store_stats, whose members differ when the store is absent.
    const bool db_exists = store_exists(data_folder);
    const bool app_running = process_running("VimloAgent.exe");
    const std::string vimlo = observed_messenger_state();

    Json feed = Json::object();
    feed["enabled"] = notify_feed_enabled(data_folder);
    Json stored = stored_notifications(data_folder);
    Json sources = probe_notification_sources();
    feed["windows_notification_db"] = notification_db_path().has_value();
    feed["vimlo_sources"] = std::move(sources);
    feed["stored"] = std::move(stored);
    feed["how"] = k_how;

    Json report = Json::object();
    report["ok"] = true;
    report["version"] = "0.6.1";
    report["data_dir"] = data_folder;
    report["db_exists"] = db_exists;
    report["stats"] = std::move(stats);
    report["app_running"] = app_running;
    report["vimlo"] = vimlo;
    report["notification_feed"] = std::move(feed);
    // A cursor map that is not an object is replaced by an empty object.
    report["cursors"] = cursors.is_object() ? std::move(cursors) : Json::object();
    return report;
}
