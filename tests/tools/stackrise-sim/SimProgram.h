// Runs the built stackrise-sim as a program for the command-line tests: one command line, its exit
// status and both output streams, through the shared RunBinary helper; the run's standard output parsed
// as JSON on demand.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "support/RunBinary.h"

namespace SimTests {

struct SimRun : TestSupport::BinaryRun {
    [[nodiscard]] nlohmann::json Json() const { return nlohmann::json::parse(out); }
};

// Runs "stackrise-sim <args>" (args as a shell would split them).
inline SimRun RunSim(const std::string& args) {
    return {TestSupport::RunBinary("stackrise-sim", args)};
}

}  // namespace SimTests
