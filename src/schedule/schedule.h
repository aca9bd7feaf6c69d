#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "util/json.h"

// Schedule candidates found in message text, most recent message first.
// Never fails: any problem gives an empty list.
Json schedule_candidates(const std::string& data_folder, const std::optional<std::string>& room, std::int64_t limit);

// The result object both callers build: "ok", "count", "candidates".
Json schedule_result(const Json& candidates);

// The text rendering of a schedule result: one line per candidate and a
// summary line.
std::string render_schedule_text(const Json& result);
