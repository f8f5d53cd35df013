// Fixed-size text fields.
#include "localization/data/StringBytesArrayUtils.h"

#include <algorithm>

#include "localization/utils/StartupPath.h"
#include "localization/utils/Utf8.h"

using Nuvik::Localization::Utils::Utf8;

NUVIK_STARTUP_PATH std::string StringBytesArrayUtils::FromBytes(std::span<const std::uint8_t> bytes) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // ASCII needs no decoding (the usual culture name or tag), so only the trailing NULs are cut.
    if (Utf8::IsAscii(raw)) return std::string(raw.substr(0, raw.find_last_not_of('\0') + 1));
    std::string text = Utf8::Decode(bytes);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

std::vector<std::uint8_t> StringBytesArrayUtils::ToByteArrayFixedSize(std::size_t size, std::string_view str) {
    std::string text = Utf8::Decode(str);
    if (Utf8::Utf16Length(text) > size) text = Utf8::Utf16Prefix(text, size);
    std::vector<std::uint8_t> bytes(size, 0);
    std::copy_n(text.begin(), std::min(size, text.size()), bytes.begin());
    return bytes;
}
