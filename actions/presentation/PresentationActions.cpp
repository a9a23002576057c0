// The presentation folder's list: one registration call per family, in family order.

#include "actions/ActionLibrary.h"
#include "actions/presentation/CameraActions.h"
#include "actions/presentation/ColorActions.h"
#include "actions/presentation/LightActions.h"
#include "actions/presentation/MaterialActions.h"
#include "actions/presentation/UiActions.h"
#include "engine/runtime/TypeRegistry.h"

namespace ludomat::actions {

void RegisterPresentationActions(engine::rt::TypeRegistry& reg) {
  RegisterUiActions(reg);
  RegisterCameraActions(reg);
  RegisterColorActions(reg);
  RegisterMaterialActions(reg);
  RegisterLightActions(reg);
}

}  // namespace ludomat::actions
