// Text utilities of the localization library: locale-code compaction, composite formatting of texts
// with positional fields ({0}, {1,-8}, {2:N0}), and the list of fields a text uses.
#pragma once

#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Nuvik::Localization {

// A text with a malformed field or a field beyond the arguments given.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LocalizationUtils {
public:
    static constexpr std::string_view LOCALE_CODE_FORMAT_REGEX = "([a-zA-Z]{2}).{1}([a-zA-Z]{2})";

    // Every "xx?YY" becomes "xxYY", then the whole text is lower-cased: en-US -> enus.
    [[nodiscard]] static std::string FormatLocaleCode(std::string_view locale);
    // `format` with each field {index[,alignment][:format]} replaced by args[index] (padded to the
    // alignment's width, left-aligned when negative; the format part does not apply to texts), "{{" and
    // "}}" read as braces. Throws FormatError for a malformed text or an index without an argument.
    [[nodiscard]] static std::string FormatComposite(std::string_view format, std::span<const std::string> args);
    // The indices of the fields `format` uses. Throws FormatError for a malformed text.
    [[nodiscard]] static std::set<int> PlaceholderIndices(std::string_view format);
    // The upper-case form of a UTF-8 text (Latin, Greek and Cyrillic letters).
    [[nodiscard]] static std::string ToUpper(std::string_view text);
};

}  // namespace Nuvik::Localization
