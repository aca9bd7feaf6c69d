#include "popups/probe_events.h"

#include <gtest/gtest.h>

namespace {

WindowFacts popup_facts() {
    WindowFacts f;
    f.hwnd = 0x1a2b;
    f.class_name = "STATIC";
    f.title = "새 \"메시지\"\n";
    f.left = -5;
    f.top = 10;
    f.width = 300;
    f.height = 80;
    f.visible = true;
    f.ex_style = 0x08000088u;
    f.children = {{"Static", "김철수"}, {"Button", ""}};
    return f;
}

}  // namespace

TEST(WindowEvent, MembersInOrderAndTextOnlyWhenAsked) {
    const Json hidden = build_window_event(popup_facts(), "create", 1.25, false);
    EXPECT_EQ(json_compact(hidden),
              R"({"class":"STATIC","title_len":8,"rect":[-5,10,300,80],"visible":true,)"
              R"("ex_flags":["topmost","toolwindow","noactivate"],"children":[{"class":"Static","text_len":3},)"
              R"({"class":"Button","text_len":0}],"event":"create","t":1.3,"hwnd":"0x1a2b"})");
    const Json shown = build_window_event(popup_facts(), "show", 0.04, true);
    EXPECT_EQ(shown["title"], "새 \"메시지\"\n");
    EXPECT_EQ(shown["children"][0]["text"], "김철수");
    EXPECT_EQ(shown["t"], 0.0);
}

TEST(WindowEvent, ElapsedRounding) {
    EXPECT_DOUBLE_EQ(rounded_elapsed(-3.0), 0.0);
    EXPECT_DOUBLE_EQ(rounded_elapsed(0.05), 0.1);
    EXPECT_DOUBLE_EQ(rounded_elapsed(12.34), 12.3);
    EXPECT_DOUBLE_EQ(rounded_elapsed(3599.99), 3600.0);
}

TEST(EventLine, TextAndJsonForms) {
    const Json e = build_window_event(popup_facts(), "show", 2.5, true);
    EXPECT_EQ(event_line(e, EventLines::text, true),
              "[+   2.5s] show   0x1a2b class=STATIC title_len=8 title=\"새 \\\"메시지\\\"\\n\" rect=[-5,10,300,80] "
              "flags=[\"topmost\",\"toolwindow\",\"noactivate\"] children=[Static:3, Button:0]\n");
    const Json plain = build_window_event(WindowFacts{}, "title", 123.4, false);
    EXPECT_EQ(event_line(plain, EventLines::text, false),
              "[+ 123.4s] title  0x0 class= title_len=0 rect=[0,0,0,0] flags=[] children=[]\n");
    const std::string json = event_line(e, EventLines::json, true);
    EXPECT_EQ(json.find('\n'), json.size() - 1);
    EXPECT_NE(json.find(R"("title":"\uc0c8 \"\uba54\uc2dc\uc9c0\"\n")"), std::string::npos);  // ASCII-escaped
}

TEST(ProbeSummary, CountsAndVerdicts) {
    const Json none = probe_summary(Json::array(), false, 5);
    EXPECT_EQ(json_compact(none),
              R"({"ok":true,"self_test":false,"seconds":5,"events":0,"by_class":{},"events_with_title":0,)"
              R"("children_with_text":false,"verdict":"이벤트 없음: 그 사이 빔로톡이 새 창을 만들지 않았습니다(알림 꺼짐, 빔로톡 창이 앞에 있음 등)."})");
    EXPECT_EQ(render_probe_text(none),
              "— 이벤트 0개 · 창 종류 {} · 판정: 이벤트 없음: 그 사이 빔로톡이 새 창을 만들지 않았습니다(알림 꺼짐, 빔로톡 창이 "
              "앞에 있음 등).\n");

    WindowFacts untitled;
    untitled.class_name = "Popup";
    WindowFacts titled_create = popup_facts();
    titled_create.children.clear();
    // A title seen only at creation does not count: popups get their text later.
    Json blank = Json::array({build_window_event(untitled, "show", 1, false), build_window_event(titled_create, "create", 1, false)});
    const Json s2 = probe_summary(blank, true, 9);
    EXPECT_EQ(s2["events_with_title"], 0);
    EXPECT_EQ(s2["verdict"], "새 창은 생기지만 제목·텍스트가 비어 있습니다(직접 그리는 팝업). 창 정보만으로는 내용을 알 수 없습니다.");

    Json titled = blank;
    titled.push_back(build_window_event(titled_create, "title", 2, false));
    titled.push_back(Json::object({{"class", 7}, {"event", "show"}}));  // a non-string class counts under ""
    const Json s3 = probe_summary(titled, true, 9);
    EXPECT_EQ(json_compact(s3["by_class"]), R"({"":1,"Popup":1,"STATIC":2})");
    EXPECT_EQ(s3["events_with_title"], 1);
    EXPECT_EQ(s3["children_with_text"], false);
    EXPECT_EQ(s3["verdict"], "창 제목/자식 텍스트가 있습니다. --show-text로 내용이 보낸 사람·방·미리보기인지 확인하세요.");

    const Json s4 = probe_summary(Json::array({build_window_event(popup_facts(), "create", 1, false)}), false, 1);
    EXPECT_EQ(s4["children_with_text"], true);
    EXPECT_EQ(render_probe_text(Json::object()), "— 이벤트 null개 · 창 종류 null · 판정: \n");
}
