#include "util/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(JsonText, EscapesLikeTheCommandLineForm) {
    struct Case {
        Json value;
        std::string compact;
    };
    const Case cases[] = {
        {Json("\xF0\x9F\x98\x80"), R"("\ud83d\ude00")"},
        {Json("a\tb\x01\x7f"), "\"a\\tb\\u0001\x7f\""},
        {Json("한"), R"("\ud55c")"},
        {Json("q\"\\"), R"("q\"\\")"},
        {Json(1.0), "1.0"},
        {Json(0.1), "0.1"},
        {Json(-9223372036854775807LL - 1), "-9223372036854775808"},
        {Json(std::nan("")), "null"},
        {Json::object(), "{}"},
    };
    for (const auto& c : cases) EXPECT_EQ(json_text(c.value, false), c.compact);
}

TEST(JsonText, PrettyFormAndOrder) {
    Json v = Json::object();
    v["ok"] = true;
    v["count"] = 0;
    v["rooms"] = Json::array();
    EXPECT_EQ(json_text(v, true), "{\n  \"ok\": true,\n  \"count\": 0,\n  \"rooms\": []\n}");
    EXPECT_EQ(json_compact(Json{{"b", 1}, {"a", "빔"}}), "{\"b\":1,\"a\":\"빔\"}");
}

TEST(JsonParse, RejectsTrailingDataAndDeepNesting) {
    EXPECT_TRUE(json_parse("{} {}").is_discarded());
    EXPECT_TRUE(json_parse("{").is_discarded());
    EXPECT_EQ(json_parse(" [1] "), Json::array({1}));
    const std::string deep(100000, '[');
    EXPECT_TRUE(json_parse(deep + std::string(100000, ']')).is_discarded());
    EXPECT_TRUE(json_parse(std::string("\"\xff\"")).is_discarded());
}
