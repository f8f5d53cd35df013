// SAX reading of translation sources.
#include "localization/transcoder/JsonSource.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_set>

#include "localization/data/Errors.h"

namespace Nuvik::Localization::Transcoder {

namespace {

using Json = nlohmann::json;

// Collects the top-level object's string members; nested values are reported, not descended into.
class PairsSax final : public nlohmann::json_sax<Json> {
public:
    explicit PairsSax(JsonSourceContent& content) : _content(content) {}

    bool null() override { return Value("is not a string"); }
    bool boolean(bool) override { return Value("is not a string"); }
    bool number_integer(number_integer_t) override { return Value("is not a string"); }
    bool number_unsigned(number_unsigned_t) override { return Value("is not a string"); }
    bool number_float(number_float_t, const string_t&) override { return Value("is not a string"); }
    bool binary(binary_t&) override { return Value("is not a string"); }
    bool string(string_t& value) override {
        if (_depth == 0) return NotObject();
        if (_depth > 1) return true;
        if (!_seen.insert(_key).second) _content.problems.push_back({_key, "is repeated"});
        _content.pairs.emplace_back(std::move(_key), std::move(value));
        return true;
    }
    bool start_object(std::size_t) override { return Open(); }
    bool end_object() override {
        --_depth;
        return true;
    }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override {
        --_depth;
        return true;
    }
    bool key(string_t& value) override {
        if (_depth == 1) _key = std::move(value);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        throw LocalizationError(error.what());
    }

private:
    bool Open() {
        if (_depth == 0 && _topLevelSeen) return NotObject();
        if (_depth == 1) _content.problems.push_back({_key, "is not a string"});
        if (_depth == 0) _topLevelSeen = true;
        ++_depth;
        return true;
    }
    bool Value(const char* what) {
        if (_depth == 0) return NotObject();
        if (_depth == 1) _content.problems.push_back({_key, what});
        return true;
    }
    [[noreturn]] bool NotObject() { throw LocalizationError("The translation source is not one JSON object of strings"); }

    JsonSourceContent& _content;
    std::unordered_set<std::string> _seen;
    std::string _key;
    int _depth = 0;
    bool _topLevelSeen = false;
};

}  // namespace

JsonSourceContent JsonSource::ReadAll(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    JsonSourceContent content;
    PairsSax sax(content);
    // The top-level value must be an object: checked on its first character, before parsing.
    const bool topLevelObject = [&] {
        for (const char c : text) {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
            return c == '{';
        }
        return false;
    }();
    if (!topLevelObject) throw LocalizationError("The translation source is not one JSON object of strings");
    Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json, true);
    return content;
}

Data::KeyValuePairs JsonSource::Read(std::string_view text) {
    JsonSourceContent content = ReadAll(text);
    if (!content.problems.empty()) {
        const JsonSourceProblem& first = content.problems.front();
        throw LocalizationError("Member \"" + first.key + "\" " + first.what);
    }
    return std::move(content.pairs);
}

std::string JsonSource::ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LocalizationError("Could not find file '" + path + "'.");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw LocalizationError("Could not read file '" + path + "'.");
    return text.str();
}

}  // namespace Nuvik::Localization::Transcoder
