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
            const int index = ignoreCase ? MemberIndexIgnoringCase(names, value) : MemberIndex(names, value);
            if (index < 0) return false;
            result = static_cast<T>(index);
            return true;
        }
    }

private:
    // Index of `value` among `names`, -1 when absent (exact match).
    [[nodiscard]] static int MemberIndex(std::span<const std::string_view> names, std::string_view value);
    // The same, ASCII case ignored.
    [[nodiscard]] static int MemberIndexIgnoringCase(std::span<const std::string_view> names, std::string_view value);
};

}  // namespace Nuvik::Localization::Utils
