#include "popups/probe_events.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "util/members.h"
#include "util/utf8.h"

namespace {

std::string hex_handle(std::uintptr_t h) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(h));
    return buf;
}

// The title in double quotes with backslash escapes for quotation marks,
// backslashes and control characters.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for_each_scalar(text, [&](char32_t c, std::string_view raw) {
        switch (c) {
            case U'"': out += "\\\""; break;
            case U'\\': out += "\\\\"; break;
            case U'\n': out += "\\n"; break;
            case U'\r': out += "\\r"; break;
            case U'\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[16];
                    std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    out += raw;
                }
        }
    });
    return out + "\"";
}

std::string padded(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

std::int64_t int_member(const Json& object, const char* name) {
    if (!object.is_object()) return 0;
    const auto it = object.find(name);
    return it != object.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

const char* verdict(std::size_t events, std::int64_t with_title, bool children_with_text) {
    if (events == 0) return "이벤트 없음: 그 사이 빔로톡이 새 창을 만들지 않았습니다(알림 꺼짐, 빔로톡 창이 앞에 있음 등).";
    if (with_title == 0 && !children_with_text)
        return "새 창은 생기지만 제목·텍스트가 비어 있습니다(직접 그리는 팝업). 창 정보만으로는 내용을 알 수 없습니다.";
    return "창 제목/자식 텍스트가 있습니다. --show-text로 내용이 보낸 사람·방·미리보기인지 확인하세요.";
}

}  // namespace

double rounded_elapsed(double seconds) {
    if (!(seconds > 0)) return 0.0;
    return std::round(seconds * 10.0) / 10.0;
}

Json build_window_event(const WindowFacts& f, const std::string& kind, double elapsed_seconds, bool show_text) {
    Json flags = Json::array();
    for (const auto& [bit, name] : EX_FLAG_NAMES)
        if (f.ex_style & bit) flags.push_back(name);
    Json children = Json::array();
    for (const auto& c : f.children) {
        Json child = Json::object();
        child["class"] = c.class_name;
        child["text_len"] = char_count(c.text);
        if (show_text) child["text"] = c.text;
        children.push_back(std::move(child));
    }
    Json e = Json::object();
    e["class"] = f.class_name;
    e["title_len"] = char_count(f.title);
    e["rect"] = Json::array({f.left, f.top, f.width, f.height});
    e["visible"] = f.visible;
    e["ex_flags"] = std::move(flags);
    e["children"] = std::move(children);
    if (show_text) e["title"] = f.title;
    e["event"] = kind;
    e["t"] = rounded_elapsed(elapsed_seconds);
    e["hwnd"] = hex_handle(f.hwnd);
    return e;
}

std::string event_line(const Json& e, EventLines lines, bool show_text) {
    if (lines == EventLines::json) return json_text(e, false) + "\n";
    const auto t = e.find("t");
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "[+%6.1fs] ", t != e.end() && t->is_number() ? t->get<double>() : 0.0);
    std::string children;
    for (const Json& c : array_member(e, "children")) {
        if (!children.empty()) children += ", ";
        children += string_member(c, "class") + ":" + json_member(c, "text_len");
    }
    std::string line = stamp + padded(string_member(e, "event"), 6) + " " + string_member(e, "hwnd") +
                       " class=" + string_member(e, "class") + " title_len=" + json_member(e, "title_len");
    if (show_text) line += " title=" + quoted(string_member(e, "title"));
    line += " rect=" + json_member(e, "rect") + " flags=" + json_member(e, "ex_flags") + " children=[" + children + "]\n";
    return line;
}

Json probe_summary(const Json& events, bool self_test, std::int64_t seconds) {
    std::map<std::string, std::int64_t> by_class;  // ascending byte order
    std::int64_t with_title = 0;
    bool children_with_text = false;
    for (const Json& e : events) {
        ++by_class[string_member(e, "class")];
        if (string_member(e, "event") != "create" && int_member(e, "title_len") > 0) ++with_title;
        for (const Json& c : array_member(e, "children"))
            if (int_member(c, "text_len") > 0) children_with_text = true;
    }
    Json classes = Json::object();
    for (const auto& [name, n] : by_class) classes[name] = n;
    Json s = Json::object();
    s["ok"] = true;
    s["self_test"] = self_test;
    s["seconds"] = seconds;
    s["events"] = events.size();
    s["by_class"] = std::move(classes);
    s["events_with_title"] = with_title;
    s["children_with_text"] = children_with_text;
    s["verdict"] = verdict(events.size(), with_title, children_with_text);
    return s;
}

Json not_running_result(const std::string& exe_name) {
    Json r = Json::object();
    r["ok"] = false;
    r["error"] = "not_running";
    r["exe"] = exe_name;
    r["hint"] = "빔로톡을 켠 상태에서 다시 실행하세요. 이 도구는 빔로톡을 켜거나 끄지 않습니다.";
    return r;
}

std::string waiting_line(std::int64_t seconds) {
    return "빔로톡 창 이벤트를 " + std::to_string(seconds) +
           "초 동안 기다립니다. 다른 기기나 사람에게 나에게 메시지를 보내 달라고 하세요. (Ctrl+C로 중단)\n";
}

std::string render_probe_text(const Json& summary) {
    return "— 이벤트 " + json_member(summary, "events") + "개 · 창 종류 " + json_member(summary, "by_class") + " · 판정: " +
           string_member(summary, "verdict") + "\n";
}
