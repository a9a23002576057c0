// The engine's legacy animation types under the engine's full names.

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/player/EngineTypes.h"
#include "engine/runtime/TypeBuilder.h"

namespace engine::rt {

void RegisterEngineAnimationTypes(TypeRegistry& reg) {
  reg.type<AnimationBlendMode>("UnityEngine", "AnimationBlendMode")
      .value("Blend", AnimationBlendMode::Blend)
      .value("Additive", AnimationBlendMode::Additive);
  reg.type<PlayMode>("UnityEngine", "PlayMode")
      .value("StopSameLayer", PlayMode::StopSameLayer)
      .value("StopAll", PlayMode::StopAll);
  reg.type<QueueMode>("UnityEngine", "QueueMode")
      .value("CompleteOthers", QueueMode::CompleteOthers)
      .value("PlayNow", QueueMode::PlayNow);
  reg.type<AnimationClipCurve>("UnityEngine", "AnimationClipCurveData")
      .field("path", &AnimationClipCurve::path)
      .field("type", &AnimationClipCurve::type)
      .field("propertyName", &AnimationClipCurve::propertyName)
      .field("curve", &AnimationClipCurve::curve);
  reg.type<AnimationClip>("UnityEngine", "AnimationClip")
      .base<engine::Object>()
      .field("duration", &AnimationClip::length_)
      .field("wrapMode", &AnimationClip::wrapMode_)
      .field("frameRate", &AnimationClip::frameRate_)
      .field("curves", &AnimationClip::curves_)
      .property("length", &AnimationClip::length);
  reg.type<Animation>("UnityEngine", "Animation")
      .base<Behaviour>()
      .field("clip", &Animation::clip_)
      .field("animations", &Animation::animations_)
      .field("playAutomatically", &Animation::playAutomatically_)
      .field("wrapMode", &Animation::wrapMode_)
      .method("AddClip", static_cast<void (Animation::*)(const Ref<AnimationClip>&, const std::string&)>(&Animation::AddClip))
      .method("GetClipCount", &Animation::GetClipCount)
      .method("Sample", &Animation::Sample);
  RegisterAnimatorTypes(reg);
}

}  // namespace engine::rt
