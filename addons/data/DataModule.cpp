#include "addons/data/DataModule.h"

#include "engine/runtime/TypeRegistry.h"

namespace ludomat::data {

void RegisterDataTypes(engine::rt::TypeRegistry& reg) { (void)reg; }

}  // namespace ludomat::data
