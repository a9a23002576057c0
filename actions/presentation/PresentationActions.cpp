// The presentation folder's list: one registration call per family, in family order.

#include "actions/ActionLibrary.h"
#include "actions/presentation/AnimatorActions.h"
#include "actions/presentation/AnimatorIkActions.h"
#include "actions/presentation/AnimatorInfoActions.h"
#include "actions/presentation/AnimatorProxies.h"
#include "actions/presentation/CameraActions.h"
#include "engine/runtime/TypeRegistry.h"

namespace ludomat::actions {

void RegisterPresentationActions(engine::rt::TypeRegistry& reg) {
  RegisterAnimatorActions(reg);
  RegisterAnimatorInfoActions(reg);
  RegisterAnimatorIkActions(reg);
  RegisterAnimatorProxies(reg);
  RegisterCameraActions(reg);
}

}  // namespace ludomat::actions
