// The command line of stackrise-skin (pack, list, check), callable in-process so the tool's main and
// the tests share it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace StackriseSkin {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;       // a failed command or findings of `check`
constexpr int ExitBadArguments = 2;  // one message line on the error stream

// Runs the command line `args` (without the program name), printing results to `out` and errors to `err`.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace StackriseSkin
