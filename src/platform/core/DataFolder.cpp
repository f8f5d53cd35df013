// Data folder lookup, executable folder and atomic file replacement; see DataFolder.h.
#include "platform/core/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

namespace Platform {
namespace {

constexpr const char* AppFolderName = "stackrise";

std::mutex rootMutex;
std::filesystem::path rootOverride;

[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DataFolder::DefaultRoot() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / AppFolderName;
    }
    return HomeDirectory() / ".local" / "share" / AppFolderName;
}

std::filesystem::path DataFolder::Root() {
    std::lock_guard lock(rootMutex);
    return rootOverride.empty() ? DefaultRoot() : rootOverride;
}

void DataFolder::SetRoot(const std::filesystem::path& root) {
    std::lock_guard lock(rootMutex);
    rootOverride = root.empty() ? root : std::filesystem::absolute(root);
}

std::filesystem::path DataFolder::FilePath(const std::filesystem::path& fileName) {
    const auto root = Root();
    std::filesystem::create_directories(root);
    return root / fileName;
}

std::filesystem::path DataFolder::ExecutableDirectory() {
    // Read once: the running program does not move, and the link costs a system call at every start-up
    // look-up of a resource.
    static const std::filesystem::path directory = [] {
        std::error_code error;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error) return std::filesystem::current_path();
        return exe.parent_path();
    }();
    return directory;
}

void DataFolder::WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    static std::atomic<unsigned> counter{0};
    auto temp = path;
    temp += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) ThrowErrno("cannot create " + temp.string());
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int saved = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            errno = saved;
            ThrowErrno("cannot write " + temp.string());
        }
        written += static_cast<std::size_t>(n);
    }
    // The data must be on disk before the rename makes it visible, or a power cut could leave an
    // empty file under the final name.
    const bool synced = ::fsync(fd) == 0;
    int saved = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        if (synced) saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        ThrowErrno("cannot flush " + temp.string());
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        ThrowErrno("cannot replace " + path.string());
    }
    // Persist the rename itself; a failure here leaves a valid file either way, so it is not reported.
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

}  // namespace Platform
