// The loc file's header and locale directory entries, in both format versions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "localization/data/BinaryStream.h"

namespace Nuvik::Localization::Data {

// Version, tag and number of directory entries at the start of a loc file.
struct LocFileHeader {
    static constexpr int MarshalledVersionTagLenght = 12;  // bytes, version 1 tag
    static constexpr int CurrentVersionTagLenght = 10;     // bytes, version 2 tag

    std::int16_t Version = 0;
    std::optional<std::string> VersionTag;  // absent for a version of 0 or less
    std::int16_t LocalesCount = 0;

    // Tag size in bytes: 12 for version 1, else 10.
    [[nodiscard]] static int GetVersionTagLenght(std::int16_t version);
    // Reads Version, then (for a positive version) the tag and LocalesCount.
    [[nodiscard]] static LocFileHeader FromReader(ByteReader& reader);
    // Writes Version, the tag in the version 2 size and LocalesCount.
    void Write(ByteWriter& writer) const;
};

// One directory entry: the culture's name and its data block's position in the file.
struct LocaleDefinition {
    static constexpr int V1CodeLength = 11;         // bytes
    static constexpr int V1CodePaddingLength = 5;   // bytes
    static constexpr int CurrentCodeLength = 10;    // bytes
    static constexpr int CurrentCodePadding = 0;    // bytes

    std::string Code;
    std::int64_t Offset = 0;  // bytes from the start of the file

    [[nodiscard]] static int GetCodeLength(std::int16_t version);
    [[nodiscard]] static int GetCodePaddingLength(std::int16_t version);
    // Bytes of a version 2 entry: 18.
    [[nodiscard]] static int GetCurrentVersionSize();
    [[nodiscard]] static LocaleDefinition FromReader(ByteReader& reader, std::int16_t version);
    void Write(ByteWriter& writer) const;
};

}  // namespace Nuvik::Localization::Data
