// SerializableDictionary: a string-to-string map component kept in two parallel lists for
// serialisation. The map is the run-time form; the lists are written from it before the component is
// serialised and read back into it after it was deserialised. Depends on platform/core (Component).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Stackrise {

// A map of strings that survives serialisation as a list of keys and a list of values.
class SerializableDictionary : public Platform::Behaviour {
public:
    // Before serialisation: keys and values become the map's entries in its (sorted) order.
    void OnBeforeSerialize();
    // After deserialisation: the map becomes keys[i] -> values[i] for every index both lists have;
    // the surplus of the longer list is ignored. A key listed twice keeps its first value and is
    // logged, so one bad entry never drops the others.
    void OnAfterDeserialize();

    std::vector<std::string> keys;
    std::vector<std::string> values;
    std::map<std::string, std::string> dictionary;
};

}  // namespace Stackrise
