#pragma once
#include <optional>
#include <string>
#include <vector>

#include "util/json.h"

// The status report as its JSON object. Never fails: every problem is
// folded into the report.
Json collect_status(const std::string& data_folder);

// The status command's Korean text form; missing members print empty.
std::string render_status_text(const Json& report);

// The messenger state from what the lookups found: the texts of the visible
// descendants of the messenger's main window (absent when there is no such
// window) and whether its process runs. "locked", "online", "running" or
// "off".
std::string messenger_state(const std::optional<std::vector<std::string>>& visible_texts, bool process_running);
