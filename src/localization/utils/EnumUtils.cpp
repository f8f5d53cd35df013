// Helpers of the enumeration parser.
#include "localization/utils/EnumUtils.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Nuvik::Localization::Utils {

std::string TypeDisplayName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Texts of equal size, compared with ASCII case ignored.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

}  // namespace

// The names are a few hundred short texts at most: a scan that mostly stops at the length costs well
// under a microsecond and, unlike an index, nothing on first use (the first culture a program parses).
int EnumUtils::MemberIndex(std::span<const std::string_view> names, std::string_view value) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == value) return static_cast<int>(i);
    return -1;
}

int EnumUtils::MemberIndexIgnoringCase(std::span<const std::string_view> names, std::string_view value) {
    if (value.empty()) return -1;
    const char first = LowerAscii(value[0]);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = names[i];
        if (name.size() == value.size() && LowerAscii(name[0]) == first && EqualIgnoringAsciiCase(name, value))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace Nuvik::Localization::Utils
