// FormatUtils: the display formats the game's texts share, written once — minutes and two-digit seconds
// ("{0}:{1:d2}"), whole numbers with a space between groups of three digits ("N0" with a space group
// separator) and combo multipliers ("x{0}"). Standard library only.
#pragma once

#include <cstdint>
#include <string>

namespace Stackrise {

// Number-to-text formats of the views.
class FormatUtils {
public:
    // The decimal digits of value, zero-padded to at least `digits` digits after any sign ("d2": 5 -> "05",
    // -5 -> "-05", 123 -> "123").
    [[nodiscard]] static std::string Decimal(int64_t value, int digits);
    // "{0}:{1:d2}": minutes without leading zeros, a colon, seconds with at least two digits (2, 5 ->
    // "2:05").
    [[nodiscard]] static std::string MinutesSeconds(int64_t minutes, int64_t seconds);
    // "N0" with one space as the group separator: 1234567 -> "1 234 567", -1234 -> "-1 234", 999 -> "999".
    [[nodiscard]] static std::string GroupedInteger(int64_t value);
    // "x{0}": the combo multiplier, 3 -> "x3".
    [[nodiscard]] static std::string Multiplier(int64_t factor);

    static constexpr char kGroupSeparator = ' ';  // between groups of three digits
};

}  // namespace Stackrise
