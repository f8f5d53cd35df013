// Helpers of the localization tests: byte builders for hand-made loc files and small file fixtures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "localization/data/LocFileUtils.h"

namespace LocTest {

using Bytes = std::vector<std::uint8_t>;

// Appends little-endian integers, fixed fields and length-prefixed strings.
struct ByteBuilder {
    Bytes bytes;
    ByteBuilder& I16(std::int16_t v) { return Le(static_cast<std::uint16_t>(v), 2); }
    ByteBuilder& I32(std::int32_t v) { return Le(static_cast<std::uint32_t>(v), 4); }
    ByteBuilder& I64(std::int64_t v) { return Le(static_cast<std::uint64_t>(v), 8); }
    ByteBuilder& Fixed(std::string_view text, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) bytes.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
        return *this;
    }
    ByteBuilder& Str(std::string_view text) {
        bytes.push_back(static_cast<std::uint8_t>(text.size()));  // short strings only
        return Raw(text);
    }
    ByteBuilder& Raw(std::string_view text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    ByteBuilder& Le(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    [[nodiscard]] std::size_t Size() const { return bytes.size(); }
};

// A data block holding the (key, text) pairs back to back.
inline Bytes Block(const std::vector<std::pair<std::string, std::string>>& pairs,
                   std::string_view sanity = "sanityCheck") {
    ByteBuilder b;
    b.I32(static_cast<std::int32_t>(pairs.size()));
    std::int64_t offset = 0;
    for (const auto& [key, text] : pairs) {
        b.Str(key).I64(offset).I32(static_cast<std::int32_t>(text.size()));
        offset += static_cast<std::int64_t>(text.size());
    }
    for (const auto& [key, text] : pairs) b.Raw(text);
    b.Str(sanity);
    return b.bytes;
}

// A whole file of the given version: header, directory (version 1: 11-byte codes and 5 padding bytes,
// filled with 0x7f to show the reader skips them) and the blocks back to back.
inline Bytes File(std::int16_t version, const std::vector<std::pair<std::string, Bytes>>& locales) {
    const bool v1 = version == 1;
    ByteBuilder b;
    b.I16(version).Fixed(v1 ? "v1" : "v2", v1 ? 12 : 10).I16(static_cast<std::int16_t>(locales.size()));
    auto offset = static_cast<std::int64_t>((v1 ? 16 : 14) + (v1 ? 24 : 18) * locales.size());
    for (const auto& [code, block] : locales) {
        b.Fixed(code, v1 ? 11 : 10);
        if (v1) b.Fixed("\x7f\x7f\x7f\x7f\x7f", 5);
        b.I64(offset);
        offset += static_cast<std::int64_t>(block.size());
    }
    for (const auto& [code, block] : locales) b.bytes.insert(b.bytes.end(), block.begin(), block.end());
    return b.bytes;
}

// A damaged data block and the error reading it gives, whichever way it is read.
struct DamagedBlock {
    const char* what;
    Bytes block;
    std::string message;
};

inline std::vector<DamagedBlock> DamagedBlocks() {
    const std::string eos = "Unable to read beyond the end of the stream.";
    return {
        {"marker", Block({{"hi", "Hello"}}, "sanityCheqk"),
         "Invalid LocaleData. Sanity check read sanityCheqk does not match expected value of sanityCheck"},
        {"huge count", ByteBuilder().I32(0x7fffffff).Str("hi").bytes, eos},
        {"negative count", ByteBuilder().I32(-1).bytes, "Invalid LocaleData. Entry count -1 is negative"},
        {"huge length", ByteBuilder().I32(1).Str("hi").I64(0).I32(0x7fffffff).Raw("Hello").Str("sanityCheck").bytes, eos},
        {"negative length", ByteBuilder().I32(1).Str("hi").I64(0).I32(-5).bytes,
         "Invalid LocaleData. Entry hi has the negative length -5"},
        {"offset outside", ByteBuilder().I32(1).Str("hi").I64(3).I32(5).Raw("Hello").Str("sanityCheck").bytes,
         "Invalid LocaleData. Entry hi at 3 with length 5 lies outside the blob of 5 bytes"},
        {"bad string length", ByteBuilder().I32(1).Raw("\xff\xff\xff\xff\x0f").Raw(std::string(20, 'x')).bytes,
         "BinaryReader encountered an invalid string length of -1 characters."},
        {"endless length", ByteBuilder().I32(1).Raw("\xff\xff\xff\xff\xff\x01").Raw(std::string(20, 'x')).bytes,
         "Too many bytes in what should have been a 7 bit encoded Int32."},
        {"truncated", ByteBuilder().I32(1).Str("hi").I64(0).bytes, eos},
    };
}

// The message of the exception `f` throws, or "(no error)".
template <typename F>
std::string ErrorOf(F f) {
    try {
        f();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(no error)";
}

// The 68-byte version 2 file: one locale en-US with hi -> Hello.
inline Bytes WorkedExample() {
    ByteBuilder b;
    b.I16(2).Fixed("v2", 10).I16(1).Fixed("en-US", 10).I64(32);
    const Bytes block = Block({{"hi", "Hello"}});
    b.bytes.insert(b.bytes.end(), block.begin(), block.end());
    return b.bytes;
}

inline Nuvik::Localization::Data::SharedBytes Share(Bytes bytes) {
    return std::make_shared<const Bytes>(std::move(bytes));
}

// A fresh empty folder under the test's temporary directory.
inline std::filesystem::path TempFolder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / ("stackrise-loc-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline void WriteText(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace LocTest
