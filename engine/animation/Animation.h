#pragma once
// engine::Animation: the legacy animation component: the clips it can play, each as a
// state under a name. The stand-in keeps the states and their times; nothing advances
// them yet.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/math/WrapMode.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Animation : public Behaviour {
 public:
  Animation() = default;
  // The copy gets states of its own, on the same clips.
  Animation(const Animation& other);

  // Adds the clip as a new state named `newName` (replacing a state of that name, at its
  // place); the state starts at time 0 with the clip's wrap mode, or the component's
  // when the clip's is Default. A missing clip adds nothing.
  void AddClip(const Ref<AnimationClip>& clip, const std::string& newName);
  // The clip of the state of that name; none when there is no such state.
  Ref<AnimationClip> GetClip(std::string_view name) const;
  // The state of that name (exact, case-sensitive); none when there is none.
  std::shared_ptr<AnimationState> operator[](std::string_view name) const;
  int GetClipCount() const noexcept { return static_cast<int>(states_.size()); }
  // The states in the order they were added.
  const std::vector<std::shared_ptr<AnimationState>>& states() const noexcept { return states_; }

  // The wrap mode given to states of clips whose own mode is Default.
  WrapMode wrapMode() const noexcept { return wrapMode_; }
  void setWrapMode(WrapMode value) noexcept { wrapMode_ = value; }

 private:
  std::vector<std::shared_ptr<AnimationState>> states_;
  WrapMode wrapMode_ = WrapMode::Default;
};

}  // namespace engine
