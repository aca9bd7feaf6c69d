/*
 * Tests the command-line parser. The parse helper unwraps the ParsedArgs alternative, so it is
 * used only for inputs expected to parse; errors are checked through parse_arguments directly. The
 * cases cover how option values bind, flags, last-value-wins and number conversion with defaults.
 */
#include "cli/args.h"

#include <gtest/gtest.h>

namespace {

ParsedArgs parse(std::vector<std::string> a) { return std::get<ParsedArgs>(parse_arguments(a)); }

}  // namespace

// "--room" takes the next word even though it starts with "--", which leaves "5" positional.
// "--json" and "--json=1" both set the flag, and the value 1 is recorded. "-x" stays positional
// while "-h" counts as an option, and the empty word is kept positional.
TEST(Args, GrammarRules) {
    auto p = parse({"search", "점심", "--room", "--limit", "5", "--json", "--json=1", "-x", "-h", ""});
    EXPECT_TRUE(p.json);
    EXPECT_EQ(p.positional, (std::vector<std::string>{"search", "점심", "5", "-x", ""}));
    EXPECT_EQ(option_value(p, "--room"), "--limit");
    EXPECT_EQ(option_value(p, "--json"), "1");
    EXPECT_TRUE(has_option(p, "-h"));
}

TEST(Args, LastValueWinsAndFlagsWithValues) {
    auto p = parse({"new", "--limit", "5", "--limit=7", "--peek=no", "--since"  , "x", "--since=", "--room"  , "r"});
    EXPECT_EQ(std::get<std::int64_t>(number_option(p, "--limit", 1)), 7);
    EXPECT_TRUE(has_option(p, "--peek"));
    EXPECT_EQ(option_value(p, "--since"), "");
    // A bare flag after a valued form clears the earlier value.
    auto flag_last = parse({"--x=1", "--x"});
    EXPECT_EQ(option_value(flag_last, "--x"), std::nullopt);
}

TEST(Args, MissingValueAndBadNumber) {
    auto e = parse_arguments({"messages", "a", "--limit"});
    ASSERT_TRUE(std::holds_alternative<CliError>(e));
    EXPECT_EQ(std::get<CliError>(e).message, "--limit 뒤에 값이 필요합니다.");
    // "-3" after --limit is taken as its value, not as an option. A non-numeric value gives a
    // CliError, and an absent option gives the default.
    auto p = parse({"--limit", "-3", "--seconds", "x"});
    EXPECT_EQ(std::get<std::int64_t>(number_option(p, "--limit", 50)), -3);
    EXPECT_EQ(std::get<CliError>(number_option(p, "--seconds", 1)).message, "--seconds는 숫자여야 합니다: x");
    EXPECT_EQ(std::get<std::int64_t>(number_option(p, "--other", 50)), 50);
}
