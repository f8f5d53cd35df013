// Parsing of enumeration member names for the enumerations that publish their names through an
// `EnumMemberNames(T)` function found by argument-dependent lookup (language, country, transcoder source).
#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace Nuvik::Localization::Utils {

// The readable name of a type, for error messages.
[[nodiscard]] std::string TypeDisplayName(const std::type_info& type);

// True when both texts are equal, ASCII letters compared without case.
[[nodiscard]] bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

template <typename T>
concept NamedEnum = std::is_enum_v<T> && requires(T value) {
    { EnumMemberNames(value) } -> std::convertible_to<std::span<const std::string_view>>;
};

// Generic member-name parser. Only plain member names match: numbers, lists and surrounding blanks do not.
class EnumUtils {
public:
    // Sets `result` to the zero member, then to the member named `value` (ASCII case ignored when asked);
    // returns whether a member matched. A type without member names is an argument error.
    template <typename T>
    static bool TryParse(std::string_view value, bool ignoreCase, T& result) {
        if constexpr (!NamedEnum<T>) {
            throw std::invalid_argument(TypeDisplayName(typeid(T)) + " is not a valid enum type");
        } else {
            result = T{};
            if (value.empty()) return false;
            const std::span<const std::string_view> names = EnumMemberNames(T{});
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (ignoreCase ? EqualsIgnoreAsciiCase(names[i], value) : names[i] == value) {
                    result = static_cast<T>(i);
                    return true;
                }
            }
            return false;
        }
    }
};

}  // namespace Nuvik::Localization::Utils
