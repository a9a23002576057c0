// The engine's legacy animation types under the engine's full names.

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/player/EngineTypes.h"
#include "engine/runtime/TypeBuilder.h"

namespace engine::rt {

// The strings are the names under which the registry knows these types and members, so they must
// stay the same when a C++ member is renamed. A property given just a getter, such as length, has
// no setter registered with it.
void RegisterEngineAnimationTypes(TypeRegistry& reg) {
  reg.type<AnimationClip>("UnityEngine", "AnimationClip")
      .base<engine::Object>()
      .property("length", &AnimationClip::length)
      .property("wrapMode", &AnimationClip::wrapMode, &AnimationClip::setWrapMode);
  reg.type<Animation>("UnityEngine", "Animation")
      .base<Behaviour>()
      .property("wrapMode", &Animation::wrapMode, &Animation::setWrapMode)
      .method("AddClip", &Animation::AddClip)
      .method("GetClipCount", &Animation::GetClipCount);
  RegisterAnimatorTypes(reg);
}

}  // namespace engine::rt
