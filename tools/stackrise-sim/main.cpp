// stackrise-sim: the headless rules simulator. Dispatches "stackrise-sim <command> [options]" to the
// subcommands listed in kCommands; a malformed command line prints one line on stderr and exits 2.
#include <array>
#include <exception>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "Args.h"
#include "SimCommand.h"

namespace {

using StackriseSim::SimCommand;

constexpr int kUsageStatus = 2;    // exit status of a malformed command line
constexpr int kFailureStatus = 1;  // exit status of any other failure

// Every subcommand, in the order the overview lists them.
const std::array<const SimCommand*, 8> kCommands{&StackriseSim::kRandomCommand, &StackriseSim::kLinesCommand,
                                                 &StackriseSim::kPlayCommand, &StackriseSim::kBestCommand,
                                                 &StackriseSim::kAutoCommand, &StackriseSim::kGameCommand,
                                                 &StackriseSim::kReplayCommand, &StackriseSim::kRecordCommand};

void PrintOverview(std::ostream& out) {
    out << "Usage: stackrise-sim <command> [options]\n"
           "\n"
           "The Stackrise rules, headless.\n"
           "\n"
           "Commands:\n";
    for (const SimCommand* command : kCommands) {
        out << "  " << std::left << std::setw(10) << std::string(command->name) << command->summary << '\n';
    }
    out << "\n'stackrise-sim <command> --help' describes a command.\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> tokens(argv + 1, argv + argc);
    if (tokens.empty()) {
        std::cerr << "stackrise-sim: missing command (try 'stackrise-sim --help')\n";
        return kUsageStatus;
    }
    if (tokens[0] == "--help" || tokens[0] == "-h" || tokens[0] == "help") {
        PrintOverview(std::cout);
        return 0;
    }
    for (const SimCommand* command : kCommands) {
        if (tokens[0] != command->name) continue;
        try {
            return command->run(std::span(tokens).subspan(1), std::cout);
        } catch (const StackriseSim::UsageError& error) {
            std::cerr << "stackrise-sim " << command->name << ": " << error.what() << " (try 'stackrise-sim "
                      << command->name << " --help')\n";
            return kUsageStatus;
        } catch (const std::exception& error) {
            std::cerr << "stackrise-sim " << command->name << ": " << error.what() << '\n';
            return kFailureStatus;
        }
    }
    std::cerr << "stackrise-sim: unknown command '" << tokens[0] << "' (try 'stackrise-sim --help')\n";
    return kUsageStatus;
}
