#include "status/status.h"

Json collect_status(const std::string&) { return Json{{"ok", false}, {"error", "not_available"}}; }
