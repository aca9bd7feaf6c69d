#pragma once
// The six fixed patterns of schedule talk, compiled once per process.
#include "schedule/regex.h"

struct SchedulePatterns {
    Regex date_time;
    Regex weekday;
    Regex relative_day;
    Regex deadline;
    Regex place;
    Regex keyword;
};

// Built on first use (thread-safe one-time initialisation) and shared by
// every call for the life of the process.
const SchedulePatterns& schedule_patterns();
