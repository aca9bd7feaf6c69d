#pragma once
// The user's PATH as the system keeps it. On Windows that is the value
// "Path" under HKEY_CURRENT_USER\Environment; elsewhere it is the PATH
// environment variable, which the program only reads.
#include <string>

#include "util/result.h"

struct UserPath {
    // Entries separated by ";", trailing NULs removed.
    std::string text;
    // The stored value's type is REG_EXPAND_SZ (also when it is missing).
    bool expand = true;
};

// The user PATH; an error text when it exists but cannot be read.
Result<UserPath> read_user_path();

// Whether this system keeps a user PATH the program may change.
bool user_path_writable();

// Stores the user PATH as REG_EXPAND_SZ when expand, else REG_SZ.
Status write_user_path(const std::string& text, bool expand);

// Tells running applications that the environment changed; waits at most
// 5 s for hung windows and ignores the outcome.
void broadcast_environment_change();

// True when an entry of path_text (";"-separated, blank entries skipped)
// names folder once both are normalised: %NAME% references of set
// variables expanded, white space trimmed, trailing backslashes removed,
// full Unicode lower-casing.
bool path_contains(const std::string& path_text, const std::string& folder);

// %NAME% replaced by the variable's value when NAME is non-empty and set;
// anything else stays as written.
std::string expand_env_references(const std::string& text);
