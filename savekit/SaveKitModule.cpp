#include "savekit/SaveKitModule.h"

#include "engine/runtime/TypeRegistry.h"
#include "savekit/actions/SK7Initializer.h"
#include "savekit/samples/SampleModule.h"

namespace ludomat::savekit {

void RegisterSaveKitTypes(engine::rt::TypeRegistry& reg) {
  RegisterSaveKitComponents(reg);
  samples::RegisterSaveKitSamples(reg);
}

}  // namespace ludomat::savekit
