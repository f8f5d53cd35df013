// UTF-8 decoding with replacement, UTF-16 counting and case mapping.
#include "localization/utils/Utf8.h"

#include <cstring>

#include "localization/utils/StartupPath.h"

namespace Nuvik::Localization::Utils {

namespace {

// Walks UTF-8 text one sequence at a time to validate, repair, measure, cut and upper-case it.
// SequenceLength is the single judge of what is well-formed: validation stops at its first
// refusal, decoding swaps the refused bytes for a replacement, and the UTF-16 cut counts them as
// one unit. AsciiPrefix lets the validation and decoding loops skip plain runs before asking it.
// Upper-casing decodes first, so its later steps meet only well-formed sequences. No state is kept
// between calls.
constexpr char32_t ReplacementCharacter = 0xFFFD;

// Length of the well-formed sequence starting at `p` (1 to 4 bytes), or 0 when ill-formed; `bad` then
// receives the length of the maximal ill-formed subpart to replace by one U+FFFD.
inline std::size_t SequenceLength(const unsigned char* p, std::size_t left, std::size_t& bad) {
    // Reads the lead byte unconditionally, so `left` must be at least 1. `bad` is written only
    // when 0 is returned.
    const unsigned char lead = p[0];
    if (lead < 0x80) return 1;
    std::size_t need;
    unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3;
        // The second byte's range carries the remaining rules: E0 80..9F would be overlong, ED
        // A0..BF would encode surrogates (ED A0 80 is U+D800), F0 80..8F overlong, and F4 90
        // onwards exceeds U+10FFFF.
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        // Stray continuation bytes, C0, C1 and F5..FF can start no sequence, so each is refused
        // alone.
        bad = 1;
        return 0;
    }
    std::size_t i = 1;
    for (; i < need; ++i) {
        if (i >= left) break;
        const unsigned char c = p[i];
        const unsigned char min = i == 1 ? lo : 0x80;
        const unsigned char max = i == 1 ? hi : 0xBF;
        if (c < min || c > max) break;
    }
    if (i == need) return need;
    // At least 1, so callers that skip `bad` bytes advance. E2 82 41 stops at 41 with 2: the
    // truncated pair becomes one replacement and the 'A' is read afresh.
    bad = i;
    return 0;
}

inline char32_t CodePointAt(const unsigned char* p, std::size_t length) {
    // `length` must come from a successful SequenceLength, since the bytes are not checked again.
    // E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
    switch (length) {
        case 1: return p[0];
        case 2: return (char32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
        case 3: return (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        default:
            return (char32_t(p[0] & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) |
                   (p[3] & 0x3F);
    }
}

// Length of the leading run of ASCII bytes, eight at a time.
inline std::size_t AsciiPrefix(const unsigned char* p, std::size_t size) {
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        // Some byte of this word has its top bit set; the byte loop below finds which, whatever
        // the machine's byte order.
        if (word & 0x8080808080808080ULL) break;
    }
    while (i < size && p[i] < 0x80) ++i;
    return i;
}

char32_t UpperOf(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
    // F7 is the division sign, not a letter; subtracting 0x20 would turn it into the
    // multiplication sign D7.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return 0x39C;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) return 'I';
        if (c == 0x17F) return 'S';
        // Latin Extended-A pairs: even = upper, odd = lower, except the two shifted runs.
        const bool shifted = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // In these runs the odd code is the capital: 0x13A becomes 0x139, while 0x139 stays.
        if (shifted) return (c % 2 == 0) ? c - 1 : c;
        if (c == 0x138 || c == 0x149) return c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    // Final sigma 0x3C2 is left out because 0x3A2 is no letter; it shares the capital 0x3A3 with
    // 0x3C3.
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 0x20;
    if (c == 0x3C2) return 0x3A3;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    const bool cyrillicPair = (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF);
    if (cyrillicPair && c % 2 == 1) return c - 1;
    // Here the pairs are shifted as well, with the lower-case letter on the even code: 0x4C2
    // becomes 0x4C1.
    if (c >= 0x4C1 && c <= 0x4CE && c % 2 == 0) return c - 1;
    return c;
}

}  // namespace

NUVIK_STARTUP_PATH bool Utf8::IsValid(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        i += AsciiPrefix(p + i, size - i);
        if (i >= size) break;
        std::size_t bad = 0;
        const std::size_t length = SequenceLength(p + i, size - i, bad);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

NUVIK_STARTUP_PATH void Utf8::DecodeAppend(std::string_view bytes, std::string& out,
                                           std::string_view replacement) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    // Well-formed runs are not copied as they are met; they stay pending between `copied` and `i`
    // and are appended in one go before a replacement or at the end.
    std::size_t copied = 0;  // bytes of `bytes` already in `out`
    while (i < size) {
        i += AsciiPrefix(p + i, size - i);
        if (i >= size) break;
        std::size_t bad = 0;
        const std::size_t length = SequenceLength(p + i, size - i, bad);
        if (length != 0) {
            i += length;
            continue;
        }
        out.append(bytes.data() + copied, i - copied);
        out += replacement;
        i += bad;
        copied = i;
    }
    out.append(bytes.data() + copied, size - copied);
}

std::string Utf8::Decode(std::string_view bytes) {
    std::string out;
    // Enough for well-formed input; a one-byte error grows to the three bytes of U+FFFD, so the
    // string may still reallocate.
    out.reserve(bytes.size());
    DecodeAppend(bytes, out);
    return out;
}

std::string Utf8::Decode(std::span<const std::uint8_t> bytes) {
    return Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::size_t Utf8::Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c & 0xC0) != 0x80) ++units;  // one unit per lead byte
        if (c >= 0xF0) ++units;           // four-byte sequences are surrogate pairs
    }
    return units;
}

