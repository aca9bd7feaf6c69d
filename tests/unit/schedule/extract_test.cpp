// The per-message rules: pre-selection, the resolution branches, the
// 24-hour and 까지 rules, places, scores, titles and evidence.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "schedule/extract.h"

namespace {

// Used only when a message's sent_at is unusable.
const CivilTime k_now{{2025, 12, 31}, 23, 0, 0};

std::optional<ScheduleCandidate> raw_candidate(const std::string& body, const std::optional<std::string>& sent_at) {
    return schedule_candidate(ScheduleMessage{body, "민지", "팀방", sent_at}, k_now);
}

std::optional<Json> candidate(const std::string& body, const std::optional<std::string>& sent_at) {
    const auto c = raw_candidate(body, sent_at);
    return c ? std::optional<Json>(candidate_json(*c)) : std::nullopt;
}

struct Case {
    const char* why;
    const char* body;
    const char* sent_at;     // nullptr: NULL in the store
    const char* start_hint;  // nullptr: null
    const char* kind;        // nullptr: the message is skipped
    double confidence;
    const char* location = nullptr;
};

// 2025-03-01 is a Saturday, 2025-03-05 a Wednesday, 2025-03-07 a Friday,
// 2025-12-29 a Monday.
const Case k_cases[] = {
    // Length and pre-selection.
    {"five characters", "내일 회의", "2025-03-01 10:00:00", nullptr, nullptr, 0},
    {"seven characters", "내일 회의해요", "2025-03-01 10:00:00", "2025-03-02 (시각 미확정)", "meeting", 0.63},
    {"weekday only, 11 characters", "다음 주 화요일 어때", "2025-03-05 10:00:00", nullptr, nullptr, 0},
    {"weekday only, 12 characters", "다음 주 화요일 어때?", "2025-03-05 10:00:00", "2025-03-18 (시각 미확정)",
     "meeting", 0.65},
    {"short weekday with deadline", "금요일까지 부탁", "2025-03-05 10:00:00", "2025-03-07 (시각 미확정)", "deadline",
     0.65},
    {"no date, no keyword", "오랜만이에요 잘 지내시죠", "2025-03-05 10:00:00", nullptr, nullptr, 0},
    {"keywords only", "회의록 확인 부탁드립니다", "2025-03-05 10:00:00", nullptr, "todo", 0.45},
    {"places are case-sensitive", "zoom 링크 확인 부탁", "2025-03-05 10:00:00", nullptr, "todo", 0.45},
    {"keywords with a place", "Zoom 링크 확인 부탁", "2025-03-05 10:00:00", nullptr, "todo", 0.5, "Zoom"},

    // Date and time.
    {"date-time with place", "3월 5일 오후 3시 강남역 미팅", "2025-03-01 10:00:00", "2025-03-05 15:00:00",
     "meeting", 0.85, "강남역"},
    {"more than 30 days back rolls over", "1월 10일 3시 회의", "2025-03-01 09:00:00", "2026-01-10 15:00:00",
     "meeting", 0.8},
    {"less than 30 days back stays", "2월 20일 3시 회의", "2025-03-01 09:00:00", "2025-02-20 15:00:00", "meeting",
     0.8},
    {"exactly 30 days back stays", "3월 1일 3시 회의", "2025-03-31 15:00:00", "2025-03-01 15:00:00", "meeting",
     0.8},
    {"one second more rolls over", "3월 1일 3시 회의", "2025-03-31 15:00:01", "2026-03-01 15:00:00", "meeting",
     0.8},
    {"29 February without a next-year twin stays", "2월 29일 10시 회의", "2024-05-01 10:00:00",
     "2024-02-29 10:00:00", "meeting", 0.8},
    {"minutes", "12월 24일 오후 7시 30분 약속", "2025-12-01 10:00:00", "2025-12-24 19:30:00", "meeting", 0.8},
    {"오전 12시 in a date-time is 9:00", "3월 5일 오전 12시 회의", "2025-03-01 10:00:00", "2025-03-05 09:00:00",
     "meeting", 0.8},
    {"0시 in a date-time is 9:00", "3월 5일 0시 회의", "2025-03-01 10:00:00", "2025-03-05 09:00:00", "meeting",
     0.8},
    {"오후 12시 is noon", "3월 5일 오후 12시 회의", "2025-03-01 10:00:00", "2025-03-05 12:00:00", "meeting", 0.8},
    {"오전 keeps the hour", "3월 5일 오전 8시 회의", "2025-03-01 10:00:00", "2025-03-05 08:00:00", "meeting", 0.8},

    // Impossible dates and times fall through to the next pattern.
    {"29 February in a common year", "2월 29일 3시 회의", "2025-03-01 10:00:00", nullptr, "todo", 0.45},
    {"13th month, then a weekday", "13월 5일 3시 금요일 회의", "2025-03-05 10:00:00", "2025-03-07 (시각 미확정)",
     "meeting", 0.65},
    {"impossible date, then a deadline", "2월 30일 3시 회의, 3월 5일까지", "2025-03-01 10:00:00", "3월 5일까지",
     "deadline", 0.67},
    {"오후 13시 in a date-time", "3월 5일 오후 13시 회의", "2025-03-01 10:00:00", nullptr, "todo", 0.45},
    {"impossible date without keyword", "2월 30일 3시에 봐요", "2025-03-01 10:00:00", nullptr, nullptr, 0},

    // Weekdays.
    {"다음 주 from a Wednesday", "다음 주 월요일 10시 킥오프", "2025-03-05 10:00:00", "2025-03-17 10:00:00",
     "meeting", 0.75},
    {"다음주 without a space", "다음주 월요일 10시 킥오프", "2025-03-05 10:00:00", "2025-03-17 10:00:00", "meeting",
     0.75},
    {"this week's Monday", "월요일 10시 킥오프", "2025-03-05 10:00:00", "2025-03-10 10:00:00", "meeting", 0.75},
    {"이번 주 adds nothing", "이번 주 금요일 3시 회의", "2025-03-05 10:00:00", "2025-03-07 15:00:00", "meeting",
     0.75},
    {"same weekday is the same day", "금요일까지 보고서 제출", "2025-03-07 10:00:00", "2025-03-07 (시각 미확정)",
     "deadline", 0.65},
    {"weekday 오전 12시 is midnight", "금요일 오전 12시 회의", "2025-03-05 10:00:00", "2025-03-07 00:00:00",
     "meeting", 0.75},
    {"weekday 0시 stays midnight", "금요일 0시 회의", "2025-03-05 10:00:00", "2025-03-07 00:00:00", "meeting",
     0.75},
    {"weekday crossing the year", "다음 주 일요일 10시 회의", "2025-12-29 10:00:00", "2026-01-11 10:00:00",
     "meeting", 0.75},
    {"weekday with invalid hour", "금요일 오후 13시 회의", "2025-03-05 10:00:00", "2025-03-07 (시각 미확정)",
     "meeting", 0.65},

    // Relative days.
    {"relative day with time", "내일 오후 2시 30분 미팅", "2025-03-01 10:00:00", "2025-03-02 14:30:00", "meeting",
     0.73},
    {"글피 across a month end", "글피 3시 면접 있어요", "2025-02-27 10:00:00", "2025-03-02 15:00:00", "meeting",
     0.73},
    {"relative day with invalid minute", "모레 3시 75분 콜 가능?", "2025-03-01 10:00:00",
     "2025-03-03 (시각 미확정)", "meeting", 0.63},
    {"오늘까지", "오늘까지 보고서 보내주세요", "2025-03-01 10:00:00", "2025-03-01 (시각 미확정)", "deadline", 0.63},

    // Deadline text.
    {"month-day deadline", "3월 5일까지 제출해 주세요", "2025-03-01 10:00:00", "3월 5일까지", "deadline", 0.67},
    {"deadline with place", "3월 5일 까지 회의실 예약 부탁", "2025-03-01 10:00:00", "3월 5일 까지", "deadline",
     0.72, "회의실"},

    // The spaces before 까지.
    {"two spaces after 시", "3월 5일 3시  까지 제출", "2025-03-01 10:00:00", "2025-03-05 15:00:00", "deadline",
     0.8},
    {"three spaces after 시", "3월 5일 3시   까지 제출", "2025-03-01 10:00:00", "2025-03-05 15:00:00", "meeting",
     0.8},
    {"one space after 분", "금요일 3시 10분 까지 보내", "2025-03-05 10:00:00", "2025-03-07 15:10:00", "deadline",
     0.75},
    {"any spaces after a weekday without hour", "금요일      까지 보내주세요", "2025-03-05 10:00:00",
     "2025-03-07 (시각 미확정)", "deadline", 0.65},
    {"ideographic space is white space", "금요일 3시\u3000까지 보내", "2025-03-05 10:00:00", "2025-03-07 15:00:00",
     "deadline", 0.75},

    // Characters, not bytes; ASCII classes.
    {"place takes up to 12 more characters", "내일 3시 회의실가나다라마바사아자차카타파하", "2025-03-01 10:00:00",
     "2025-03-02 15:00:00", "meeting", 0.78, "회의실가나다라마바사아자차카타"},
    {"place stops at a comma", "줌,링크는 내일 3시에 보내요", "2025-03-01 10:00:00", "2025-03-02 15:00:00", "meeting",
     0.78, "줌"},
    {"full-width digits are not digits", "３월 ５일 ３시 회의", "2025-03-01 10:00:00", nullptr, "todo", 0.45},
    {"no-break space is not \\s", "3월\u00a05일 3시 회의", "2025-03-01 10:00:00", nullptr, "todo", 0.45},

    // Reference time.
    {"no sent_at: the clock", "내일 미팅 잡아요", nullptr, "2026-01-01 (시각 미확정)", "meeting", 0.63},
    {"unreadable sent_at: the clock", "내일 미팅 잡아요", "어제 저녁", "2026-01-01 (시각 미확정)", "meeting", 0.63},
    {"sent_at with an impossible date", "내일 미팅 잡아요", "2025-02-29 10:00:00", "2026-01-01 (시각 미확정)",
     "meeting", 0.63},
    {"sent_at with T and no seconds", "내일 미팅 잡아요", "2025-03-01T10:00", "2025-03-02 (시각 미확정)", "meeting",
     0.63},
};

TEST(ScheduleCandidate, CasesTable) {
    for (const auto& c : k_cases) {
        SCOPED_TRACE(c.why);
        const auto got = candidate(c.body, c.sent_at ? std::optional<std::string>(c.sent_at) : std::nullopt);
        if (!c.kind) {
            EXPECT_FALSE(got.has_value()) << (got ? got->dump() : "");
            continue;
        }
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ((*got)["start_hint"], c.start_hint ? Json(c.start_hint) : Json(nullptr));
        EXPECT_EQ((*got)["kind"], c.kind);
        EXPECT_EQ((*got)["confidence"].get<double>(), c.confidence);
        EXPECT_EQ((*got)["location_hint"], c.location ? Json(c.location) : Json(nullptr));
    }
}

TEST(ScheduleCandidate, MembersInOrderFromTheRow) {
    const auto got = candidate("\u3000 3월 5일 오후 3시 강남역 미팅\u00a0\n", std::string("2025-03-01 10:00"));
    ASSERT_TRUE(got.has_value());
    const Json expected = Json::parse(R"({"title":"3월 5일 오후 3시 강남역 미팅","start_hint":"2025-03-05 15:00:00",
        "location_hint":"강남역","room":"팀방","sender":"민지","sent_at":"2025-03-01 10:00",
        "evidence":"3월 5일 오후 3시 강남역 미팅","confidence":0.85,"kind":"meeting"})");
    EXPECT_EQ(got->dump(), expected.dump());
}

