#pragma once
// Entity search by type and by name or alias.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "graph/mod/graph.h"
#include "store/db.h"
#include "util/result.h"

// Korean honorifics stripped from a person's name, tried in this order.
inline constexpr std::array<std::string_view, 14> HONORIFIC_SUFFIXES = {
    "선생님", "대표님", "팀장님", "부장님", "과장님", "차장님", "대리님",
    "실장님", "이사님", "매니저님", "사장님", "선배님", "님",   "씨"};

// The search term as aliases are stored: trimmed, lower-cased, only letters
// and digits kept (unless none are); for the type filter exactly "Person",
// one honorific suffix removed when at least two characters remain.
// An empty type means no filter.
std::string normalize_entity_query(std::string_view term, std::string_view type);

// The search body for parameters "type", "q" and "limit" (default 100,
// 1..500); the error is a database error text.
Result<Json> search_entities(const Connection& conn, const std::vector<GraphParam>& params);
