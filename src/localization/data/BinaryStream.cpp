// Checked binary reading and writing.
#include "localization/data/BinaryStream.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "localization/data/Errors.h"
#include "localization/utils/StartupPath.h"
#include "localization/utils/Utf8.h"

namespace Nuvik::Localization::Data {

namespace {

// Turns the loc format's bytes into values and back, refusing reads that would run past the end. A
// reader keeps pointers into a window of the stream: for memory the window is all the bytes, for a
// file it is a buffer that Refill slides along on demand. Inline reads call Ensure, which falls to
// Refill when the window is short. Strings read and check their length before their bytes. The
// writer only appends.
constexpr std::size_t FileWindowSize = 64 * 1024;  // bytes read from a file at a time

}  // namespace

NUVIK_STARTUP_PATH ByteReader::ByteReader(std::span<const std::uint8_t> memory)
    : _buffer(memory.data()), _cursor(memory.data()), _end(memory.data() + memory.size()), _length(memory.size()) {}

ByteReader::ByteReader(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) throw LocalizationError("Could not find file '" + path + "'.");
    // On some platforms a directory opens as a stream without error, so it is refused before the
    // open.
    if (std::filesystem::is_directory(path, error))
        throw LocalizationError("Access to the path '" + path + "' is denied.");
    _file = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*_file) throw LocalizationError("Could not open file '" + path + "'.");
    _file->seekg(0, std::ios::end);
    const auto size = _file->tellg();
    if (size < 0) throw LocalizationError("Could not read file '" + path + "'.");
    _length = static_cast<std::uint64_t>(size);
    _file->seekg(0, std::ios::beg);
}

NUVIK_STARTUP_PATH ByteReader::~ByteReader() = default;

NUVIK_STARTUP_PATH void ByteReader::Seek(std::int64_t position) {
    if (position < 0) throw LocalizationError("An attempt was made to move the position before the beginning of the stream.");
    const auto target = static_cast<std::uint64_t>(position);
    const std::uint64_t windowEnd = _bufferStart + static_cast<std::uint64_t>(_end - _buffer);
    if (!_file) {
        // In memory the window is the whole stream; a position past the end leaves nothing to read.
        _cursor = _buffer + std::min<std::uint64_t>(target, _length);
        // With 10 bytes and a target of 15, the cursor stands at byte 10 and _bufferStart becomes
        // 5, so Position() is 15 and Remaining() is 0.
        if (target > _length) _bufferStart = target - _length;  // keeps Position() == target
        else _bufferStart = 0;
        return;
    }
    // A target inside the window, or exactly at its end, only moves the cursor and keeps the bytes
    // already read.
    if (target >= _bufferStart && target <= windowEnd) {
        _cursor = _buffer + (target - _bufferStart);
        return;
    }
    // Otherwise the window is emptied and nothing is read until the next Ensure. A target past the
    // end is accepted here; the next read of one or more bytes fails.
    _fileBuffer.clear();
    _buffer = _cursor = _end = _fileBuffer.data();
    _bufferStart = target;
}

void ByteReader::Refill(std::size_t count) {
    if (!_file || count > Remaining()) throw EndOfStreamError();
    // Slide the window: keep the unread bytes, then read up to a window's worth after them.
    const std::uint64_t position = Position();
    const std::size_t kept = static_cast<std::size_t>(_end - _cursor);
    // Ensure calls this only when fewer than count bytes are kept, so wanted always exceeds kept.
    // At position 65530 of a 100000-byte file, with 6 bytes kept and 8 asked for, wanted is 34470
    // and 34464 bytes are read.
    const std::size_t wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(std::max(count, FileWindowSize), _length - position));
    std::vector<std::uint8_t> window(wanted);
    if (kept) std::memcpy(window.data(), _cursor, kept);
    // A short read leaves the stream's fail bit set, and seekg does nothing while it is set.
    _file->clear();
    _file->seekg(static_cast<std::streamoff>(position + kept));
    _file->read(reinterpret_cast<char*>(window.data() + kept), static_cast<std::streamsize>(wanted - kept));
    if (static_cast<std::size_t>(_file->gcount()) != wanted - kept) throw EndOfStreamError();
    // The new window replaces the old one only after a full read, so a failure leaves the position
    // as it was.
    _fileBuffer = std::move(window);
    _buffer = _cursor = _fileBuffer.data();
    _end = _buffer + _fileBuffer.size();
    _bufferStart = position;
}

