#include "schedule/extract.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "schedule/patterns.h"
#include "util/utf8.h"

namespace {

struct Resolution {
    std::optional<std::string> start_hint;
    const char* kind;
    double base;
};

// The first n characters of valid UTF-8 text (all of it when shorter).
std::string_view first_chars(std::string_view text, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (seen++ == n) break;
    }
    return text.substr(0, i);
}

// One character of valid UTF-8 at byte i; its byte length goes to len.
char32_t decode_at(std::string_view s, std::size_t i, std::size_t& len) {
    const auto byte = [&](std::size_t k) -> char32_t { return static_cast<unsigned char>(s[i + k]); };
    const char32_t lead = byte(0);
    len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (len == 1) return lead;
    char32_t c = lead & (0x7Fu >> len);
    for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (byte(k) & 0x3F);
    return c;
}

// Unicode white space removed at both ends of valid UTF-8, looking only at
// the ends: every row of the scan passes through here.
std::string_view trim_ends(std::string_view s) {
    std::size_t begin = 0, end = s.size(), len = 0;
    while (begin < end && is_unicode_space(decode_at(s, begin, len))) begin += len;
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
        if (!is_unicode_space(decode_at(s, start, len))) break;
        end = start;
    }
    return s.substr(begin, end - begin);
}

