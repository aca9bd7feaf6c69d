#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "util/json.h"

// The merged feed of new messages and notification previews for a consumer.
Json get_new_messages(const std::string& data_folder, const std::optional<std::string>& since,
                      const std::optional<std::string>& consumer, std::int64_t limit, bool peek);
