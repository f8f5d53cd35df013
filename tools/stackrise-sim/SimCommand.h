// The subcommands of stackrise-sim. Each lives in its own file and is listed once in main.cpp's table;
// a new subcommand (for example "play") adds a file defining its SimCommand and one line in that table.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace StackriseSim {

// One subcommand: its name, a one-line summary for the overview, its full help, and its entry point.
// run receives the arguments after the subcommand name and returns the exit status; it throws
// UsageError for a malformed command line.
struct SimCommand {
    std::string_view name;
    std::string_view summary;
    std::string_view help;
    int (*run)(std::span<const std::string> args, std::ostream& out);
};

extern const SimCommand kRandomCommand;
extern const SimCommand kLinesCommand;
extern const SimCommand kPlayCommand;
extern const SimCommand kBestCommand;
extern const SimCommand kAutoCommand;
extern const SimCommand kGameCommand;
extern const SimCommand kReplayCommand;
extern const SimCommand kRecordCommand;

}  // namespace StackriseSim
