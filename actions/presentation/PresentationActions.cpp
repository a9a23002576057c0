// The presentation folder's list: one registration call per family, in family order.

#include "actions/ActionLibrary.h"
#include "actions/presentation/AnimationActions.h"
#include "actions/presentation/AnimatorActions.h"
#include "actions/presentation/AnimatorIkActions.h"
#include "actions/presentation/AnimatorInfoActions.h"
#include "actions/presentation/AnimatorProxies.h"
#include "actions/presentation/AudioActions.h"
#include "actions/presentation/CameraActions.h"
#include "actions/presentation/ColorActions.h"
#include "actions/presentation/GuiActions.h"
#include "actions/presentation/GuiLayoutActions.h"
#include "actions/presentation/LightActions.h"
#include "actions/presentation/MaterialActions.h"
#include "actions/presentation/UiActions.h"
#include "actions/presentation/VariableAnimationActions.h"
#include "engine/runtime/TypeRegistry.h"

namespace ludomat::actions {

void RegisterPresentationActions(engine::rt::TypeRegistry& reg) {
  RegisterAnimatorActions(reg);
  RegisterAnimatorInfoActions(reg);
  RegisterAnimatorIkActions(reg);
  RegisterAnimatorProxies(reg);
  RegisterUiActions(reg);
  RegisterAnimationActions(reg);
  RegisterVariableAnimationActions(reg);
  RegisterAudioActions(reg);
  RegisterCameraActions(reg);
  RegisterColorActions(reg);
  RegisterMaterialActions(reg);
  RegisterLightActions(reg);
  RegisterGuiActions(reg);
  RegisterGuiLayoutActions(reg);
}

}  // namespace ludomat::actions
