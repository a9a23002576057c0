#pragma once
// engine::AnimationState: one clip as a legacy Animation component plays it, under the
// name it was added with: the playback time, the wrap mode and the clip's length. The
// component owns its states; a state is not an engine object.

#include <string>
#include <utility>

#include "engine/animation/AnimationClip.h"
#include "engine/math/WrapMode.h"
#include "engine/runtime/Object.h"
#include "engine/scene/Ref.h"

namespace engine {

class AnimationState : public rt::Object {
 public:
  AnimationState(Ref<AnimationClip> clip, std::string name, WrapMode wrapMode)
      : clip_(std::move(clip)), name_(std::move(name)), wrapMode_(wrapMode) {}
  AnimationState(const AnimationState& other) = default;

  const std::string& name() const noexcept { return name_; }
  void setName(std::string value) { name_ = std::move(value); }
  // Seconds into the clip; beyond its length while a looping clip runs on.
  float time() const noexcept { return time_; }
  void setTime(float value) noexcept { time_ = value; }
  // The clip's length; 0 once the clip is gone.
  float length() const { return clip_.exists() ? clip_->length() : 0.0f; }
  WrapMode wrapMode() const noexcept { return wrapMode_; }
  void setWrapMode(WrapMode value) noexcept { wrapMode_ = value; }
  const Ref<AnimationClip>& clip() const noexcept { return clip_; }

 private:
  Ref<AnimationClip> clip_;
  std::string name_;
  float time_ = 0.0f;
  WrapMode wrapMode_ = WrapMode::Default;
};

}  // namespace engine
