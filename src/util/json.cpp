#include "util/json.h"

#include <algorithm>

#include "util/utf8.h"

namespace {

std::string dump_raw(const Json& value, int indent) {
    // Invalid UTF-8 cannot reach here (rows are decoded with U+FFFD), but a
    // replacing handler keeps dump() from throwing if it ever does.
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

void append_u_escape(std::string& out, unsigned unit) {
    static constexpr char k_hex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += k_hex[(unit >> shift) & 0xF];
}

// Escape every character at or above U+0080 after serialisation. nlohmann's
// own ensure_ascii mode would also escape U+007F, which must stay as itself.
// ASCII runs, most of the text, are copied whole.
std::string escape_non_ascii(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    const auto is_ascii = [](char b) { return static_cast<unsigned char>(b) < 0x80; };
    auto pos = text.begin();
    while (pos != text.end()) {
        const auto run_end = std::find_if_not(pos, text.end(), is_ascii);
        out.append(pos, run_end);
        pos = run_end;
        if (pos == text.end()) break;
        const auto rest = std::string_view(&*pos, static_cast<std::size_t>(text.end() - pos));
        const auto [c, length] = decode_scalar(rest);
        if (c <= 0xFFFF) {
            append_u_escape(out, static_cast<unsigned>(c));
        } else {
            const char32_t v = c - 0x10000;
            append_u_escape(out, 0xD800 + static_cast<unsigned>(v >> 10));
            append_u_escape(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
        }
        pos += static_cast<std::ptrdiff_t>(length);
    }
    return out;
}

}  // namespace

std::string json_text(const Json& value, bool pretty) {
    return escape_non_ascii(dump_raw(value, pretty ? 2 : -1));
}

std::string json_compact(const Json& value) { return dump_raw(value, -1); }

std::string json_pretty_utf8(const Json& value) { return dump_raw(value, 2); }

Json json_parse(std::string_view text, std::size_t max_depth) {
    // The SAX-style callback sees every nesting step before the parser
    // recurses, so deep input is refused without exhausting the stack.
    std::size_t depth = 0;
    bool too_deep = false;
    auto limit = [&](int d, Json::parse_event_t event, Json&) {
        (void)d;
        if (event == Json::parse_event_t::object_start ||
            event == Json::parse_event_t::array_start) {
            if (++depth > max_depth) too_deep = true;
        } else if (event == Json::parse_event_t::object_end ||
                   event == Json::parse_event_t::array_end) {
            --depth;
        }
        return !too_deep;
    };
    Json value = Json::parse(text.begin(), text.end(), limit, false);
    if (too_deep) return Json(Json::value_t::discarded);
    return value;
}
