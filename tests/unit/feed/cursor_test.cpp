/*
 * Tests parsing and formatting of feed cursors and the consumer name check. A FeedCursor pairs a
 * message id (m) with a notification id (n). parse_cursor accepts several spellings, while
 * format_cursor writes only "m<id>.n<id>", so a formatted cursor parses back to the same pair.
 */
#include <gtest/gtest.h>

#include "feed/consumer.h"
#include "feed/cursor.h"

namespace {

struct CursorCase {
    const char* text;
    std::optional<FeedCursor> want;
};

// Parts may be joined by '.' or ',' in either order, and a missing part is 0. A bare signed number
// is the message id. A repeated part keeps its last value, so "m5.n7.m9" gives {9, 7}. ASCII and
// ideographic spaces around the text are trimmed, and INT64_MAX still fits.
TEST(ParseCursor, AcceptsTheDocumentedForms) {
    const CursorCase cases[] = {
        {"m120.n45", FeedCursor{120, 45}},
        {"m120,n45", FeedCursor{120, 45}},
        {"n45.m120", FeedCursor{120, 45}},
        {"m120", FeedCursor{120, 0}},
        {"n45", FeedCursor{0, 45}},
        {"120", FeedCursor{120, 0}},
        {"+7", FeedCursor{7, 0}},
        {"-3", FeedCursor{-3, 0}},
        {"m5.n7.m9", FeedCursor{9, 7}},
        {"m-1.n+2", FeedCursor{-1, 2}},
        {"  m5.n7 \t", FeedCursor{5, 7}},
        {"\xe3\x80\x80m5.n7\xe3\x80\x80", FeedCursor{5, 7}},  // ideographic spaces
        {"m9223372036854775807", FeedCursor{INT64_MAX, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_cursor(c.text), c.want) << c.text;
}

TEST(ParseCursor, RejectsEverythingElse) {
    // Rejected inputs are: empty or blank text, a trailing or leading separator, an uppercase M,
    // an inner space, an unknown letter, a decimal, a letter without digits, a doubled separator,
    // ';', values past INT64_MAX, trailing junk and a fullwidth digit.
    for (const char* text : {"", "   ", "m120.", ".m1", "M120", "m 120", "x1.n2", "m1.5", "m", "m1..n2", "m1;n2",
                             "9223372036854775808", "m9223372036854775808", "m1.n2x", "m１"})
        EXPECT_EQ(parse_cursor(text), std::nullopt) << text;
}

TEST(FormatCursor, WritesTheOnlyForm) {
    EXPECT_EQ(format_cursor({0, 0}), "m0.n0");
    EXPECT_EQ(format_cursor({120, 45}), "m120.n45");
    EXPECT_EQ(format_cursor({-2, INT64_MAX}), "m-2.n9223372036854775807");
    EXPECT_EQ(parse_cursor(format_cursor({31, 4})), (FeedCursor{31, 4}));
}

// 64 bytes is the limit and 65 is rejected. Spaces, non-ASCII letters, empty text, slashes,
// backslashes and colons are refused, each with the same JSON failure.
TEST(CheckConsumerName, AllowsOnlyAsciiWordCharactersUpTo64Bytes) {
    for (const std::string& ok : {std::string("default"), std::string("claude-code_2.x"), std::string("A"), std::string(64, 'z')})
        EXPECT_EQ(check_consumer_name(ok), std::nullopt) << ok;
    for (const std::string& bad : {std::string(65, 'z'), std::string("a b"), std::string("한글"), std::string(""),
                                  std::string("a/b"), std::string("a\\b"), std::string("a:b"), std::string("é")}) {
        const auto failure = check_consumer_name(bad);
        ASSERT_TRUE(failure.has_value()) << bad;
        EXPECT_EQ(json_compact(*failure),
                  "{\"ok\":false,\"error\":\"bad_consumer\",\"hint\":\"consumer 이름은 영문·숫자·-_. 64자 이내입니다.\"}");
    }
}

}  // namespace
