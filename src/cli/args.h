#pragma once
// The command-line grammar.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A problem found by the front end itself: one Korean message, exit code 2.
struct CliError {
    std::string message;
};

inline constexpr std::array<std::string_view, 8> VALUE_OPTIONS = {
    "--limit", "--since", "--before-id", "--room", "--consumer", "--seconds", "--data-dir", "--exe"};

struct OptionEntry {
    std::string name;
    std::optional<std::string> value;
};

struct ParsedArgs {
    std::vector<std::string> positional;
    std::vector<OptionEntry> options;
    bool json = false;
    std::string data_folder;
};

// Parses left to right; a value option with nothing after it is the error
// (always reported in text form by the caller).
std::variant<ParsedArgs, CliError> parse_arguments(const std::vector<std::string>& args);

// The value of the last entry with exactly this name; absent when none or
// when that entry has no value.
std::optional<std::string> option_value(const ParsedArgs& args, std::string_view name);
bool has_option(const ParsedArgs& args, std::string_view name);
// The default when absent; a CliError when the value is not a signed 64-bit
// decimal.
std::variant<std::int64_t, CliError> number_option(const ParsedArgs& args, std::string_view name,
                                                   std::int64_t fallback);
