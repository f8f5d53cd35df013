// The property the loc file fuzz target checks, shared with the test that replays kept inputs: any
// bytes either fail with a library error (while opening, loading a locale or saving) or open, load
// every locale, answer lookups, save, and read back to the same texts. Every locale block also reads
// the same in place (over bytes kept alive, as from memory or a mapped file) as field by field (over a
// plain stream): the same texts, or the same error.
//
// The key index a file can carry after its directory is checked the same way: the bytes laid out with a
// fresh index answer every lookup exactly as the walk of the bytes does (and walked, read the same texts),
// and so does a saved file with and without index. Bytes that already carry an index (perhaps damaged, perhaps not matching
// their blocks) may answer a key as missing, but never with another text than the walk's, unless the
// block repeats a key (the index then points at one of its entries).
#pragma once

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localization/data/Errors.h"
#include "localization/data/LocFileUtils.h"
#include "localization/data/StoredIndex.h"

namespace LocFileRoundTrip {

enum class Outcome { Refused, RoundTripped, Mismatch };

// The file's cultures in directory order.
inline std::vector<Nuvik::Localization::Data::CultureDefinition> Cultures(const Nuvik::Localization::Data::LocFile& file) {
    std::vector<Nuvik::Localization::Data::CultureDefinition> cultures;
    file.GetLocaleMap().ForEach([&](const auto& culture, const auto&) { cultures.push_back(culture); });
    return cultures;
}

// Every locale's "culture\nkey\ntext", loading each locale without unloading the previous.
inline std::vector<std::string> Texts(Nuvik::Localization::Data::LocFile& file) {
    std::vector<std::string> texts;
    for (const Nuvik::Localization::Data::CultureDefinition& culture : Cultures(file)) {
        file.LoadLocale(culture, false);
        for (const std::string& key : file.GetKeys())
            texts.push_back(culture.Name() + "\n" + key + "\n" + file.GetString(key));
        (void)file.GetString("missing key");
    }
    return texts;
}

// Every locale's answers, looked up before anything enumerates the entries (so a stored index serves
// them): "culture\nkey\ntext" for each of `keys` and a missing key, then the locale's own keys.
inline std::vector<std::string> Answers(Nuvik::Localization::Data::LocFile& file, const std::vector<std::string>& keys) {
    std::vector<std::string> answers;
    for (const Nuvik::Localization::Data::CultureDefinition& culture : Cultures(file)) {
        file.LoadLocale(culture, false);
        for (const std::string& key : keys) answers.push_back(culture.Name() + "\n" + key + "\n" + file.GetString(key));
        answers.push_back(culture.Name() + "\nmissing key\n" + file.GetString("missing key"));
        for (const std::string& key : file.GetKeys()) answers.push_back(culture.Name() + "\n" + key);
    }
    return answers;
}

// The keys of every locale that reads (each once per locale that holds it).
inline std::vector<std::string> AllKeys(Nuvik::Localization::Data::LocFile& file) {
    std::vector<std::string> keys;
    for (const Nuvik::Localization::Data::CultureDefinition& culture : Cultures(file)) {
        try {
            file.LoadLocale(culture, false);
        } catch (const std::exception&) {
            continue;
        }
        for (std::string& key : file.GetKeys()) keys.push_back(std::move(key));
    }
    return keys;
}

// The bytes with the magic of any index they carry zeroed: the index is not found, so every block is
// walked (no block reads those bytes: each directory offset lies past the index header).
inline Nuvik::Localization::Data::SharedBytes WithoutIndex(const std::uint8_t* data, std::size_t size) {
    using Nuvik::Localization::Data::StoredIndex;
    auto bytes = std::make_shared<Nuvik::Localization::Data::ByteBuffer>(data, data + size);
    if (const std::optional<std::size_t> at = StoredIndex::Position(*bytes)) std::fill_n(bytes->begin() + static_cast<std::ptrdiff_t>(*at), 8, 0);
    return bytes;
}

// True when the bytes as given (with whatever index they carry) answer no key with another text than the
// walk gives, in locales whose blocks repeat no key.
inline bool CarriedIndexAgrees(const std::uint8_t* data, std::size_t size, const std::vector<std::string>& keys) {
    using namespace Nuvik::Localization::Data;
    std::unique_ptr<LocFile> walked, indexed;
    try {
        walked = LocFileUtils::ReadFrom(WithoutIndex(data, size));
        indexed = LocFileUtils::ReadFrom(std::make_shared<const ByteBuffer>(data, data + size));
    } catch (const std::exception&) {
        return true;
    }
    bool agree = true;
    walked->GetLocaleMap().ForEach([&](const CultureDefinition& culture, const std::unique_ptr<Locale>&) {
        try {
            walked->LoadLocale(culture, true);
            indexed->LoadLocale(culture, true);
        } catch (const std::exception&) {
            return;  // a block the walk refuses has no texts to compare with
        }
        // A culture read as the unknown one is "current" already without a locale: nothing loads.
        if (!walked->CurrentLocale() || !walked->CurrentLocale()->Data()) return;
        const LocaleData* table = walked->CurrentLocale()->Data();
        const std::int64_t blockOffset = walked->CurrentLocale()->Definition().Offset;
        std::int32_t entryCount = 0;
        std::memcpy(&entryCount, walked->Bytes()->data() + blockOffset, 4);
        if (table->GetKeys().size() != static_cast<std::size_t>(entryCount)) return;  // a repeated key
        for (const std::string& key : keys) {
            const std::string answer = indexed->GetString(key);
            agree = agree && (answer == key || answer == walked->GetString(key));
        }
    });
    return agree;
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
    std::vector<std::string> before, keys, walkedAnswers;
    ByteBuffer saved;
    try {
        auto file = LocFileUtils::ReadFrom(WithoutIndex(data, size));
        before = Texts(*file);
        keys = AllKeys(*file);
        saved = file->ToBytes();
        // From a file just opened, as the indexed one below is: which locale loads can depend on the
        // one current before (a culture read as the unknown one loads only while another is current).
        walkedAnswers = Answers(*LocFileUtils::ReadFrom(WithoutIndex(data, size)), keys);
    } catch (const std::exception&) {
        std::vector<std::string> readable;
        try {
            auto file = LocFileUtils::ReadFrom(WithoutIndex(data, size));
            readable = AllKeys(*file);
        } catch (const std::exception&) {
        }
        return CarriedIndexAgrees(data, size, readable) ? Outcome::Refused : Outcome::Mismatch;
    }
    if (!CarriedIndexAgrees(data, size, keys)) return Outcome::Mismatch;
    // A fresh index over the bytes as given changes no answer, and the blocks it moves read as before
    // when walked. Indexing refuses version 1 files and a named block that does not read (one a later
    // entry of the same culture hides from the reader).
    SharedBytes fresh;
    try {
        fresh = std::make_shared<const ByteBuffer>(StoredIndex::Append(*WithoutIndex(data, size)));
    } catch (const Nuvik::Localization::LocalizationError&) {
    }
    if (fresh) {
        if (Answers(*LocFileUtils::ReadFrom(fresh), keys) != walkedAnswers) return Outcome::Mismatch;
        if (Texts(*LocFileUtils::ReadFrom(WithoutIndex(fresh->data(), fresh->size()))) != before) return Outcome::Mismatch;
    }
    // The saved file reads back alike, with and without index.
    auto again = LocFileUtils::ReadFrom(std::make_shared<const ByteBuffer>(saved));
    if (Texts(*again) != before) return Outcome::Mismatch;
    auto againIndexed = LocFileUtils::ReadFrom(std::make_shared<const ByteBuffer>(StoredIndex::Append(saved)));
    auto againPlain = LocFileUtils::ReadFrom(std::make_shared<const ByteBuffer>(saved));
    return Answers(*againIndexed, keys) == Answers(*againPlain, keys) ? Outcome::RoundTripped : Outcome::Mismatch;
}

}  // namespace LocFileRoundTrip
