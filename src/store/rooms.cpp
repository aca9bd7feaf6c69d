/*
 * Lists rooms with their message counts and finds one room from a user's text. list_rooms and
 * render_rooms_text build and print the listing. resolve_room tries an exact slug, then an exact
 * title, then a unique partial title; the first two share exact_lookup and all three read rows
 * through read_room. Each step runs only when the one before found nothing and raised no error.
 */
#include "store/rooms.h"

#include "util/members.h"
#include "util/utf8.h"

namespace {

Json rooms_failure(const std::string& error) {
    return Json{{"ok", false}, {"error", error}, {"rooms", Json::array()}};
}

// (last_sent_at IS NULL) is 0 for rooms with messages and 1 for empty ones, so empty rooms sort
// last; remaining ties fall to the newest room id.
constexpr const char* k_listing_sql =
    "SELECT r.slug, r.title, r.created_at,\n"
    "                    (SELECT COUNT(*) FROM messages m WHERE m.room_id = r.id) AS message_count,\n"
    "                    (SELECT MAX(sent_at) FROM messages m WHERE m.room_id = r.id) AS last_sent_at\n"
    "             FROM rooms r\n"
    "             ORDER BY (last_sent_at IS NULL), last_sent_at DESC, r.id DESC";

// Reads (id, slug, title) from the current row; absent when a column does
// not have the needed type.
std::optional<Room> read_room(const Statement& st) {
    if (!st.column_is_integer(0) || !st.column_is_text(1) || !st.column_is_text(2)) return std::nullopt;
    return Room{st.column_int(0), st.column_text(1), st.column_text(2)};
}

// Steps 1 and 2: the first row of an exact lookup. An unreadable row is a
// database error; no row moves on.
Result<std::optional<Room>> exact_lookup(const Connection& conn, const char* sql, const std::string& room) {
    auto st = Statement::prepare(conn, sql);
    if (!st) return Error{st.error()};
    if (auto b = st->bind({room}); !b) return Error{b.error()};
    auto row = st->step();
    if (!row) return Error{row.error()};
    if (!*row) return std::optional<Room>{};
    auto r = read_room(*st);
    if (!r) return Error{"room row has a column of the wrong type"};
    return r;
}

Result<std::optional<Room>> partial_title_match(const Connection& conn, const std::string& room) {
    const std::string needle = lower_unicode(trim_unicode(room));
    // An empty needle would be part of every title, so blank input matches nothing.
    if (needle.empty()) return std::optional<Room>{};
    auto st = Statement::prepare(conn, "SELECT id, slug, title FROM rooms");
    if (!st) return Error{st.error()};
    std::optional<Room> found;
    int matches = 0;
    for (;;) {
        auto row = st->step();
        if (!row) return Error{row.error()};
        if (!*row) break;
        auto r = read_room(*st);
        // Rows with wrong column types are skipped here, whereas exact_lookup treats them as an
        // error.
        if (!r || lower_unicode(r->title).find(needle) == std::string::npos) continue;
        if (++matches > 1) return std::optional<Room>{};  // ambiguous: no preference among several
        found = std::move(r);
    }
    return found;
}

}  // namespace

Json list_rooms(const std::string& data_folder) {
    // A missing database is a successful empty listing, unlike a database that fails to open.
    if (!store_exists(data_folder)) return Json{{"ok", true}, {"count", 0}, {"rooms", Json::array()}};
    auto conn = open_store(data_folder);
    if (!conn) return rooms_failure(conn.error());
    auto rows = query_objects(*conn, k_listing_sql);
    if (!rows) return rooms_failure(rows.error());
    Json result = Json::object();
    result["ok"] = true;
    result["count"] = rows->size();
    result["rooms"] = Json(std::move(*rows));
    return result;
}

std::string render_rooms_text(const Json& result) {
    const Json rooms = array_member(result, "rooms");
    if (rooms.empty()) return "쌓인 대화방이 없습니다. 빔로톡에서 대화를 내보내 Vimlo Agent에 넣으세요.\n";
    std::string out;
    for (const auto& room : rooms) {
        // Counts are right-aligned in six characters and last_sent_at padded to 19; a room with no
        // messages has a null last_sent_at, which prints as blanks.
        out += pad_left(json_member(room, "message_count"), 6) + "개  " +
               pad_right(string_member(room, "last_sent_at"), 19) + "  " + string_member(room, "title") + "  (" +
               string_member(room, "slug") + ")\n";
    }
    out += "— " + std::to_string(rooms.size()) + "개 방\n";
    return out;
}

Result<std::optional<Room>> resolve_room(const Connection& conn, const std::string& room) {
    auto by_slug = exact_lookup(conn, "SELECT id, slug, title FROM rooms WHERE slug = ?1", room);
    // Returns on an error or a found room; only an empty result moves to the next step.
    if (!by_slug || *by_slug) return by_slug;
    auto by_title = exact_lookup(conn, "SELECT id, slug, title FROM rooms WHERE title = ?1 ORDER BY id LIMIT 1", room);
    if (!by_title || *by_title) return by_title;
    return partial_title_match(conn, room);
}