std::string Utf8::Utf16Prefix(std::string_view text, std::size_t units) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    std::size_t counted = 0;
    while (i < text.size() && counted < units) {
        std::size_t bad = 0;
        std::size_t length = SequenceLength(p + i, text.size() - i, bad);
        if (length == 0) length = bad;  // ill-formed input: one unit per replaced subpart
        const std::size_t cost = length == 4 ? 2 : 1;
        // Only a four-byte sequence with one unit left gets here. For "a" followed by U+1F600 and
        // `units` 2, 1 + 2 exceeds 2, so the result is "a" plus U+FFFD.
        if (counted + cost > units) {
            std::string out(text.substr(0, i));
            AppendCodePoint(ReplacementCharacter, out);  // the lone high surrogate
            return out;
        }
        counted += cost;
        i += length;
    }
    return std::string(text.substr(0, i));
}

void Utf8::AppendCodePoint(char32_t c, std::string& out) {
    // The thresholds are the largest values 7, 11 and 16 payload bits can hold, plus one, which
    // yields the shortest form. `c` is not checked for being a surrogate or above U+10FFFF.
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Utf8::ToLowerAscii(std::string_view text) {
    std::string out(text);
    // Bytes of multi-byte sequences are all 0x80 or above, so they pass through untouched and the
    // size never changes.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string Utf8::ToUpper(std::string_view text) {
    // Decoding first guarantees that SequenceLength below never returns 0, which would stall the
    // loop.
    const std::string decoded = Decode(text);
    const auto* p = reinterpret_cast<const unsigned char*>(decoded.data());
    std::string out;
    // No mapping in UpperOf lengthens the encoding, though some shorten it (0x131 to 'I'), so this
    // capacity is sufficient.
    out.reserve(decoded.size());
    std::size_t i = 0;
    while (i < decoded.size()) {
        std::size_t bad = 0;
        const std::size_t length = SequenceLength(p + i, decoded.size() - i, bad);
        AppendCodePoint(UpperOf(CodePointAt(p + i, length)), out);
        i += length;
    }
    return out;
}

}  // namespace Nuvik::Localization::Utils
