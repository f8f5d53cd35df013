// The property the loc file fuzz target checks, shared with the test that replays kept inputs: any
// bytes either fail with a library error (while opening, loading a locale or saving) or open, load
// every locale, answer lookups, save, and read back to the same texts.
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

inline Outcome Check(const std::uint8_t* data, std::size_t size) {
    using namespace Nuvik::Localization::Data;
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
