/*
 * Finds the store folder: default_data_folder reads the environment and falls back to the
 * temporary folder, and resolve_data_folder lets an explicit option override that default.
 */
#include "store/data_folder.h"

#include "platform/platform.h"

std::string default_data_folder() {
    if (auto v = platform::env_var("VIMLO_AGENT_DATA_DIR"); v && !v->empty()) return *v;
    if (auto v = platform::env_var("LOCALAPPDATA")) return platform::join_path(*v, "VimloAgent");
    return platform::join_path(platform::temp_folder(), "VimloAgent");
}

std::string resolve_data_folder(const std::string& default_folder, const std::optional<std::string>& data_dir_option) {
    if (!data_dir_option) return default_folder;
    if (platform::is_absolute_path(*data_dir_option)) return *data_dir_option;
    const auto cwd = platform::current_folder();
    // When the current folder cannot be read, a relative option is returned as given.
    if (!cwd) return *data_dir_option;
    return platform::join_path(*cwd, *data_dir_option);
}
