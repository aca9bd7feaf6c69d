/*
 * Tests the agent installer. The cases cover finding the install folder in a PATH-style list,
 * expanding %NAME% environment references, and replacing the installed executable through a
 * staging file with a pluggable rename function. They also check the install_program JSON report
 * and its text rendering. Each test runs in its own TestStore folder, and ScopedEnv sets or unsets
 * environment variables only for the duration of the test.
 */
#include "support/scoped_env.h"
#include "agentlink/install.h"

#include <gtest/gtest.h>

#include "agentlink/user_path.h"
#include "platform/platform.h"
#include "support/test_store.h"

namespace {


// Sorting makes comparisons independent of listing order. A folder that cannot be listed counts as
// empty.
std::vector<std::string> sorted_names(const std::string& folder) {
    auto names = platform::list_folder(folder);
    std::vector<std::string> v = names ? *names : std::vector<std::string>{};
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

// Entries are split at semicolons. An entry matches the bin folder despite surrounding spaces,
// trailing backslashes, differing case or environment references. A parent folder, a longer name
// such as bin2, an unset reference and empty entries do not match. Case-insensitive reference
// names are expected only where the path separator is a backslash.
TEST(PathContains, EquivalentSpellings) {
    ScopedEnv env("VIMLO_UNIT_BASE", std::string("C:\\Users\\Kim\\AppData\\Local"));
    const std::string bin = "C:\\Users\\Kim\\AppData\\Local\\VimloAgent\\bin";
    const struct {
        const char* path;
        bool found;
    } cases[] = {
        {"C:\\Windows;C:\\Users\\Kim\\AppData\\Local\\VimloAgent\\bin", true},
        {"c:\\users\\kim\\appdata\\local\\vimloagent\\BIN\\\\;C:\\x", true},     // case, trailing backslashes
        {"C:\\x;   C:\\Users\\Kim\\AppData\\Local\\VimloAgent\\bin  ;", true},   // surrounding spaces
        {"%VIMLO_UNIT_BASE%\\VimloAgent\\bin", true},                         // environment reference
        {"%vimlo_unit_base%\\VimloAgent\\bin", platform::path_separator() == '\\'},  // Windows names ignore case
        {"%VIMLO_UNIT_UNSET%\\VimloAgent\\bin", false},
        {"C:\\Users\\Kim\\AppData\\Local\\VimloAgent", false},
        {"C:\\Users\\Kim\\AppData\\Local\\VimloAgent\\bin2", false},
        {"", false},
        {";;  ;", false},
    };
    // Each failure prints the offending path.
    for (const auto& c : cases) EXPECT_EQ(path_contains(c.path, bin), c.found) << c.path;
    // Both the entry and the wanted folder may hold references and differ in case, and the entry's
    // trailing backslash is still ignored.
    EXPECT_TRUE(path_contains("x;%VIMLO_UNIT_BASE%\\VimloAgent\\bin\\", "%VIMLO_UNIT_BASE%\\VIMLOAGENT\\BIN"));
}

// Only references to set variables are replaced. An unset name stays as written, and a lone "%" or
// an empty "%%" pair is kept unchanged.
TEST(ExpandEnvReferences, LeavesUnsetAndLoneReferences) {
    ScopedEnv a("VIMLO_UNIT_A", std::string("aa"));
    ScopedEnv b("VIMLO_UNIT_UNSET", std::nullopt);
    EXPECT_EQ(expand_env_references("%VIMLO_UNIT_A%\\x"), "aa\\x");
    EXPECT_EQ(expand_env_references("%VIMLO_UNIT_UNSET%;%VIMLO_UNIT_A%"), "%VIMLO_UNIT_UNSET%;aa");
    EXPECT_EQ(expand_env_references("100%"), "100%");
    EXPECT_EQ(expand_env_references("%%x"), "%%x");
}

// The boolean result tells whether bytes were written. The first install returns true, identical
// bytes return false, and new bytes return true again. The final listing shows that neither the
// retired copy nor a staging file survives.
TEST(ReplaceInstalledFile, WritesRetiresAndSkipsIdenticalBytes) {
    TestStore dir;
    const std::string bin = dir.folder();
    const std::string installed = platform::join_path(bin, "vimlo-agent.exe");
    auto first = replace_installed_file(bin, "one", platform::rename_replace);
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_TRUE(*first);
    EXPECT_EQ(*platform::read_file(installed), "one");
    auto same = replace_installed_file(bin, "one", platform::rename_replace);
    ASSERT_TRUE(same.ok());
    EXPECT_FALSE(*same);
    auto second = replace_installed_file(bin, "two", platform::rename_replace);
    ASSERT_TRUE(second.ok());
    EXPECT_TRUE(*second);
    EXPECT_EQ(*platform::read_file(installed), "two");
    EXPECT_EQ(sorted_names(bin), std::vector<std::string>{"vimlo-agent.exe"});  // retired copy deleted, no staging left
}

// Injected rename failures check rollback. When the final move from the ".new" staging file fails,
// the old copy is back in place and the staging file remains. When retiring the current file
// fails, the error gains the Korean prefix and the old contents stay.
TEST(ReplaceInstalledFile, OldCopyComesBackWhenTheFinalRenameFails) {
    TestStore dir;
    const std::string bin = dir.folder();
    const std::string installed = platform::join_path(bin, "vimlo-agent.exe");
    ASSERT_TRUE(platform::write_file_synced(installed, "old").ok());
    // Fails only for moves out of a ".new" staging file, which is the final step.
    const RenameFn failing_final = [&](const std::string& from, const std::string& to) -> Status {
        if (from.ends_with(".new")) return Error{"disk says no"};
        return platform::rename_replace(from, to);
    };
    auto r = replace_installed_file(bin, "new", failing_final);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "disk says no");
    EXPECT_EQ(*platform::read_file(installed), "old");
    EXPECT_EQ(sorted_names(bin), (std::vector<std::string>{"vimlo-agent.exe", "vimlo-agent.exe.new"}));

    // Fails only when the installed file itself is moved, which is the retire step before the
    // final rename.
    const RenameFn failing_retire = [&](const std::string& from, const std::string& to) -> Status {
        if (from == installed) return Error{"in use"};
        return platform::rename_replace(from, to);
    };
    r = replace_installed_file(bin, "new", failing_retire);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "기존 파일 교체 실패: in use");
    EXPECT_EQ(*platform::read_file(installed), "old");
}

