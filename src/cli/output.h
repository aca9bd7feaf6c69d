#pragma once
// Printing a result object and reporting front-end errors.
#include <functional>
#include <string>

#include "util/json.h"
#include "util/members.h"

enum class OutputMode { text, json };

// A command's text rendering of a successful result object. Renderers read
// members by name and never fail.
using TextRenderer = std::function<std::string(const Json&)>;

// Prints the result in the mode; returns 1 when it has "ok" false, else 0.
int emit_result(OutputMode mode, const Json& result, const TextRenderer& render);

// Prints a CliError in the mode; the run's exit code is 2.
void report_cli_error(OutputMode mode, const std::string& message);
