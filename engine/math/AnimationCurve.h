#pragma once
// A float curve over time made of keys, evaluated as the engine does: cubic Hermite
// between neighbouring keys, using the left key's outTangent and the right key's inTangent
// (slopes per second, scaled by the segment's length); before the first key by
// preWrapMode and after the last by postWrapMode (Loop repeats, PingPong bounces, every
// other mode holds the end key's value). An empty curve evaluates to 0, one key to its value.

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/math/Keyframe.h"
#include "engine/math/WrapMode.h"

namespace engine {

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are sorted by time.
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Keys sorted by time.
  const std::vector<Keyframe>& keys() const { return keys_; }
  // Replaces the keys, sorted by time (keys with equal times keep their order).
  void setKeys(std::vector<Keyframe> keys);
  int length() const { return static_cast<int>(keys_.size()); }
  // Throws rt::IndexOutOfRangeException for an index outside 0..length-1.
  const Keyframe& operator[](int index) const;

  // Both start as ClampForever.
  WrapMode preWrapMode() const { return preWrapMode_; }
  void setPreWrapMode(WrapMode mode) { preWrapMode_ = mode; }
  WrapMode postWrapMode() const { return postWrapMode_; }
  void setPostWrapMode(WrapMode mode) { postWrapMode_ = mode; }

  float Evaluate(float time) const;

  // Inserts a key at its place by time and returns its index; -1 (nothing added) when a
  // key already has that time.
  int AddKey(const Keyframe& key);
  // As above, for a key whose tangents are made smooth from its neighbours.
  int AddKey(float time, float value);
  // Replaces the key at `index` with `key` and returns its new index. When another key
  // already has key.time, the old key's time is kept. -1 for an index out of range.
  int MoveKey(int index, const Keyframe& key);
  // False (nothing removed) for an index out of range.
  bool RemoveKey(int index);
  // Sets both tangents of the key at `index` to the weighted average of the slopes to its
  // neighbours (weight 0: their mean; -1 / 1: only the left / right slope).
  void SmoothTangents(int index, float weight);

  // A straight line between two keys; a single key when the times are equal.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // An S curve with flat tangents at both keys; a single key when the times are equal.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  int InsertSorted(const Keyframe& key);

  std::vector<Keyframe> keys_;
  WrapMode preWrapMode_ = WrapMode::ClampForever;
  WrapMode postWrapMode_ = WrapMode::ClampForever;
};

}  // namespace engine
