/*
 * Runs the whole command line: parses it, resolves the data folder, answers help and version, then
 * dispatches, mapping each CliError to exit code 2.
 */
#include "cli/run_cli.h"

#include "cli/args.h"
#include "cli/dispatch.h"
#include "cli/help.h"
#include "platform/platform.h"
#include "store/data_folder.h"

namespace {

void print_help() { platform::write_stdout(std::string(HELP_TEXT) + "\n"); }

}  // namespace

int run_cli(const std::vector<std::string>& args) {
    // The default folder is computed before parsing, even when the arguments then fail.
    const std::string default_folder = default_data_folder();
    auto parsed_or_error = parse_arguments(args);
    if (auto* e = std::get_if<CliError>(&parsed_or_error)) {
        // The argument list is not fully parsed, so this is always text.
        report_cli_error(OutputMode::text, e->message);
        return 2;
    }
    ParsedArgs& parsed = std::get<ParsedArgs>(parsed_or_error);
    // Handlers read the resolved folder from data_folder; resolve_data_folder gets the --data-dir
    // value or nothing.
    parsed.data_folder = resolve_data_folder(default_folder, option_value(parsed, "--data-dir"));

    const std::string word = parsed.positional.empty() ? std::string() : parsed.positional.front();
    // --help takes precedence over everything with exit code 0, even when the command word is
    // unknown.
    if (has_option(parsed, "--help")) {
        print_help();
        return 0;
    }
    const bool short_help = has_option(parsed, "-h");
    if (word.empty() || short_help || word == "help") {
        print_help();
        // With no command word, help is printed with exit code 1; "help" or -h exit with 0.
        return (word.empty() && !short_help) ? 1 : 0;
    }
    // Checked after help, so "--version -h" prints the help.
    if (has_option(parsed, "--version") || word == "version") {
        platform::write_stdout(VERSION_LINE);
        return 0;
    }
    auto outcome = dispatch_command(word, parsed);
    if (auto* e = std::get_if<CliError>(&outcome)) {
        report_cli_error(output_mode(parsed), e->message);
        return 2;
    }
    return std::get<int>(outcome);
}
