#pragma once
// The data add-on: the XML proxy, node stores and XML actions, the JSON codec and JSON actions.

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::data {

// Registers this layer's types into the kit module; called after the action library.
void RegisterDataTypes(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::data
