/*
 * Scans the newest stored messages, optionally from one room, and turns each row into a schedule
 * candidate. It stops once limit distinct candidates are found or the rows run out. prepare_scan
 * builds and binds the query, read_row copies one row, schedule_candidate applies the rules and
 * candidate_key drops repeats. The local clock is read once per call, so every row without a
 * usable sent time resolves against the same moment.
 */
#include "schedule/schedule.h"

#include <unordered_set>
#include <utility>

#include "platform/platform.h"
#include "schedule/extract.h"
#include "store/db.h"

namespace {

constexpr const char* k_head =
    "SELECT m.body, m.sender, m.sent_at, r.title AS room FROM messages m JOIN rooms r ON r.id = m.room_id ";
// Caps the rows read, whatever the limit is, so a call can return fewer candidates than limit.
constexpr std::int64_t k_scan_rows = 5000;

CivilTime local_clock() {
    const platform::LocalTime t = platform::local_now();
    return CivilTime{{t.year, t.month, t.day}, t.hour, t.minute, t.second};
}

Result<Statement> prepare_scan(const Connection& conn, const std::optional<std::string>& room) {
    const std::string head = k_head;
    // One parameter ?1 matches the room by title or slug; the row cap binds to ?2 with a room and
    // to ?1 without.
    auto st = room ? Statement::prepare(
                         conn, head + " WHERE r.title = ?1 OR r.slug = ?1 ORDER BY m.sent_at DESC, m.id DESC LIMIT ?2")
                   : Statement::prepare(conn, head + " ORDER BY m.sent_at DESC, m.id DESC LIMIT ?1");
    if (!st) return st;
    // On a bind failure only the error is returned and the prepared statement is dropped.
    const auto bound = room ? st->bind({*room, k_scan_rows}) : st->bind({k_scan_rows});
    if (!bound) return Error{bound.error()};
    return st;
}

ScheduleMessage read_row(const Statement& st) {
    ScheduleMessage m;
    m.body = st.column_text(0);
    m.sender = st.column_text(1);
    // A NULL sent_at stays absent, so the candidate resolves against now.
    if (!st.column_is_null(2)) m.sent_at = st.column_text(2);
    // Column 3 is r.title, aliased as room.
    m.room = st.column_text(3);
    return m;
}

}  // namespace

Json schedule_candidates(const std::string& data_folder, const std::optional<std::string>& room, std::int64_t limit) {
    if (!store_exists(data_folder)) return Json::array();
    auto conn = open_store(data_folder);
    if (!conn) return Json::array();
    auto st = prepare_scan(*conn, room);
    if (!st) return Json::array();

    const CivilTime now = local_clock();
    Json candidates = Json::array();
    std::unordered_set<std::string> keys;
    // A limit of zero or less returns an empty array without reading any row.
    while (static_cast<std::int64_t>(candidates.size()) < limit) {
        const auto row = st->step();
        if (!row) return Json::array();  // a failed read gives nothing, not a partial list
        // A successful step with no row means the scan is done.
        if (!*row) break;
        const auto candidate = schedule_candidate(read_row(*st), now);
        if (!candidate) continue;
        // insert reports false for a key already seen, so the first and newest candidate with that
        // key is kept.
        if (!keys.insert(candidate_key(*candidate)).second) continue;
        candidates.push_back(candidate_json(*candidate));
    }
    return candidates;
}

Json schedule_result(const Json& candidates) {
    Json r = Json::object();
    r["ok"] = true;
    // count is the size of the array passed in, not the number of rows scanned.
    r["count"] = candidates.size();
    r["candidates"] = candidates;
    return r;
}
