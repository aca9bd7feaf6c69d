#pragma once
// Column readers for graph rows. Each tells a value of the expected kind
// from one that does not fit (NULL or another storage class), so that the
// caller can leave such a row out.
#include <cstdint>
#include <optional>
#include <string>

#include "store/db.h"
#include "util/json.h"

std::optional<std::int64_t> int_column(const Statement& st, int i);
std::optional<std::string> text_column(const Statement& st, int i);

// Text holding JSON, parsed; text that does not parse gives null.
std::optional<Json> json_text_column(const Statement& st, int i);

// An integer or real column as a JSON floating-point number (1 is 1.0);
// a value that is not finite gives null.
std::optional<Json> float_column(const Statement& st, int i);

// Text, or null for NULL.
std::optional<Json> nullable_text_column(const Statement& st, int i);

// The answer of a request that met a database error.
Json db_error_answer(const std::string& text);
