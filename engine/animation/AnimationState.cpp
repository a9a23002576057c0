/*
 * Keeps the playback values of one clip: its time, its weight with a running fade, and the
 * transforms it may move. The owner calls StepFade to move the weight and SampleTime to turn the
 * unwrapped time into a time within the clip. Changing the mixing transforms clears bound, so that
 * the curves are bound again.
 */
#include "engine/animation/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AnimationState::normalizedTime() const {
  const float len = length();
  return len > 0.0f ? time_ / len : 0.0f;
}

void AnimationState::setNormalizedTime(float value) { time_ = value * length(); }

float AnimationState::normalizedSpeed() const {
  const float len = length();
  return len > 0.0f ? speed_ / len : 0.0f;
}

void AnimationState::setNormalizedSpeed(float value) { speed_ = value * length(); }

void AnimationState::AddMixingTransform(const Ref<Transform>& mix, bool recursive) {
  if (!mix.exists()) return;
  for (auto& m : mixing_)
    if (m.transform == mix) {
      m.recursive = recursive;
      bound = false;
      return;
    }
  mixing_.push_back({mix, recursive});
  bound = false;
}

void AnimationState::RemoveMixingTransform(const Ref<Transform>& mix) {
  std::erase_if(mixing_, [&](const MixingTransform& m) { return m.transform == mix; });
  bound = false;
}

bool AnimationState::Animates(const Transform& t) const {
  if (mixing_.empty()) return true;
  const Ref<Transform> self = RefTo(const_cast<Transform*>(&t));
  for (const auto& m : mixing_) {
    // A vanished mixing transform is skipped but still counts as a restriction: if all are gone,
    // the state animates nothing.
    if (!m.transform.exists()) continue;
    if (m.transform == self) return true;
    if (m.recursive && t.IsChildOf(m.transform)) return true;
  }
  return false;
}

void AnimationState::FadeTo(float target, float seconds, bool stopAtZero) {
  stopAtZero_ = stopAtZero;
  if (seconds <= 0.0f) {
    weight_ = target;
    fading_ = false;
    if (stopAtZero_ && weight_ <= 0.0f) {
      enabled_ = false;
      time_ = 0.0f;
    }
    return;
  }
  fading_ = true;
  fadeTarget_ = target;
  fadeRate_ = std::fabs(target - weight_) / seconds;
  // With the weight already at the target the rate would be 0; this keeps it positive, and the
  // next StepFade ends the fade.
  if (fadeRate_ <= 0.0f) fadeRate_ = 1.0f / seconds;
}

void AnimationState::StepFade(float dt) {
  if (!fading_) return;
  const float step = fadeRate_ * dt;
  if (weight_ < fadeTarget_) weight_ = std::min(fadeTarget_, weight_ + step);
  else weight_ = std::max(fadeTarget_, weight_ - step);
  if (weight_ == fadeTarget_) {
    fading_ = false;
    if (stopAtZero_ && weight_ <= 0.0f) {
      enabled_ = false;
      time_ = 0.0f;
    }
  }
}

float AnimationState::SampleTime() const {
  const float len = length();
  if (len <= 0.0f) return 0.0f;
  switch (wrapMode_) {
    case WrapMode::Loop: {
      float t = std::fmod(time_, len);
      // fmod keeps the sign: time -0.5 in a clip of length 2 becomes 1.5.
      if (t < 0.0f) t += len;
      return t;
    }
    case WrapMode::PingPong: {
      float t = std::fmod(time_, 2.0f * len);
      if (t < 0.0f) t += 2.0f * len;
      // The second half runs backwards: length 2 and time 3 give 1.
      return t > len ? 2.0f * len - t : t;
    }
    default: return std::clamp(time_, 0.0f, len);
  }
}

}  // namespace engine
