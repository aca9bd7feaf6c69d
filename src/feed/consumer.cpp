/*
 * Checks a consumer name and returns nothing when it passes, or the "bad_consumer" failure object
 * with a hint.
 */
#include "feed/consumer.h"

#include <algorithm>

namespace {

bool allowed(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_';
}

}  // namespace

std::optional<Json> check_consumer_name(std::string_view name) {
    // Each byte is tested on its own, so any non-ASCII byte fails, and an empty name fails before
    // the scan starts.
    if (!name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), allowed)) return std::nullopt;
    return Json{{"ok", false},
                {"error", "bad_consumer"},
                {"hint", "consumer 이름은 영문·숫자·-_. 64자 이내입니다."}};
}
