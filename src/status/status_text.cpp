/*
 * Renders the status report as text lines with fixed labels. Each member is read through helpers
 * that fall back to false, an empty object or empty text when it is missing or of another type, so
 * a partial report still renders.
 */
#include "status/status.h"
#include "util/members.h"

namespace {

// Only a boolean true counts; missing, null or a string "true" all give false.
bool true_member(const Json& object, const char* name) {
    if (!object.is_object()) return false;
    const auto it = object.find(name);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// Returns a copy, and an empty object when the member is missing or not an object, so later
// lookups on it are safe.
Json object_member(const Json& object, const char* name) {
    if (!object.is_object()) return Json::object();
    const auto it = object.find(name);
    return it != object.end() && it->is_object() ? *it : Json::object();
}

std::string stats_line(const Json& report) {
    // Without db_exists the stats object is not read at all.
    if (!true_member(report, "db_exists")) return "쌓인 대화  아직 없음 (DB 없음)\n";
    const Json stats = object_member(report, "stats");
    const auto last = stats.find("last_loaded_at");
    // A null or missing last_loaded_at prints "-".
    const std::string last_text = last != stats.end() && last->is_string() ? last->get<std::string>() : "-";
    return "쌓인 대화  방 " + json_member(stats, "rooms") + " · 메시지 " + json_member(stats, "messages") + " · 알림 " +
           json_member(stats, "notifications") + " · 마지막 적재 " + last_text + "\n";
}

std::string feed_line(const Json& report) {
    const Json feed = object_member(report, "notification_feed");
    const Json stored = object_member(feed, "stored");
    std::string sources;
    for (const Json& s : array_member(feed, "vimlo_sources")) {
        // The comma goes only between entries, never before the first one.
        if (!sources.empty()) sources += ", ";
        sources += string_member(s, "source") + "(" + json_member(s, "current_toasts") + "건)";
    }
    // When no sources were found, the none label is printed instead.
    if (sources.empty()) sources = "없음";
    return std::string("알림 피드  ") + (true_member(feed, "enabled") ? "켜짐" : "꺼짐") + " · 저장 " +
           json_member(stored, "count") + "건 · 감지된 출처: " + sources + "\n";
}

}  // namespace

std::string render_status_text(const Json& report) {
    std::string out = "Vimlo Agent CLI " + string_member(report, "version") + "\n";
    out += "데이터     " + string_member(report, "data_dir") + "\n";
    out += stats_line(report);
    out += std::string("앱         ") + (true_member(report, "app_running") ? "실행 중" : "꺼짐 (CLI·MCP는 그대로 동작)") +
           "\n";
    out += "빔로톡   " + string_member(report, "vimlo") + "\n";
    out += feed_line(report);
    const Json cursors = object_member(report, "cursors");
    // One line per cursor entry, in the object's iteration order; a non-object report gives none.
    for (const auto& [name, cursor] : cursors.items())
        out += "커서       " + name + ": " + string_member(cursor, "cursor") + " (" +
               string_member(cursor, "updated_at") + ")\n";
    return out;
}
