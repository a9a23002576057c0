#pragma once
// engine::AnimationState: one clip as a legacy Animation component plays it, under the
// name it was added with: whether it plays (enabled), its time, speed, weight, layer,
// wrap mode and blend mode, and the transforms it is restricted to (mixing transforms;
// none: the whole hierarchy). The component owns its states, advances their time and
// fades in its animation step; a state is not an engine object.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/math/WrapMode.h"
#include "engine/runtime/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

enum class AnimationBlendMode : int { Blend = 0, Additive = 1 };

class AnimationState : public rt::Object {
 public:
  AnimationState(Ref<AnimationClip> clip, std::string name, WrapMode wrapMode)
      : clip_(std::move(clip)), name_(std::move(name)), wrapMode_(wrapMode) {}
  AnimationState(const AnimationState& other) = default;

  const std::string& name() const noexcept { return name_; }
  void setName(std::string value) { name_ = std::move(value); }
  // Playing: the component advances and samples the state.
  bool enabled() const noexcept { return enabled_; }
  void setEnabled(bool value) noexcept { enabled_ = value; }
  // Seconds into the clip; beyond its length while a looping or clamped clip runs on.
  float time() const noexcept { return time_; }
  void setTime(float value) noexcept { time_ = value; }
  // Time / length (0 for a clip of length 0).
  float normalizedTime() const;
  void setNormalizedTime(float value);
  float speed() const noexcept { return speed_; }
  void setSpeed(float value) noexcept { speed_ = value; }
  float normalizedSpeed() const;
  void setNormalizedSpeed(float value);
  float weight() const noexcept { return weight_; }
  // Sets the weight and ends a fade under way.
  void setWeight(float value) noexcept {
    weight_ = value;
    fading_ = false;
  }
  int layer() const noexcept { return layer_; }
  void setLayer(int value) noexcept { layer_ = value; }
  AnimationBlendMode blendMode() const noexcept { return blendMode_; }
  void setBlendMode(AnimationBlendMode value) noexcept { blendMode_ = value; }
  // The clip's length; 0 once the clip is gone.
  float length() const { return clip_.exists() ? clip_->length() : 0.0f; }
  WrapMode wrapMode() const noexcept { return wrapMode_; }
  void setWrapMode(WrapMode value) noexcept { wrapMode_ = value; }
  const Ref<AnimationClip>& clip() const noexcept { return clip_; }

  // Restricts the state to `mix` (and, when recursive, everything below it).
  void AddMixingTransform(const Ref<Transform>& mix, bool recursive = true);
  void RemoveMixingTransform(const Ref<Transform>& mix);
  struct MixingTransform {
    Ref<Transform> transform;
    bool recursive = true;
  };
  const std::vector<MixingTransform>& mixingTransforms() const noexcept { return mixing_; }
  // No mixing transforms, or `t` is one of them (or below a recursive one).
  bool Animates(const Transform& t) const;

  // ---- engine internals (the component's animation step) ----
  // Moves the weight to `target` over `seconds` (0: at once); `stopAtZero` stops the
  // state once the weight reaches 0.
  void FadeTo(float target, float seconds, bool stopAtZero);
  // Advances the fade by `dt`.
  void StepFade(float dt);
  bool fading() const noexcept { return fading_; }
  // The clip time where sampling reads the curves, by the wrap mode.
  float SampleTime() const;

  // Per curve of the clip, the index of the component's channel it drives (-1: none).
  std::vector<int> bindings;
  std::uint32_t boundVersion = 0;
  bool bound = false;
  // Started since the last step: sampled at its start time, not advanced.
  bool justStarted = false;

 private:
  Ref<AnimationClip> clip_;
  std::string name_;
  bool enabled_ = false;
  float time_ = 0.0f;
  float speed_ = 1.0f;
  float weight_ = 0.0f;
  int layer_ = 0;
  AnimationBlendMode blendMode_ = AnimationBlendMode::Blend;
  WrapMode wrapMode_ = WrapMode::Default;
  std::vector<MixingTransform> mixing_;
  // Fade under way: the weight moves toward fadeTarget_ by fadeRate_ per second.
  bool fading_ = false;
  bool stopAtZero_ = false;
  float fadeTarget_ = 0.0f;
  float fadeRate_ = 0.0f;
};

}  // namespace engine
