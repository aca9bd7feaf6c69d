// One MCP input line through the whole message handler, against a small
// fixture store made once per process.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "mcp/message.h"
#include "platform/platform.h"
#include "store/db.h"
#include "util/utf8.h"

namespace {

// Builds a fresh store named by process id: clears any earlier tree, creates the database, and
// fills it with one room, two messages (one with NULL sent_at) and one notification with NULL
// sender and message id.
std::string make_fixture() {
    const std::string folder =
        platform::join_path(platform::temp_folder(), "vimlo-fuzz-mcp-" + std::to_string(platform::process_id()));
    // Leftovers are removed first so the CREATE TABLE statements do not fail on an existing
    // database.
    platform::remove_tree(folder);
    platform::create_folders(folder);
    auto conn = open_database(store_db_path(folder), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Any setup failure aborts, so a broken fixture stops the run instead of fuzzing an empty
    // store.
    if (!conn) std::abort();
    const char* sql =
        "CREATE TABLE rooms(id INTEGER PRIMARY KEY, slug TEXT, title TEXT, created_at TEXT);"
        "CREATE TABLE messages(id INTEGER PRIMARY KEY, room_id INTEGER, sent_at TEXT, sender TEXT, body TEXT,"
        " created_at TEXT);"
        "CREATE TABLE notifications(id INTEGER PRIMARY KEY, received_at TEXT, room TEXT, sender TEXT, preview TEXT,"
        " source TEXT, message_id INTEGER);"
        "INSERT INTO rooms VALUES (1,'family','가족','2024-01-01 00:00:00');"
        "INSERT INTO messages VALUES (1,1,'2024-05-01 09:00:00','엄마','내일 오후 3시에 강남역 카페에서 만나',"
        " '2024-05-01 00:00:00');"
        "INSERT INTO messages VALUES (2,1,NULL,'나','금요일까지 제출','2024-05-01 00:00:00');"
        "INSERT INTO notifications VALUES (1,'2024-05-02 10:00:00','가족',NULL,'미리보기','toast',NULL);";
    if (sqlite3_exec(conn->get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so the fixture is built once per process, on the first input.
    static const std::string folder = make_fixture();
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    // The session hands over only trimmed UTF-8 lines.
    if (!is_valid_utf8(line)) return 0;
    const std::string trimmed = trim_unicode(line);
    if (trimmed.empty()) return 0;
    // A reply, when one is produced, must be a single line of valid JSON; anything else aborts so
    // the fuzzer reports the input.
    if (auto reply = handle_mcp_line(folder, trimmed)) {
        if (reply->find('\n') != std::string::npos || json_parse(*reply).is_discarded()) std::abort();
    }
    return 0;
}
