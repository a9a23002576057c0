#pragma once
// engine::AnimationClip: a clip of the legacy animation system, an asset with a name, a
// length in seconds and the wrap mode its states start with. The stand-in keeps no
// curves: a clip is made with its length, as an imported clip would report it.

#include <string>

#include "engine/math/WrapMode.h"
#include "engine/scene/Object.h"

namespace engine {

class AnimationClip : public Object {
 public:
  // An empty clip (the type service's factory): length 0, wrap mode Default.
  AnimationClip() = default;
  AnimationClip(const AnimationClip& other) = default;

  // A new clip owned by the engine.
  static Ref<AnimationClip> Create(std::string name, float length, WrapMode wrapMode = WrapMode::Default);

  float length() const noexcept { return length_; }
  WrapMode wrapMode() const noexcept { return wrapMode_; }
  void setWrapMode(WrapMode value) noexcept { wrapMode_ = value; }

  // ---- engine internals ----
  // Negative lengths are stored as 0.
  void SetLength(float value) noexcept { length_ = value > 0.0f ? value : 0.0f; }

 private:
  float length_ = 0.0f;
  WrapMode wrapMode_ = WrapMode::Default;
};

}  // namespace engine
