/*
 * Holds a clip's curves and lays them onto an object hierarchy. SetCurve keeps one curve for each
 * path, type and property name, so setting a key again replaces its curve. Both ways of changing
 * the curves raise curveVersion_, which tells a player that its bindings are out of date.
 * SampleAnimation binds, evaluates and writes in one call and keeps no binding between calls.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/animation/AnimationBinding.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectRegistry.h"

namespace engine {

Ref<AnimationClip> AnimationClip::Create(std::string name, float length, WrapMode wrapMode) {
  auto clip = std::make_shared<AnimationClip>();
  clip->setName(std::move(name));
  clip->SetLength(length);
  clip->setWrapMode(wrapMode);
  clip->SetCloner(Object::ClonerFor<AnimationClip>());
  ObjectRegistry::Add(clip);
  return Ref<AnimationClip>(clip);
}

Ref<AnimationClip> AnimationClip::Create() { return Create(std::string(), 0.0f); }

// A stored length of 1 with a last key at 1.5 gives 1.5; curves without keys are passed over.
float AnimationClip::length() const noexcept {
  float end = length_;
  for (const auto& c : curves_)
    if (c.curve.length() > 0) end = std::max(end, c.curve.keys().back().time);
  return end;
}

void AnimationClip::SetCurve(const std::string& relativePath, const std::string& type, const std::string& propertyName,
                             const AnimationCurve& curve) {
  auto found = std::find_if(curves_.begin(), curves_.end(), [&](const AnimationClipCurve& c) {
    return c.path == relativePath && c.type == type && c.propertyName == propertyName;
  });
  if (curve.length() == 0) {
    if (found != curves_.end()) curves_.erase(found);
  } else if (found != curves_.end()) {
    found->curve = curve;
  } else {
    curves_.push_back({relativePath, type, propertyName, curve});
  }
  ++curveVersion_;
}

void AnimationClip::ClearCurves() {
  curves_.clear();
  ++curveVersion_;
}

void AnimationClip::SampleAnimation(const GameObject& root, float time) const {
  AnimationPose pose;
  std::vector<BoundProperty> bound;
  bound.reserve(curves_.size());
  // The bindings are complete before the first Set, because the pose holds pointers to them that a
  // growing vector would invalidate.
  for (const auto& c : curves_) bound.push_back(BindProperty(root, c));
  for (std::size_t i = 0; i < curves_.size(); ++i) pose.Set(bound[i], curves_[i].curve.Evaluate(time));
  pose.Apply();
}

}  // namespace engine
