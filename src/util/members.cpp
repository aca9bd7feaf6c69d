/*
 * Reads named members from JSON for the text renderers; each reader goes through find_member,
 * which yields null for a non-object or a missing name, so no reader throws on a malformed result.
 */
#include "util/members.h"

namespace {

const Json* find_member(const Json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

std::string string_member(const Json& object, const char* name) {
    const Json* m = find_member(object, name);
    return m && m->is_string() ? m->get<std::string>() : std::string();
}

std::string json_member(const Json& object, const char* name) {
    const Json* m = find_member(object, name);
    return m ? json_compact(*m) : "null";
}

Json array_member(const Json& object, const char* name) {
    const Json* m = find_member(object, name);
    return m && m->is_array() ? *m : Json::array();
}
