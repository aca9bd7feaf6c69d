/*
 * Tests how messages and notifications merge into one feed page. A FeedItem carries a sort key
 * (time-like strings here), a payload, an id and a kind. select_after_cursor takes both lists, a
 * limit, the start cursor and a final notification id, and returns the items, has_more and the
 * next cursor. select_first_run takes the newest fetched items and starting maxima. The cases fix
 * the ordering rules and how each cursor part moves when a page is cut.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "feed/feed_item.h"

namespace {

FeedItem msg(std::int64_t id, const std::string& key) { return {key, Json{{"m", id}}, id, ItemKind::message}; }
FeedItem note(std::int64_t id, const std::string& key) {
    return {key, Json{{"n", id}}, id, ItemKind::notification};
}

// "m<id>" / "n<id>" per returned item, in order.
std::vector<std::string> ids(const FeedSelection& s) {
    std::vector<std::string> out;
    // For example, message 12 gives "m12".
    for (const auto& i : s.items) out.push_back((i.kind == ItemKind::message ? "m" : "n") + std::to_string(i.id));
    return out;
}

using Names = std::vector<std::string>;

// Items sort by key, then messages before notifications, then by id. Keys "a" (m12, n5) and "b"
// (m11, m13, n4) give the expected order. Nothing is cut, so the notification cursor moves to the
// last argument, 9.
TEST(SelectAfterCursor, OrdersByTimeThenMessagesFirstThenId) {
    const auto s = select_after_cursor({msg(11, "b"), msg(12, "a"), msg(13, "b")}, {note(4, "b"), note(5, "a")}, 10,
                                       {10, 3}, 9);
    EXPECT_EQ(ids(s), (Names{"m12", "n5", "m11", "m13", "n4"}));
    EXPECT_FALSE(s.has_more);
    EXPECT_EQ(s.cursor, (FeedCursor{13, 9})) << "nothing cut: notifications pass over to the maximum";
}

TEST(SelectAfterCursor, NoItemIsSkippedWhenIdsDoNotRiseWithTime) {
    // Two loads one after the other: ids 1-3 are late messages of one room,
    // ids 4-6 early ones of another.
    const std::vector<FeedItem> window = {msg(1, "2024-05-03"), msg(2, "2024-05-04"), msg(3, "2024-05-05"),
                                          msg(4, "2024-05-01"), msg(5, "2024-05-02"), msg(6, "2024-05-06")};
    FeedCursor cursor{0, 0};
    std::vector<std::int64_t> delivered;
    // Each call fetches at most three messages above the cursor. The calls keep 1,2, then 3,4,
    // then 5,6, and the loop stops once has_more is false.
    for (int call = 0; call < 4; ++call) {
        std::vector<FeedItem> fetched;
        for (const auto& m : window)
            if (m.id > cursor.message_id && fetched.size() < 3) fetched.push_back(m);  // limit 2, window 3
        const auto s = select_after_cursor(fetched, {}, 2, cursor, 0);
        for (const auto& i : s.items) delivered.push_back(i.id);
        cursor = s.cursor;
        if (!s.has_more) break;
    }
    std::sort(delivered.begin(), delivered.end());
    EXPECT_EQ(delivered, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6})) << "each exactly once";
    EXPECT_EQ(cursor.message_id, 6);
}

TEST(SelectAfterCursor, KeptItemsAreTheSmallestIdsOfEachKind) {
    // Message 3 is the newest but has the smallest id: sorting the window by
    // time and cutting at 2 would keep n7 and m4 and move the cursor past m3.
    const auto s = select_after_cursor({msg(3, "9"), msg(4, "1"), msg(5, "2")}, {note(7, "0"), note(8, "5")}, 2,
                                       {2, 6}, 50);
    // Taking each kind in id order, m3 "9" loses to n7 "0" and then to n8 "5", so both
    // notifications fill the limit. The message cursor stays at 2, and m3 remains available for
    // the next call.
    EXPECT_EQ(ids(s), (Names{"n7", "n8"}));
    EXPECT_TRUE(s.has_more);
    EXPECT_EQ(s.cursor, (FeedCursor{2, 8})) << "cut: the notification cursor stays at what was kept";
    const auto next = select_after_cursor({msg(3, "9"), msg(4, "1"), msg(5, "2")}, {}, 2, s.cursor, 50);
    // The kept ids 3 and 4 are returned in key order, "1" before "9".
    EXPECT_EQ(ids(next), (Names{"m4", "m3"}));
    EXPECT_EQ(next.cursor, (FeedCursor{4, 8}));
}

TEST(SelectAfterCursor, EqualKeysTakeTheMessageFirstAtTheCut) {
    const auto s = select_after_cursor({msg(20, "k")}, {note(1, "k")}, 1, {19, 0}, 1);
    EXPECT_EQ(ids(s), (Names{"m20"}));
    EXPECT_TRUE(s.has_more);
    EXPECT_EQ(s.cursor, (FeedCursor{20, 0}));
}

TEST(SelectAfterCursor, MatchesSortAndCutWhenIdsRiseWithTime) {
    std::vector<FeedItem> messages, notes;
    for (int i = 1; i <= 8; ++i) messages.push_back(msg(i, "t" + std::to_string(10 + 2 * i)));
    for (int i = 1; i <= 8; ++i) notes.push_back(note(i, "t" + std::to_string(11 + 2 * i)));
    const auto s = select_after_cursor(messages, notes, 5, {0, 0}, 99);
    EXPECT_EQ(ids(s), (Names{"m1", "n1", "m2", "n2", "m3"}));
    EXPECT_EQ(s.cursor, (FeedCursor{3, 2}));
    EXPECT_TRUE(s.has_more);
}

TEST(SelectAfterCursor, EmptyWindowKeepsTheStartAndPassesLinkedNotifications) {
    // With empty inputs nothing is cut, so the notification cursor takes the last argument 12, but
    // it never drops below a start value of 30.
    const auto s = select_after_cursor({}, {}, 100, {7, 3}, 12);
    EXPECT_TRUE(s.items.empty());
    EXPECT_FALSE(s.has_more);
    EXPECT_EQ(s.cursor, (FeedCursor{7, 12}));
    EXPECT_EQ(select_after_cursor({}, {}, 100, {7, 30}, 12).cursor, (FeedCursor{7, 30})) << "never moves back";
}

TEST(SelectFirstRun, ReturnsTheMostRecentOldestFirstAndStartsFromTheMaxima) {
    // Fetched in descending id order, as the first run reads them.
    const auto s = select_first_run({msg(9, "c"), msg(8, "e"), msg(7, "a")}, {note(5, "d"), note(4, "c")}, 3, 9, 6);
    EXPECT_EQ(ids(s), (Names{"m9", "n5", "m8"}));
    EXPECT_FALSE(s.has_more);
    EXPECT_EQ(s.cursor, (FeedCursor{9, 6}));
}

TEST(SelectFirstRun, EqualKeysGoByIdWhateverTheKind) {
    // At equal keys, ids decide the order regardless of kind. The cursor takes the largest fetched
    // ids, 2 and 3, above the zero maxima.
    const auto s = select_first_run({msg(2, "k"), msg(1, "k")}, {note(3, "k")}, 10, 0, 0);
    EXPECT_EQ(ids(s), (Names{"m1", "m2", "n3"}));
    EXPECT_EQ(s.cursor, (FeedCursor{2, 3})) << "fetched ids count even when the maxima read 0";
}

}  // namespace
