#include "feed/cursor_file.h"

Json load_cursor_map(const std::string&) { return Json::object(); }
