// Running stackrise-sim for the tests; see SimProgram.h.
#include "SimProgram.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace SimTests {
namespace {

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

SimRun RunSim(const std::string& args) {
    // The counter gives each run in this process its own file names, and the process id does the
    // same between processes.
    static std::atomic<int> runs{0};
    const auto binary = std::filesystem::path(STACKRISE_BINARY_DIR) / "bin" / "stackrise-sim";
    const auto stem = std::filesystem::temp_directory_path() /
                      ("stackrise-sim-test-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
    const auto outPath = stem.string() + ".out";
    const auto errPath = stem.string() + ".err";
    // The paths are quoted and args is not, so the shell splits args and callers must quote
    // characters such as > themselves.
    const std::string command = "'" + binary.string() + "' " + args + " >'" + outPath + "' 2>'" + errPath + "'";
    const int status = std::system(command.c_str());
    // The status is -1 when the program did not exit by itself, for example when a signal ended
    // it. Both files are read here, before they are removed.
    SimRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(outPath), Slurp(errPath)};
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

}  // namespace SimTests
