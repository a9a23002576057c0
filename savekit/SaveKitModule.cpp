#include "savekit/SaveKitModule.h"

#include "engine/runtime/TypeRegistry.h"
#include "savekit/actions/SK7Initializer.h"
#include "savekit/actions/SaveKitActionBases.h"
#include "savekit/actions/SK7WebActions.h"
#include "savekit/samples/SampleModule.h"

namespace ludomat::savekit {

void RegisterSaveKitTypes(engine::rt::TypeRegistry& reg) {
  RegisterSaveKitComponents(reg);
  RegisterSaveKitActionBases(reg);
  RegisterSaveKitWebActions(reg);
  samples::RegisterSaveKitSamples(reg);
}

}  // namespace ludomat::savekit
