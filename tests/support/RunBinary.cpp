// One of the build's programs run through the shell; see RunBinary.h.
#include "support/RunBinary.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace TestSupport {
namespace {

std::string ReadAndRemove(const std::filesystem::path& file) {
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return text;
}

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace

std::filesystem::path BinaryPath(const std::string& program) {
    return std::filesystem::path(STACKRISE_BINARY_DIR) / "bin" / program;
}

BinaryRun RunBinary(const std::string& program, const std::string& arguments) {
    // Per process and per call, so tests run in parallel (or one test's several runs) never share a file.
    static std::atomic<int> calls{0};
    const auto stem = std::filesystem::temp_directory_path() /
                      (program + "-run-" + std::to_string(::getpid()) + "-" + std::to_string(calls++));
    const auto outPath = std::filesystem::path(stem.string() + ".out");
    const auto errPath = std::filesystem::path(stem.string() + ".err");
    const std::string command = Quoted(BinaryPath(program)) + " " + arguments + " >" + Quoted(outPath) + " 2>" +
                                Quoted(errPath) + " </dev/null";
    const int status = std::system(command.c_str());
    BinaryRun run;
    run.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAndRemove(outPath);
    run.err = ReadAndRemove(errPath);
    return run;
}

}  // namespace TestSupport
