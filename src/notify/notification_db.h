#pragma once
// Which notification handlers of Windows' own notification database carry
// messenger toasts, read from a private copy of the database.
#include <optional>
#include <string>

#include "util/json.h"

// LOCALAPPDATA joined with Microsoft\Windows\Notifications\wpndatabase.db,
// present only when the variable is set and that path is a regular file.
std::optional<std::string> notification_db_path();

// The probe folder for this process: vimlo-agent-wpn-status-<pid> inside
// temp_folder.
std::string notification_probe_folder(const std::string& temp_folder);

// One record {"source", "current_toasts"} per messenger handler, as an
// array in query order; empty when anything fails. The real database is
// never opened: it (and its -wal file) is copied into the probe folder,
// which is removed with its contents on every path out.
Json probe_notification_sources();

// The same for a given database file and probe folder (the seam for tests).
Json probe_notification_copy(const std::string& db_path, const std::string& probe_folder);
