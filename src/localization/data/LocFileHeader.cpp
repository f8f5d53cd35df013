// Header and directory entries.
#include "localization/data/LocFileHeader.h"

#include "localization/data/StringBytesArrayUtils.h"
#include "localization/utils/StartupPath.h"

namespace Nuvik::Localization::Data {

namespace {

// Reads a text field of exactly `size` bytes. `size` must not exceed the 12-byte buffer, which
// fits the longest field read here, the version 1 tag; a longer field needs a larger buffer.
NUVIK_STARTUP_PATH std::string ReadFixedText(ByteReader& reader, int size) {
    std::uint8_t bytes[LocFileHeader::MarshalledVersionTagLenght];
    reader.ReadBytes(static_cast<std::size_t>(size), bytes);
    return StringBytesArrayUtils::FromBytes(std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(size)));
}

}  // namespace

NUVIK_STARTUP_PATH int LocFileHeader::GetVersionTagLenght(std::int16_t version) {
    return version == 1 ? MarshalledVersionTagLenght : CurrentVersionTagLenght;
}

NUVIK_STARTUP_PATH LocFileHeader LocFileHeader::FromReader(ByteReader& reader) {
    LocFileHeader header;
    header.Version = reader.ReadInt16();
    // For 0 or a negative version nothing more is read, so the tag stays absent and the count 0;
    // ReadDirectory then refuses the file.
    if (header.Version >= 1) {
        header.VersionTag = ReadFixedText(reader, GetVersionTagLenght(header.Version));
        header.LocalesCount = reader.ReadInt16();
    }
    return header;
}

void LocFileHeader::Write(ByteWriter& writer) const {
    writer.WriteInt16(Version);
    // The tag takes 10 bytes whatever Version holds, the layout FromReader expects for versions
    // above 1.
    writer.WriteBytes(StringBytesArrayUtils::ToByteArrayFixedSize(CurrentVersionTagLenght, VersionTag.value_or("")));
    writer.WriteInt16(LocalesCount);
}

NUVIK_STARTUP_PATH int LocaleDefinition::GetCodeLength(std::int16_t version) {
    return version == 1 ? V1CodeLength : CurrentCodeLength;
}

NUVIK_STARTUP_PATH int LocaleDefinition::GetCodePaddingLength(std::int16_t version) {
    return version == 1 ? V1CodePaddingLength : CurrentCodePadding;
}

// The 8 is the size of the 64-bit Offset.
int LocaleDefinition::GetCurrentVersionSize() { return CurrentCodeLength + CurrentCodePadding + 8; }

NUVIK_STARTUP_PATH LocaleDefinition LocaleDefinition::FromReader(ByteReader& reader, std::int16_t version) {
    LocaleDefinition definition;
    definition.Code = ReadFixedText(reader, GetCodeLength(version));
    // Version 1 puts 5 bytes between code and offset: 11 + 5 places Offset at byte 16 of a 24-byte
    // entry.
    reader.Skip(static_cast<std::uint64_t>(GetCodePaddingLength(version)));
    definition.Offset = reader.ReadInt64();
    return definition;
}

void LocaleDefinition::Write(ByteWriter& writer) const {
    // No padding is written because CurrentCodePadding is 0; a nonzero value would need its bytes
    // written here.
    writer.WriteBytes(StringBytesArrayUtils::ToByteArrayFixedSize(CurrentCodeLength, Code));
    writer.WriteInt64(Offset);
}

}  // namespace Nuvik::Localization::Data
