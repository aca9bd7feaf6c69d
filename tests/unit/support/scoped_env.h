#pragma once
// Sets one environment variable for a test's scope and restores it after.
#include <optional>
#include <string>

#include "platform/platform.h"

class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name), saved_(platform::env_var(name)) {
        platform::set_env_var(name_, value);
    }
    ~ScopedEnv() { platform::set_env_var(name_, saved_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};
