/*
 * Parses the argument list in one left-to-right pass into positional words, ordered option entries
 * and the json flag, and answers lookups on those entries. Repeated options are all kept:
 * option_value uses the last one, and has_option accepts any one.
 */
#include "cli/args.h"

#include <algorithm>

#include "util/numbers.h"

namespace {

bool is_value_option(std::string_view arg) {
    return std::find(VALUE_OPTIONS.begin(), VALUE_OPTIONS.end(), arg) != VALUE_OPTIONS.end();
}

}  // namespace

std::variant<ParsedArgs, CliError> parse_arguments(const std::vector<std::string>& args) {
    ParsedArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // --json only sets the flag and never becomes an option entry, so has_option for "--json"
        // is false.
        if (arg == "--json") {
            parsed.json = true;
            continue;
        }
        // "--name=value" takes everything after the first "=", so "--room=a=b" gives "a=b". An "="
        // in a word not starting with "--" falls through to the later checks.
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            const std::string name = arg.substr(0, eq);
            if (name.size() >= 2 && name.compare(0, 2, "--") == 0) {
                parsed.options.push_back({name, arg.substr(eq + 1)});
                continue;
            }
        }
        // A value option swallows the next argument whatever it is, so "--room --json" sets room
        // to "--json".
        if (is_value_option(arg)) {
            if (i + 1 >= args.size()) return CliError{arg + " 뒤에 값이 필요합니다."};
            parsed.options.push_back({arg, args[i + 1]});
            ++i;
            continue;
        }
        // Other words starting with "--", and "-h", become entries without a value; "-" or "-x"
        // stay positional.
        if (arg.compare(0, 2, "--") == 0 || arg == "-h") {
            parsed.options.push_back({arg, std::nullopt});
            continue;
        }
        parsed.positional.push_back(arg);
    }
    return parsed;
}

std::optional<std::string> option_value(const ParsedArgs& args, std::string_view name) {
    for (auto it = args.options.rbegin(); it != args.options.rend(); ++it)
        if (it->name == name) return it->value;
    return std::nullopt;
}

bool has_option(const ParsedArgs& args, std::string_view name) {
    return std::any_of(args.options.begin(), args.options.end(), [&](const OptionEntry& e) { return e.name == name; });
}

std::variant<std::int64_t, CliError> number_option(const ParsedArgs& args, std::string_view name,
                                                   std::int64_t fallback) {
    const auto value = option_value(args, name);
    if (!value) return fallback;
    if (auto n = parse_i64(*value)) return *n;
    return CliError{std::string(name) + "는 숫자여야 합니다: " + *value};
}
