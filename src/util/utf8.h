#pragma once
// UTF-8 helpers. Characters are Unicode scalar values; classification and
// case mapping come from utf8proc.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct DecodedScalar {
    char32_t scalar;
    std::size_t length;  // bytes taken from the text
};

// The first character of non-empty text; an invalid byte is U+FFFD of
// length 1.
DecodedScalar decode_scalar(std::string_view text);

// Calls fn(scalar, raw bytes) for each character of valid UTF-8 text;
// an invalid byte is reported as U+FFFD with its single raw byte.
void for_each_scalar(std::string_view text,
                     const std::function<void(char32_t, std::string_view)>& fn);

bool is_valid_utf8(std::string_view text);

// Invalid sequences become U+FFFD.
std::string sanitize_utf8(std::string_view bytes);

std::size_t char_count(std::string_view text);

void append_utf8(std::string& out, char32_t c);

bool is_unicode_space(char32_t c);

// Unicode white space removed at both ends.
std::string trim_unicode(std::string_view text);

// Full Unicode lower-case mapping.
std::string lower_unicode(std::string_view text);

// The shared one-line shortening: CR and LF become spaces; a text longer
// than limit characters becomes its first limit-1 characters and "…".
std::string one_line(std::string_view text, std::size_t limit = 160);

// Pads with spaces to width characters; longer text is left whole.
std::string pad_right(std::string_view text, std::size_t width);
std::string pad_left(std::string_view text, std::size_t width);
