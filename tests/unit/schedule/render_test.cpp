// The text rendering of a schedule result.
#include <gtest/gtest.h>

#include "schedule/schedule.h"

namespace {

TEST(ScheduleText, LinesAndSummary) {
    const Json result = Json::parse(R"j({"ok":true,"count":4,"candidates":[
        {"title":"3월 5일 오후 3시 미팅","start_hint":"2025-03-05 15:00:00","kind":"meeting","room":"팀방","sender":"민지"},
        {"title":"금요일까지\r\n제출","start_hint":"2025-03-07 (시각 미확정)","kind":"deadline","room":"팀방","sender":"준"},
        {"title":"회의록 확인","start_hint":null,"kind":"todo","room":"팀방","sender":"민지"},
        {"start_hint":7,"room":1}
    ]})j");
    EXPECT_EQ(render_schedule_text(result),
              "[2025-03-05 15:00:00] 약속   3월 5일 오후 3시 미팅 — 팀방 · 민지\n"
              "[2025-03-07 (시각 미확정)] 마감   금요일까지  제출 — 팀방 · 준\n"
              "[시각 미확정] 할 일  회의록 확인 — 팀방 · 민지\n"
              "[시각 미확정] 할 일   —  · \n"
              "— 후보 4개 (규칙 기반, 원문을 확인하세요)\n");
}

TEST(ScheduleText, EmptyAndMalformed) {
    EXPECT_EQ(render_schedule_text(schedule_result(Json::array())), "— 후보 0개 (규칙 기반, 원문을 확인하세요)\n");
    EXPECT_EQ(render_schedule_text(Json::object()), "— 후보 null개 (규칙 기반, 원문을 확인하세요)\n");
    EXPECT_EQ(render_schedule_text(Json{{"candidates", "x"}, {"count", 0}}),
              "— 후보 0개 (규칙 기반, 원문을 확인하세요)\n");
}

TEST(ScheduleResult, MembersInOrder) {
    EXPECT_EQ(json_compact(schedule_result(Json::array({Json{{"title", "a"}}}))),
              R"({"ok":true,"count":1,"candidates":[{"title":"a"}]})");
}

}  // namespace
