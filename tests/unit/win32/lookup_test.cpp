#include "win32/lookup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/platform.h"

TEST(ExecutableNameMatches, FoldsOnlyAsciiCapitalsAndNeedsTheSameLength) {
    const struct {
        const char* found;
        const char* wanted;
        bool match;
    } cases[] = {
        {"VimloTalk.exe", "VimloTalk.exe", true},
        {"vimlotalk.exe", "VIMLOTALK.EXE", true},
        {"VimloTalk.exe", "VimloTalk", false},                      // no extension
        {"VimloTalk.exe", "C:\\Apps\\VimloTalk.exe", false},        // a full path
        {"VimloTalk.exe", "VimloTalk.ex", false},
        {"Ä.exe", "ä.exe", false},                                   // non-ASCII compared exactly
        {"빔로톡.exe", "빔로톡.EXE", true},
        {"a[.exe", "A{.exe", false},                                 // only A-Z fold, not the bytes after Z
    };
    for (const auto& c : cases) EXPECT_EQ(executable_name_matches(c.found, c.wanted), c.match) << c.found << " / " << c.wanted;
}

TEST(FindProcesses, FindsThisProcessByFileNameInAnyAsciiCase) {
    auto exe = platform::executable_path();
    ASSERT_TRUE(exe.ok());
    const std::string name = exe->substr(exe->find_last_of("/\\") + 1);
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
    const auto self = static_cast<ProcessId>(platform::process_id());
    for (const auto& n : {name, upper}) {
        const auto ids = find_processes(n);
        EXPECT_NE(std::find(ids.begin(), ids.end(), self), ids.end()) << n;
    }
    EXPECT_TRUE(process_running(name));
    EXPECT_TRUE(find_processes(*exe).empty());  // a full path is not a file name
    EXPECT_FALSE(process_running("no-such-program-vimlo.exe"));
}

TEST(WindowLookup, AnUnknownHandleGivesEmptyAnswers) {
    EXPECT_EQ(window_text(0), "");
    EXPECT_EQ(window_class(0), "");
    EXPECT_TRUE(child_windows(0).empty());
    EXPECT_FALSE(window_visible(0));
    EXPECT_FALSE(find_top_window("vimlo-agent unit test: no such window").has_value());
}
