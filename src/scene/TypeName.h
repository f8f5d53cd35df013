// UnqualifiedTypeName: the class name of a type without its namespaces ("GameController" for
// Stackrise::GameController), from the compiler's demangled type information, for log messages.
// Pure C++ (uses the Itanium ABI demangler of g++ and clang).
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace Stackrise {

// The demangled name with every qualifier outside template arguments removed:
// "ns::Outer<ns::Arg>" gives "Outer<ns::Arg>". Falls back to the raw name if demangling fails.
[[nodiscard]] std::string UnqualifiedTypeName(const std::type_info& type);

// Removes the qualifiers of a demangled name (the part after the last "::" outside angle brackets).
[[nodiscard]] std::string StripQualifiers(std::string_view demangled);

template <class T>
[[nodiscard]] std::string UnqualifiedTypeName() {
    return UnqualifiedTypeName(typeid(T));
}

}  // namespace Stackrise
