/*
 * Finds messages whose body or sender matches a LIKE pattern built from the trimmed query,
 * optionally within one room, and renders the hits one per line. The pattern is always ?1; with a
 * room filter the room takes ?2 and the limit moves to ?3.
 */
#include "store/search.h"

#include "store/db.h"
#include "util/members.h"
#include "util/numbers.h"
#include "util/utf8.h"

namespace {

constexpr const char* k_search_head =
    "SELECT m.id, m.sent_at, m.sender, m.body, r.slug, r.title AS room\n"
    "                    FROM messages m JOIN rooms r ON r.id = m.room_id\n"
    "                    WHERE (m.body LIKE ?1 OR m.sender LIKE ?1) ";

Json search_result(const std::string& q, Json messages) {
    Json result = Json::object();
    result["ok"] = true;
    result["q"] = q;
    result["count"] = messages.size();
    result["messages"] = std::move(messages);
    return result;
}

}  // namespace

Json search_messages(const std::string& data_folder, const std::string& query, const std::optional<std::string>& room,
                     std::int64_t limit) {
    const std::string q = trim_unicode(query);
    limit = clamp_i64(limit, 1, 500);
    // A blank query or a missing database is a successful empty result, and no connection is
    // opened.
    if (q.empty() || !store_exists(data_folder)) return search_result(q, Json::array());
    // "%" and "_" in the query are LIKE wildcards by design.
    const std::string pattern = "%" + q + "%";
    auto conn = open_store(data_folder);
    auto failure = [&](const std::string& error) {
        return Json{{"ok", false}, {"q", q}, {"error", error}, {"messages", Json::array()}};
    };
    if (!conn) return failure(conn.error());
    const std::string head = k_search_head;
    // The room must equal a slug or a whole title, with no partial match as resolve_room allows;
    // rows sharing sent_at are ordered by id.
    auto rows = room ? query_objects(*conn,
                                     head + " AND (r.slug = ?2 OR r.title = ?2) ORDER BY m.sent_at DESC, m.id DESC LIMIT ?3",
                                     {pattern, *room, limit})
                     : query_objects(*conn, head + " ORDER BY m.sent_at DESC, m.id DESC LIMIT ?2", {pattern, limit});
    if (!rows) return failure(rows.error());
    return search_result(q, Json(std::move(*rows)));
}

std::string render_search_text(const Json& result) {
    std::string out;
    // Bodies are flattened to one line under one_line's default length limit.
    for (const auto& m : array_member(result, "messages")) {
        out += "[" + string_member(m, "sent_at") + "] " + string_member(m, "room") + " · " + string_member(m, "sender") +
               ": " + one_line(string_member(m, "body")) + "\n";
    }
    out += "— \"" + string_member(result, "q") + "\" " + json_member(result, "count") + "건\n";
    return out;
}
