#pragma once
// engine::Gradient: a colour over time 0..1 from colour keys and alpha keys, each blended
// linearly between neighbouring keys and held before the first and after the last. A new
// gradient runs white and opaque (keys at 0 and 1). SetKeys sorts each list by time
// (equal times keep their order); an empty list keeps that channel's default.

#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct GradientColorKey {
  Color color;
  float time = 0.0f;
  constexpr GradientColorKey() = default;
  constexpr GradientColorKey(const Color& c, float t) : color(c), time(t) {}
  friend constexpr bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
  float alpha = 0.0f;
  float time = 0.0f;
  constexpr GradientAlphaKey() = default;
  constexpr GradientAlphaKey(float a, float t) : alpha(a), time(t) {}
  friend constexpr bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

class Gradient {
 public:
  Gradient();

  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  // The colour at `time` (clamped to 0..1).
  Color Evaluate(float time) const;

  friend bool operator==(const Gradient&, const Gradient&) = default;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
