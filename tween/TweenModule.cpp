#include "tween/TweenModule.h"

#include "engine/runtime/TypeRegistry.h"
#include "tween/Kinetra.h"
#include "tween/actions/TweenActionBase.h"
#include "tween/actions/TweenMoveActions.h"

namespace ludomat::tween {

void RegisterTweenTypes(engine::rt::TypeRegistry& reg) {
  RegisterKinetraTypes(reg);
  RegisterTweenActionBase(reg);
  // Action families, one line each.
  RegisterTweenMoveActions(reg);
}

}  // namespace ludomat::tween
