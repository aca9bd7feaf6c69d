#pragma once
// Copying the running program into the data folder's bin folder and putting
// that folder on the user PATH.
#include <functional>
#include <string>
#include <string_view>

#include "util/json.h"
#include "util/result.h"

// The install result object, or an error text (reported as a CliError).
// Work already done stays done.
Result<Json> install_program(const std::string& data_folder, std::string_view exe_bytes, bool add_to_path);

// The install command's text form.
std::string render_install_text(const Json& result);

using RenameFn = std::function<Status(const std::string& from, const std::string& to)>;

// Puts exe_bytes in place as bin/vimlo-agent.exe through a staging file;
// an existing copy is renamed to a retired name first and is put back when
// the final rename fails. Returns whether anything was written. The rename
// is a parameter so tests can make one step fail.
Result<bool> replace_installed_file(const std::string& bin_folder, std::string_view exe_bytes, const RenameFn& rename);
