/*
 * Tests for get_new_messages, which returns exported messages and notifications newer than a
 * cursor written "m<message id>.n<notification id>", and for render_feed_text, which prints such a
 * result. Each named consumer's cursor is saved in a cursor file under the store folder: a call
 * without since resumes from it, and a first call with no cursor returns the most recent items.
 * The fixture builds one room and gives each message a sent time derived from its id. Saved
 * cursors are read back through load_cursor_map and stored_cursor to check what a call wrote.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "feed/cursor_file.h"
#include "feed/feed.h"
#include "platform/platform.h"
#include "support/test_store.h"

namespace {

// Each test gets a fresh TestStore with the store tables and room 1, which every inserted message
// points at, so items come back with that room's name and slug.
class Feed : public ::testing::Test {
protected:
    void SetUp() override {
        store.create_store_tables();
        store.exec("INSERT INTO rooms VALUES (1, 'team', '마케팅팀', '2024-01-01 00:00:00')");
    }
    // Messages ids first..last in room 1, sent one minute apart in id order.
    void add_messages(int first, int last, const std::string& day = "2024-05-01") {
        // All rows go in one transaction, which keeps the larger loads quick.
        std::string sql = "BEGIN;";
        for (int id = first; id <= last; ++id) {
            char sent[32];
            // The hour is id / 60 % 24 and the minute is id % 60, so id 125 is sent at 02:05:00.
            // Times rise with id only up to 1439 within one day; the tests stay below that.
            std::snprintf(sent, sizeof sent, "%s %02d:%02d:00", day.c_str(), id / 60 % 24, id % 60);
            // Message columns are id, room id, sent_at, sender, body and loaded_at.
            sql += "INSERT INTO messages VALUES (" + std::to_string(id) + ", 1, '" + sent + "', '나', 'body " +
                   std::to_string(id) + "', '2024-06-01 00:00:00');";
        }
        store.exec(sql + "COMMIT;");
    }
    // The limit defaults to 100 and peek to false.
    Json feed(const std::optional<std::string>& since, const std::optional<std::string>& consumer, std::int64_t limit = 100,
              bool peek = false) {
        return get_new_messages(store.folder(), since, consumer, limit, peek);
    }
    // Item ids in delivery order. Messages and notifications number their ids separately, so one
    // result can repeat an id.
    std::vector<std::int64_t> item_ids(const Json& result) {
        std::vector<std::int64_t> out;
        for (const auto& i : result["items"]) out.push_back(i["id"].get<std::int64_t>());
        return out;
    }
    TestStore store;
};

// With no since and no saved cursor, only the newest 100 of 500 come back, in ascending order. The
// cursor points at the newest message, it is saved for "bot", and the next call returns nothing.
TEST_F(Feed, FirstRunReturnsTheMostRecentAndThenNothing) {
    add_messages(1, 500);
    const Json first = feed(std::nullopt, std::string("bot"));
    ASSERT_TRUE(first["ok"].get<bool>()) << first.dump();
    std::vector<std::int64_t> want;
    for (int id = 401; id <= 500; ++id) want.push_back(id);
    EXPECT_EQ(item_ids(first), want);
    EXPECT_EQ(first["first_run"], true);
    EXPECT_EQ(first["has_more"], false);
    EXPECT_EQ(first["since"], nullptr);
    EXPECT_EQ(first["cursor"], "m500.n0");
    EXPECT_EQ(first["cursor_saved"], true);
    std::vector<std::string> keys;
    // The expected key list is not alphabetical, so this also checks that the result keeps its
    // keys in insertion order.
    for (auto it = first.begin(); it != first.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"ok", "consumer", "since", "first_run", "cursor", "cursor_saved", "count",
                                              "messages", "notifications", "has_more", "note", "items"}));
    const Json second = feed(std::nullopt, std::string("bot"));
    EXPECT_EQ(second["count"], 0);
    EXPECT_EQ(second["first_run"], false);
    EXPECT_EQ(second["since"], "m500.n0");
    EXPECT_EQ(stored_cursor(load_cursor_map(store.folder()), "bot"), (FeedCursor{500, 0}));
}

// An explicit since still saves the cursor for the consumer, so the second call without since
// continues at message 101.
TEST_F(Feed, PagesWithHasMore) {
    add_messages(1, 150);
    const Json a = feed(std::string("m0.n0"), std::string("pager"));
    EXPECT_EQ(a["count"], 100);
    EXPECT_EQ(a["has_more"], true);
    EXPECT_EQ(a["cursor"], "m100.n0");
    const Json b = feed(std::nullopt, std::string("pager"));
    EXPECT_EQ(b["count"], 50);
    EXPECT_EQ(b["has_more"], false);
    EXPECT_EQ(item_ids(b).front(), 101);
    EXPECT_EQ(b["cursor"], "m150.n0");
}

// Messages 1 to 6 are dated a day later than 7 to 12. Delivery follows time, so paging by four
// must still hand out every id once. The bare number "0" is accepted as a cursor.
TEST_F(Feed, LoadsWhoseIdsDoNotRiseWithTimeLoseNothing) {
    // One room loaded late in the day, then another room's morning.
    add_messages(1, 6, "2024-05-02");
    add_messages(7, 12, "2024-05-01");
    std::vector<std::int64_t> seen;
    Json r = feed(std::string("0"), std::string("loads"), 4);
    // The call count is bounded so the test ends even if has_more never turns false.
    for (int calls = 0; calls < 10; ++calls) {
        ASSERT_TRUE(r["ok"].get<bool>());
        for (auto id : item_ids(r)) seen.push_back(id);
        if (!r["has_more"].get<bool>()) break;
        r = feed(std::nullopt, std::string("loads"), 4);
    }
    // Sorted because delivery order follows time, not id.
    std::sort(seen.begin(), seen.end());
    std::vector<std::int64_t> want;
    for (int id = 1; id <= 12; ++id) want.push_back(id);
    EXPECT_EQ(seen, want) << "every message exactly once";
}

// Notifications 3 and 4 have a value in their last column and are left out. The cursor still moves
// to n4. Merged order: notification 2 (00:00:30), message 1 (00:01), notification 1 (also 00:01),
// then message 2 (00:02).
TEST_F(Feed, MergesNotificationsAndPassesOverLinkedOnes) {
    add_messages(1, 2);  // sent 00:01, 00:02
    store.exec("INSERT INTO notifications VALUES"
               " (1, '2024-05-01 00:01:00', '마케팅팀', '이서연', '같은 시각', 'toast', NULL),"
               " (2, '2024-05-01 00:00:30', NULL, NULL, 'line1\nline2', 'toast', NULL),"
               " (3, '2024-05-01 00:03:00', '마케팅팀', '나', 'linked', 'toast', 2),"
               " (4, '2024-05-01 00:04:00', '마케팅팀', '나', 'linked too', 'toast', 1)");
    // Without a consumer, the consumer field is null and the cursor is computed but not saved.
    const Json r = feed(std::string("m0.n0"), std::nullopt);
    ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
    EXPECT_EQ(r["consumer"], nullptr);
    EXPECT_EQ(r["cursor_saved"], false);
    EXPECT_EQ(r["cursor"], "m2.n4");
    EXPECT_EQ(r["messages"], 2);
    EXPECT_EQ(r["notifications"], 2);
    ASSERT_EQ(r["items"].size(), 4u);
    EXPECT_EQ(r["items"][0]["id"], 2);
    EXPECT_EQ(r["items"][0]["source"], "notification");
    EXPECT_EQ(r["items"][1]["source"], "export") << "equal keys: the message first";
    EXPECT_EQ(r["items"][2]["source"], "notification");
    // Null room and sender stay null. This preview holds a line break and comes back marked
    // preview_truncated.
    EXPECT_EQ(json_compact(r["items"][0]),
              R"({"source":"notification","id":2,"room":null,"sender":null,"received_at":"2024-05-01 00:00:30",)"
              R"("preview":"line1\nline2","preview_truncated":true,"via":"toast"})");
    EXPECT_FALSE(platform::file_info(cursor_file_path(store.folder())).exists) << "--since alone saves nothing";
}

// Message 2 has a NULL sent_at, so its loaded_at ('2024-06-01 00:00:00') is its sort key. That
// sorts it ahead of message 1, which was sent in 2030.
TEST_F(Feed, NullSentAtSortsByLoadedAt) {
    store.exec("INSERT INTO messages VALUES (1, 1, '2030-01-01 00:00:00', 'a', 'late', '2024-06-01 00:00:00'),"
               " (2, 1, NULL, 'b', 'no time', '2024-06-01 00:00:00')");
    const Json r = feed(std::string("0"), std::nullopt);
    ASSERT_EQ(r["items"].size(), 2u);
    EXPECT_EQ(r["items"][0]["id"], 2);
    EXPECT_EQ(r["items"][0]["sent_at"], nullptr);
    EXPECT_EQ(r["items"][0]["loaded_at"].get<std::string>().size(), 19u);
    // The message item layout, with room_slug taken from the rooms row.
    EXPECT_EQ(json_compact(r["items"][1]),
              R"({"source":"export","id":1,"room":"마케팅팀","room_slug":"team","sender":"a",)"
              R"("sent_at":"2030-01-01 00:00:00","body":"late","loaded_at":")" +
                  r["items"][1]["loaded_at"].get<std::string>() + "\"}");
}

// The first call uses limit 1 and saves m2.n0. Both peek calls then resume from it and return
// message 3 with cursor m3.n0, identically, and the saved cursor stays at {2, 0}.
TEST_F(Feed, PeekComputesButSavesNothing) {
    add_messages(1, 3);
    ASSERT_EQ(feed(std::string("m1"), std::string("p"), 1)["cursor"], "m2.n0");
    const Json a = feed(std::nullopt, std::string("p"), 100, true);
    const Json b = feed(std::nullopt, std::string("p"), 100, true);
    EXPECT_EQ(item_ids(a), (std::vector<std::int64_t>{3}));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a["cursor_saved"], false);
    EXPECT_EQ(a["cursor"], "m3.n0");
    EXPECT_EQ(stored_cursor(load_cursor_map(store.folder()), "p"), (FeedCursor{2, 0}));
}

TEST_F(Feed, DefaultConsumerAndLimitClamp) {
    add_messages(1, 5);
    // A blank since counts as absent. A blank consumer becomes "default", which has no saved
    // cursor, so this is a first run.
    const Json first = feed(std::string("   "), std::string(" "));
    EXPECT_EQ(first["consumer"], "default");
    EXPECT_EQ(first["first_run"], true);
    // Limits of zero or below give one item. "m0" without an ".n" part is accepted.
    for (const auto& [limit, want] : std::vector<std::pair<std::int64_t, std::size_t>>{{0, 1}, {-5, 1}, {3, 3}})
        EXPECT_EQ(feed(std::string("m0"), std::nullopt, limit)["items"].size(), want) << limit;
    add_messages(6, 1100);
    // Ids 1 to 1100 now exist, so a limit of 5000 shows the cap of 1000.
    EXPECT_EQ(feed(std::string("m0"), std::nullopt, 5000)["count"], 1000);
}

TEST_F(Feed, FailuresInTheirOrder) {
    // "m1." and "a b" are both invalid; the cursor error is the one reported, with only ok, error
    // and hint in the reply.
    EXPECT_EQ(json_compact(feed(std::string("m1."), std::string("a b"))),
              R"({"ok":false,"error":"bad_cursor","hint":"cursor는 m<id>.n<id> 또는 메시지 id 숫자입니다."})");
    EXPECT_EQ(feed(std::nullopt, std::string("한글"))["error"], "bad_consumer");
    // A consumer of 65 characters is rejected, as is one with non-ASCII letters.
    EXPECT_EQ(feed(std::string("m1"), std::string(std::string(65, 'x')))["error"], "bad_consumer");

    // A NULL sender makes the row unreadable, and the whole call fails with the column error. None
    // of these failing calls writes the cursor file.
    store.exec("INSERT INTO messages VALUES (1, 1, '2024-01-01 00:00:00', NULL, 'body', '2024-06-01 00:00:00')");
    const Json bad_row = feed(std::string("0"), std::nullopt);
    EXPECT_EQ(json_compact(bad_row), R"({"ok":false,"error":"invalid column type NULL at index 2, name sender"})");
    EXPECT_FALSE(platform::file_info(cursor_file_path(store.folder())).exists);
}

TEST_F(Feed, DatabaseErrorsAndMissingPieces) {
    // A missing notifications table is tolerated: messages still come and the n part stays 0. A
    // missing rooms table fails with the database message.
    store.exec("DROP TABLE notifications");
    add_messages(1, 2);
    const Json no_notes = feed(std::string("0"), std::nullopt);
    EXPECT_EQ(no_notes["count"], 2);
    EXPECT_EQ(no_notes["cursor"], "m2.n0");

    store.exec("DROP TABLE rooms");
    EXPECT_EQ(json_compact(feed(std::string("0"), std::nullopt)), R"({"ok":false,"error":"no such table: rooms"})");
}

// A folder with no database gives an empty, successful first run that still saves m0.n0. With
// nothing new, a given since is echoed as the cursor.
TEST(FeedWithoutStore, SucceedsEmptyAndSavesTheCursor) {
    TestStore store;  // folder without a database
    const Json r = get_new_messages(store.folder(), std::nullopt, std::nullopt, 100, false);
    EXPECT_EQ(r["ok"], true);
    EXPECT_EQ(r["count"], 0);
    EXPECT_EQ(r["first_run"], true);
    EXPECT_EQ(r["cursor"], "m0.n0");
    EXPECT_EQ(r["cursor_saved"], true);
    EXPECT_EQ(stored_cursor(load_cursor_map(store.folder()), "default"), (FeedCursor{0, 0}));
    const Json again = get_new_messages(store.folder(), std::string("m7.n2"), std::string("x"), 100, false);
    EXPECT_EQ(again["cursor"], "m7.n2");
}

TEST(FeedWithoutStore, SaveFailureReturnsNoItems) {
    TestStore store;
    // A regular file is passed as the folder, so saving the cursor fails. The reply then carries
    // only ok and error, with no items.
    const std::string file = platform::join_path(store.folder(), "occupied");
    ASSERT_TRUE(platform::write_file_synced(file, "x").ok());
    const Json r = get_new_messages(file, std::nullopt, std::string("c"), 100, false);
    EXPECT_EQ(r["ok"], false);
    EXPECT_EQ(r["error"].get<std::string>().rfind("cursor_save_failed: ", 0), 0u) << r.dump();
    EXPECT_EQ(r.size(), 2u);
}

// Shows how each item is printed. The 200-character body is cut to 159 characters plus an
// ellipsis. A null room with the non-string sender 5 prints "?". The \r and \n each become one
// space. A null sent_at prints as "[]". The summary line adds the first-run, has-more and
// saved-consumer notes only when those fields are true.
TEST(FeedText, RendersItemsAndTheSummary) {
    const std::string long_body(200, 'a');
    const Json result = json_parse(R"({"ok":true,"consumer":"bot","first_run":true,"has_more":true,"cursor":"m5.n2",)"
                                   R"("cursor_saved":true,"count":3,"messages":2,"notifications":1,"items":[)"
                                   R"({"source":"export","sent_at":"2024-05-01 10:00:00","room":"팀","sender":"나","body":")" +
                                   long_body +
                                   R"("},{"source":"notification","received_at":"r","room":null,"sender":5,"preview":"a\r\nb"},)"
                                   R"({"source":"notification","received_at":"r2","room":"방","sender":"너","preview":"p"},)"
                                   R"({"source":"export","sent_at":null,"room":"팀","sender":"나","body":"x"}]})");
    EXPECT_EQ(render_feed_text(result), "[2024-05-01 10:00:00] 팀 · 나: " + std::string(159, 'a') + "…\n"
                                        "[r] (알림 미리보기) ?: a  b\n"
                                        "[r2] (알림 미리보기) 방 · 너: p\n"
                                        "[] 팀 · 나: x\n"
                                        "— 새 항목 3개 (메시지 2, 알림 1) · 첫 확인이라 최근 항목 · 더 있음(다시 실행) · cursor m5.n2"
                                        " · consumer bot 저장됨\n");
    // With no consumer and no flags set, the summary holds only the counts and the cursor.
    EXPECT_EQ(render_feed_text(json_parse(R"({"ok":true,"consumer":null,"cursor":"m0.n0","cursor_saved":false,)"
                                          R"("count":0,"messages":0,"notifications":0,"items":[]})")),
              "— 새 항목 0개 (메시지 0, 알림 0) · cursor m0.n0\n");
}

}  // namespace
