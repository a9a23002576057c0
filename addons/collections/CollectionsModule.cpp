#include "addons/collections/CollectionsModule.h"

#include "engine/runtime/TypeRegistry.h"

namespace ludomat::collections {

void RegisterCollectionTypes(engine::rt::TypeRegistry& reg) { (void)reg; }

}  // namespace ludomat::collections
