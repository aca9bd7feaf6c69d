#pragma once
// The `cursors` command: what cursors.json holds.
#include <string>

#include "util/json.h"

// {"ok": true, "path": <cursors.json>, "cursors": <load_cursor_map>}; never
// fails, also without a data folder.
Json list_cursors(const std::string& data_folder);

// One line "<consumer>: <cursor> (<updated_at>)" per stored member, or the
// line that nothing is stored.
std::string render_cursors_text(const Json& result);
