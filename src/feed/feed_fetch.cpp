/*
 * Runs the two feed queries and turns each row into a FeedItem holding its id, kind, sort key and
 * the JSON object the feed returns. fetch prepares the SQL, binds after_id as ?1 and the window as
 * ?2, and steps through every row. Each row goes to a row builder through a RowReader, which
 * records the first column of the wrong type. Such a type error, like any database error, aborts
 * the whole fetch and returns no items.
 */
#include "feed/feed_fetch.h"

#include <functional>
#include <optional>
#include <string>

namespace {

// Only the sort direction changes, so each query head must end just before the direction word.
std::string with_order(const char* head, FetchOrder order) {
    return std::string(head) + (order == FetchOrder::ascending ? "ASC" : "DESC") + " LIMIT ?2";
}

// Reads typed columns of the current row; the first mismatch is kept as the
// row's error.
class RowReader {
public:
    explicit RowReader(const Statement& st) : st_(st) {}
    std::int64_t integer(int i, const char* name) {
        if (st_.column_is_integer(i)) return st_.column_int(i);
        // A mismatch still returns a placeholder so the builder can finish the row; fetch then
        // drops the item because error() is set.
        fail(i, name);
        return 0;
    }
    std::string text(int i, const char* name) {
        if (st_.column_is_text(i)) return st_.column_text(i);
        fail(i, name);
        return {};
    }
    Json text_or_null(int i, const char* name) {
        // NULL becomes JSON null; any other non-text type is recorded as an error through text().
        if (st_.column_is_null(i)) return nullptr;
        return text(i, name);
    }
    const std::optional<std::string>& error() const { return error_; }

private:
    void fail(int i, const char* name) {
        // Only the first mismatch is kept, so the error names the earliest bad column that was
        // read.
        if (!error_)
            error_ = st_.column_type_error(i, name);
    }
    const Statement& st_;
    std::optional<std::string> error_;
};

Result<std::vector<FeedItem>> fetch(const Connection& conn, const std::string& sql, std::int64_t after_id,
                                    std::int64_t window, const std::function<FeedItem(RowReader&)>& read_row) {
    auto st = Statement::prepare(conn, sql);
    if (!st) return Error{st.error()};
    if (auto b = st->bind({after_id, window}); !b) return Error{b.error()};
    std::vector<FeedItem> items;
    for (;;) {
        auto row = st->step();
        if (!row) return Error{row.error()};
        // A step that succeeds with no row means the rows are exhausted, and the items so far are
        // returned.
        if (!*row) return items;
        RowReader reader(*st);
        FeedItem item = read_row(reader);
        if (reader.error()) return Error{*reader.error()};
        items.push_back(std::move(item));
    }
}

FeedItem message_item(RowReader& r) {
    FeedItem item;
    item.kind = ItemKind::message;
    item.id = r.integer(0, "id");
    Json sent_at = r.text_or_null(1, "sent_at");
    std::string sender = r.text(2, "sender");
    std::string body = r.text(3, "body");
    // The name passed is the query's expression text, so a type error names the column as the SQL
    // writes it.
    std::string loaded_at = r.text(4, "datetime(m.created_at, 'localtime')");
    std::string slug = r.text(5, "slug");
    std::string title = r.text(6, "title");
    // A message without sent_at sorts by its load time, while its object keeps sent_at as null.
    item.sort_key = sent_at.is_string() ? sent_at.get<std::string>() : loaded_at;
    Json& o = item.object = Json::object();
    o["source"] = "export";
    o["id"] = item.id;
    o["room"] = std::move(title);
    o["room_slug"] = std::move(slug);
    o["sender"] = std::move(sender);
    o["sent_at"] = std::move(sent_at);
    o["body"] = std::move(body);
    o["loaded_at"] = std::move(loaded_at);
    return item;
}

FeedItem notification_item(RowReader& r) {
    FeedItem item;
    item.kind = ItemKind::notification;
    item.id = r.integer(0, "id");
    item.sort_key = r.text(1, "received_at");
    Json& o = item.object = Json::object();
    o["source"] = "notification";
    o["id"] = item.id;
    o["room"] = r.text_or_null(2, "room");
    o["sender"] = r.text_or_null(3, "sender");
    o["received_at"] = item.sort_key;
    o["preview"] = r.text(4, "preview");
    // Previews are always flagged as truncated, whatever their length.
    o["preview_truncated"] = true;
    // The table's source column is exposed as "via", leaving "source" to mark the item kind.
    o["via"] = r.text(5, "source");
    return item;
}

}  // namespace

Result<std::vector<FeedItem>> fetch_messages(const Connection& conn, std::int64_t after_id, std::int64_t window,
                                             FetchOrder order) {
    static constexpr const char* k_head =
        "SELECT m.id, m.sent_at, m.sender, m.body, datetime(m.created_at, 'localtime'), r.slug, r.title\n"
        "         FROM messages m JOIN rooms r ON r.id = m.room_id\n"
        "         WHERE m.id > ?1 ORDER BY m.id ";
    return fetch(conn, with_order(k_head, order), after_id, window, message_item);
}

Result<std::vector<FeedItem>> fetch_notifications(const Connection& conn, std::int64_t after_id, std::int64_t window,
                                                  FetchOrder order) {
    static constexpr const char* k_head =
        "SELECT id, received_at, room, sender, preview, source FROM notifications\n"
        "         WHERE id > ?1 AND message_id IS NULL ORDER BY id ";
    return fetch(conn, with_order(k_head, order), after_id, window, notification_item);
}
