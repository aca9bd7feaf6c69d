/*
 * Returns one page of a room's messages as a JSON result and renders it as text. get_messages
 * clamps the limit, checks the store exists, resolves the room through resolve_room, then runs
 * k_page_sql with bounds taken from before_id and since. The oldest id on the page becomes
 * next_before_id, which a caller passes back as before_id to fetch the page before it.
 */
#include "store/messages.h"

#include <algorithm>

#include "store/db.h"
#include "store/rooms.h"
#include "util/members.h"
#include "util/numbers.h"
#include "util/utf8.h"

namespace {

// ?2 and ?3 are exclusive id bounds, ?4 = '' turns the time bound off, and ?5 caps the count of
// newest-first rows.
constexpr const char* k_page_sql =
    "SELECT id, sent_at, sender, body FROM messages\n"
    "             WHERE room_id = ?1 AND id < ?2 AND id > ?3 AND (?4 = '' OR sent_at >= ?4)\n"
    "             ORDER BY id DESC LIMIT ?5";

Json messages_failure(const std::string& error) {
    return Json{{"ok", false}, {"error", error}, {"messages", Json::array()}};
}

struct SinceFilter {
    std::int64_t min_id = 0;
    std::string min_time;
};

// Digits only: a message id (0 when it does not fit); anything else is a
// date-time with "T" read as a space.
SinceFilter since_filter(const std::optional<std::string>& since) {
    if (!since) return {};
    const std::string t = trim_unicode(*since);
    if (t.empty()) return {};
    // A digit string too large for int64 becomes 0, leaving the id bound open; a signed value such
    // as +5 is not all digits and is used as a time.
    if (std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {parse_i64(t).value_or(0), ""};
    std::string time = t;
    std::replace(time.begin(), time.end(), 'T', ' ');
    return {0, time};
}

}  // namespace

Json get_messages(const std::string& data_folder, const std::string& room, std::int64_t limit,
                  std::optional<std::int64_t> before_id, const std::optional<std::string>& since) {
    limit = clamp_i64(limit, 1, 500);
    if (!store_exists(data_folder)) return messages_failure("db_missing");
    const SinceFilter filter = since_filter(since);
    auto conn = open_store(data_folder);
    if (!conn) return messages_failure(conn.error());
    auto resolved = resolve_room(*conn, room);
    if (!resolved) return messages_failure(resolved.error());
    if (!*resolved) return Json{{"ok", false}, {"error", "room_not_found"}, {"slug", room}, {"messages", Json::array()}};
    const Room& r = **resolved;
    auto rows = query_objects(*conn, k_page_sql,
                              {r.id, before_id.value_or(INT64_MAX), filter.min_id, filter.min_time, limit});
    if (!rows) return messages_failure(rows.error());
    // Example: ids 120 down to 101 with limit 20 give next_before_id 101, and passing 101 back
    // returns ids below 101.
    Json next = rows->empty() ? Json(nullptr) : rows->back().value("id", Json(nullptr));
    Json result = Json::object();
    result["ok"] = true;
    result["room"] = Json{{"slug", r.slug}, {"title", r.title}};
    result["count"] = rows->size();
    result["messages"] = Json(std::move(*rows));
    result["next_before_id"] = std::move(next);
    return result;
}

std::string render_messages_text(const Json& result) {
    const Json room = result.is_object() && result.contains("room") ? result["room"] : Json();
    std::string out = "# " + string_member(room, "title") + "\n";
    const Json page = array_member(result, "messages");
    // Rows arrive newest first; reverse iteration prints them oldest first.
    for (auto it = page.rbegin(); it != page.rend(); ++it) {
        out += "[" + string_member(*it, "sent_at") + "] #" + json_member(*it, "id") + " " +
               string_member(*it, "sender") + ": " + string_member(*it, "body") + "\n";
    }
    const auto count = result.is_object() ? result.find("count") : result.end();
    if (count != result.end() && count->is_number_integer() && count->get<std::int64_t>() > 0)
        out += "— " + json_member(result, "count") + "개 · 더 이전: --before-id " + json_member(result, "next_before_id") +
               "\n";
    return out;
}
