// Reading stored times and the day arithmetic behind relative dates.
#include <gtest/gtest.h>

#include "schedule/calendar.h"

namespace {

TEST(ReferenceTime, ReadByBytePosition) {
    struct Case {
        const char* text;
        bool valid;
        CivilTime expected;
    };
    const Case cases[] = {
        {"2025-03-01 10:00:00", true, {{2025, 3, 1}, 10, 0, 0}},
        {"2025-03-01 10:00", true, {{2025, 3, 1}, 10, 0, 0}},
        {"2025-03-01T10:07Z", true, {{2025, 3, 1}, 10, 7, 0}},
        {"2025/03/01 23:59:59.123", true, {{2025, 3, 1}, 23, 59, 59}},
        {"2024-02-29 00:00:99", true, {{2024, 2, 29}, 0, 0, 99}},  // seconds are not range-checked
        {"2025-03-01 10:00:5x", false, {}},
        {"2025-03-01 10:0", false, {}},
        {"2025-02-29 10:00:00", false, {}},
        {"2025-13-01 10:00:00", false, {}},
        {"2025-03-01 24:00:00", false, {}},
        {"2025-03-01 10:60:00", false, {}},
        {"+025-03-01 10:00:00", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = parse_reference_time(c.text);
        ASSERT_EQ(got.has_value(), c.valid);
        if (!got) continue;
        EXPECT_FALSE(earlier(*got, c.expected) || earlier(c.expected, *got));
    }
}

TEST(Calendar, DaysAndWeekdays) {
    const CivilDate leap{2024, 2, 28};
    const CivilDate next = add_days(leap, 1);
    EXPECT_EQ(format_date(next), "2024-02-29");
    EXPECT_EQ(format_date(add_days({2025, 12, 31}, 1)), "2026-01-01");
    EXPECT_EQ(format_date(add_days({2025, 3, 1}, -30)), "2025-01-30");
    EXPECT_EQ(format_date(add_days({1970, 1, 1}, -1)), "1969-12-31");
    EXPECT_EQ(weekday_from_monday({1970, 1, 1}), 3);
    EXPECT_EQ(weekday_from_monday({2025, 3, 10}), 0);
    EXPECT_EQ(weekday_from_monday({2025, 3, 9}), 6);
    EXPECT_TRUE(valid_date(2000, 2, 29));
    EXPECT_FALSE(valid_date(1900, 2, 29));
    EXPECT_EQ(format_date_time({987, 1, 2}, 3, 4), "0987-01-02 03:04:00");
}

}  // namespace
