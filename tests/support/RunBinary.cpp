// One of the build's programs run through the shell; see RunBinary.h.
#include "support/RunBinary.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

// Runs built programs as child processes in two ways. RunBinary goes through the shell, blocks
// until the end and collects both streams from temporary files. StartBinary spawns directly and
// returns at once, and its process id goes to WaitForBinary, which collects the exit code. Both
// find the program through BinaryPath.
extern char** environ;

namespace TestSupport {
namespace {

std::string ReadAndRemove(const std::filesystem::path& file) {
    // The inner scope closes the stream before the file is removed; a file that cannot be opened
    // gives an empty text.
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

BinaryRun RunBinary(const std::string& program, const std::string& arguments, const std::string& launcher) {
    // Per process and per call, so tests run in parallel (or one test's several runs) never share a file.
    static std::atomic<int> calls{0};
    const auto stem = std::filesystem::temp_directory_path() /
                      (program + "-run-" + std::to_string(::getpid()) + "-" + std::to_string(calls++));
    const auto outPath = std::filesystem::path(stem.string() + ".out");
    const auto errPath = std::filesystem::path(stem.string() + ".err");
    // The arguments stay unquoted so that the shell splits them into words. Input from /dev/null
    // gives a program that reads it an immediate end of file instead of a wait.
    const std::string command = (launcher.empty() ? "" : launcher + " ") + Quoted(BinaryPath(program)) + " " + arguments + " >" + Quoted(outPath) +
                                " 2>" + Quoted(errPath) + " </dev/null";
    const int status = std::system(command.c_str());
    BinaryRun run;
    // std::system returns a wait status, not the exit code, so it must be unpacked.
    run.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAndRemove(outPath);
    run.err = ReadAndRemove(errPath);
    return run;
}

pid_t StartBinary(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {BinaryPath(program).string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of words, which must stay unchanged until the spawn;
    // the list must end in null.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns its error number directly, so errno is not consulted.
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

int WaitForBinary(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        // A signal handler can interrupt the wait, which is then repeated; other errors, such as
        // no such child, give -1.
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace TestSupport
