#pragma once
#include <string>

#include "cli/commands.h"

// Runs the command named by word (exact, case-sensitive).
CommandOutcome dispatch_command(const std::string& word, const ParsedArgs& args);
