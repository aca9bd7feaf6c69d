/*
 * Renders a schedule result as text, one line per candidate followed by a count line. Members are
 * read through the util accessors, so a missing member prints empty rather than failing.
 */
#include <string_view>

#include "schedule/schedule.h"
#include "util/members.h"
#include "util/utf8.h"

namespace {

std::string_view kind_label(const std::string& kind) {
    if (kind == "deadline") return "마감";
    if (kind == "meeting") return "약속";
    return "할 일";
}

}  // namespace

std::string render_schedule_text(const Json& result) {
    std::string out;
    for (const auto& c : array_member(result, "candidates")) {
        const auto start = c.find("start_hint");
        // A missing or null start_hint prints the undetermined-time label instead.
        const std::string when = (start != c.end() && start->is_string()) ? start->get<std::string>() : "시각 미확정";
        out += "[" + when + "] " + pad_right(kind_label(string_member(c, "kind")), 4) + " " +
               one_line(string_member(c, "title"), 80) + " — " + string_member(c, "room") + " · " +
               string_member(c, "sender") + "\n";
    }
    out += "— 후보 " + json_member(result, "count") + "개 (규칙 기반, 원문을 확인하세요)\n";
    return out;
}
