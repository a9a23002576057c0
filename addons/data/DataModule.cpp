/*
 * Hands one type registry first to the XML registration and then to the JSON one.
 */
#include "addons/data/DataModule.h"

#include "addons/data/JsonActions.h"
#include "addons/data/XmlModule.h"
#include "engine/runtime/TypeRegistry.h"

namespace ludomat::data {

void RegisterDataTypes(engine::rt::TypeRegistry& reg) {
  RegisterXmlTypes(reg);
  RegisterJsonTypes(reg);
}

}  // namespace ludomat::data
