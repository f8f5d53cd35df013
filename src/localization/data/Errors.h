// The error kinds of the localization library. Their messages are the library's own texts, which tools
// print as they stand and tests compare word for word.
#pragma once

#include <stdexcept>
#include <string>

namespace Nuvik::Localization {

// Bad or unreadable data: an unsupported file, a failed sanity check, a truncated stream.
class LocalizationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A read past the end of the bytes at hand (a truncated or corrupted file).
class EndOfStreamError : public LocalizationError {
public:
    EndOfStreamError() : LocalizationError("Unable to read beyond the end of the stream.") {}
};

// A bad argument from the caller.
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A required argument that is absent; names the parameter.
class ArgumentNullError : public ArgumentError {
public:
    explicit ArgumentNullError(const std::string& paramName)
        : ArgumentError("Value cannot be null. (Parameter '" + paramName + "')"), _paramName(paramName) {}
    [[nodiscard]] const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

}  // namespace Nuvik::Localization
