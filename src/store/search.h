#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "util/json.h"

// Messages whose body or sender contains the query, newest first.
Json search_messages(const std::string& data_folder, const std::string& query, const std::optional<std::string>& room,
                     std::int64_t limit);
std::string render_search_text(const Json& result);
