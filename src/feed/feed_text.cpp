/*
 * Renders a get_new_messages result as text. Each item gets one line, with notification previews
 * marked apart and a missing room or sender handled. A summary line follows, and its optional
 * parts depend on boolean and string members of the result.
 */
#include "feed/feed.h"
#include "util/members.h"
#include "util/utf8.h"

namespace {

bool is_true(const Json& result, const char* name) {
    const auto it = result.is_object() ? result.find(name) : result.end();
    // Only a JSON true counts; a missing member or a non-boolean value reads as false.
    return it != result.end() && it->is_boolean() && it->get<bool>();
}

bool is_string(const Json& object, const char* name) {
    const auto it = object.is_object() ? object.find(name) : object.end();
    return it != object.end() && it->is_string();
}

std::string item_line(const Json& item) {
    if (string_member(item, "source") == "notification") {
        // A null room is left out together with its separator, and a null sender shows as "?".
        const std::string room = is_string(item, "room") ? string_member(item, "room") + " · " : "";
        const std::string sender = is_string(item, "sender") ? string_member(item, "sender") : "?";
        return "[" + string_member(item, "received_at") + "] (알림 미리보기) " + room + sender + ": " +
               one_line(string_member(item, "preview"), 160) + "\n";
    }
    // Message lines read room and sender without a null check, since the message fetch always
    // fills them with text.
    return "[" + string_member(item, "sent_at") + "] " + string_member(item, "room") + " · " +
           string_member(item, "sender") + ": " + one_line(string_member(item, "body"), 160) + "\n";
}

}  // namespace

std::string render_feed_text(const Json& result) {
    std::string out;
    for (const auto& item : array_member(result, "items")) out += item_line(item);
    out += "— 새 항목 " + json_member(result, "count") + "개 (메시지 " + json_member(result, "messages") + ", 알림 " +
           json_member(result, "notifications") + ")";
    if (is_true(result, "first_run")) out += " · 첫 확인이라 최근 항목";
    if (is_true(result, "has_more")) out += " · 더 있음(다시 실행)";
    out += " · cursor " + string_member(result, "cursor");
    // consumer is null when only since was given, so this part is then left out.
    if (is_string(result, "consumer")) out += " · consumer " + string_member(result, "consumer");
    // The saved marker follows the cursor only when cursor_saved is true, which is never the case
    // when peeking.
    if (is_true(result, "cursor_saved")) out += " 저장됨";
    return out + "\n";
}
