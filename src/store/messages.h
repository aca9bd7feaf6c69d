#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "util/json.h"

// One page of a room's messages, newest first.
Json get_messages(const std::string& data_folder, const std::string& room, std::int64_t limit,
                  std::optional<std::int64_t> before_id, const std::optional<std::string>& since);
std::string render_messages_text(const Json& result);
