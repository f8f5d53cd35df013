// Demangling of type names for log messages.
#include "scene/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Stackrise {

// Turns type information into a short class name. UnqualifiedTypeName demangles the name and hands
// it to StripQualifiers, which keeps what follows the last "::" at bracket depth 0:
// "ns::Outer<ns::Arg>::Inner" gives "Inner" and "(anonymous namespace)::Foo" gives "Foo".
std::string StripQualifiers(std::string_view demangled) {
    int depth = 0;  // nesting of angle brackets and parentheses
    std::size_t start = 0;
    for (std::size_t i = 0; i < demangled.size(); ++i) {
        const char c = demangled[i];
        if (c == '<' || c == '(') {
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < demangled.size() && demangled[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return std::string(demangled.substr(start));
}

std::string UnqualifiedTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter;
    // StripQualifiers returns a copy before the buffer goes.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !demangled) return StripQualifiers(type.name());
    return StripQualifiers(demangled.get());
}

}  // namespace Stackrise