NUVIK_STARTUP_PATH void ByteReader::ReadBytes(std::size_t count, std::uint8_t* destination) {
    if (count > Remaining()) throw EndOfStreamError();
    if (count == 0) return;  // the destination of nothing may be null, which memcpy does not allow
    if (!_file) {
        std::memcpy(destination, _cursor, count);
        _cursor += count;
        return;
    }
    while (count > 0) {
        // Going in pieces keeps the window from growing to the size of a large read.
        const std::size_t chunk = std::min(count, FileWindowSize);
        Ensure(chunk);
        std::memcpy(destination, _cursor, chunk);
        _cursor += chunk;
        destination += chunk;
        count -= chunk;
    }
}

std::vector<std::uint8_t> ByteReader::ReadBytes(std::uint64_t count) {
    if (count > Remaining()) throw EndOfStreamError();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    ReadBytes(bytes.size(), bytes.data());
    return bytes;
}

NUVIK_STARTUP_PATH void ByteReader::Skip(std::uint64_t count) {
    // Seek accepts positions past the end, so this check is what makes skipping too far an error.
    if (count > Remaining()) throw EndOfStreamError();
    Seek(static_cast<std::int64_t>(Position() + count));
}

std::int32_t ByteReader::Read7BitEncodedIntSlow() {
    // Near the end fewer than five bytes may be left, which is fine for a short length.
    Ensure(static_cast<std::size_t>(std::min<std::uint64_t>(5, Remaining())));  // the longest encoding
    const std::uint8_t* p = _cursor;
    std::uint32_t value = 0;
    // The bytes AC 02 give 0x2C + (2 << 7) = 300.
    const SevenBitDecode result = Decode7BitEncodedInt(p, _end, value);
    _cursor = p;
    if (result == SevenBitDecode::End) throw EndOfStreamError();
    if (result == SevenBitDecode::TooLong)
        throw LocalizationError("Too many bytes in what should have been a 7 bit encoded Int32.");
    return static_cast<std::int32_t>(value);
}

std::size_t ByteReader::ReadStringLength() {
    const std::int32_t length = Read7BitEncodedInt();
    if (length < 0)
        throw LocalizationError("BinaryReader encountered an invalid string length of " + std::to_string(length) +
                                " characters.");
    if (static_cast<std::uint64_t>(length) > Remaining()) throw EndOfStreamError();
    return static_cast<std::size_t>(length);
}

std::string ByteReader::ReadRawString() {
    std::string text(ReadStringLength(), '\0');
    ReadBytes(text.size(), reinterpret_cast<std::uint8_t*>(text.data()));
    return text;
}

std::string ByteReader::ReadString() {
    std::string raw = ReadRawString();
    if (Utils::Utf8::IsValid(raw)) return raw;
    return Utils::Utf8::Decode(raw);
}

void ByteWriter::Write7BitEncodedInt(std::uint32_t value) {
    // Each byte but the last carries the high bit: 300 is written as AC, then 300 >> 7 = 2 as 02.
    while (value >= 0x80) {
        _bytes.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    _bytes.push_back(static_cast<std::uint8_t>(value));
}

void ByteWriter::WriteString(std::string_view utf8) {
    Write7BitEncodedInt(static_cast<std::uint32_t>(utf8.size()));
    WriteBytes(utf8);
}

}  // namespace Nuvik::Localization::Data
