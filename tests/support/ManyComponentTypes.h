// Components of many distinct concrete types, for the tables that remember what each type is: more types
// than a table has slots shows that a full table still answers right.
#pragma once

#include <cstddef>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/SceneNode.h"

namespace TestSupport {

// One concrete type per N, all plain behaviours of a common family.
class NumberedFamily : public Platform::Behaviour {};
template <std::size_t N>
class Numbered : public NumberedFamily {};

// Adds one Numbered<0..Count-1> component each to the node.
template <std::size_t Count>
void AddNumberedComponents(Platform::SceneNode& node) {
    [&node]<std::size_t... N>(std::index_sequence<N...>) {
        (node.AddComponent<Numbered<N>>(), ...);
    }(std::make_index_sequence<Count>{});
}

}  // namespace TestSupport
