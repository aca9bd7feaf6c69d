#pragma once
// Consumer names: who is polling the feed.
#include <optional>
#include <string_view>

#include "util/json.h"

inline constexpr const char* k_default_consumer = "default";

// Absent when the (already trimmed) name is 1 to 64 bytes of A-Z, a-z, 0-9,
// "-", "." and "_"; otherwise the "bad_consumer" failure result.
std::optional<Json> check_consumer_name(std::string_view name);
