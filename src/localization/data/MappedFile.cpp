// Read-only file mapping with POSIX mmap; elsewhere the file is read whole into memory.
#include "localization/data/MappedFile.h"

#include <filesystem>
#include <system_error>

#include "localization/data/Errors.h"
#include "localization/utils/StartupPath.h"

#if __has_include(<sys/mman.h>)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define NUVIK_LOC_MMAP 1
#else
#include <fstream>
#include <iterator>
#endif

namespace Nuvik::Localization::Data {

namespace {

// The errors of a path that names nothing to read, told apart as the stream reader does.
void ExpectFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) throw LocalizationError("Could not find file '" + path + "'.");
    if (std::filesystem::is_directory(path, error)) throw LocalizationError("Access to the path '" + path + "' is denied.");
}

}  // namespace

#if NUVIK_LOC_MMAP

NUVIK_STARTUP_PATH std::shared_ptr<const MappedFile> MappedFile::Open(const std::string& path) {
    // Non-blocking, so that opening a FIFO does not wait for a writer before it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        ExpectFile(path);
        throw LocalizationError("Could not open file '" + path + "'.");
    }
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    std::shared_ptr<MappedFile> file(new MappedFile());
    file->_size = regular ? static_cast<std::size_t>(status.st_size) : 0;
    void* data = MAP_FAILED;
    if (file->_size > 0) data = ::mmap(nullptr, file->_size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) ::close(fd);
    if (!regular) {
        ExpectFile(path);
        throw LocalizationError("Could not read file '" + path + "'.");
    }
    if (file->_size == 0) return file;
    if (data == MAP_FAILED) throw LocalizationError("Could not read file '" + path + "'.");
    // The mapping holds the file by itself; the descriptor is closed with the mapping instead of now,
    // which takes a system call (several microseconds here) off the opening, as the game keeps its file
    // open for the whole session.
    file->_descriptor = fd;
    file->_data = static_cast<const std::uint8_t*>(data);
    file->_mapped = true;
    return file;
}

MappedFile::~MappedFile() {
    if (!_mapped) return;
    ::munmap(const_cast<std::uint8_t*>(_data), _size);
    ::close(_descriptor);
}

#else

std::shared_ptr<const MappedFile> MappedFile::Open(const std::string& path) {
    ExpectFile(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LocalizationError("Could not open file '" + path + "'.");
    std::shared_ptr<MappedFile> file(new MappedFile());
    file->_copy.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) throw LocalizationError("Could not read file '" + path + "'.");
    file->_data = file->_copy.data();
    file->_size = file->_copy.size();
    return file;
}

MappedFile::~MappedFile() = default;

#endif

}  // namespace Nuvik::Localization::Data
