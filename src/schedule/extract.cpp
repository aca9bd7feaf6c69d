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

std::optional<Resolution> resolve_date_time(std::string_view body, const CivilTime& ref) {
    const auto m = schedule_patterns().date_time.search(body);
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
    return Resolution{format_date_time(when.date, hour, minute), kind_after(body, m->end()), 0.35};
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

std::optional<Resolution> resolve_weekday(std::string_view body, const CivilTime& ref) {
    const auto m = schedule_patterns().weekday.search(body);
    if (!m) return std::nullopt;
    static constexpr std::array<std::string_view, 7> k_days = {"월", "화", "수", "목", "금", "토", "일"};
    const int target = static_cast<int>(std::find(k_days.begin(), k_days.end(), *m->group("dow")) - k_days.begin());
    const auto rel = m->group("rel");
    const int week = (rel && rel->starts_with("다음")) ? 7 : 0;
    const int ahead = ((target - weekday_from_monday(ref.date)) % 7 + 7) % 7;
    return timed(body, *m, add_days(ref.date, ahead + week), 0.3, 0.2);
}

std::optional<Resolution> resolve_relative_day(std::string_view body, const CivilTime& ref) {
    const auto m = schedule_patterns().relative_day.search(body);
    if (!m) return std::nullopt;
    static constexpr std::array<std::string_view, 4> k_words = {"오늘", "내일", "모레", "글피"};
    const int offset = static_cast<int>(std::find(k_words.begin(), k_words.end(), *m->group("rel")) - k_words.begin());
    return timed(body, *m, add_days(ref.date, offset), 0.28, 0.18);
}

std::optional<Resolution> resolve_deadline(std::string_view body) {
    const auto m = schedule_patterns().deadline.search(body);
    if (!m) return std::nullopt;
    return Resolution{std::string(m->text()), "deadline", 0.22};
}

std::optional<Resolution> resolve(std::string_view body, const CivilTime& ref) {
    if (auto r = resolve_date_time(body, ref)) return r;
    if (auto r = resolve_weekday(body, ref)) return r;
    if (auto r = resolve_relative_day(body, ref)) return r;
    return resolve_deadline(body);
}

// Which rows are worth resolving. Evaluated lazily: the outcome is the one
// the three signals (a date, a deadline, a keyword) give together.
bool preselected(std::string_view body, std::size_t length) {
    const auto& p = schedule_patterns();
    if (p.date_time.matches(body)) return true;
    // A short message whose only date is a weekday or relative day, with no
    // keyword or deadline, is too weak to list.
    const bool dated = p.weekday.matches(body) || p.relative_day.matches(body);
    if (dated && length >= 12) return true;
    return p.deadline.matches(body) || p.keyword.matches(body);
}

Json optional_text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace

std::optional<Json> schedule_candidate(const ScheduleMessage& message, const CivilTime& now) {
    const std::string body = trim_unicode(message.body);
    const std::size_t length = char_count(body);
    if (length < 6 || !preselected(body, length)) return std::nullopt;
    const CivilTime ref = (message.sent_at ? parse_reference_time(*message.sent_at) : std::nullopt).value_or(now);
    auto resolution = resolve(body, ref);
    if (!resolution) {
        if (!schedule_patterns().keyword.matches(body)) return std::nullopt;
        resolution = Resolution{std::nullopt, "todo", 0.0};
    }
    const auto place = schedule_patterns().place.search(body);
    const double bonus = place ? 0.05 : 0.0;
    const double confidence = std::round(std::min(resolution->base + 0.45 + bonus, 0.95) * 100) / 100;

    Json c = Json::object();
    c["title"] = length > 80 ? std::string(first_chars(body, 77)) + "…" : body;
    c["start_hint"] = optional_text(resolution->start_hint);
    c["location_hint"] = place ? Json(std::string(place->text())) : Json(nullptr);
    c["room"] = message.room;
    c["sender"] = message.sender;
    c["sent_at"] = optional_text(message.sent_at);
    c["evidence"] = std::string(first_chars(body, 240));
    c["confidence"] = confidence;
    c["kind"] = resolution->kind;
    return c;
}

std::string candidate_key(const Json& candidate) {
    const Json& start = candidate["start_hint"];
    const std::string evidence = candidate["evidence"].get<std::string>();
    return candidate["room"].get<std::string>() + "|" + (start.is_string() ? start.get<std::string>() : "None") + "|" +
           std::string(first_chars(evidence, 40));
}
