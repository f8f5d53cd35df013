// A loc file's locale.
#include "localization/data/Locale.h"

#include "localization/utils/StartupPath.h"

namespace Nuvik::Localization::Data {

NUVIK_STARTUP_PATH Locale::Locale() : _culture(CultureDefinition::UnknownCulture()) {}

NUVIK_STARTUP_PATH void Locale::SetDefinition(LocaleDefinition definition) {
    // Must precede the move below, which overwrites the old code compared here.
    if (definition.Code != _definition.Code) _culture = CultureDefinition(definition.Code);
    _definition = std::move(definition);
}

NUVIK_STARTUP_PATH void Locale::SetData(std::unique_ptr<LocaleData> data) {
    // Null replacing null also ends here.
    if (data.get() == _data.get()) return;
    if (_data) _data->Dispose();
    _data = std::move(data);
}

// Destroys the table, so pointers from Data() dangle afterwards; a repeated call finds null and
// does nothing.
void Locale::UnloadData() {
    if (_data) _data->Dispose();
    _data.reset();
}

}  // namespace Nuvik::Localization::Data