std::string repeat(const std::string& unit, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += unit;
    return s;
}

TEST(ScheduleCandidate, TitleAndEvidenceLengths) {
    const std::string head = "회의 ";  // 3 characters
    struct Length {
        std::string body;
        std::string title;
        std::string evidence;
    };
    const std::string b80 = head + repeat("가", 77), b100 = head + repeat("가", 97);
    const Length lengths[] = {
        {head + "가🙂🙂", head + "가🙂🙂", head + "가🙂🙂"},  // four-byte characters at the end
        {b80, b80, b80},
        {head + repeat("가", 78), head + repeat("가", 74) + "…", head + repeat("가", 78)},
        {b100, head + repeat("가", 74) + "…", b100},
        {head + repeat("가", 297), head + repeat("가", 74) + "…", head + repeat("가", 237)},
    };
    for (const auto& l : lengths) {
        SCOPED_TRACE(l.body);
        const auto got = candidate(l.body + "\u2028", std::string("2025-03-01 10:00:00"));
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ((*got)["title"], l.title);
        EXPECT_EQ((*got)["evidence"], l.evidence);
    }
}

TEST(ScheduleCandidate, KeyUsesFortyEvidenceCharacters) {
    const std::string body = "회의 " + repeat("가", 37) + "나다라";  // differs after character 40
    const auto a = raw_candidate(body, std::string("2025-03-01 10:00:00"));
    const auto b = raw_candidate("회의 " + repeat("가", 37) + "마바사", std::string("2025-03-02 10:00:00"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(candidate_key(*a), "팀방|None|회의 " + repeat("가", 37));
    EXPECT_EQ(candidate_key(*a), candidate_key(*b));
    const auto dated = raw_candidate("내일 3시 회의", std::string("2025-03-01 10:00:00"));
    ASSERT_TRUE(dated.has_value());
    EXPECT_EQ(candidate_key(*dated), "팀방|2025-03-02 15:00:00|내일 3시 회의");
}

TEST(ScheduleCandidate, InvalidUtf8ReadsAsReplacementCharacters) {
    const auto got = candidate("내일 \xff\xfe" "3시 회의", std::string("2025-03-01 10:00:00"));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ((*got)["title"], "내일 \uFFFD\uFFFD" "3시 회의");
    EXPECT_EQ((*got)["start_hint"], "2025-03-02 (시각 미확정)");
}

}  // namespace
