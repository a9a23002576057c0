// The engine module ("UnityEngine"): the engine stand-in's types under the engine's own
// full names.

#include "engine/physics2d/Physics2DRegistration.h"
#include "engine/player/EngineTypes.h"
#include "engine/runtime/TypeRegistry.h"

namespace engine::rt {

void RegisterEngineModule(TypeRegistry& reg) {
  reg.BeginModule("UnityEngine", "UnityEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  RegisterEngineMathTypes(reg);
  RegisterEngineSceneTypes(reg);
  RegisterEnginePhysicsTypes(reg);
  RegisterEnginePhysics2DTypes(reg);
  RegisterEngineRenderTypes(reg);
  RegisterEngineAnimationTypes(reg);
  RegisterEngineAudioTypes(reg);
  RegisterEngineNetTypes(reg);
  RegisterEngineGuiTypes(reg);
  RegisterEngineInputTypes(reg);
}

}  // namespace engine::rt
