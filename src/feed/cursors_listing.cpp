/*
 * Builds the cursors command result from the loaded cursor map and renders it as one text line per
 * stored consumer.
 */
#include "feed/cursors_listing.h"

#include "feed/cursor_file.h"
#include "util/members.h"

Json list_cursors(const std::string& data_folder) {
    Json result = Json::object();
    result["ok"] = true;
    result["path"] = cursor_file_path(data_folder);
    result["cursors"] = load_cursor_map(data_folder);
    return result;
}

std::string render_cursors_text(const Json& result) {
    // A result without an object "cursors" member, or with an empty one, gets the nothing-stored
    // message.
    const auto cursors = result.is_object() ? result.find("cursors") : result.end();
    if (cursors == result.end() || !cursors->is_object() || cursors->empty())
        return "저장된 커서가 없습니다. vimlo-agent new --consumer <이름> 으로 만들어집니다.\n";
    std::string out;
    for (auto it = cursors->begin(); it != cursors->end(); ++it)
        out += it.key() + ": " + string_member(*it, "cursor") + " (" + string_member(*it, "updated_at") + ")\n";
    return out;
}
