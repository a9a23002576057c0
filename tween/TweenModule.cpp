/*
 * Gathers the registration of the tween engine and its actions into one call, handing the same
 * registry to each step in turn.
 */
#include "tween/TweenModule.h"

#include "engine/runtime/TypeRegistry.h"
#include "tween/Kinetra.h"
#include "tween/actions/TweenActionBase.h"
#include "tween/actions/TweenControlActions.h"
#include "tween/actions/TweenFollowActions.h"
#include "tween/actions/TweenMoveActions.h"
#include "tween/actions/TweenPunchShakeActions.h"
#include "tween/actions/TweenRotateActions.h"
#include "tween/actions/TweenScaleActions.h"

namespace ludomat::tween {

void RegisterTweenTypes(engine::rt::TypeRegistry& reg) {
  RegisterKinetraTypes(reg);
  // Adds the axis and kind enumerations, the event bridge and the abstract action base ahead of
  // the action families.
  RegisterTweenActionBase(reg);
  // Action families, one line each.
  RegisterTweenMoveActions(reg);
  RegisterTweenRotateActions(reg);
  RegisterTweenScaleActions(reg);
  RegisterTweenPunchShakeActions(reg);
  RegisterTweenFollowActions(reg);
  RegisterTweenControlActions(reg);
}

}  // namespace ludomat::tween
