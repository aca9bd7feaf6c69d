#pragma once
#include <string>

#include "util/json.h"

// The status report as its JSON object.
Json collect_status(const std::string& data_folder);
