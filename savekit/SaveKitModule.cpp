#include "savekit/SaveKitModule.h"

#include "engine/runtime/TypeRegistry.h"
#include "savekit/actions/SK7Initializer.h"

namespace ludomat::savekit {

void RegisterSaveKitTypes(engine::rt::TypeRegistry& reg) { RegisterSaveKitComponents(reg); }

}  // namespace ludomat::savekit
