// The two serialisation hooks of SerializableDictionary.
#include "scene/SerializableDictionary.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace Stackrise {

void SerializableDictionary::OnBeforeSerialize() {
    // Both lists are rebuilt from the map, so entries written straight into them are lost unless
    // OnAfterDeserialize has read them first.
    keys.clear();
    values.clear();
    for (const auto& [key, value] : dictionary) {
        keys.push_back(key);
        values.push_back(value);
    }
}

void SerializableDictionary::OnAfterDeserialize() {
    dictionary.clear();
    // With 3 keys and 2 values, two entries are read and the third key is dropped without a
    // warning.
    const std::size_t count = std::min(keys.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!dictionary.emplace(keys[i], values[i]).second) {
            Platform::Log::Warning("SCENE: SerializableDictionary key '" + keys[i] +
                                   "' appears twice -> first value kept");
        }
    }
}

}  // namespace Stackrise
