/*
 * Reports which Windows notification handlers belong to the messenger, and how many toast
 * notifications each currently holds. The database path comes from LOCALAPPDATA.
 * probe_notification_copy copies the database and any -wal file into a per-process temporary
 * folder, opens the copy, runs one query and maps each row to a source record. A ProbeFolder
 * removes that folder on every return after it is created, and any failure yields an empty array.
 */
#include "notify/notification_db.h"

#include <sqlite3.h>

#include "platform/platform.h"
#include "store/db.h"

namespace {

// One row per handler whose PrimaryId matches either pattern, with a correlated count of that
// handler's toast-type notifications.
const char* const k_query =
    "SELECT h.PrimaryId, (SELECT COUNT(*) FROM Notification n WHERE n.HandlerId = h.RecordId AND n.Type = 'toast')\n"
    "                 FROM NotificationHandler h WHERE "
    "(PrimaryId LIKE '%com.vimlo.talk%' OR PrimaryId LIKE '%VimloTalk%')";

bool is_regular_file(const std::string& path) {
    const auto info = platform::file_info(path);
    return info.exists && !info.is_folder;
}

// Removes the probe folder when the probe leaves, whatever the path out.
class ProbeFolder {
public:
    explicit ProbeFolder(std::string path) : path_(std::move(path)) {}
    ~ProbeFolder() { platform::remove_tree(path_); }
    ProbeFolder(const ProbeFolder&) = delete;
    ProbeFolder& operator=(const ProbeFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

Json query_sources(const std::string& copy_path) {
    Json sources = Json::array();
    // Read-write because a copied write-ahead log is only merged by a
    // connection that may write; never create.
    auto conn = open_database(copy_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    if (!conn) return sources;
    auto stmt = Statement::prepare(*conn, k_query);
    if (!stmt) return sources;
    for (;;) {
        auto row = stmt->step();
        // A step error and the end of rows both stop the loop, keeping the records read so far.
        if (!row || !*row) break;
        // Rows whose columns have unexpected types are skipped; they do not end the scan.
        if (!stmt->column_is_text(0) || !stmt->column_is_integer(1)) continue;
        const std::string primary_id = stmt->column_text(0);
        Json record = Json::object();
        // A handler whose id contains YourPhone is the phone link source; every other match counts
        // as the PC.
        record["source"] = primary_id.find("YourPhone") != std::string::npos ? "windows_toast:phone_link"
                                                                              : "windows_toast:pc";
        record["current_toasts"] = stmt->column_int(1);
        sources.push_back(std::move(record));
    }
    return sources;
}

}  // namespace

std::optional<std::string> notification_db_path() {
    const auto base = platform::env_var("LOCALAPPDATA");
    if (!base) return std::nullopt;
    std::string path = *base;
    for (const char* part : {"Microsoft", "Windows", "Notifications", "wpndatabase.db"})
        path = platform::join_path(path, part);
    if (!is_regular_file(path)) return std::nullopt;
    return path;
}

std::string notification_probe_folder(const std::string& temp_folder) {
    return platform::join_path(temp_folder, "vimlo-agent-wpn-status-" + std::to_string(platform::process_id()));
}

Json probe_notification_copy(const std::string& db_path, const std::string& probe_folder) {
    platform::remove_tree(probe_folder);  // a stale folder of an earlier process with our id
    // A partly made folder is removed here because no ProbeFolder owns it yet.
    if (!platform::create_folders(probe_folder)) {
        platform::remove_tree(probe_folder);
        return Json::array();
    }
    const ProbeFolder folder(probe_folder);
    const std::string copy_path = platform::join_path(folder.path(), "wpndatabase.db");
    if (!platform::copy_file(db_path, copy_path)) return Json::array();
    const std::string wal = db_path + "-wal";
    // The -wal copy is optional, but when the file exists and copying it fails, the probe gives up
    // instead of reading the database without its log.
    if (is_regular_file(wal) && !platform::copy_file(wal, copy_path + "-wal")) return Json::array();
    // The connection inside query_sources closes before the folder goes.
    return query_sources(copy_path);
}

Json probe_notification_sources() {
    const auto db = notification_db_path();
    if (!db) return Json::array();
    return probe_notification_copy(*db, notification_probe_folder(platform::temp_folder()));
}
