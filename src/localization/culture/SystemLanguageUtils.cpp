// The system-language mapping, registered row by row so later rows overwrite earlier ones.
#include "localization/culture/SystemLanguageUtils.h"

#include <map>

namespace Nuvik::Localization::Culture {

namespace {

// Translates between SystemLanguage and LanguageCode through two maps, one for each direction. The
// constructor fills them row by row, and TheMaps shares one constant instance among the lookups.
// Two maps are needed because the relation is not one to one: several codes can lead to one system
// language, and the reverse. A repeated key keeps the value of its last row, so moving rows can
// change results.
struct Maps {
    std::map<SystemLanguage, LanguageCode> toCode;
    std::map<LanguageCode, SystemLanguage> toSystem;

    void Both(SystemLanguage system, LanguageCode code) {
        toCode[system] = code;
        toSystem[code] = system;
    }

    Maps() {
        using S = SystemLanguage;
        using L = LanguageCode;
        Both(S::Afrikaans, L::af);
        Both(S::Arabic, L::ar);
        Both(S::Basque, L::eu);
        Both(S::Belarusian, L::be);
        Both(S::Bulgarian, L::bg);
        Both(S::Catalan, L::ca);
        Both(S::Chinese, L::zh);
        Both(S::ChineseSimplified, L::zh_HANS);
        Both(S::ChineseTraditional, L::zh_HANT);
        Both(S::Czech, L::cs);
        Both(S::Danish, L::da);
        Both(S::Dutch, L::nl);
        Both(S::English, L::en);
        Both(S::Estonian, L::et);
        Both(S::Faroese, L::fo);
        Both(S::Finnish, L::fi);
        Both(S::French, L::fr);
        Both(S::German, L::de);
        Both(S::Greek, L::el);
        Both(S::Hebrew, L::he);
        Both(S::Icelandic, L::is);
        Both(S::Indonesian, L::id);
        Both(S::Italian, L::it);
        Both(S::Japanese, L::ja);
        Both(S::Korean, L::ko);
        Both(S::Latvian, L::lv);
        Both(S::Lithuanian, L::lt);
        Both(S::Norwegian, L::nb);
        toSystem[L::nn] = S::Norwegian;  // one way only: Norwegian reads back as nb
        Both(S::Polish, L::pl);
        Both(S::Portuguese, L::pt);
        Both(S::Romanian, L::ro);
        Both(S::Russian, L::ru);
        // Only hr is tied to this value; sr has no row, so FromLanguageCode gives Unknown for it.
        Both(S::SerboCroatian, L::hr);
        Both(S::Slovak, L::sk);
        Both(S::Slovenian, L::sl);
        Both(S::Spanish, L::es);
        Both(S::Swedish, L::sv);
        Both(S::Thai, L::th);
        Both(S::Turkish, L::tr);
        Both(S::Ukrainian, L::uk);
        Both(S::Vietnamese, L::vi);
        // Shares en with the English row and comes after it, so both system languages give en,
        // while en itself reads back as Unknown.
        Both(S::Unknown, L::en);
        Both(S::Hungarian, L::hu);
    }
};

// The maps are built on the first call and never changed afterwards; C++ makes that first
// initialization thread-safe.
const Maps& TheMaps() {
    static const Maps maps;
    return maps;
}

}  // namespace

std::string_view ToString(SystemLanguage language) {
    // Indexed by the enum's numeric value, so the names must stay in the order of the enumerators.
    static constexpr std::string_view Names[] = {
        "Afrikaans", "Arabic",   "Basque",     "Belarusian", "Bulgarian",  "Catalan",       "Chinese",
        "ChineseSimplified",     "ChineseTraditional",       "Czech",      "Danish",        "Dutch",
        "English",   "Estonian", "Faroese",    "Finnish",    "French",     "German",        "Greek",
        "Hebrew",    "Hungarian", "Icelandic", "Indonesian", "Italian",    "Japanese",      "Korean",
        "Latvian",   "Lithuanian", "Norwegian", "Polish",    "Portuguese", "Romanian",      "Russian",
        "SerboCroatian",         "Slovak",     "Slovenian",  "Spanish",    "Swedish",       "Thai",
        "Turkish",   "Ukrainian", "Vietnamese", "Unknown"};
    const auto index = static_cast<std::size_t>(language);
    // A value past the table gives "Unknown"; a negative one would too, as the cast to size_t
    // makes it huge.
    return index < std::size(Names) ? Names[index] : std::string_view("Unknown");
}

LanguageCode SystemLanguageUtils::FromSystemLanguage(SystemLanguage systemLanguage) {
    const auto& map = TheMaps().toCode;
    const auto it = map.find(systemLanguage);
    // A value without a row falls back to en, the same answer the Unknown row gives.
    return it == map.end() ? LanguageCode::en : it->second;
}

// Looks the code up in the reverse map; a language without a row, such as zu, gives Unknown.
SystemLanguage SystemLanguageUtils::FromLanguageCode(LanguageCode languageCode) {
    const auto& map = TheMaps().toSystem;
    const auto it = map.find(languageCode);
    return it == map.end() ? SystemLanguage::Unknown : it->second;
}

}  // namespace Nuvik::Localization::Culture
