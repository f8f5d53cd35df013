// Reading a translation source: one JSON object whose members are all strings, member order kept.
// Streams through nlohmann's SAX interface, into a vector of pairs or straight into a string table
// (linear in the members, and sees repeated names, which a DOM would merge).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "localization/data/LocFileUtils.h"

namespace Nuvik::Localization::Transcoder {

// One problem of a source that parsed as JSON.
struct JsonSourceProblem {
    std::string key;
    std::string what;  // "is repeated", "is not a string"
};

// The members of a source with the problems found.
struct JsonSourceContent {
    Data::KeyValuePairs pairs;  // every string member in order, repeats included
    std::vector<JsonSourceProblem> problems;
};

class JsonSource {
public:
    // Every member and every problem; throws LocalizationError for text that is not one JSON object
    // (syntax errors, ill-formed UTF-8, another top-level value). A byte-order mark is skipped.
    [[nodiscard]] static JsonSourceContent ReadAll(std::string_view text);
    // The members; throws LocalizationError at the first problem as well.
    [[nodiscard]] static Data::KeyValuePairs Read(std::string_view text);
    // Adds the members to `table` in order as they are read, with no copy of its own of each member; the
    // errors are Read's, a repeated member told by the table.
    static void ReadInto(std::string_view text, Data::LocaleData& table);
    // The whole file's bytes; throws LocalizationError when it cannot be read.
    [[nodiscard]] static std::string ReadFileText(const std::string& path);
};

}  // namespace Nuvik::Localization::Transcoder
