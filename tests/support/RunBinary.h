// RunBinary: runs one of the build's programs (build/bin/<program>) as a separate process, as a user
// would from a shell, and gives back its exit status and what it wrote to each output stream; or starts
// one without a shell and leaves the caller its process (to time it, signal it, wait for it). The tools'
// and the faults' tests and the start-up benchmark share it. Depends on the standard library and POSIX.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

// The outcome of one run.
struct BinaryRun {
    int status = -1;  // the exit code; -1 when the program did not exit by itself (a signal, no shell)
    std::string out;  // standard output
    std::string err;  // standard error
};

// The path of a program of the build: <build folder>/bin/<program>.
[[nodiscard]] std::filesystem::path BinaryPath(const std::string& program);

// Runs the program with arguments, a text of shell words written by the test itself (single-quote what
// holds spaces or shell characters); both output streams are captured apart through temporary files.
// launcher, when given, is a command put before the program (e.g. "timeout 30", which ends a run that
// does not stop with status 124).
[[nodiscard]] BinaryRun RunBinary(const std::string& program, const std::string& arguments,
                                  const std::string& launcher = "");

// Starts the program with these arguments, each one word (no shell), both output streams thrown away;
// returns its process id, or -1 when it could not be started.
[[nodiscard]] pid_t StartBinary(const std::string& program, const std::vector<std::string>& arguments);

// Waits for a started program to end: its exit code, or -1 when a signal ended it.
int WaitForBinary(pid_t pid);

}  // namespace TestSupport
