// Command-line parsing for stackrise-sim: "--flag value" (or "--flag=value") options and value-less
// switches, strict int32 parsing, and UsageError for anything malformed. Standard library only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace StackriseSim {

// A malformed command line; main prints its message on one line and exits with status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The options of one subcommand after parsing.
class Args {
public:
    // Parses tokens against the flags that take a value and the switches that take none; "--help" is
    // always accepted. Throws UsageError for an unknown or repeated flag, a missing value or a stray
    // argument.
    // Up to plainArguments tokens that are no option (a file name, say) are kept in order in Plain().
    static Args Parse(std::span<const std::string> tokens, std::initializer_list<std::string_view> valueFlags,
                      std::initializer_list<std::string_view> switches = {}, std::size_t plainArguments = 0);

    [[nodiscard]] bool Help() const { return _help; }
    [[nodiscard]] bool Has(std::string_view flag) const { return _values.count(std::string(flag)) > 0; }
    [[nodiscard]] bool Switch(std::string_view flag) const;
    // The arguments that are no option, in order.
    [[nodiscard]] const std::vector<std::string>& Plain() const { return _plain; }

    // The flag's value as an int32; throws UsageError when it is absent (required) or malformed.
    [[nodiscard]] int32_t Int32(std::string_view flag) const;
    // The same, but only when the value is at least 0.
    [[nodiscard]] int32_t Count(std::string_view flag) const;
    // The flag's raw text; throws UsageError when absent.
    [[nodiscard]] const std::string& Text(std::string_view flag) const;

private:
    std::map<std::string, std::string> _values;
    std::vector<std::string> _switches;
    std::vector<std::string> _plain;
    bool _help = false;
};

// Parses a whole token as a decimal int32 (an optional '-' and digits); what names the value in
// messages. Throws UsageError for a non-integer or a value outside the int32 range.
int32_t ParseInt32(std::string_view text, std::string_view what);

// The comma-separated items of text, empty ones included: "a,,b" gives "a", "", "b" and "" one empty item.
std::vector<std::string_view> SplitList(std::string_view text);

// Parses a comma-separated list of int32 values ("3,0,-2"); throws UsageError for an empty item.
std::vector<int32_t> ParseInt32List(std::string_view text, std::string_view what);

}  // namespace StackriseSim
