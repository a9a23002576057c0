/*
 * Samples a colour and an alpha from two separately keyed lists and joins them into one result.
 * Blend reads the first and last key without a check, so neither list may become empty: the
 * constructor fills both and SetKeys skips an empty argument.
 */
#include "engine/math/Gradient.h"

#include <algorithm>

namespace engine {
namespace {

// The value of keys (sorted by time) at t: linear between neighbours, held at the ends.
template <class Key, class Value>
auto Blend(const std::vector<Key>& keys, float t, Value value) {
  if (t <= keys.front().time) return value(keys.front());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    // The first key at or after t ends the segment. Where two keys share a time, that exact time
    // gives the earlier key's value and later times start from the second, which makes a hard
    // step.
    if (t > keys[i].time) continue;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    const float span = b.time - a.time;
    const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
    return value(a) + (value(b) - value(a)) * f;
  }
  return value(keys.back());
}

}  // namespace

Gradient::Gradient()
    : colorKeys_{{Color::white(), 0.0f}, {Color::white(), 1.0f}}, alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  // An empty list leaves the channel's current keys in place.
  if (!colorKeys.empty()) {
    std::ranges::stable_sort(colorKeys, byTime);
    colorKeys_ = std::move(colorKeys);
  }
  if (!alphaKeys.empty()) {
    std::ranges::stable_sort(alphaKeys, byTime);
    alphaKeys_ = std::move(alphaKeys);
  }
}

Color Gradient::Evaluate(float time) const {
  const float t = std::clamp(time, 0.0f, 1.0f);
  Color c = Blend(colorKeys_, t, [](const GradientColorKey& k) { return k.color; });
  // Replaces the alpha blended from the colour keys.
  c.a = Blend(alphaKeys_, t, [](const GradientAlphaKey& k) { return k.alpha; });
  return c;
}

}  // namespace engine
