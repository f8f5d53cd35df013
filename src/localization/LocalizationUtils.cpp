// Text utilities: locale codes, composite formatting, placeholders, upper case.
#include "localization/LocalizationUtils.h"

#include <regex>

#include "localization/utils/Utf8.h"

namespace Nuvik::Localization {

namespace {

// Reads composite format texts in a single left-to-right walk, handing plain text and fields to
// two callbacks. One caller builds the formatted text from them and the other collects the field
// numbers, so both reject the same malformed texts. Only the formatting caller knows the
// arguments, so the check for a missing argument is made there. The locale-code and upper-case
// helpers stand apart from this walk and rest on the Utf8 functions.
constexpr int MaxFieldIndex = 1000000;   // fields, as the composite format allows
constexpr int MaxAlignment = 1000000;    // characters

[[noreturn]] void Malformed() { throw FormatError("Input string was not in a correct format."); }

// The sign of the alignment gives the side: positive pads on the left, negative on the right, and
// 0 means no padding.
struct Field {
    int index = 0;
    int alignment = 0;
};

// Walks `format`, calling literal(text) for plain text and field(f) for each field.
template <typename Literal, typename FieldFn>
void Parse(std::string_view format, Literal literal, FieldFn field) {
    std::size_t i = 0;
    const std::size_t n = format.size();
    // Start of the plain text not yet handed over; it moves past each escape and each field.
    std::size_t textStart = 0;
    auto flush = [&](std::size_t end) {
        if (end > textStart) literal(format.substr(textStart, end - textStart));
    };
    while (i < n) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                // The flushed text includes the first brace and the jump skips the second, so
                // "a}}b" arrives as "a}" and then "b".
                flush(i + 1);
                i += 2;
                textStart = i;
                continue;
            }
            Malformed();
        }
        if (c != '{') {
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            // Escapes are taken before fields: "{{0}}" gives "{" and "0}" and no field at all.
            flush(i + 1);
            i += 2;
            textStart = i;
            continue;
        }
        flush(i);
        ++i;
        Field f;
        // A digit must follow the brace directly, so "{}" and "{ 0}" are malformed.
        if (i >= n || format[i] < '0' || format[i] > '9') Malformed();
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            f.index = f.index * 10 + (format[i] - '0');
            // Checked after each digit, so the value is at most 999999 before the next
            // multiplication and the int cannot overflow, however many digits follow.
            if (f.index >= MaxFieldIndex) Malformed();
            ++i;
        }
        while (i < n && format[i] == ' ') ++i;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') ++i;
            bool negative = false;
            if (i < n && format[i] == '-') {
                negative = true;
                ++i;
            }
            if (i >= n || format[i] < '0' || format[i] > '9') Malformed();
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                f.alignment = f.alignment * 10 + (format[i] - '0');
                if (f.alignment >= MaxAlignment) Malformed();
                ++i;
            }
            if (negative) f.alignment = -f.alignment;
            while (i < n && format[i] == ' ') ++i;
        }
        if (i < n && format[i] == ':') {
            // The format part runs to the closing brace; "{{" and "}}" inside it are escaped braces.
            ++i;
            for (;;) {
                if (i >= n) Malformed();
                if (format[i] == '}') {
                    // Pairs are taken from the left, so in "{0:N}}" both braces are read as an
                    // escape, the field never closes and the text is malformed.
                    if (i + 1 < n && format[i + 1] == '}') {
                        i += 2;
                        continue;
                    }
                    break;
                }
                if (format[i] == '{') {
                    if (i + 1 < n && format[i + 1] == '{') {
                        i += 2;
                        continue;
                    }
                    Malformed();
                }
                ++i;
            }
        }
        // Catches both a text that ends inside a field, as in "{0", and stray characters after the
        // number, as in "{0x}".
        if (i >= n || format[i] != '}') Malformed();
        ++i;
        textStart = i;
        field(f);
    }
    flush(n);
}

}  // namespace

std::string LocalizationUtils::FormatLocaleCode(std::string_view locale) {
    // Built once, on the first call, since compiling a regex costs far more than using it. Any
    // single character counts as the separator and the match may sit anywhere in the text:
    // "zh_HANS" matches on "zh_HA" and becomes "zhhans".
    static const std::regex pattern{std::string(LOCALE_CODE_FORMAT_REGEX)};
    return Utils::Utf8::ToLowerAscii(std::regex_replace(std::string(locale), pattern, "$1$2"));
}

std::string LocalizationUtils::FormatComposite(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size());
    Parse(
        format, [&](std::string_view text) { out += text; },
        [&](const Field& f) {
            // The index is read from digits alone and is never negative, so the upper bound is the
            // only one to test.
            if (f.index >= static_cast<int>(args.size()))
                throw FormatError(
                    "Index (zero based) must be greater than or equal to zero and less than the size of the argument "
                    "list.");
            const std::string& value = args[static_cast<std::size_t>(f.index)];
            const std::size_t width = static_cast<std::size_t>(f.alignment < 0 ? -f.alignment : f.alignment);
            const std::size_t length = Utils::Utf8::Utf16Length(value);
            // A value as long as the width or longer gets no padding and is never cut. With "abc",
            // {0,5} puts two spaces before it and {0,-5} puts two after it.
            const std::string padding(length < width ? width - length : 0, ' ');
            if (f.alignment > 0) out += padding;
            out += value;
            if (f.alignment < 0) out += padding;
        });
    return out;
}

std::set<int> LocalizationUtils::PlaceholderIndices(std::string_view format) {
    std::set<int> indices;
    // The set drops repeats and sorts: "{1} {0} {1}" gives 0 and 1.
    Parse(format, [](std::string_view) {}, [&](const Field& f) { indices.insert(f.index); });
    return indices;
}

std::string LocalizationUtils::ToUpper(std::string_view text) { return Utils::Utf8::ToUpper(text); }

}  // namespace Nuvik::Localization
