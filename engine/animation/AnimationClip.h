#pragma once
// engine::AnimationClip: a clip of the legacy animation system, an asset with a name, a
// wrap mode its states start with, a frame rate and curves. Each curve drives one float
// property of the animated object or of an object below it: a transform's local
// position, rotation or scale component (type "UnityEngine.Transform", properties
// "m_LocalPosition.x" ... "m_LocalRotation.w" ... "m_LocalScale.z"), or a float field of
// one of its components (the component's class name, the field's name). The clip's
// length is its stored duration or, when longer, the time of the last key of its curves.
// Clips load as JSON assets from the resources folder (docs/ANIMATION_CLIPS.md).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/WrapMode.h"
#include "engine/scene/Object.h"

namespace engine {
namespace rt {
class TypeRegistry;
void RegisterEngineAnimationTypes(TypeRegistry& reg);
}  // namespace rt

class GameObject;

// One curve of a clip and the property it drives.
struct AnimationClipCurve {
  // Path of child names below the animated object ("" the object itself, "Arm/Hand").
  std::string path;
  // The component class: "UnityEngine.Transform" (or "Transform"), or a component's class name.
  std::string type;
  std::string propertyName;
  AnimationCurve curve;
};

class AnimationClip : public Object {
 public:
  // An empty clip (the type service's factory): length 0, wrap mode Default.
  AnimationClip() = default;
  AnimationClip(const AnimationClip& other) = default;

  // A new clip owned by the engine.
  static Ref<AnimationClip> Create(std::string name, float length, WrapMode wrapMode = WrapMode::Default);
  // A new empty clip owned by the engine (the engine's `new AnimationClip()`).
  static Ref<AnimationClip> Create();

  float length() const noexcept;
  WrapMode wrapMode() const noexcept { return wrapMode_; }
  void setWrapMode(WrapMode value) noexcept { wrapMode_ = value; }
  // Frames per second; the frame numbers of Animation.AddClip count in these.
  float frameRate() const noexcept { return frameRate_; }
  void setFrameRate(float value) noexcept { frameRate_ = value; }

  // Sets the curve of a property (replacing the one it had); an empty curve removes it.
  // `type` is the component class's name.
  void SetCurve(const std::string& relativePath, const std::string& type, const std::string& propertyName,
                const AnimationCurve& curve);
  void ClearCurves();
  const std::vector<AnimationClipCurve>& curves() const noexcept { return curves_; }
  // Applies every curve at `time` to `root` and the objects below it (not blended).
  void SampleAnimation(const GameObject& root, float time) const;

  // ---- engine internals ----
  // Negative lengths are stored as 0.
  void SetLength(float value) noexcept { length_ = value > 0.0f ? value : 0.0f; }
  // Counts every change of the curves, so players know to bind them again.
  std::uint32_t curveVersion() const noexcept { return curveVersion_; }

 private:
  friend void rt::RegisterEngineAnimationTypes(rt::TypeRegistry& reg);
  float length_ = 0.0f;
  WrapMode wrapMode_ = WrapMode::Default;
  float frameRate_ = 60.0f;
  std::vector<AnimationClipCurve> curves_;
  std::uint32_t curveVersion_ = 0;
};

}  // namespace engine
