// Text forms of the language and country codes, in value order.
#include <array>
#include <cstdint>

#include "localization/culture/CodeNameSearch.h"
#include "localization/culture/CountryCode.h"
#include "localization/culture/LanguageCode.h"
#include "localization/utils/StartupPath.h"

namespace Nuvik::Localization::Culture {

namespace {

// Converts language and country codes to text and back. A code's numeric value is its position in
// these lists, so the lists must keep the order of the enumerations, and a new name needs its
// place in both. In the other direction, two-letter texts are read from a table computed at
// compile time and other texts go through a binary search over the same lists. Both ways ignore
// ASCII case and answer 0, the placeholder's position, for a text they don't know. The static
// assertions guard the counts, the sort order and the byte-sized table entries.
constexpr std::string_view LanguageNames[] = {
    "und",
    "af", "am", "ar", "arn", "as", "az", "ba", "be", "bg", "bn", "bo", "br", "bs", "ca", "co", "cs", "cy",
    "da", "de", "dsb", "dv", "el", "en", "es", "et", "eu", "fa", "fi", "fil", "fo", "fr", "fy", "ga", "gd",
    "gl", "gsw", "gu", "ha", "he", "hi", "hr", "hsb", "hu", "hy", "id", "ig", "ii", "is", "it", "iu", "ja",
    "ka", "kk", "kl", "km", "kn", "ko", "kok", "ky", "lb", "lo", "lt", "lv", "mi", "mk", "ml", "mn", "moh",
    "mr", "ms", "mt", "nb", "ne", "nl", "nn", "nso", "oc", "or", "pa", "pl", "prs", "ps", "pt", "qut",
    "rm", "ro", "ru", "rw", "sa", "sah", "se", "si", "sk", "sl", "sma", "smj", "smn", "sms", "sq", "sr",
    "sv", "sw", "syr", "ta", "te", "tg", "th", "tk", "tn", "tr", "tt", "tzm", "ug", "uk", "ur", "uz", "vi",
    "wo", "xh", "yo", "zh", "zh_HANS", "zh_HANT", "zu",
};

constexpr std::string_view CountryNames[] = {
    "XX",
    "AD", "AE", "AF", "AG", "AI", "AL", "AM", "AO", "AQ", "AR", "AS", "AT", "AU", "AW", "AX", "AZ", "BA",
    "BB", "BD", "BE", "BF", "BG", "BH", "BI", "BJ", "BL", "BM", "BN", "BO", "BQ", "BR", "BS", "BT", "BV",
    "BW", "BY", "BZ", "CA", "CC", "CD", "CF", "CG", "CH", "CI", "CK", "CL", "CM", "CN", "CO", "CR", "CS",
    "CU", "CV", "CW", "CX", "CY", "CZ", "DE", "DJ", "DK", "DM", "DO", "DZ", "EC", "EE", "EG", "EH", "ER",
    "ES", "ET", "FI", "FJ", "FK", "FM", "FO", "FR", "GA", "GB", "GD", "GE", "GF", "GG", "GH", "GI", "GL",
    "GM", "GN", "GP", "GQ", "GR", "GS", "GT", "GU", "GW", "GY", "HK", "HM", "HN", "HR", "HT", "HU", "ID",
    "IE", "IL", "IM", "IN", "IO", "IQ", "IR", "IS", "IT", "JE", "JM", "JO", "JP", "KE", "KG", "KH", "KI",
    "KM", "KN", "KP", "KR", "KW", "KY", "KZ", "LA", "LB", "LC", "LI", "LK", "LR", "LS", "LT", "LU", "LV",
    "LY", "MA", "MC", "MD", "ME", "MF", "MG", "MH", "MK", "ML", "MM", "MN", "MO", "MP", "MQ", "MR", "MS",
    "MT", "MU", "MV", "MW", "MX", "MY", "MZ", "NA", "NC", "NE", "NF", "NG", "NI", "NL", "NO", "NP", "NR",
    "NU", "NZ", "OM", "PA", "PE", "PF", "PG", "PH", "PK", "PL", "PM", "PN", "PR", "PS", "PT", "PW", "PY",
    "QA", "RE", "RO", "RS", "RU", "RW", "SA", "SB", "SC", "SD", "SE", "SG", "SH", "SI", "SJ", "SK", "SL",
    "SM", "SN", "SO", "SR", "SS", "ST", "SV", "SX", "SY", "SZ", "TC", "TD", "TF", "TG", "TH", "TJ", "TK",
    "TL", "TM", "TN", "TO", "TR", "TT", "TV", "TW", "TZ", "UA", "UG", "UM", "US", "UY", "UZ", "VA", "VC",
    "VE", "VG", "VI", "VN", "VU", "WF", "WS", "YE", "YT", "ZA", "ZM", "ZW",
};

// The order check alone would still pass if a name were dropped, although every later name would
// then answer for the wrong code; the fixed counts stop that.
static_assert(std::size(LanguageNames) == 125);
static_assert(std::size(CountryNames) == 251);

constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Negative, zero or positive as `a` sorts before, with or after `b`, by lower-case bytes.
constexpr int CompareIgnoringCase(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // Compared as unsigned bytes, so that non-ASCII bytes sort after ASCII ones whether or not
        // char is signed on the platform.
        const auto x = static_cast<unsigned char>(LowerAscii(a[i])), y = static_cast<unsigned char>(LowerAscii(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // When one text begins with the other, the shorter comes first: "zh" sorts before "zh_HANS".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

constexpr bool SortedAfterFirst(std::span<const std::string_view> names) {
    // Starts by comparing entries 1 and 2, because the placeholder at 0 stands outside the order
    // ("und" comes before "af"). Equal neighbours fail as well, so no name can appear twice.
    for (std::size_t i = 2; i < names.size(); ++i)
        if (CompareIgnoringCase(names[i - 1], names[i]) >= 0) return false;
    return true;
}

static_assert(SortedAfterFirst(LanguageNames), "FindCodeName searches the language names by halves");
static_assert(SortedAfterFirst(CountryNames), "FindCodeName searches the country names by halves");

constexpr bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The two-letter names of a list by their letters (case ignored), each one's index in 26 x 26 bytes: a
// culture text's usual codes are found with one read instead of a search (0 where no name has them).
using PairTable = std::array<std::uint8_t, 26 * 26>;
// Both characters must be ASCII letters, or the result may fall outside the table. "en" and "EN"
// both give 4 * 26 + 13 = 117, and "zz" gives the last slot, 675.
constexpr std::size_t PairIndex(char a, char b) {
    return static_cast<std::size_t>(LowerAscii(a) - 'a') * 26 + static_cast<std::size_t>(LowerAscii(b) - 'a');
}
constexpr PairTable PairsOf(std::span<const std::string_view> names) {
    // All slots start at 0, so a pair that no name uses already reads as unknown. Longer names
    // such as "fil" are left out and stay with the search.
    PairTable table{};
    for (std::size_t i = 1; i < names.size(); ++i)
        if (names[i].size() == 2 && IsAsciiLetter(names[i][0]) && IsAsciiLetter(names[i][1]))
            table[PairIndex(names[i][0], names[i][1])] = static_cast<std::uint8_t>(i);
    return table;
}
// The highest index stored must fit in 8 bits; a longer list would wrap in the cast and point to
// wrong names.
static_assert(std::size(LanguageNames) <= 256 && std::size(CountryNames) <= 256, "pair tables hold indexes in bytes");
constexpr PairTable LanguagePairs = PairsOf(LanguageNames);
constexpr PairTable CountryPairs = PairsOf(CountryNames);

NUVIK_STARTUP_PATH std::size_t FindName(std::span<const std::string_view> names, const PairTable& pairs,
                                        std::string_view text) {
    // For two letters the table's answer is final: 0 means there is no such name, and no search
    // follows. Texts of other lengths, or with a character that is not a letter, go on to the
    // search.
    if (text.size() == 2 && IsAsciiLetter(text[0]) && IsAsciiLetter(text[1])) return pairs[PairIndex(text[0], text[1])];
    return FindCodeName(names, text);
}

template <typename Code>
std::string NameOf(std::span<const std::string_view> names, Code code) {
    const auto value = static_cast<std::size_t>(code);
    // A value beyond the list becomes its number as text, so 300 gives "300" instead of reading
    // past the end.
    return value < names.size() ? std::string(names[value]) : std::to_string(value);
}

}  // namespace

std::size_t FindCodeName(std::span<const std::string_view> names, std::string_view text) {
    // The placeholder is not part of the sorted range, so it is compared by itself. Its answer, 0,
    // is the same as for an absent name.
    if (names.empty() || CompareIgnoringCase(names[0], text) == 0) return 0;
    // The name, if present, lies in the half-open range from low up to but not including high.
    // Looking for "fil" among the 125 language names tries positions 63, 32, 16, 24, 28, 30 and
    // finds it at 29.
    std::size_t low = 1, high = names.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const int order = CompareIgnoringCase(names[middle], text);
        if (order == 0) return middle;
        // The middle entry is excluded on either side, so the range shrinks at each step and the
        // loop ends for absent names too.
        if (order < 0) low = middle + 1;
        else high = middle;
    }
    return 0;
}

NUVIK_STARTUP_PATH std::size_t FindLanguageName(std::string_view text) {
    return FindName(LanguageNames, LanguagePairs, text);
}
NUVIK_STARTUP_PATH std::size_t FindCountryName(std::string_view text) {
    return FindName(CountryNames, CountryPairs, text);
}

// The spans view static arrays, so they remain valid for as long as the program runs.
std::span<const std::string_view> LanguageCodeNames() { return LanguageNames; }
std::span<const std::string_view> CountryCodeNames() { return CountryNames; }
std::string ToString(LanguageCode code) { return NameOf(LanguageNames, code); }
std::string ToString(CountryCode code) { return NameOf(CountryNames, code); }

}  // namespace Nuvik::Localization::Culture
