#pragma once
// Local calendar dates and times of day in the proleptic Gregorian calendar.
#include <optional>
#include <string>
#include <string_view>

struct CivilDate {
    int year = 1970, month = 1, day = 1;
};

struct CivilTime {
    CivilDate date;
    int hour = 0, minute = 0, second = 0;
};

// True when the month is 1..12 and the day exists in that month and year.
bool valid_date(int year, int month, int day);
// True for hour 0..23 and minute 0..59.
bool valid_clock(int hour, int minute);

// The date n days later (earlier when n is negative); dates must be valid.
CivilDate add_days(const CivilDate& date, int days);
// Monday 0 … Sunday 6.
int weekday_from_monday(const CivilDate& date);

// Field by field, year first.
bool earlier(const CivilTime& a, const CivilTime& b);

// A stored time "YYYY-MM-DD HH:MM[:SS]…" read by byte position: digits
// where the form has them, any single byte as separator, seconds taken as
// read (0 when the text is shorter than 19 bytes). None when the text is
// shorter than 16 bytes, a digit is missing or the date or time is invalid.
std::optional<CivilTime> parse_reference_time(std::string_view text);

// "YYYY-MM-DD HH:MM:SS" and "YYYY-MM-DD".
std::string format_date_time(const CivilDate& date, int hour, int minute);
std::string format_date(const CivilDate& date);