int read_number(std::string_view digits) {
    int value = -1;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

int to_24_hour(int hour, std::optional<std::string_view> ampm) {
    if (ampm == "오후") return hour == 12 ? 12 : hour + 12;
    if (ampm == "오전") return hour == 12 ? 0 : hour;
    return (hour >= 1 && hour <= 6) ? hour + 12 : hour;
}

// "deadline" when 까지 follows the match within its next four characters,
// white space before it allowed; else "meeting".
const char* kind_after(std::string_view body, std::size_t match_end) {
    const std::string next = trim_unicode(first_chars(body.substr(match_end), 4));
    return std::string_view(next).starts_with("까지") ? "deadline" : "meeting";
}

// The first match of each pattern in one body, searched at most once and
// only when a rule asks.
class Scan {
public:
    explicit Scan(std::string_view body) : body_(body) {}
    std::string_view body() const { return body_; }
    const std::optional<RegexMatch>& date_time() { return find(0, schedule_patterns().date_time); }
    const std::optional<RegexMatch>& weekday() { return find(1, schedule_patterns().weekday); }
    const std::optional<RegexMatch>& relative_day() { return find(2, schedule_patterns().relative_day); }
    const std::optional<RegexMatch>& deadline() { return find(3, schedule_patterns().deadline); }
    const std::optional<RegexMatch>& keyword() { return find(4, schedule_patterns().keyword); }
    const std::optional<RegexMatch>& place() { return find(5, schedule_patterns().place); }

private:
    const std::optional<RegexMatch>& find(std::size_t i, const Regex& pattern) {
        if (!done_[i]) {
            found_[i] = pattern.search(body_);
            done_[i] = true;
        }
        return found_[i];
    }
    std::string_view body_;
    std::array<bool, 6> done_{};
    std::array<std::optional<RegexMatch>, 6> found_;
};

std::optional<Resolution> resolve_date_time(Scan& scan, const CivilTime& ref) {
    const auto& m = scan.date_time();
    if (!m) return std::nullopt;
    int hour = to_24_hour(read_number(*m->group("h")), m->group("ampm"));
    if (hour == 0) hour = 9;  // 0시 and 오전 12시 are read as a slip for the morning
    const int month = read_number(*m->group("m"));
    const int day = read_number(*m->group("d"));
    const auto min = m->group("min");
    const int minute = min ? read_number(*min) : 0;
    if (!valid_date(ref.date.year, month, day) || !valid_clock(hour, minute)) return std::nullopt;
    CivilTime when{{ref.date.year, month, day}, hour, minute, 0};
    const CivilTime floor{add_days(ref.date, -30), ref.hour, ref.minute, ref.second};
    // Well in the past means next year's date, when that date exists.
    if (earlier(when, floor) && valid_date(ref.date.year + 1, month, day)) ++when.date.year;
    return Resolution{format_date_time(when.date, hour, minute), kind_after(scan.body(), m->end()), 0.35};
}

// A date with an optional hour from a weekday or relative-day match.
Resolution timed(std::string_view body, const RegexMatch& m, const CivilDate& date, double with_time,
                 double date_only) {
    if (const auto h = m.group("h")) {
        const int hour = to_24_hour(read_number(*h), m.group("ampm"));
        const auto min = m.group("min");
        const int minute = min ? read_number(*min) : 0;
        if (valid_clock(hour, minute))
            return Resolution{format_date_time(date, hour, minute), kind_after(body, m.end()), with_time};
    }
    return Resolution{format_date(date) + " (시각 미확정)", kind_after(body, m.end()), date_only};
}

std::optional<Resolution> resolve_weekday(Scan& scan, const CivilTime& ref) {
    const auto& m = scan.weekday();
    if (!m) return std::nullopt;
    static constexpr std::array<std::string_view, 7> k_days = {"월", "화", "수", "목", "금", "토", "일"};
    const int target = static_cast<int>(std::find(k_days.begin(), k_days.end(), *m->group("dow")) - k_days.begin());
    const auto rel = m->group("rel");
    const int week = (rel && rel->starts_with("다음")) ? 7 : 0;
    const int ahead = ((target - weekday_from_monday(ref.date)) % 7 + 7) % 7;
    return timed(scan.body(), *m, add_days(ref.date, ahead + week), 0.3, 0.2);
}

std::optional<Resolution> resolve_relative_day(Scan& scan, const CivilTime& ref) {
    const auto& m = scan.relative_day();
    if (!m) return std::nullopt;
    static constexpr std::array<std::string_view, 4> k_words = {"오늘", "내일", "모레", "글피"};
    const int offset = static_cast<int>(std::find(k_words.begin(), k_words.end(), *m->group("rel")) - k_words.begin());
    return timed(scan.body(), *m, add_days(ref.date, offset), 0.28, 0.18);
}

std::optional<Resolution> resolve(Scan& scan, const CivilTime& ref) {
    if (auto r = resolve_date_time(scan, ref)) return r;
    if (auto r = resolve_weekday(scan, ref)) return r;
    if (auto r = resolve_relative_day(scan, ref)) return r;
    if (const auto& m = scan.deadline()) return Resolution{std::string(m->text()), "deadline", 0.22};
    if (scan.keyword()) return Resolution{std::nullopt, "todo", 0.0};
    return std::nullopt;
}

// Which rows are worth resolving. Evaluated lazily: the outcome is the one
// the three signals (a date, a deadline, a keyword) give together.
bool preselected(Scan& scan, std::size_t length) {
    if (scan.date_time()) return true;
    // A short message whose only date is a weekday or relative day, with no
    // keyword or deadline, is too weak to list.
    const bool dated = scan.weekday() || scan.relative_day();
    if (dated && length >= 12) return true;
    return scan.deadline() || scan.keyword();
}

Json optional_text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace

std::optional<ScheduleCandidate> schedule_candidate(ScheduleMessage message, const CivilTime& now) {
    // Valid UTF-8 from here on: the patterns skip their own check.
    const std::string clean = sanitize_utf8(message.body);
    const std::string_view body = trim_ends(clean);
    const std::size_t length = char_count(body);
    if (length < 6) return std::nullopt;
    Scan scan(body);
    if (!preselected(scan, length)) return std::nullopt;
    const CivilTime ref = (message.sent_at ? parse_reference_time(*message.sent_at) : std::nullopt).value_or(now);
    auto resolution = resolve(scan, ref);
    if (!resolution) return std::nullopt;
    const auto& place = scan.place();
    const double bonus = place ? 0.05 : 0.0;

    ScheduleCandidate c;
    c.title = length > 80 ? std::string(first_chars(body, 77)) + "…" : std::string(body);
    c.start_hint = std::move(resolution->start_hint);
    if (place) c.location_hint = std::string(place->text());
    c.room = std::move(message.room);
    c.sender = std::move(message.sender);
    c.sent_at = std::move(message.sent_at);
    c.evidence = std::string(first_chars(body, 240));
    c.confidence = std::round(std::min(resolution->base + 0.45 + bonus, 0.95) * 100) / 100;
    c.kind = resolution->kind;
    return c;
}

std::string candidate_key(const ScheduleCandidate& c) {
    return c.room + "|" + c.start_hint.value_or("None") + "|" + std::string(first_chars(c.evidence, 40));
}

Json candidate_json(const ScheduleCandidate& c) {
    Json j = Json::object();
    j["title"] = c.title;
    j["start_hint"] = optional_text(c.start_hint);
    j["location_hint"] = optional_text(c.location_hint);
    j["room"] = c.room;
    j["sender"] = c.sender;
    j["sent_at"] = optional_text(c.sent_at);
    j["evidence"] = c.evidence;
    j["confidence"] = c.confidence;
    j["kind"] = c.kind;
    return j;
}
