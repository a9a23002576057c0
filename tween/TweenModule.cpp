#include "tween/TweenModule.h"

#include "engine/runtime/TypeRegistry.h"
#include "tween/Kinetra.h"

namespace ludomat::tween {

void RegisterTweenTypes(engine::rt::TypeRegistry& reg) { RegisterKinetraTypes(reg); }

}  // namespace ludomat::tween
