// SAX reading of translation sources.
#include "localization/transcoder/JsonSource.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_set>

#include "localization/data/Errors.h"

namespace Nuvik::Localization::Transcoder {

namespace {

using Json = nlohmann::json;

// Walks the top-level object's members; nested values are reported, not descended into. What becomes of
// a string member or a problem is the subclass's.
class ObjectOfStringsSax : public nlohmann::json_sax<Json> {
public:
    bool null() override { return Value("is not a string"); }
    bool boolean(bool) override { return Value("is not a string"); }
    bool number_integer(number_integer_t) override { return Value("is not a string"); }
    bool number_unsigned(number_unsigned_t) override { return Value("is not a string"); }
    bool number_float(number_float_t, const string_t&) override { return Value("is not a string"); }
    bool binary(binary_t&) override { return Value("is not a string"); }
    bool string(string_t& value) override {
        if (_depth == 0) return NotObject();
        if (_depth == 1) Member(_key, value);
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
        if (_depth == 1) _key.swap(value);  // the lexer's buffer is refilled for the next token anyway
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        throw LocalizationError(error.what());
    }

protected:
    // A string member of the top-level object, in document order (repeats included).
    virtual void Member(std::string& key, std::string& value) = 0;
    virtual void Problem(const std::string& key, const char* what) = 0;

private:
    bool Open() {
        if (_depth == 0 && _topLevelSeen) return NotObject();
        if (_depth == 1) Problem(_key, "is not a string");
        if (_depth == 0) _topLevelSeen = true;
        ++_depth;
        return true;
    }
    bool Value(const char* what) {
        if (_depth == 0) return NotObject();
        if (_depth == 1) Problem(_key, what);
        return true;
    }
    [[noreturn]] bool NotObject() { throw LocalizationError("The translation source is not one JSON object of strings"); }

    std::string _key;
    int _depth = 0;
    bool _topLevelSeen = false;
};

// Collects every string member and every problem.
class ContentSax final : public ObjectOfStringsSax {
public:
    explicit ContentSax(JsonSourceContent& content) : _content(content) {}

private:
    void Member(std::string& key, std::string& value) override {
        if (!_seen.insert(key).second) Problem(key, "is repeated");
        _content.pairs.emplace_back(key, std::move(value));
    }
    void Problem(const std::string& key, const char* what) override { _content.problems.push_back({key, what}); }

    JsonSourceContent& _content;
    std::unordered_set<std::string> _seen;
};

// Adds the members to a string table as they come (the table tells a repeated key), keeping the first
// problem to report once the whole text has parsed, as Read does.
class TableSax final : public ObjectOfStringsSax {
public:
    explicit TableSax(Data::LocaleData& table) : _table(table) {}

    [[nodiscard]] const std::optional<JsonSourceProblem>& FirstProblem() const { return _first; }

private:
    void Member(std::string& key, std::string& value) override {
        if (!_table.Add(key, value)) Problem(key, "is repeated");
    }
    void Problem(const std::string& key, const char* what) override {
        if (!_first) _first = JsonSourceProblem{key, what};
    }

    Data::LocaleData& _table;
    std::optional<JsonSourceProblem> _first;
};

// The text without its byte-order mark; refused unless its top-level value is an object, which is told
// by its first character, before parsing.
std::string_view ObjectText(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        if (c == '{') return text;
        break;
    }
    throw LocalizationError("The translation source is not one JSON object of strings");
}

void Parse(std::string_view text, ObjectOfStringsSax& sax) {
    Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json, true);
}

[[noreturn]] void Refuse(const JsonSourceProblem& problem) {
    throw LocalizationError("Member \"" + problem.key + "\" " + problem.what);
}

}  // namespace

JsonSourceContent JsonSource::ReadAll(std::string_view text) {
    text = ObjectText(text);
    JsonSourceContent content;
    ContentSax sax(content);
    Parse(text, sax);
    return content;
}

Data::KeyValuePairs JsonSource::Read(std::string_view text) {
    JsonSourceContent content = ReadAll(text);
    if (!content.problems.empty()) Refuse(content.problems.front());
    return std::move(content.pairs);
}

void JsonSource::ReadInto(std::string_view text, Data::LocaleData& table) {
    text = ObjectText(text);
    TableSax sax(table);
    Parse(text, sax);
    if (sax.FirstProblem()) Refuse(*sax.FirstProblem());
}

std::string JsonSource::ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LocalizationError("Could not find file '" + path + "'.");
    // Read in one piece when the size is known, else (a pipe) in chunks.
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0 && in) {
        text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), size);
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    in.clear();
    for (char chunk[65536]; in.read(chunk, sizeof chunk) || in.gcount() > 0;) text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) throw LocalizationError("Could not read file '" + path + "'.");
    return text;
}

}  // namespace Nuvik::Localization::Transcoder
