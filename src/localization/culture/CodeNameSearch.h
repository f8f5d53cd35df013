// Finding a language or country code by its text form, ASCII case ignored. Each enumeration's names
// are, after the unknown member at index 0, in increasing order of their lower-case bytes (checked at
// compile time where they are defined), so a binary search finds one among hundreds in a few steps and
// needs no table built on first use.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace Nuvik::Localization::Culture {

// The index of `text` among `names` (LanguageCodeNames() or CountryCodeNames()), 0 (und, XX) when absent.
[[nodiscard]] std::size_t FindCodeName(std::span<const std::string_view> names, std::string_view text);
// The same among the language or the country names; two letters are found in a table, not searched.
[[nodiscard]] std::size_t FindLanguageName(std::string_view text);
[[nodiscard]] std::size_t FindCountryName(std::string_view text);

}  // namespace Nuvik::Localization::Culture
