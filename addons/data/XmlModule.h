#pragma once
// The XML part of the data add-on: proxies, stores, helper types and the XML actions.

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::data {

// Registers every XML type into the registry's current module; the first call also
// installs the engine-reset hook that clears the node stores.
void RegisterXmlTypes(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::data
