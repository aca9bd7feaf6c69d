// Placeholder operations until the store operations land.
#include "store/messages.h"
#include "store/rooms.h"
#include "store/search.h"

// Each store operation here answers with error not_available and an empty list, and each text
// renderer returns empty text.
Json list_rooms(const std::string&) { return Json{{"ok", false}, {"error", "not_available"}, {"rooms", Json::array()}}; }
std::string render_rooms_text(const Json&) { return {}; }
// Reports an absent room with no error.
Result<std::optional<Room>> resolve_room(const Connection&, const std::string&) { return std::optional<Room>{}; }
Json get_messages(const std::string&, const std::string&, std::int64_t, std::optional<std::int64_t>,
                  const std::optional<std::string>&) {
    return Json{{"ok", false}, {"error", "not_available"}, {"messages", Json::array()}};
}
std::string render_messages_text(const Json&) { return {}; }
// Unlike search_result, this failure carries no q member.
Json search_messages(const std::string&, const std::string&, const std::optional<std::string>&, std::int64_t) {
    return Json{{"ok", false}, {"error", "not_available"}, {"messages", Json::array()}};
}
std::string render_search_text(const Json&) { return {}; }
