// A file's bytes mapped read-only into memory. Nothing is read when the file is opened: the system reads
// a page from its cache the first time it is touched, so a reader that looks at one locale of a loc file
// pays for that locale's pages only. String tables read from the file view its bytes in place and keep
// the mapping alive. The file's descriptor stays open as long as the mapping (closed with it), which
// takes a system call off the opening: the game opens its file once for the session. The file must not
// be rewritten in place while mapped (the tools replace files by renaming a new one over them, which
// leaves a mapping of the old one intact).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Nuvik::Localization::Data {

class MappedFile {
public:
    // The whole file at `path`. Fails with the reader's texts: "Could not find file '<path>'." when it
    // does not exist, "Access to the path '<path>' is denied." for a folder, "Could not open file
    // '<path>'." when it cannot be opened, "Could not read file '<path>'." for anything but a regular
    // file (a FIFO or a device has no size to map) or when mapping fails.
    [[nodiscard]] static std::shared_ptr<const MappedFile> Open(const std::string& path);

    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    [[nodiscard]] std::span<const std::uint8_t> Bytes() const { return {_data, _size}; }

private:
    MappedFile() = default;

    const std::uint8_t* _data = nullptr;
    std::size_t _size = 0;
    bool _mapped = false;             // false for an empty file, or where the system cannot map files
    int _descriptor = -1;             // the mapped file's, open as long as the mapping
    std::vector<std::uint8_t> _copy;  // the bytes read whole where the system cannot map files
};

}  // namespace Nuvik::Localization::Data
