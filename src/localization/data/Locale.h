// One locale of a loc file: its culture, its directory entry and, while loaded, its string table.
#pragma once

#include <memory>

#include "localization/culture/CultureDefinition.h"
#include "localization/data/LocFileHeader.h"
#include "localization/data/LocaleData.h"

namespace Nuvik::Localization::Data {

using CultureDefinition = Culture::CultureDefinition;

// A culture's entry in a loc file.
class Locale {
public:
    Locale();
    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;

    // UnknownCulture until a definition with a code is set.
    [[nodiscard]] const CultureDefinition& Culture() const { return _culture; }
    [[nodiscard]] const LocaleDefinition& Definition() const { return _definition; }
    // A new code re-parses the culture; the offset is taken either way.
    void SetDefinition(LocaleDefinition definition);
    // The string table, or null while not loaded.
    [[nodiscard]] LocaleData* Data() const { return _data.get(); }
    // Disposes the previous table when it is a different object.
    void SetData(std::unique_ptr<LocaleData> data);
    void UnloadData();
    // Hands the table over, not disposed (null when not loaded); the locale is left without data.
    [[nodiscard]] std::unique_ptr<LocaleData> TakeData() { return std::move(_data); }
    void Dispose() { UnloadData(); }

private:
    CultureDefinition _culture;
    LocaleDefinition _definition;
    std::unique_ptr<LocaleData> _data;
};

}  // namespace Nuvik::Localization::Data
