#pragma once
// The entity and relation type names the overview hands to clients; types
// are not checked against them.
#include <array>
#include <string_view>

#include "util/json.h"

inline constexpr std::array<std::string_view, 9> ENTITY_TYPES = {
    "Person", "Room", "Organization", "Project", "Event", "Task", "Place", "Decision", "Topic"};

inline constexpr std::array<std::string_view, 12> RELATION_TYPES = {
    "member_of",  "mentions", "assigned_to", "due_on",  "scheduled_at", "located_at",
    "decided",    "related_to", "works_on",  "part_of", "attends",      "owns"};

// A list of names as a JSON array of strings.
template <std::size_t N>
Json names_json(const std::array<std::string_view, N>& names) {
    Json out = Json::array();
    for (auto n : names) out.push_back(std::string(n));
    return out;
}
