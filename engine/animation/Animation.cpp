#include "engine/animation/Animation.h"

#include <algorithm>

namespace engine {

Animation::Animation(const Animation& other) : Behaviour(other), wrapMode_(other.wrapMode_) {
  states_.reserve(other.states_.size());
  for (const auto& state : other.states_) states_.push_back(std::make_shared<AnimationState>(*state));
}

void Animation::AddClip(const Ref<AnimationClip>& clip, const std::string& newName) {
  if (!clip.exists()) return;
  const WrapMode mode = clip->wrapMode() != WrapMode::Default ? clip->wrapMode() : wrapMode_;
  auto state = std::make_shared<AnimationState>(clip, newName, mode);
  auto found = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s->name() == newName; });
  if (found != states_.end())
    *found = std::move(state);
  else
    states_.push_back(std::move(state));
}

Ref<AnimationClip> Animation::GetClip(std::string_view name) const {
  const auto state = (*this)[name];
  return state ? state->clip() : Ref<AnimationClip>();
}

std::shared_ptr<AnimationState> Animation::operator[](std::string_view name) const {
  for (const auto& state : states_)
    if (state->name() == name) return state;
  return nullptr;
}

}  // namespace engine
