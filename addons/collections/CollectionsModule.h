#pragma once
// The collections add-on: the array-list and hash-table proxy components and their actions.

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::collections {

// Registers this layer's types into the kit module; called after the action library.
void RegisterCollectionTypes(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::collections
