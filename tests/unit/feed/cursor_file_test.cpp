/*
 * Tests the per-consumer cursor file kept in a data folder. Loading treats a missing, damaged or
 * non-object file as an empty map, and stored_cursor pulls one consumer's cursor out of that map.
 * Saving rewrites the whole map as two-space pretty JSON, keeping member order and foreign
 * members. A failed save leaves the previous file and no temporary file. list_cursors and its text
 * rendering read the same file. Each test uses its own TestStore folder.
 */
#include <gtest/gtest.h>

#include "feed/cursor_file.h"
#include "feed/cursors_listing.h"
#include "platform/platform.h"
#include "support/test_store.h"

namespace {

std::string cursor_path(const TestStore& s) { return cursor_file_path(s.folder()); }

void write(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(platform::write_file_synced(path, bytes).ok());
}

// A read failure gives a marker string, so a comparison fails visibly instead of aborting the
// test.
std::string read(const std::string& path) {
    auto r = platform::read_file(path);
    return r ? *r : "<unreadable>";
}

// "YYYY-MM-DD HH:MM:SS"
bool looks_like_local_time(const Json& v) {
    if (!v.is_string()) return false;
    const std::string s = v.get<std::string>();
    if (s.size() != 19) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Expected character per position: '-' at 4 and 7, a space at 10, ':' at 13 and 16, and
        // '0' meaning any digit. For example, "2026-01-02 03:04:05" passes.
        const char want = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
        if (want == '0' ? (s[i] < '0' || s[i] > '9') : s[i] != want) return false;
    }
    return true;
}

TEST(LoadCursorMap, ReadsDamagedOrForeignFilesAsEmpty) {
    TestStore s;
    EXPECT_EQ(load_cursor_map(s.folder()), Json::object()) << "missing file";
    // An array, non-JSON text, a truncated object, a bare string, an object holding an invalid
    // UTF-8 byte, empty text and two objects in a row all load as an empty object.
    for (const std::string& bytes : std::vector<std::string>{"[1,2]", "not json", "{\"a\":", "\"text\"", "{\"a\":\"\xff\"}", "", "{} {}"}) {
        write(cursor_path(s), bytes);
        EXPECT_EQ(load_cursor_map(s.folder()), Json::object()) << bytes;
    }
    // A data folder that does not exist also loads as empty.
    EXPECT_EQ(load_cursor_map(platform::join_path(s.folder(), "no-such-folder")), Json::object());
}

TEST(StoredCursor, NeedsAnObjectWithAParsableCursorString) {
    // The "ok" cursor is trimmed before parsing, and "bare" shows that a plain number is a message
    // id. A numeric value, a string instead of an object, an uppercase M and a missing cursor
    // member all give nothing.
    const Json map = json_parse(R"({"ok":{"cursor":" m3.n4 "},"num":{"cursor":17},"text":"m1.n1",)"
                                R"("bad":{"cursor":"M3"},"bare":{"cursor":"12"},"none":{}})");
    EXPECT_EQ(stored_cursor(map, "ok"), (FeedCursor{3, 4}));
    EXPECT_EQ(stored_cursor(map, "bare"), (FeedCursor{12, 0}));
    for (const char* consumer : {"num", "text", "bad", "none", "missing"})
        EXPECT_EQ(stored_cursor(map, consumer), std::nullopt) << consumer;
    // A map that is not an object gives nothing.
    EXPECT_EQ(stored_cursor(Json::array(), "ok"), std::nullopt);
}

TEST(CursorFileText, IsTwoSpacePrettyRawUtf8WithoutFinalNewline) {
    EXPECT_EQ(cursor_file_text(Json::object()), "{}");
    const Json map = json_parse(R"({"a":{"cursor":"m1.n2","updated_at":"2026-01-02 03:04:05"},"메모":[],"x":{}})");
    EXPECT_EQ(cursor_file_text(map),
              "{\n"
              "  \"a\": {\n"
              "    \"cursor\": \"m1.n2\",\n"
              "    \"updated_at\": \"2026-01-02 03:04:05\"\n"
              "  },\n"
              "  \"메모\": [],\n"
              "  \"x\": {}\n"
              "}");
}

TEST(SaveCursor, KeepsFirstSavedOrderAndForeignMembers) {
    TestStore s;
    // The file starts with "a", "note" and "n". Saving "b" appends it, and saving "a" again
    // replaces its value in place, dropping "extra".
    write(cursor_path(s), R"({"a":{"cursor":"m1.n1","updated_at":"x","extra":1},"note":"한글 메모","n":[1,{"k":null}]})");
    ASSERT_TRUE(save_cursor(s.folder(), "b", {5, 6}).ok());
    ASSERT_TRUE(save_cursor(s.folder(), "a", {7, 8}).ok());
    const Json map = load_cursor_map(s.folder());
    std::vector<std::string> keys;
    for (auto it = map.begin(); it != map.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "note", "n", "b"}));
    EXPECT_EQ(map["a"]["cursor"], "m7.n8");
    EXPECT_EQ(map["a"].size(), 2u) << "a saved value has exactly cursor and updated_at";
    EXPECT_TRUE(looks_like_local_time(map["a"]["updated_at"])) << map["a"]["updated_at"];
    EXPECT_EQ(map["b"]["cursor"], "m5.n6");
    EXPECT_EQ(map["note"], "한글 메모");
    EXPECT_EQ(map["n"], json_parse(R"([1,{"k":null}])"));
    const std::string text = read(cursor_path(s));
    EXPECT_NE(text.find("\"note\": \"한글 메모\""), std::string::npos) << "raw UTF-8, not escaped";
    // The file bytes equal cursor_file_text of the reloaded map, so a save writes exactly that
    // format.
    EXPECT_EQ(text, cursor_file_text(map));
}

