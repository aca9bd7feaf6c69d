#pragma once
// Reading a graph request's query parameters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graph/mod/graph.h"

// The value of the first parameter whose key equals key exactly; absent when
// there is none or its value is empty (later duplicates never count).
std::optional<std::string> graph_param(const std::vector<GraphParam>& params, std::string_view key);

// "limit" read as a signed 64-bit decimal; fallback when missing or
// unreadable; the result clamped to 1..max.
std::int64_t graph_limit(const std::vector<GraphParam>& params, std::int64_t fallback, std::int64_t max);
