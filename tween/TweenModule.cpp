#include "tween/TweenModule.h"

#include "engine/runtime/TypeRegistry.h"

namespace ludomat::tween {

void RegisterTweenTypes(engine::rt::TypeRegistry& reg) { (void)reg; }

}  // namespace ludomat::tween
