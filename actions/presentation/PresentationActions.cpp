// The presentation folder's list: one registration call per family, in family order.

#include "actions/ActionLibrary.h"
#include "actions/presentation/CameraActions.h"
#include "engine/runtime/TypeRegistry.h"

namespace ludomat::actions {

void RegisterPresentationActions(engine::rt::TypeRegistry& reg) {
  RegisterCameraActions(reg);
}

}  // namespace ludomat::actions
