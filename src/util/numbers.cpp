/*
 * Parses a signed 64-bit decimal by checking the shape first, then reading the digits as an
 * unsigned magnitude with std::from_chars and applying the sign.
 */
#include "util/numbers.h"

#include <charconv>

std::optional<std::int64_t> parse_i64(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        i = 1;
    }
    const std::string_view digits = text.substr(i);
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    // Parse the magnitude unsigned so that the most negative value fits.
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    constexpr std::uint64_t max_pos = static_cast<std::uint64_t>(INT64_MAX);
    if (negative) {
        if (magnitude > max_pos + 1) return std::nullopt;
        // Example: -9223372036854775808 has magnitude INT64_MAX + 1, which has no positive int64
        // form, so it maps straight to INT64_MIN.
        return magnitude == max_pos + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > max_pos) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}
