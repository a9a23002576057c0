// The presentation folder's list: one registration call per family, in family order.

#include "actions/ActionLibrary.h"
#include "actions/presentation/AnimationActions.h"
#include "actions/presentation/AnimatorActions.h"
#include "actions/presentation/AnimatorIkActions.h"
#include "actions/presentation/AnimatorInfoActions.h"
#include "actions/presentation/AnimatorProxies.h"
#include "actions/presentation/AudioActions.h"
#include "actions/presentation/CameraActions.h"
#include "actions/presentation/VariableAnimationActions.h"
#include "engine/runtime/TypeRegistry.h"

namespace ludomat::actions {

void RegisterPresentationActions(engine::rt::TypeRegistry& reg) {
  RegisterAnimatorActions(reg);
  RegisterAnimatorInfoActions(reg);
  RegisterAnimatorIkActions(reg);
  RegisterAnimatorProxies(reg);
  RegisterAnimationActions(reg);
  RegisterVariableAnimationActions(reg);
  RegisterAudioActions(reg);
  RegisterCameraActions(reg);
}

}  // namespace ludomat::actions
