// UTF-8 helpers of the localization library: decoding with replacement of ill-formed sequences (as a
// lookup decodes every text), UTF-16 code-unit counting for the fixed-size text fields, and ASCII case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace Nuvik::Localization::Utils {

class Utf8 {
public:
    // True when every byte is ASCII (fixed-size loads, for the short keys of a table).
    [[nodiscard]] static bool IsAscii(std::string_view bytes) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        std::size_t n = bytes.size();
        std::uint64_t bits = 0;
        for (; n >= 8; n -= 8, p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            bits |= word;
        }
        for (; n > 0; --n) bits |= *p++;
        return (bits & 0x8080808080808080ULL) == 0;
    }
    // True when `bytes` is well-formed UTF-8 (no surrogates, no overlong forms, nothing above U+10FFFF).
    [[nodiscard]] static bool IsValid(std::string_view bytes);
    // The text of `bytes`, every maximal ill-formed subsequence replaced by U+FFFD.
    [[nodiscard]] static std::string Decode(std::string_view bytes);
    [[nodiscard]] static std::string Decode(std::span<const std::uint8_t> bytes);
    // Appends the decoded text to `out` (no allocation when `out` has room); `replacement` stands for
    // each ill-formed subsequence.
    static void DecodeAppend(std::string_view bytes, std::string& out, std::string_view replacement = "\xEF\xBF\xBD");
    // Number of UTF-16 code units of a well-formed text (code points above U+FFFF count twice).
    [[nodiscard]] static std::size_t Utf16Length(std::string_view text);
    // The UTF-8 encoding of the first `units` UTF-16 code units of a well-formed text. A cut inside a
    // surrogate pair keeps the lone high surrogate, which UTF-8 encodes as U+FFFD.
    [[nodiscard]] static std::string Utf16Prefix(std::string_view text, std::size_t units);
    // The code point's UTF-8 encoding appended to `out`.
    static void AppendCodePoint(char32_t codePoint, std::string& out);
    // ASCII letters lower-cased, every other byte kept.
    [[nodiscard]] static std::string ToLowerAscii(std::string_view text);
    // Upper-case form for the scripts the game ships (Latin, Greek, Cyrillic); other characters kept.
    [[nodiscard]] static std::string ToUpper(std::string_view text);
};

}  // namespace Nuvik::Localization::Utils
