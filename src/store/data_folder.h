#pragma once
#include <optional>
#include <string>

// Where the environment says the data folder is: VIMLO_AGENT_DATA_DIR when
// set and not empty, else LOCALAPPDATA (even empty) joined with VimloAgent,
// else the temporary folder joined with VimloAgent.
std::string default_data_folder();

// The "--data-dir" value when given (made absolute against the current
// folder), else the default.
std::string resolve_data_folder(const std::string& default_folder, const std::optional<std::string>& data_dir_option);
