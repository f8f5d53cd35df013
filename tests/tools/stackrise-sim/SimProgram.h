// Runs the built stackrise-sim as a program for the command-line tests: one command line, its exit
// status and both output streams (captured in files, removed afterwards).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace SimTests {

struct SimRun {
    int status = -1;
    std::string out;
    std::string err;
    [[nodiscard]] nlohmann::json Json() const { return nlohmann::json::parse(out); }
};

// Runs "stackrise-sim <args>" (args as a shell would split them).
SimRun RunSim(const std::string& args);

}  // namespace SimTests
