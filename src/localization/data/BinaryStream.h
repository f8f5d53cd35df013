// Little-endian binary reading and writing of the loc file's elements: fixed-width integers, 7-bit
// encoded lengths and length-prefixed UTF-8 strings. The reader works over bytes in memory or over a
// file (buffered); every read is checked against the bytes left, so corrupted counts fail with an
// error before anything of their claimed size is allocated.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Nuvik::Localization::Data {

// How decoding a 7-bit encoded Int32 ended.
enum class SevenBitDecode { Done, End, TooLong };

// Decodes a 7-bit encoded Int32 from the bytes [p, end): seven bits a byte, low first, a byte below 0x80
// ends it; at most five bytes, bits past 32 dropped. `p` moves past the bytes read. The one decoder of
// the format's lengths: the reader's and the stored index's must agree on every byte sequence.
[[nodiscard]] inline SevenBitDecode Decode7BitEncodedInt(const std::uint8_t*& p, const std::uint8_t* end,
                                                         std::uint32_t& value) {
    value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (p == end) return SevenBitDecode::End;
        const std::uint8_t byte = *p++;
        value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if (byte < 0x80) return SevenBitDecode::Done;
    }
    return SevenBitDecode::TooLong;
}

// Reads the format's elements from memory or from a file.
class ByteReader {
public:
    // Over bytes that stay alive and unchanged while the reader is used.
    explicit ByteReader(std::span<const std::uint8_t> memory);
    // Over the file at `path`; fails with the open error when it cannot be read.
    explicit ByteReader(const std::string& path);
    ~ByteReader();
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    [[nodiscard]] std::uint64_t Position() const { return _bufferStart + (_cursor - _buffer); }
    [[nodiscard]] std::uint64_t Length() const { return _length; }
    [[nodiscard]] std::uint64_t Remaining() const {
        const std::uint64_t position = Position();
        return position < _length ? _length - position : 0;
    }
    // Any position from the start; reading beyond the end fails. A negative offset is an error.
    void Seek(std::int64_t position);

    std::int16_t ReadInt16() { return ReadLittleEndian<std::int16_t>(); }
    std::int32_t ReadInt32() { return ReadLittleEndian<std::int32_t>(); }
    std::int64_t ReadInt64() { return ReadLittleEndian<std::int64_t>(); }
    // Exactly `count` bytes (fails when fewer are left).
    void ReadBytes(std::size_t count, std::uint8_t* destination);
    [[nodiscard]] std::vector<std::uint8_t> ReadBytes(std::uint64_t count);
    // The next `count` bytes in place, valid until the next read (fails when fewer are left).
    [[nodiscard]] std::string_view ReadView(std::size_t count) {
        Ensure(count);
        const auto* start = reinterpret_cast<const char*>(_cursor);
        _cursor += count;
        return {start, count};
    }
    void Skip(std::uint64_t count);
    // A length-prefixed string, its bytes decoded as UTF-8 (ill-formed sequences become U+FFFD).
    [[nodiscard]] std::string ReadString();
    // The same without decoding (the raw bytes).
    [[nodiscard]] std::string ReadRawString();
    // The byte count of a length-prefixed string (checked against the bytes left).
    [[nodiscard]] std::size_t ReadStringLength();
    [[nodiscard]] std::int32_t Read7BitEncodedInt() {
        if (_cursor < _end && *_cursor < 0x80) return *_cursor++;  // one-byte lengths, the usual case
        return Read7BitEncodedIntSlow();
    }
    // True when the reader works over memory (views stay valid as long as that memory).
    [[nodiscard]] bool IsMemory() const { return !_file; }
    // A memory reader's bytes from the position to the end (none past the end); nothing for a file reader.
    [[nodiscard]] std::span<const std::uint8_t> UnreadMemory() const {
        if (_file) return {};
        return {_cursor, static_cast<std::size_t>(_end - _cursor)};
    }

private:
    // Makes `count` bytes available at the cursor, or fails.
    void Ensure(std::size_t count) {
        if (static_cast<std::size_t>(_end - _cursor) < count) Refill(count);
    }
    void Refill(std::size_t count);
    std::int32_t Read7BitEncodedIntSlow();
    template <typename T>
    T ReadLittleEndian() {  // the host order, which the assertion below pins to little-endian
        Ensure(sizeof(T));
        T value;
        std::memcpy(&value, _cursor, sizeof(T));
        static_assert(std::endian::native == std::endian::little, "the loc file format is little-endian");
        _cursor += sizeof(T);
        return value;
    }

    const std::uint8_t* _buffer = nullptr;  // window of the stream starting at _bufferStart
    const std::uint8_t* _cursor = nullptr;
    const std::uint8_t* _end = nullptr;
    std::uint64_t _bufferStart = 0;
    std::uint64_t _length = 0;
    std::unique_ptr<std::ifstream> _file;  // set for a file reader
    std::vector<std::uint8_t> _fileBuffer;
};

// Appends the format's elements to a byte vector.
class ByteWriter {
public:
    void WriteInt16(std::int16_t value) { WriteLittleEndian(static_cast<std::uint16_t>(value), 2); }
    void WriteInt32(std::int32_t value) { WriteLittleEndian(static_cast<std::uint32_t>(value), 4); }
    void WriteInt64(std::int64_t value) { WriteLittleEndian(static_cast<std::uint64_t>(value), 8); }
    void WriteBytes(std::span<const std::uint8_t> bytes) { _bytes.insert(_bytes.end(), bytes.begin(), bytes.end()); }
    void WriteBytes(std::string_view bytes) {
        _bytes.insert(_bytes.end(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                      reinterpret_cast<const std::uint8_t*>(bytes.data()) + bytes.size());
    }
    void Write7BitEncodedInt(std::uint32_t value);
    // The byte count as a 7-bit encoded length, then the bytes.
    void WriteString(std::string_view utf8);

    [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const { return _bytes; }
    [[nodiscard]] std::vector<std::uint8_t> TakeBytes() { return std::move(_bytes); }
    void Reserve(std::size_t size) { _bytes.reserve(size); }

private:
    void WriteLittleEndian(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) _bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    std::vector<std::uint8_t> _bytes;
};

}  // namespace Nuvik::Localization::Data
