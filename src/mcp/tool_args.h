#pragma once
// How tool arguments are read. A wrong type never fails a call: it reads as
// absent or as the default. Arguments that are not an object have no members.
#include <cstdint>
#include <optional>
#include <string>

#include "util/json.h"

// A string whose trimmed text is not empty, passed on untrimmed.
std::optional<std::string> text_argument(const Json& args, const char* name);

// A JSON integer in the signed 64-bit range, or a string holding a signed
// 64-bit decimal; anything else gives the default.
std::int64_t limit_argument(const Json& args, std::int64_t fallback);

// "before_id": a JSON integer in the signed 64-bit range only.
std::optional<std::int64_t> before_id_argument(const Json& args);

// "id": a JSON integer or a decimal string, as for the limit.
std::optional<std::int64_t> entity_id_argument(const Json& args);

// "peek": a JSON boolean, else false.
bool peek_argument(const Json& args);
