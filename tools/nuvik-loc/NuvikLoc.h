// The commands of nuvik-loc, callable in-process (the tool's main and the tests share them).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace NuvikLoc {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;    // a library error or findings of `check`
constexpr int ExitBadArguments = 2;

// Runs the command line `args` (without the program name), printing results to `out` and errors to `err`.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace NuvikLoc
