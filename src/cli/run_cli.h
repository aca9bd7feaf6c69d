#pragma once
#include <string>
#include <vector>

// The whole front end: data folder, grammar, help and version, one command.
// Returns the process exit code.
int run_cli(const std::vector<std::string>& args);
