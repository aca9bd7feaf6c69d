#pragma once
#include <string>

#include "util/json.h"

// The stored cursors of cursors.json in the data folder; an empty object
// when the file is missing, unreadable, not UTF-8, not JSON or not an object.
Json load_cursor_map(const std::string& data_folder);
