#include "feed/feed.h"

Json get_new_messages(const std::string&, const std::optional<std::string>&, const std::optional<std::string>&,
                      std::int64_t, bool) {
    return Json{{"ok", false}, {"error", "not_available"}};
}
