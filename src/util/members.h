#pragma once
// How renderers read members: by name, never failing.
#include <string>

#include "util/json.h"

// A member as text when it is a string, else empty text.
std::string string_member(const Json& object, const char* name);
// A member's compact JSON text ("null" when missing), as renderers print
// counts and ids.
std::string json_member(const Json& object, const char* name);
// A member when it is an array, else an empty array.
Json array_member(const Json& object, const char* name);
