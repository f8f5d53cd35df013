// Helpers of the enumeration parser.
#include "localization/utils/EnumUtils.h"

#include "localization/utils/Utf8.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>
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

// Name -> member index for one enumeration's names (exact, or lower-cased), built on first use. The
// tables are keyed by the address of the names array, which each enumeration keeps for the program's life.
using NameIndex = std::unordered_map<std::string, int>;

const NameIndex& IndexFor(std::span<const std::string_view> names, bool lowerCase) {
    static std::mutex mutex;
    static std::map<std::pair<const void*, bool>, NameIndex> indices;
    std::lock_guard lock(mutex);
    NameIndex& index = indices[{names.data(), lowerCase}];
    if (index.empty()) {
        for (std::size_t i = 0; i < names.size(); ++i)
            index.emplace(lowerCase ? Utf8::ToLowerAscii(names[i]) : std::string(names[i]), static_cast<int>(i));
    }
    return index;
}

int Lookup(const NameIndex& index, const std::string& key) {
    const auto it = index.find(key);
    return it == index.end() ? -1 : it->second;
}

}  // namespace

int EnumUtils::MemberIndex(std::span<const std::string_view> names, std::string_view value) {
    return Lookup(IndexFor(names, false), std::string(value));
}

int EnumUtils::MemberIndexIgnoringCase(std::span<const std::string_view> names, std::string_view value) {
    return Lookup(IndexFor(names, true), Utf8::ToLowerAscii(value));
}

}  // namespace Nuvik::Localization::Utils
