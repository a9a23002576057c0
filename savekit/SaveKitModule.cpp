#include "savekit/SaveKitModule.h"

#include "engine/runtime/TypeRegistry.h"

namespace ludomat::savekit {

void RegisterSaveKitTypes(engine::rt::TypeRegistry& reg) { (void)reg; }

}  // namespace ludomat::savekit
