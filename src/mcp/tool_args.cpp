/*
 * Reads tool arguments leniently. member finds a named member of an object, json_integer accepts
 * only integers that fit int64, and integer_or_decimal also accepts decimal strings through
 * parse_i64 (used for limit and id). Missing or mistyped members become absent values or defaults
 * instead of errors.
 */
#include "mcp/tool_args.h"

#include <limits>

#include "util/numbers.h"
#include "util/utf8.h"

namespace {

const Json* member(const Json& args, const char* name) {
    if (!args.is_object()) return nullptr;
    const auto it = args.find(name);
    return it == args.end() ? nullptr : &*it;
}

// Unsigned JSON integers above the signed maximum do not count.
std::optional<std::int64_t> json_integer(const Json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // Example: 9223372036854775808, one past the signed maximum, gives nullopt, so a limit
        // with that value falls back to its default.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    return std::nullopt;
}

std::optional<std::int64_t> integer_or_decimal(const Json* v) {
    if (!v) return std::nullopt;
    if (v->is_string()) return parse_i64(v->get_ref<const std::string&>());
    return json_integer(*v);
}

}  // namespace

std::optional<std::string> text_argument(const Json& args, const char* name) {
    const Json* v = member(args, name);
    if (!v || !v->is_string()) return std::nullopt;
    const auto& text = v->get_ref<const std::string&>();
    // Whitespace-only text counts as absent, but text with surrounding spaces is returned with
    // them, e.g. " general " stays as given.
    if (trim_unicode(text).empty()) return std::nullopt;
    return text;
}

std::int64_t limit_argument(const Json& args, std::int64_t fallback) {
    return integer_or_decimal(member(args, "limit")).value_or(fallback);
}

std::optional<std::int64_t> before_id_argument(const Json& args) {
    const Json* v = member(args, "before_id");
    // Unlike limit and id, a decimal string here reads as absent.
    return v ? json_integer(*v) : std::nullopt;
}

std::optional<std::int64_t> entity_id_argument(const Json& args) { return integer_or_decimal(member(args, "id")); }

bool peek_argument(const Json& args) {
    const Json* v = member(args, "peek");
    return v && v->is_boolean() && v->get<bool>();
}
