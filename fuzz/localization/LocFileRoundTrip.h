// The property the loc file fuzz target checks, shared with the test that replays kept inputs: any
// bytes either fail with a library error (while opening, loading a locale or saving) or open, load
// every locale, answer lookups, save, and read back to the same texts. Every locale block also reads
// the same in place (over bytes kept alive, as from memory or a mapped file) as field by field (over a
// plain stream): the same texts, or the same error.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "localization/data/LocFileUtils.h"

namespace LocFileRoundTrip {

enum class Outcome { Refused, RoundTripped, Mismatch };

// Every locale's "culture\nkey\ntext", loading each locale without unloading the previous.
inline std::vector<std::string> Texts(Nuvik::Localization::Data::LocFile& file) {
    using Nuvik::Localization::Data::CultureDefinition;
    std::vector<std::string> texts;
    std::vector<CultureDefinition> cultures;
    file.GetLocaleMap().ForEach([&](const CultureDefinition& c, const auto&) { cultures.push_back(c); });
    for (const CultureDefinition& culture : cultures) {
        file.LoadLocale(culture, false);
        for (const std::string& key : file.GetKeys())
            texts.push_back(culture.Name() + "\n" + key + "\n" + file.GetString(key));
        (void)file.GetString("missing key");
    }
    return texts;
}

// A block read one way: "culture\nkey\ntext" per entry, or "error: <message>".
template <typename Read>
std::vector<std::string> BlockTexts(const std::string& culture, Read read) {
    std::vector<std::string> texts;
    try {
        const std::unique_ptr<Nuvik::Localization::Data::LocaleData> table = read();
        for (const auto& [key, text] : table->GetAllStrings()) texts.push_back(culture + "\n" + key + "\n" + text);
    } catch (const std::exception& error) {
        texts.push_back(std::string("error: ") + error.what());
    }
    return texts;
}

// True when every directory entry's block reads alike in place and field by field.
inline bool ReadersAgree(const Nuvik::Localization::Data::SharedBytes& bytes) {
    using namespace Nuvik::Localization::Data;
    std::unique_ptr<LocFile> file;
    try {
        file = LocFileUtils::ReadFrom(bytes);
    } catch (const std::exception&) {
        return true;  // no directory to read blocks from
    }
    bool agree = true;
    file->GetLocaleMap().ForEach([&](const CultureDefinition& culture, const std::unique_ptr<Locale>& locale) {
        const LocaleDefinition& definition = locale->Definition();
        const auto inPlace = BlockTexts(culture.Name(), [&] { return LocaleDataUtils::ReadFrom(bytes, definition); });
        const auto byField = BlockTexts(culture.Name(), [&] {
            ByteReader stream(*bytes);
            return LocaleDataUtils::ReadFromStream(stream, definition);
        });
        agree = agree && inPlace == byField;
    });
    return agree;
}

inline Outcome Check(const std::uint8_t* data, std::size_t size) {
    using namespace Nuvik::Localization::Data;
    if (size > 0 && !ReadersAgree(std::make_shared<const ByteBuffer>(data, data + size))) return Outcome::Mismatch;
    std::vector<std::string> before;
    ByteBuffer saved;
    try {
        auto file = LocFileUtils::ReadFrom(std::make_shared<const ByteBuffer>(data, data + size));
        before = Texts(*file);
        saved = file->ToBytes();
    } catch (const std::exception&) {
        return Outcome::Refused;
    }
    auto again = LocFileUtils::ReadFrom(std::make_shared<const ByteBuffer>(saved));
    return Texts(*again) == before ? Outcome::RoundTripped : Outcome::Mismatch;
}

}  // namespace LocFileRoundTrip
