#pragma once
#include "util/json.h"

// The nine tool descriptors, always the same and in the same order.
Json tool_catalogue();

// The descriptor named exactly name (byte for byte), or null when none is.
const Json* find_tool(const Json& catalogue, const std::string& name);
