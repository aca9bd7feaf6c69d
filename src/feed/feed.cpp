/*
 * Runs the `new` command. It first settles the start cursor from since or from the consumer's
 * stored entry. When the store exists, it reads a window of messages and unlinked notifications
 * and picks the items with select_after_cursor or select_first_run. It then saves the new cursor
 * unless peek is set or there is no consumer, and builds the result object.
 */
#include "feed/feed.h"

#include "feed/consumer.h"
#include "feed/cursor_file.h"
#include "feed/feed_fetch.h"
#include "store/db.h"
#include "util/numbers.h"
#include "util/utf8.h"

namespace {

constexpr const char* k_note =
    "source=export는 내보내기로 적재된 원문, source=notification은 알림 미리보기(잘린 텍스트)입니다. "
    "같은 대화가 나중에 내보내지면 원문으로 대체되어 알림 항목은 빠집니다.";

Json failure(const std::string& error) { return Json{{"ok", false}, {"error", error}}; }

// A text given but blank counts as not given.
std::optional<std::string> trimmed_option(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    std::string t = trim_unicode(*value);
    if (t.empty()) return std::nullopt;
    return t;
}

Result<FeedSelection> read_feed(const std::string& data_folder, const std::optional<FeedCursor>& start,
                                std::int64_t limit) {
    auto conn = open_store(data_folder);
    if (!conn) return Error{conn.error()};
    // The maxima cover every row, including notifications already linked to messages, so a
    // first-run cursor moves past everything stored; an empty table gives 0.
    const std::int64_t message_max = query_int(*conn, "SELECT MAX(id) FROM messages").value_or(0);
    // Without a notifications table, the notification cursor keeps its start value.
    const bool has_notifications = notifications_table_exists(*conn);
    const std::int64_t notification_max =
        has_notifications ? query_int(*conn, "SELECT MAX(id) FROM notifications").value_or(0) : 0;
    // With a cursor, rows are read oldest first starting after it. On a first run they are read
    // newest first from id 0, so the window holds the latest rows.
    const FetchOrder order = start ? FetchOrder::ascending : FetchOrder::descending;
    const FeedCursor after = start.value_or(FeedCursor{});
    // Asking for limit + 1 rows lets the selection report has_more without a separate count query.
    auto messages = fetch_messages(*conn, after.message_id, limit + 1, order);
    if (!messages) return Error{messages.error()};
    std::vector<FeedItem> notifications;
    if (has_notifications) {
        auto fetched = fetch_notifications(*conn, after.notification_id, limit + 1, order);
        if (!fetched) return Error{fetched.error()};
        notifications = std::move(*fetched);
    }
    // limit was already clamped to 1..1000, so this cast cannot wrap.
    const auto n = static_cast<std::size_t>(limit);
    if (start) return select_after_cursor(std::move(*messages), std::move(notifications), n, *start, notification_max);
    return select_first_run(std::move(*messages), std::move(notifications), n, message_max, notification_max);
}

Json feed_result(const std::optional<std::string>& consumer, const std::optional<FeedCursor>& start,
                 FeedSelection selection, bool saved) {
    Json items = Json::array();
    std::int64_t messages = 0;
    for (auto& item : selection.items) {
        if (item.kind == ItemKind::message) ++messages;
        items.push_back(std::move(item.object));
    }
    const auto count = static_cast<std::int64_t>(items.size());
    Json result = Json::object();
    result["ok"] = true;
    result["consumer"] = consumer ? Json(*consumer) : Json(nullptr);
    result["since"] = start ? Json(format_cursor(*start)) : Json(nullptr);
    result["first_run"] = !start.has_value();
    result["cursor"] = format_cursor(selection.cursor);
    result["cursor_saved"] = saved;
    result["count"] = count;
    result["messages"] = messages;
    // Every item that is not a message is a notification, so the notification count is the
    // remainder.
    result["notifications"] = count - messages;
    result["has_more"] = selection.has_more;
    result["note"] = k_note;
    result["items"] = std::move(items);
    return result;
}

}  // namespace

Json get_new_messages(const std::string& data_folder, const std::optional<std::string>& since,
                      const std::optional<std::string>& consumer, std::int64_t limit, bool peek) {
    std::optional<FeedCursor> start;
    // A blank since counts as absent. A non-blank one that does not parse fails the whole call
    // before any file or store is touched.
    if (const auto text = trimmed_option(since)) {
        start = parse_cursor(*text);
        if (!start)
            return Json{{"ok", false}, {"error", "bad_cursor"}, {"hint", "cursor는 m<id>.n<id> 또는 메시지 id 숫자입니다."}};
    }
    std::optional<std::string> name = trimmed_option(consumer);
    // "default" applies only when both since and consumer are absent. With since alone, name stays
    // empty, so nothing is loaded from or saved to cursors.json.
    if (!name && !start) name = k_default_consumer;
    if (name) {
        if (auto bad = check_consumer_name(*name)) return *bad;
        // An explicit since wins over the stored cursor. A missing or unparsable stored entry
        // leaves start empty, which makes this a first run.
        if (!start) start = stored_cursor(load_cursor_map(data_folder), *name);
    }
    limit = clamp_i64(limit, 1, 1000);

    FeedSelection selection;
    // Without a store the start cursor is returned unchanged; on a first run that is m0.n0, and it
    // is still saved.
    selection.cursor = start.value_or(FeedCursor{});
    if (store_exists(data_folder)) {
        auto read = read_feed(data_folder, start, limit);
        if (!read) return failure(read.error());
        selection = std::move(*read);
    }
    bool saved = false;
    if (name && !peek) {
        // A failed save throws away the fetched items and returns only the error.
        if (auto s = save_cursor(data_folder, *name, selection.cursor); !s) return failure(s.error());
        saved = true;
    }
    return feed_result(name, start, std::move(selection), saved);
}
