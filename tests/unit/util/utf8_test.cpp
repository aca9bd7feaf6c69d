#include "util/utf8.h"

#include <gtest/gtest.h>

#include "util/numbers.h"

TEST(Utf8, TrimLowerSanitize) {
    EXPECT_EQ(trim_unicode("\u3000 가족 \t\n"), "가족");
    EXPECT_EQ(trim_unicode("   "), "");
    EXPECT_EQ(lower_unicode("ABC가Ä"), "abc가ä");
    EXPECT_EQ(sanitize_utf8("a\xff" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(char_count("가나다"), 3u);
}

TEST(Utf8, OneLineShortening) {
    EXPECT_EQ(one_line("a\r\nb"), "a  b");
    const std::string exact(160, 'x');
    EXPECT_EQ(one_line(exact), exact);
    std::string korean;
    for (int i = 0; i < 200; ++i) korean += "가";
    const std::string cut = one_line(korean);
    EXPECT_EQ(char_count(cut), 160u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "…");
}

TEST(Utf8, PaddingCountsCharacters) {
    EXPECT_EQ(pad_left("12", 6), "    12");
    EXPECT_EQ(pad_right("가", 3), "가  ");
    EXPECT_EQ(pad_right("toolong", 3), "toolong");
}

TEST(Numbers, SignedDecimalRule) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> want;
    };
    const Case cases[] = {
        {"0", 0},         {"+7", 7},  {"-3", -3},  {"007", 7},         {"", std::nullopt},
        {"+", std::nullopt}, {"-", std::nullopt}, {" 1", std::nullopt}, {"1.0", std::nullopt},
        {"9223372036854775807", INT64_MAX}, {"9223372036854775808", std::nullopt},
        {"-9223372036854775808", INT64_MIN}, {"-9223372036854775809", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_i64(c.text), c.want) << c.text;
}
