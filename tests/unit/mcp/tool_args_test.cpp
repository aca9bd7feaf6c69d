/*
 * Pins the parsing rules of the tool argument readers on arguments parsed from literal JSON text.
 * text_argument, limit_argument, before_id_argument, entity_id_argument and peek_argument each
 * look up one member of the arguments. Each gives back absent, false or the caller's default when
 * the arguments are not an object, the member is missing, or its value is not of an accepted kind.
 */
#include <gtest/gtest.h>

#include "mcp/tool_args.h"

namespace {

Json args_from(const char* text) { return Json::parse(text); }

TEST(ToolArgs, TextArgumentNeedsNonBlankStringAndKeepsItUntrimmed) {
    // A text argument must be a string containing at least one non-white-space character, with
    // Unicode white space counting as blank; the value is returned with its surrounding spaces
    // intact, and the key match is case-sensitive.
    struct Case {
        const char* args;
        std::optional<std::string> want;
    } cases[] = {
        {R"({"room":" 개발팀 "})", " 개발팀 "},
        {R"({"room":"   "})", std::nullopt},
        {R"({"room":"\u3000\t"})", std::nullopt},  // Unicode white space only
        {R"({"room":""})", std::nullopt},
        {R"({"room":5})", std::nullopt},
        {R"({"room":null})", std::nullopt},
        {R"({"Room":"x"})", std::nullopt},
        {R"(["room"])", std::nullopt},
        {R"("room")", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(text_argument(args_from(c.args), "room"), c.want) << c.args;
}

TEST(ToolArgs, LimitReadsIntegersAndDecimalStringsElseDefault) {
    // JSON integers within signed 64-bit range are taken as they are, including zero and
    // negatives, with no clamping here. Decimal strings with an optional sign are accepted too.
    // Whole-valued floats, padded strings, out-of-range values and every other type fall back to
    // the default, 50 here.
    struct Case {
        const char* args;
        std::int64_t want;
    } cases[] = {
        {R"({"limit":20})", 20},
        {R"({"limit":-7})", -7},
        {R"({"limit":0})", 0},
        {R"({"limit":"20"})", 20},
        {R"({"limit":"+20"})", 20},
        {R"({"limit":"-3"})", -3},
        {R"({"limit":9223372036854775807})", INT64_MAX},
        {R"({"limit":-9223372036854775808})", INT64_MIN},
        {R"({"limit":9223372036854775808})", 50},   // above the signed range
        {R"({"limit":18446744073709551616})", 50},  // not even an integer to the parser
        {R"({"limit":"9223372036854775808"})", 50},
        {R"({"limit":20.5})", 50},
        {R"({"limit":20.0})", 50},
        {R"({"limit":" 20"})", 50},
        {R"({"limit":"2 0"})", 50},
        {R"({"limit":"20.0"})", 50},
        {R"({"limit":""})", 50},
        {R"({"limit":"+"})", 50},
        {R"({"limit":true})", 50},
        {R"({"limit":null})", 50},
        {R"({"limit":[20]})", 50},
        {R"({"limit":{}})", 50},
        {R"({})", 50},
        {R"(7)", 50},
    };
    for (const auto& c : cases) EXPECT_EQ(limit_argument(args_from(c.args), 50), c.want) << c.args;
}

// before_id is stricter than limit: only JSON integers count, so a numeric string, a float or an
// out-of-range number gives absent.
TEST(ToolArgs, BeforeIdTakesOnlyJsonIntegers) {
    EXPECT_EQ(before_id_argument(args_from(R"({"before_id":120})")), 120);
    EXPECT_EQ(before_id_argument(args_from(R"({"before_id":-1})")), -1);
    EXPECT_EQ(before_id_argument(args_from(R"({"before_id":"120"})")), std::nullopt);
    EXPECT_EQ(before_id_argument(args_from(R"({"before_id":120.0})")), std::nullopt);
    EXPECT_EQ(before_id_argument(args_from(R"({"before_id":9223372036854775808})")), std::nullopt);
}

// The entity id accepts an integer or a signed decimal string, and rejects fractions, booleans,
// trailing junk, leading spaces and a missing member.
TEST(ToolArgs, EntityIdTakesIntegersAndDecimalStrings) {
    EXPECT_EQ(entity_id_argument(args_from(R"({"id":42})")), 42);
    EXPECT_EQ(entity_id_argument(args_from(R"({"id":"42"})")), 42);
    EXPECT_EQ(entity_id_argument(args_from(R"({"id":"-42"})")), -42);
    for (const char* bad : {R"({"id":4.2})", R"({"id":true})", R"({"id":"4x"})", R"({"id":" 42"})", R"({})"})
        EXPECT_EQ(entity_id_argument(args_from(bad)), std::nullopt) << bad;
}

// Only JSON true counts; the string "true", the number 1, a missing member or non-object arguments
// all read as false.
TEST(ToolArgs, PeekIsTrueOnlyForBooleanTrue) {
    EXPECT_TRUE(peek_argument(args_from(R"({"peek":true})")));
    for (const char* other : {R"({"peek":false})", R"({"peek":"true"})", R"({"peek":1})", R"({})", R"(null)"})
        EXPECT_FALSE(peek_argument(args_from(other))) << other;
}

}  // namespace
