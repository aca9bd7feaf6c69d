#include "agentlink/install.h"
#include "cli/commands.h"
#include "platform/platform.h"

// Reads its own executable's bytes and passes them to install_program; PATH is changed unless
// --no-path is given. Each failure becomes a CliError.
CommandOutcome cmd_install(const ParsedArgs& args) {
    auto exe = platform::executable_path();
    if (!exe) return CliError{exe.error()};
    auto bytes = platform::read_file(*exe);
    if (!bytes) return CliError{bytes.error()};
    auto result = install_program(args.data_folder, *bytes, !has_option(args, "--no-path"));
    if (!result) return CliError{result.error()};
    return emit_result(output_mode(args), *result, render_install_text);
}