// Leftover retired copies named vimlo-agent.old-N.exe are removed, while unrelated files such as
// notes.txt stay. The report keys come in a fixed order. With the third argument false, path_added
// is false.
TEST(InstallProgram, CopiesCleansRetiredFilesAndReportsPath) {
    TestStore dir;
    const std::string bin = platform::join_path(dir.folder(), "bin");
    ASSERT_TRUE(platform::create_folders(bin).ok());
    for (const char* leftover : {"vimlo-agent.old-1.exe", "vimlo-agent.old-99999.exe"})
        ASSERT_TRUE(platform::write_file_synced(platform::join_path(bin, leftover), "x").ok());
    ASSERT_TRUE(platform::write_file_synced(platform::join_path(bin, "notes.txt"), "keep").ok());

    auto r = install_program(dir.folder(), "program", false);
    ASSERT_TRUE(r.ok()) << r.error();
    const Json& j = *r;
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"ok", "path", "copied", "path_added", "on_path", "hint"}));
    EXPECT_EQ(j["path"], platform::join_path(bin, "vimlo-agent.exe"));
    EXPECT_EQ(j["copied"], true);
    EXPECT_EQ(j["path_added"], false);
    EXPECT_EQ(j["hint"], "새로 연 터미널에서 vimlo-agent status 로 확인하세요.");
    EXPECT_EQ(sorted_names(bin), (std::vector<std::string>{"notes.txt", "vimlo-agent.exe"}));

    // A second run with the same program bytes reports copied as false.
    r = install_program(dir.folder(), "program", false);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ((*r)["copied"], false);
}

// A regular file named bin blocks folder creation, so the install fails.
TEST(InstallProgram, BinFolderThatCannotBeCreated) {
    TestStore dir;
    ASSERT_TRUE(platform::write_file_synced(platform::join_path(dir.folder(), "bin"), "a file").ok());
    EXPECT_FALSE(install_program(dir.folder(), "program", false).ok());
}

// Missing fields render as an empty path and the "not added" PATH line.
TEST(RenderInstallText, PathLine) {
    const struct {
        const char* json;
        const char* want;
    } cases[] = {
        {R"({"path":"C:\\b\\vimlo-agent.exe","path_added":true,"on_path":true})",
         "설치: C:\\b\\vimlo-agent.exe\nPATH: 추가함 — 새 터미널부터 적용\n"},
        {R"({"path":"p","path_added":false,"on_path":true})", "설치: p\nPATH: 이미 있음\n"},
        {R"({"path":"p","path_added":false,"on_path":false})", "설치: p\nPATH: 추가 안 함\n"},
        {R"({})", "설치: \nPATH: 추가 안 함\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(render_install_text(Json::parse(c.json)), c.want);
}
