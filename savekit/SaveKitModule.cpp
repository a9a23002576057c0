#include "savekit/SaveKitModule.h"

#include "engine/runtime/TypeRegistry.h"
#include "savekit/actions/SK7Initializer.h"
#include "savekit/autosave/SK7AutoSave.h"
#include "savekit/autosave/SK7SceneAutoSave.h"

namespace ludomat::savekit {

void RegisterSaveKitTypes(engine::rt::TypeRegistry& reg) {
  RegisterSaveKitComponents(reg);
  RegisterAutoSaveTargetTypes(reg);
  RegisterSceneAutoSaveTypes(reg);
  RegisterAutoSaveTypes(reg);
}

}  // namespace ludomat::savekit
