/*
 * Compares executable names byte by byte after folding only ASCII capitals, so "App.EXE" matches
 * "app.exe" but "É" does not match "é". A process counts as running when find_processes returns at
 * least one id.
 */
#include "win32/lookup.h"

namespace {

char fold_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool executable_name_matches(std::string_view found, std::string_view wanted) {
    if (found.size() != wanted.size()) return false;
    for (std::size_t i = 0; i < found.size(); ++i)
        if (fold_ascii(found[i]) != fold_ascii(wanted[i])) return false;
    return true;
}

bool process_running(std::string_view exe_name) { return !find_processes(exe_name).empty(); }
