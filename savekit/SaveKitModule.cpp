#include "savekit/SaveKitModule.h"

#include "engine/runtime/TypeRegistry.h"
#include "savekit/actions/SK7Initializer.h"
#include "savekit/actions/SaveKitActionBases.h"
#include "savekit/actions/SaveKitFileActions.h"
#include "savekit/actions/SaveKitLoadActions.h"
#include "savekit/actions/SaveKitSaveActions.h"

namespace ludomat::savekit {

void RegisterSaveKitTypes(engine::rt::TypeRegistry& reg) {
  RegisterSaveKitComponents(reg);
  RegisterSaveKitActionBases(reg);
  RegisterSaveKitLoadActions(reg);
  RegisterSaveKitSaveActions(reg);
  RegisterSaveKitFileActions(reg);
}

}  // namespace ludomat::savekit
