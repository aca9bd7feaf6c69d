#pragma once
// JSON values and the two text forms the program writes.
#include <nlohmann/json.hpp>
#include <string>

using Json = nlohmann::ordered_json;

// Command-line form: compact or pretty (two-space indent), every non-ASCII
// character escaped as \uXXXX (surrogate pairs above U+FFFF).
std::string json_text(const Json& value, bool pretty);

// Protocol form: compact, raw UTF-8, control characters escaped.
std::string json_compact(const Json& value);

// Pretty form with two-space indentation and raw UTF-8 (the cursor file).
std::string json_pretty_utf8(const Json& value);

// Parses exactly one JSON value (surrounding white space allowed). Returns
// a discarded value on any error, including nesting deeper than max_depth.
Json json_parse(std::string_view text, std::size_t max_depth = 512);
