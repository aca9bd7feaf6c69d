#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "store/db.h"
#include "util/json.h"

// Every stored room, most recently active first. A missing database is an
// empty listing.
Json list_rooms(const std::string& data_folder);
std::string render_rooms_text(const Json& result);

struct Room {
    std::int64_t id = 0;
    std::string slug;
    std::string title;
};

// Exact slug, exact title, then a unique case-insensitive part of a title.
// Absent when nothing (or more than one partial match) fits; an error text
// for a database error.
Result<std::optional<Room>> resolve_room(const Connection& conn, const std::string& room);
