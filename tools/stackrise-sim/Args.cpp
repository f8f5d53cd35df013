// Strict option parsing: every token must be a known flag, its value, or a known switch.
#include "Args.h"

#include <algorithm>
#include <charconv>

namespace StackriseSim {

namespace {

bool Contains(std::initializer_list<std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Takes the tokens from left to right and throws at the first bad one. A missing required flag is
// not noticed here but later, when Text looks it up. The result holds its own copies of the
// tokens.
Args Args::Parse(std::span<const std::string> tokens, std::initializer_list<std::string_view> valueFlags,
                 std::initializer_list<std::string_view> switches, std::size_t plainArguments) {
    Args args;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        // Parsing goes on after a help flag, so a bad token later in the line still throws.
        if (token == "--help" || token == "-h") {
            args._help = true;
            continue;
        }
        // A single dash does not make an option: "-5" here counts as a plain argument.
        if (token.rfind("--", 0) != 0) {
            if (args._plain.size() >= plainArguments) throw UsageError("unexpected argument '" + token + "'");
            args._plain.push_back(token);
            continue;
        }
        const std::size_t equals = token.find('=');
        // Without '=', equals is npos and substr keeps the whole token; "--seed=5" gives "--seed".
        const std::string flag = token.substr(0, equals);
        if (Contains(switches, flag)) {
            if (equals != std::string::npos) throw UsageError(flag + " takes no value");
            if (std::find(args._switches.begin(), args._switches.end(), flag) != args._switches.end()) {
                throw UsageError(flag + " given twice");
            }
            args._switches.push_back(flag);
            continue;
        }
        if (!Contains(valueFlags, flag)) throw UsageError("unknown option '" + flag + "'");
        if (args._values.count(flag)) throw UsageError(flag + " given twice");
        std::string value;
        if (equals != std::string::npos) {
            // Only the first '=' splits, so the value may contain more of them; "--seed=" stores
            // an empty value.
            value = token.substr(equals + 1);
        } else {
            // The next token is the value even when it starts with '-', so negative numbers work.
            if (i + 1 >= tokens.size()) throw UsageError(flag + " needs a value");
            // Advancing i here keeps the loop from reading the value as a token of its own, so
            // "--seed --help" stores "--help" as the value.
            value = tokens[++i];
        }
        args._values.emplace(flag, std::move(value));
    }
    return args;
}

bool Args::Switch(std::string_view flag) const {
    return std::find(_switches.begin(), _switches.end(), flag) != _switches.end();
}

// The reference points into _values, so it must not outlive this Args.
const std::string& Args::Text(std::string_view flag) const {
    const auto found = _values.find(std::string(flag));
    if (found == _values.end()) throw UsageError(std::string(flag) + " is required");
    return found->second;
}

int32_t Args::Int32(std::string_view flag) const {
    return ParseInt32(Text(flag), flag);
}

int32_t Args::Count(std::string_view flag) const {
    const int32_t value = Int32(flag);
    if (value < 0)
        throw UsageError(std::string(flag) + " must not be negative (got " + std::to_string(value) + ")");
    return value;
}

int32_t ParseInt32(std::string_view text, std::string_view what) {
    // from_chars takes an optional '-' and digits only: no '+', spaces or other bases.
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        throw UsageError(std::string(what) + " value " + std::string(text) + " is outside the int32 range");
    }
    // Parsing stops at the first character that does not fit, so "12x" leaves end short of the
    // text's end and is refused; empty text sets error.
    if (error != std::errc() || end != text.data() + text.size()) {
        throw UsageError(std::string(what) + " needs an integer, got '" + std::string(text) + "'");
    }
    return value;
}

// The items are views into text, so its characters must outlive them.
std::vector<std::string_view> SplitList(std::string_view text) {
    std::vector<std::string_view> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        if (comma == std::string_view::npos) return items;
        // After a trailing comma start equals text.size(), which substr still accepts: "a," gives
        // "a" and "".
        start = comma + 1;
    }
}

std::vector<int32_t> ParseInt32List(std::string_view text, std::string_view what) {
    std::vector<int32_t> values;
    // Empty text also throws, since SplitList returns one empty item for it; a returned list has
    // at least one value.
    for (const std::string_view item : SplitList(text)) {
        if (item.empty())
            throw UsageError(std::string(what) + " has an empty item in '" + std::string(text) + "'");
        values.push_back(ParseInt32(item, what));
    }
    return values;
}

}  // namespace StackriseSim
