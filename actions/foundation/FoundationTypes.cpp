// The foundation folder's list: one registration call per family, in family order.

#include "actions/ActionLibrary.h"
#include "actions/foundation/CachedComponentAction.h"
#include "actions/foundation/EaseFsmAction.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/KitHelpers.h"

namespace ludomat::actions {

void RegisterFoundationTypes(engine::rt::TypeRegistry& reg) {
  RegisterCachedComponentActionTypes(reg);
  RegisterEaseFsmActionTypes(reg);
  // The kit's helper types and relay components, which stand on the host component.
  RegisterKitHelperTypes(reg);
}

}  // namespace ludomat::actions
