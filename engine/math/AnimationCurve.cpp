/*
 * Keeps a curve's keys in a vector ordered by time and samples it by finding the segment around a
 * time and blending its two keys. Evaluate finds that segment with a binary search, so the order
 * must hold after each edit: setKeys sorts the whole list, the two AddKey forms and MoveKey go
 * through InsertSorted, and RemoveKey only erases. setKeys accepts keys with equal times, while
 * InsertSorted refuses a second key at a time already present. The static builders only choose
 * keys and tangents and leave the rest to the constructor.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include "engine/runtime/Exceptions.h"
#include <utility>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

float Hermite(float t, float p0, float m0, float m1, float p1) {
  // Tested before the blend because an infinite tangent times a weight of 0, as at t = 0, would
  // give NaN.
  if (!std::isfinite(m0) || !std::isfinite(m1)) return p0;  // stepped segment
  const float t2 = t * t;
  const float t3 = t2 * t;
  const float a = 2.0f * t3 - 3.0f * t2 + 1.0f;
  const float b = t3 - 2.0f * t2 + t;
  const float c = t3 - t2;
  const float d = -2.0f * t3 + 3.0f * t2;
  return a * p0 + b * m0 + c * m1 + d * p1;
}

float Slope(const Keyframe& from, const Keyframe& to) {
  const float dt = to.time - from.time;
  // Two keys at the same time have no defined slope; 0 replaces the division by zero.
  return dt != 0.0f ? (to.value - from.value) / dt : 0.0f;
}

// `time` brought into begin..end by a looping wrap mode; unchanged for the clamping ones.
bool Wrap(WrapMode mode, float begin, float end, float& time) {
  switch (mode) {
    // The result tells Evaluate whether to go on sampling. With keys from 0 to 2, time 2.5 becomes
    // 0.5 under Loop and 1.5 under PingPong.
    case WrapMode::Loop: time = begin + Mathf::Repeat(time - begin, end - begin); return true;
    case WrapMode::PingPong: time = begin + Mathf::PingPong(time - begin, end - begin); return true;
    default: return false;
  }
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { setKeys(std::move(keys)); }

void AnimationCurve::setKeys(std::vector<Keyframe> keys) {
  std::stable_sort(keys.begin(), keys.end(), ByTime);
  keys_ = std::move(keys);
}

const Keyframe& AnimationCurve::operator[](int index) const {
  if (index < 0 || index >= length()) throw rt::IndexOutOfRangeException("Index out of bounds.");
  return keys_[static_cast<std::size_t>(index)];
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1) return keys_[0].value;
  const float begin = keys_.front().time;
  const float end = keys_.back().time;
  // All keys share one time here, which leaves a looping mode no length to repeat over.
  if (!(end > begin)) return keys_.front().value;
  if (time < begin && !Wrap(preWrapMode_, begin, end, time)) return keys_.front().value;
  if (time > end && !Wrap(postWrapMode_, begin, end, time)) return keys_.back().value;
  // At a key's own time the curve has that key's value, also where a step ends there.
  if (time >= end) return keys_.back().value;

  // The segment whose left key is the last one at or before `time`.
  const auto upper = std::upper_bound(keys_.begin(), keys_.end(), time,
                                      [](float t, const Keyframe& k) { return t < k.time; });
  std::size_t left = upper == keys_.begin() ? 0 : static_cast<std::size_t>(upper - keys_.begin()) - 1;
  // A NaN time passes the range tests above and makes upper_bound return the end. The cap keeps
  // left + 1 a valid index, and the result is then NaN.
  left = std::min(left, keys_.size() - 2);
  const Keyframe& k0 = keys_[left];
  const Keyframe& k1 = keys_[left + 1];
  const float dt = k1.time - k0.time;
  if (!(dt > 0.0f)) return k1.value;
  const float t = (time - k0.time) / dt;
  // Hermite works on t from 0 to 1, so slopes per second are scaled by the segment's length. From
  // (0, 0) to (2, 4) with both slopes 2, the scaled tangents are 4 and t = 0.5 gives 2.
  return Hermite(t, k0.value, k0.outTangent * dt, k1.inTangent * dt, k1.value);
}

int AnimationCurve::InsertSorted(const Keyframe& key) {
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
  // lower_bound stops at the first key not earlier than the new one, so checking that one key is
  // enough to find an equal time.
  if (at != keys_.end() && at->time == key.time) return -1;
  const auto index = at - keys_.begin();
  keys_.insert(at, key);
  return static_cast<int>(index);
}

int AnimationCurve::AddKey(const Keyframe& key) { return InsertSorted(key); }

int AnimationCurve::AddKey(float time, float value) {
  const int index = InsertSorted(Keyframe(time, value));
  // Smoothing needs the neighbours, so it follows the insertion. The neighbours' own tangents stay
  // as they were.
  if (index >= 0) SmoothTangents(index, 0.0f);
  return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= length()) return -1;
  const float oldTime = keys_[static_cast<std::size_t>(index)].time;
  // Erased before the search so that the key's own time does not count as taken. With keys at 0, 1
  // and 2, moving key 0 to time 1.5 returns index 1, while moving key 1 to time 2 leaves it at
  // time 1.
  keys_.erase(keys_.begin() + index);
  Keyframe moved = key;
  const bool taken = std::any_of(keys_.begin(), keys_.end(), [&](const Keyframe& k) { return k.time == key.time; });
  if (taken) moved.time = oldTime;
  return InsertSorted(moved);
}

bool AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return false;
  keys_.erase(keys_.begin() + index);
  return true;
}

void AnimationCurve::SmoothTangents(int index, float weight) {
  if (index < 0 || index >= length() || keys_.size() < 2) return;
  const std::size_t i = static_cast<std::size_t>(index);
  Keyframe& key = keys_[i];
  float slope;
  if (i == 0) {
    slope = Slope(keys_[0], keys_[1]);
  } else if (i == keys_.size() - 1) {
    slope = Slope(keys_[i - 1], keys_[i]);
  } else {
    const float before = Slope(keys_[i - 1], keys_[i]);
    const float after = Slope(keys_[i], keys_[i + 1]);
    // A weight of 1 leaves only the slope before the key, and -1 only the slope after it. Slopes 1
    // and 3 give 2 at weight 0 and 1.5 at weight 0.5.
    slope = (1.0f + weight) * 0.5f * before + (1.0f - weight) * 0.5f * after;
  }
  key.inTangent = slope;
  key.outTangent = slope;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  // The two zeros are the outward tangents, which Evaluate does not read at the ends of the curve.
  return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, 0.0f), Keyframe(timeEnd, valueEnd, 0.0f, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return EaseInOut(timeStart, value, timeEnd, value);
}

}  // namespace engine
