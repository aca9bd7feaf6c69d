#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mcp/line_reader.h"

namespace {

// Feeds the chunks in order, then reports the given end.
std::vector<std::string> read_all(std::vector<std::string> chunks,
                                  platform::ReadStatus end = platform::ReadStatus::eof) {
    std::size_t i = 0;
    LineReader reader([&](std::string& out) {
        if (i == chunks.size()) return end;
        out += chunks[i++];
        return platform::ReadStatus::ok;
    });
    std::vector<std::string> lines;
    while (auto line = reader.next()) lines.push_back(*line);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, SplitsAtLineFeedsWhateverTheChunks) {
    struct Case {
        std::vector<std::string> chunks;
        Lines want;
    } cases[] = {
        {{"a\nb\n"}, {"a", "b"}},
        {{"a", "b\n", "c"}, {"ab", "c"}},           // the last line lacks its line feed
        {{"a\r\n\r\n", "\n"}, {"a", "", ""}},        // one carriage return before the feed goes
        {{"a\r", "\nb\r\r\n"}, {"a", "b\r"}},         // only one
        {{"a\rb\n"}, {"a\rb"}},                       // a lone carriage return is content
        {{"", "x", "", "\n"}, {"x"}},
        {{}, {}},
        {{"\n"}, {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(read_all(c.chunks), c.want);
}

TEST(LineReader, ReadsLinesOfManyMegabytes) {
    std::vector<std::string> chunks(200, std::string(40000, 'y'));
    chunks.push_back("\nshort\n");
    const Lines lines = read_all(chunks);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 200u * 40000u);
    EXPECT_EQ(lines[1], "short");
}

TEST(LineReader, AReadErrorEndsInputAndDropsThePartialLine) {
    EXPECT_EQ(read_all({"a\nb"}, platform::ReadStatus::error), Lines{"a"});
}

}  // namespace
