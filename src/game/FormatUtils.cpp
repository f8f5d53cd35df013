// FormatUtils: the shared number formats, built on std::to_string so that no locale can change them.
#include "game/FormatUtils.h"

#include <cstdlib>

namespace Stackrise {

namespace {

// The decimal digits of |value| (no sign), correct for the most negative value too.
std::string Magnitude(int64_t value) {
    const uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    return std::to_string(magnitude);
}

}  // namespace

std::string FormatUtils::Decimal(int64_t value, int digits) {
    std::string text = Magnitude(value);
    if (digits > 0 && text.size() < std::size_t(digits))
        text.insert(0, std::size_t(digits) - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

std::string FormatUtils::MinutesSeconds(int64_t minutes, int64_t seconds) {
    return std::to_string(minutes) + ":" + Decimal(seconds, 2);
}

std::string FormatUtils::GroupedInteger(int64_t value) {
    const std::string digits = Magnitude(value);
    std::string text = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += kGroupSeparator;
        text += digits[i];
    }
    return text;
}

std::string FormatUtils::Multiplier(int64_t factor) {
    return "x" + std::to_string(factor);
}

}  // namespace Stackrise
