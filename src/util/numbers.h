#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// Signed 64-bit decimal: one optional "+" or "-", then one or more ASCII
// digits and nothing else; overflow fails.
std::optional<std::int64_t> parse_i64(std::string_view text);

// Clamps v into [lo, hi].
constexpr std::int64_t clamp_i64(std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
