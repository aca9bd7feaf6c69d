/*
 * Works over UTF-8 one scalar at a time using utf8proc: decode_scalar and for_each_scalar underlie
 * validation, repair, trimming, lower-casing and truncation, while char_count and the pad helpers
 * measure width in scalars. An invalid byte always decodes as U+FFFD with length 1, so every loop
 * advances at least one byte.
 */
#include "util/utf8.h"

#include <utf8proc.h>

DecodedScalar decode_scalar(std::string_view text) {
    utf8proc_int32_t c = 0;
    const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                    static_cast<utf8proc_ssize_t>(text.size()), &c);
    // A real U+FFFD in the text decodes with length 3, so the pair U+FFFD and 1 marks only an
    // invalid byte or empty input.
    if (n <= 0) return {0xFFFD, 1};
    return {static_cast<char32_t>(c), static_cast<std::size_t>(n)};
}

void for_each_scalar(std::string_view text,
                     const std::function<void(char32_t, std::string_view)>& fn) {
    while (!text.empty()) {
        const auto [c, n] = decode_scalar(text);
        fn(c, text.substr(0, n));
        text.remove_prefix(n);
    }
}

bool is_valid_utf8(std::string_view text) {
    while (!text.empty()) {
        if (static_cast<unsigned char>(text.front()) < 0x80) {  // ASCII, most of the text, needs no decoding
            text.remove_prefix(1);
            continue;
        }
        const auto [c, n] = decode_scalar(text);
        if (c == 0xFFFD && n == 1) return false;  // decode_scalar's mark of an invalid byte
        text.remove_prefix(n);
    }
    return true;
}

void append_utf8(std::string& out, char32_t c) {
    utf8proc_uint8_t buf[4];
    const auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

std::string sanitize_utf8(std::string_view bytes) {
    // Valid text is copied unchanged; otherwise each invalid byte becomes the three bytes of
    // U+FFFD, so a, byte FF, b becomes five bytes.
    if (is_valid_utf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 8);
    for_each_scalar(bytes, [&](char32_t c, std::string_view raw) {
        if (c == 0xFFFD && raw.size() == 1) append_utf8(out, c);
        else out.append(raw);
    });
    return out;
}

std::size_t char_count(std::string_view text) {
    std::size_t n = 0;
    // Counts every byte that is not a continuation byte 10xxxxxx; the three-byte 가 followed by a
    // gives 2.
    for (unsigned char b : text) n += (b & 0xC0) != 0x80;
    return n;
}

bool is_unicode_space(char32_t c) {
    // White_Space property: the Zs category plus the control and separator
    // characters that the property lists.
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029) return true;
    return utf8proc_category(static_cast<utf8proc_int32_t>(c)) == UTF8PROC_CATEGORY_ZS;
}

std::string trim_unicode(std::string_view text) {
    // begin starts at text.size() as a not-found mark and end is one past the last non-space
    // scalar, so all-space input leaves begin >= end and yields empty text.
    std::size_t begin = text.size(), end = 0, pos = 0;
    for_each_scalar(text, [&](char32_t c, std::string_view raw) {
        if (!is_unicode_space(c)) {
            if (begin == text.size()) begin = pos;
            end = pos + raw.size();
        }
        pos += raw.size();
    });
    if (begin >= end) return {};
    return std::string(text.substr(begin, end - begin));
}

std::string lower_unicode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for_each_scalar(text, [&](char32_t c, std::string_view) {
        // The one unconditional full mapping that differs from the simple
        // one: U+0130 lower-cases to "i" and a combining dot above.
        if (c == 0x130) {
            out += "i\xCC\x87";
            return;
        }
        // Simple per-scalar mapping; an invalid byte comes out as U+FFFD.
        append_utf8(out, static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c))));
    });
    return out;
}

std::string one_line(std::string_view text, std::size_t limit) {
    std::string flat(text);
    for (char& ch : flat)
        if (ch == '\r' || ch == '\n') ch = ' ';
    if (char_count(flat) <= limit) return flat;
    std::string out;
    std::size_t kept = 0;
    for_each_scalar(flat, [&](char32_t, std::string_view raw) {
        // Keeps limit - 1 scalars so the ellipsis makes exactly limit; with limit 5, abcdefg
        // becomes abcd….
        if (kept + 1 < limit) out.append(raw);
        ++kept;
    });
    return out + "…";
}

std::string pad_right(std::string_view text, std::size_t width) {
    const std::size_t n = char_count(text);
    std::string out(text);
    // Text already at or over width is returned whole, never cut.
    if (n < width) out.append(width - n, ' ');
    return out;
}

std::string pad_left(std::string_view text, std::size_t width) {
    const std::size_t n = char_count(text);
    std::string out;
    if (n < width) out.append(width - n, ' ');
    out.append(text);
    return out;
}
