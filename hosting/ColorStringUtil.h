#pragma once
// ColorStringUtil: small colour and name helpers of the kit: approximate colour
// comparison, a colour from 0-255 channel values, and the next name of a numbered series
// ("Enemy 09" -> "Enemy 10").

#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace ludomat {

class ColorStringUtil {
 public:
  // Mathf.Approximately of red, green, blue and alpha, in that order; false at the first
  // channel that differs.
  static bool ColorsApproximatelyEqual(const engine::Color& a, const engine::Color& b);
  // (r, g, b, a) / 255, unclamped.
  static engine::Color ColorFromInts(int r, int g, int b, int a);
  // A name ending in decimal digits gets the next number with at least as many digits
  // ("State 9" -> "State 10", "Item 007" -> "Item 008"); any other name gets a suffix
  // ("State" -> "State 1"). A number too long to parse counts as 1.
  static std::string NextNumberedName(std::string_view text);
};

}  // namespace ludomat
