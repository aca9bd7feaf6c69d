/*
 * Prepares the process, then runs the CLI on the platform's arguments; if they cannot be read, the
 * program exits with status 2.
 */
#include "cli/args.h"
#include "cli/output.h"
#include "cli/run_cli.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    platform::init_process();
    auto args = platform::command_line_arguments(argc, argv);
    if (!args) {
        report_cli_error(OutputMode::text, args.error());
        return 2;
    }
    return run_cli(*args);
}