TEST(SaveCursor, ReplacesADamagedFileAndCreatesMissingFolders) {
    TestStore s;
    // The bytes cannot be parsed, so the save starts from an empty map and only the new consumer
    // remains.
    write(cursor_path(s), "\xff\xfe garbage");
    ASSERT_TRUE(save_cursor(s.folder(), "only", {1, 2}).ok());
    const Json map = load_cursor_map(s.folder());
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(stored_cursor(map, "only"), (FeedCursor{1, 2}));

    const std::string nested = platform::join_path(platform::join_path(s.folder(), "x"), "y");
    // Saving into x/y creates both missing folders.
    ASSERT_TRUE(save_cursor(nested, "c", {3, 4}).ok());
    EXPECT_EQ(stored_cursor(load_cursor_map(nested), "c"), (FeedCursor{3, 4}));
}

TEST(SaveCursor, FailureReportsTheSystemTextAndKeepsThePreviousFile) {
    TestStore s;
    ASSERT_TRUE(save_cursor(s.folder(), "a", {1, 1}).ok());
    const std::string before = read(cursor_path(s));

    // The temporary file cannot be created: a folder sits at its name.
    const std::string tmp = cursor_path(s) + "." + std::to_string(platform::process_id()) + ".tmp";
    ASSERT_TRUE(platform::create_folders(tmp).ok());
    auto failed = save_cursor(s.folder(), "a", {2, 2});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().rfind("cursor_save_failed: ", 0), 0u) << failed.error();
    EXPECT_GT(failed.error().size(), std::string("cursor_save_failed: ").size());
    EXPECT_EQ(read(cursor_path(s)), before);
    // The blocking folder is removed so that the next case fails only for its own reason.
    ASSERT_TRUE(platform::remove_tree(tmp).ok());

    // The data folder path is a regular file.
    const std::string file = platform::join_path(s.folder(), "occupied");
    write(file, "x");
    // A regular file used as the data folder makes the save fail and is left unchanged.
    failed = save_cursor(file, "a", {3, 3});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().rfind("cursor_save_failed: ", 0), 0u) << failed.error();
    EXPECT_EQ(read(file), "x");
}

TEST(SaveCursor, FailedRenameRemovesTheTemporaryFile) {
    TestStore s;
    // A non-empty folder at cursors.json cannot be replaced by a file.
    ASSERT_TRUE(platform::create_folders(platform::join_path(cursor_path(s), "keep")).ok());
    auto failed = save_cursor(s.folder(), "a", {1, 1});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().rfind("cursor_save_failed: ", 0), 0u) << failed.error();
    auto names = platform::list_folder(s.folder());
    ASSERT_TRUE(names.ok());
    // After the failed rename, no entry containing ".tmp" remains in the data folder.
    for (const auto& n : *names) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
}

TEST(CursorsListing, ListsStoredConsumersInOrder) {
    TestStore s;
    Json result = list_cursors(s.folder());
    // An empty store still reports the file path and an empty cursors object, and it renders the
    // hint text.
    EXPECT_EQ(result["path"], cursor_path(s));
    EXPECT_EQ(result["cursors"], Json::object());
    EXPECT_EQ(render_cursors_text(result), "저장된 커서가 없습니다. vimlo-agent new --consumer <이름> 으로 만들어집니다.\n");

    write(cursor_path(s), R"({"z":{"cursor":"m1.n2","updated_at":"2026-01-02 03:04:05"},"a":{"cursor":5},"f":3})");
    result = list_cursors(s.folder());
    // "ok" is the first key of the result.
    EXPECT_EQ(std::string(result.begin().key()), "ok");
    // Entries render as "name: cursor (updated_at)" in file order. An entry without a string
    // cursor, or one that is not an object, renders blank fields. A cursors value that is not an
    // object renders as the empty-store message.
    EXPECT_EQ(render_cursors_text(result), "z: m1.n2 (2026-01-02 03:04:05)\na:  ()\nf:  ()\n");
    EXPECT_EQ(render_cursors_text(Json{{"ok", true}, {"cursors", "x"}}),
              "저장된 커서가 없습니다. vimlo-agent new --consumer <이름> 으로 만들어집니다.\n");
}

}  // namespace
