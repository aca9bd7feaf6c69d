// The command-line grammar on arbitrary argument lists (NUL-separated).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/args.h"

// Starts with one empty argument, so the bytes before the first NUL form the first argument; an
// empty input yields a single empty argument.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back() += static_cast<char>(data[i]);
    }
    // Only a successful parse is probed further; a CliError result ends the run.
    auto parsed = parse_arguments(args);
    if (auto* p = std::get_if<ParsedArgs>(&parsed)) {
        // Each value option is read both as text and as a number with fallback 7, so non-numeric
        // values reach the error path.
        for (auto name : VALUE_OPTIONS) {
            (void)option_value(*p, name);
            (void)number_option(*p, name, 7);
        }
        (void)has_option(*p, "--peek");
    }
    return 0;
}
