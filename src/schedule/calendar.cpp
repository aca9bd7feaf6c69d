/*
 * Validates, shifts, compares, parses and formats local dates and times, with std::chrono's
 * year_month_day and sys_days doing the calendar arithmetic. Dates travel as plain int triples and
 * become chrono values only inside each function, so the helpers expect dates that valid_date
 * accepts. parse_reference_time reads fixed byte positions and then checks the result with
 * valid_date and valid_clock. The formatters print fields without checking them.
 */
#include "schedule/calendar.h"

#include <chrono>
#include <cstdio>
#include <tuple>

namespace {

namespace chr = std::chrono;

chr::year_month_day to_ymd(const CivilDate& d) {
    // The range check in valid_date runs before this, so negative values never reach the unsigned
    // casts. For {2023, 2, 29} this builds a year_month_day whose ok() is false.
    return chr::year{d.year} / chr::month{static_cast<unsigned>(d.month)} / chr::day{static_cast<unsigned>(d.day)};
}

bool ascii_digit(char c) { return c >= '0' && c <= '9'; }

int two_digits(std::string_view s, std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

}  // namespace

bool valid_date(int year, int month, int day) {
    // Cheap range check first, then ok() checks the day against the month and leap year:
    // 2024-02-29 passes, 2023-02-29 fails.
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    return to_ymd({year, month, day}).ok();
}

bool valid_clock(int hour, int minute) { return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59; }

CivilDate add_days(const CivilDate& date, int days) {
    // The sum goes through sys_days, so month and year carry over: 2024-01-31 plus 30 days is
    // 2024-03-01.
    const chr::year_month_day ymd{chr::sys_days{to_ymd(date)} + chr::days{days}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

int weekday_from_monday(const CivilDate& date) {
    // iso_encoding runs from Monday 1 to Sunday 7, so subtracting one gives 0..6; 2024-01-01 was a
    // Monday and gives 0.
    return static_cast<int>(chr::weekday{chr::sys_days{to_ymd(date)}}.iso_encoding()) - 1;
}

bool earlier(const CivilTime& a, const CivilTime& b) {
    // std::tie compares lexicographically, so a later field only matters when all earlier fields
    // are equal.
    return std::tie(a.date.year, a.date.month, a.date.day, a.hour, a.minute, a.second) <
           std::tie(b.date.year, b.date.month, b.date.day, b.hour, b.minute, b.second);
}

std::optional<CivilTime> parse_reference_time(std::string_view text) {
    if (text.size() < 16) return std::nullopt;
    // Positions 4, 7, 10, 13 and 16 are skipped, so any byte is accepted as a separator there.
    for (std::size_t at : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u, 11u, 12u, 14u, 15u})
        if (!ascii_digit(text[at])) return std::nullopt;
    CivilTime t;
    if (text.size() >= 19) {
        if (!ascii_digit(text[17]) || !ascii_digit(text[18])) return std::nullopt;
        t.second = two_digits(text, 17);  // no range check: only compared, never printed
    }
    // The year is read as two two-digit halves: "2024" gives 20 * 100 + 24.
    t.date = {two_digits(text, 0) * 100 + two_digits(text, 2), two_digits(text, 5), two_digits(text, 8)};
    t.hour = two_digits(text, 11);
    t.minute = two_digits(text, 14);
    // Month 13 or hour 24 give none here, while seconds read above are kept as they are.
    if (!valid_date(t.date.year, t.date.month, t.date.day) || !valid_clock(t.hour, t.minute)) return std::nullopt;
    return t;
}

std::string format_date_time(const CivilDate& date, int hour, int minute) {
    char buf[48];
    // Seconds are always printed as 00.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:00", date.year, date.month, date.day, hour, minute);
    return buf;
}

std::string format_date(const CivilDate& date) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buf;
}
