#include "store/data_folder.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

// Sets the two variables for one test and restores them afterwards.
class EnvScope {
public:
    EnvScope(std::optional<std::string> data_dir, std::optional<std::string> local_app_data)
        : saved_data_(platform::env_var("VIMLO_AGENT_DATA_DIR")), saved_local_(platform::env_var("LOCALAPPDATA")) {
        platform::set_env_var("VIMLO_AGENT_DATA_DIR", data_dir);
        platform::set_env_var("LOCALAPPDATA", local_app_data);
    }
    ~EnvScope() {
        platform::set_env_var("VIMLO_AGENT_DATA_DIR", saved_data_);
        platform::set_env_var("LOCALAPPDATA", saved_local_);
    }

private:
    std::optional<std::string> saved_data_, saved_local_;
};

}  // namespace

TEST(DataFolder, EnvironmentRules) {
    const std::string local = platform::join_path(platform::temp_folder(), "local");
    {
        EnvScope env(std::string("rel/data"), local);
        EXPECT_EQ(default_data_folder(), "rel/data");  // used unchanged, even relative
    }
    {
        EnvScope env(std::string(""), local);
        EXPECT_EQ(default_data_folder(), platform::join_path(local, "VimloAgent"));
    }
    {
        EnvScope env(std::nullopt, std::nullopt);
        EXPECT_EQ(default_data_folder(), platform::join_path(platform::temp_folder(), "VimloAgent"));
    }
}

TEST(DataFolder, CommandLineOverride) {
    const std::string cwd = platform::current_folder().value();
    EXPECT_EQ(resolve_data_folder("default", std::nullopt), "default");
    EXPECT_EQ(resolve_data_folder("default", std::string("data")), platform::join_path(cwd, "data"));
    const std::string absolute = platform::join_path(platform::temp_folder(), "x");
    EXPECT_EQ(resolve_data_folder("default", absolute), absolute);
}
