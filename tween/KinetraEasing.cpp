/*
 * Turns a progress value into an eased value by shaping it into a weight and scaling that weight
 * to the distance from start to end. The in-out curves double the progress and join two half-size
 * curves at the midpoint, and the bounce variants are built from the out-bounce curve.
 * KinetraEasingFor picks a curve by kind, so a caller can choose once and call through the
 * pointer. No state is kept between calls.
 */
#include "tween/KinetraEasing.h"

#include "engine/math/Mathf.h"

namespace ludomat::tween {

using engine::Mathf;

namespace {
constexpr float kPi = Mathf::PI;
float Pow2(float e) { return Mathf::Pow(2.0f, e); }
// Elastic period and its quarter.
constexpr float kPeriod = 0.3f;
// A shift of a quarter period puts the sine at -1 where its argument is 0, which makes the elastic
// curves meet their end value there.
constexpr float kShift = kPeriod / 4.0f;
// Sets how far the back curves overshoot: the in curve dips to about -0.1 of the distance near t =
// 0.42.
constexpr float kBack = 1.70158f;
// Larger than kBack because each half of the in-out curve is scaled by one half: the dip of about
// 0.2 becomes 0.1 again.
constexpr float kBackInOut = 2.5949094f;
}  // namespace

float KinetraEaseLinear(float start, float end, float value) { return Mathf::Lerp(start, end, value); }

float KinetraEaseSpring(float start, float end, float value) {
  // The clamp also protects the power below, where a value above 1 would raise a negative base to
  // a fractional exponent and give NaN.
  const float v = Mathf::Clamp01(value);
  const float w = (Mathf::Sin(v * kPi * (0.2f + 2.5f * v * v * v)) * Mathf::Pow(1.0f - v, 2.2f) + v) * (1.0f + 1.2f * (1.0f - v));
  return start + (end - start) * w;
}

float KinetraEaseInQuad(float start, float end, float t) { return start + (end - start) * t * t; }
// The weight is t * (2 - t), so t = 0.5 gives 0.75, against 0.25 for the in curve.
float KinetraEaseOutQuad(float start, float end, float t) { return start - (end - start) * t * (t - 2.0f); }
// At t = 0.25 the first half gives 0.125 of the distance, and at t = 0.75 the second half gives
// 0.875.
float KinetraEaseInOutQuad(float start, float end, float t) {
  const float d = end - start;
  float t2 = t * 2.0f;
  if (t2 < 1.0f) return start + d / 2.0f * t2 * t2;
  const float u = t2 - 1.0f;
  return start - d / 2.0f * (u * (u - 2.0f) - 1.0f);
}

float KinetraEaseInCubic(float start, float end, float t) { return start + (end - start) * t * t * t; }
// u runs from -1 to 0 and the odd power keeps its sign, hence the + 1. At t = 0.5 the weight is 1
// - 0.125 = 0.875.
float KinetraEaseOutCubic(float start, float end, float t) {
  const float u = t - 1.0f;
  return start + (end - start) * (u * u * u + 1.0f);
}
float KinetraEaseInOutCubic(float start, float end, float t) {
  const float d = end - start;
  const float t2 = t * 2.0f;
  if (t2 < 1.0f) return start + d / 2.0f * t2 * t2 * t2;
  // u is -1 at the join, so the second half starts at (-1 + 2) / 2 = 0.5, where the first half
  // ends.
  const float u = t2 - 2.0f;
  return start + d / 2.0f * (u * u * u + 2.0f);
}

float KinetraEaseInQuart(float start, float end, float t) { return start + (end - start) * t * t * t * t; }
// The even power loses the sign of u, so the term is subtracted here, unlike in the cubic and
// quintic curves. At t = 0.5 the weight is 1 - 0.0625 = 0.9375.
float KinetraEaseOutQuart(float start, float end, float t) {
  const float u = t - 1.0f;
  return start - (end - start) * (u * u * u * u - 1.0f);
}
float KinetraEaseInOutQuart(float start, float end, float t) {
  const float d = end - start;
  const float t2 = t * 2.0f;
  if (t2 < 1.0f) return start + d / 2.0f * t2 * t2 * t2 * t2;
  const float u = t2 - 2.0f;
  return start - d / 2.0f * (u * u * u * u - 2.0f);
}

float KinetraEaseInQuint(float start, float end, float t) { return start + (end - start) * t * t * t * t * t; }
float KinetraEaseOutQuint(float start, float end, float t) {
  const float u = t - 1.0f;
  return start + (end - start) * (u * u * u * u * u + 1.0f);
}
float KinetraEaseInOutQuint(float start, float end, float t) {
  const float d = end - start;
  const float t2 = t * 2.0f;
  if (t2 < 1.0f) return start + d / 2.0f * t2 * t2 * t2 * t2 * t2;
  const float u = t2 - 2.0f;
  return start + d / 2.0f * (u * u * u * u * u + 2.0f);
}

float KinetraEaseInSine(float start, float end, float t) {
  const float d = end - start;
  return start + d - d * Mathf::Cos(t * (kPi / 2.0f));
}
float KinetraEaseOutSine(float start, float end, float t) {
  return start + (end - start) * Mathf::Sin(t * (kPi / 2.0f));
}
float KinetraEaseInOutSine(float start, float end, float t) {
  return start - (end - start) / 2.0f * (Mathf::Cos(kPi * t) - 1.0f);
}

// At t = 0 the weight is 2^-10, about 0.001, so the curve starts just off start. The out curve
// likewise stops at about 0.999.
float KinetraEaseInExpo(float start, float end, float t) { return start + (end - start) * Pow2(10.0f * (t - 1.0f)); }
float KinetraEaseOutExpo(float start, float end, float t) {
  return start + (end - start) * (1.0f - Pow2(-10.0f * t));
}
float KinetraEaseInOutExpo(float start, float end, float t) {
  const float d = end - start;
  const float t2 = t * 2.0f;
  // Both halves give 0.5 at the join, since Pow2(0) is 1.
  if (t2 < 1.0f) return start + d / 2.0f * Pow2(10.0f * (t2 - 1.0f));
  return start + d / 2.0f * (2.0f - Pow2(-10.0f * (t2 - 1.0f)));
}

// Needs t within -1..1, or the square root gets a negative argument. At t = 0.6 the weight is 1 -
// 0.8 = 0.2.
float KinetraEaseInCirc(float start, float end, float t) {
  return start - (end - start) * (Mathf::Sqrt(1.0f - t * t) - 1.0f);
}
float KinetraEaseOutCirc(float start, float end, float t) {
  const float u = t - 1.0f;
  return start + (end - start) * Mathf::Sqrt(1.0f - u * u);
}
float KinetraEaseInOutCirc(float start, float end, float t) {
  const float d = end - start;
  const float t2 = t * 2.0f;
  if (t2 < 1.0f) return start - d / 2.0f * (Mathf::Sqrt(1.0f - t2 * t2) - 1.0f);
  const float u = t2 - 2.0f;
  return start + d / 2.0f * (Mathf::Sqrt(1.0f - u * u) + 1.0f);
}

// Four parabolas of equal steepness, split at 4/11, 8/11 and 10/11, each touching 1 at its ends.
// The added constants are the low points of the later ones. At t = 0.5, u is about -0.045 and the
// weight is 0.7656.
float KinetraEaseOutBounce(float start, float end, float t) {
  constexpr float k = 7.5625f;
  float w;
  if (t < 0.36363637f) {
    w = k * t * t;
  } else if (t < 0.72727275f) {
    const float u = t - 0.54545456f;
    w = k * u * u + 0.75f;
  } else if (static_cast<double>(t) < 0.9090909090909091) {
    const float u = t - 0.8181818f;
    w = k * u * u + 0.9375f;
  } else {
    const float u = t - 0.95454544f;
    w = k * u * u + 0.984375f;
  }
  return start + (end - start) * w;
}
// The out bounce mirrored in time and value. It runs over 0..d, and start is added outside.
float KinetraEaseInBounce(float start, float end, float t) {
  const float d = end - start;
  return start + d - KinetraEaseOutBounce(0.0f, d, 1.0f - t);
}
// At t = 0.25 this is half of the in bounce at 0.5: (1 - 0.7656) / 2, about 0.117 of the distance.
float KinetraEaseInOutBounce(float start, float end, float t) {
  const float d = end - start;
  if (t < 0.5f) return start + (d - KinetraEaseOutBounce(0.0f, d, 1.0f - t * 2.0f)) * 0.5f;
  return start + KinetraEaseOutBounce(0.0f, d, t * 2.0f - 1.0f) * 0.5f + d * 0.5f;
}

float KinetraEaseInBack(float start, float end, float t) {
  return start + (end - start) * t * t * ((kBack + 1.0f) * t - kBack);
}
// Mirrors the in curve, so it passes the end by about 0.1 of the distance near t = 0.58 and then
// returns.
float KinetraEaseOutBack(float start, float end, float t) {
  const float u = t - 1.0f;
  return start + (end - start) * (u * u * ((kBack + 1.0f) * u + kBack) + 1.0f);
}
float KinetraEaseInOutBack(float start, float end, float t) {
  const float d = end - start;
  const float t2 = t * 2.0f;
  if (t2 < 1.0f) return start + d / 2.0f * (t2 * t2 * ((kBackInOut + 1.0f) * t2 - kBackInOut));
  const float u = t2 - 2.0f;
  return start + d / 2.0f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
}

float KinetraEaseInElastic(float start, float end, float t) {
  const float d = end - start;
  // The ends are returned directly, because the formula leaves a small remainder of the
  // oscillation at t = 0.
  if (t == 0.0f) return start;
  if (t == 1.0f) return start + d;
  const float e = t - 1.0f;
  return start - d * Pow2(10.0f * e) * Mathf::Sin((e - kShift) * (2.0f * kPi) / kPeriod);
}
float KinetraEaseOutElastic(float start, float end, float t) {
  const float d = end - start;
  if (t == 0.0f) return start;
  if (t == 1.0f) return start + d;
  return start + d + d * Pow2(-10.0f * t) * Mathf::Sin((t - kShift) * (2.0f * kPi) / kPeriod);
}
float KinetraEaseInOutElastic(float start, float end, float t) {
  const float d = end - start;
  if (t == 0.0f) return start;
  const float t2 = t * 2.0f;
  if (t2 == 2.0f) return start + d;
  // e is 0 at the join, where the sine is -1, so both halves meet at the midpoint.
  const float e = t2 - 1.0f;
  if (t2 < 1.0f) return start - d / 2.0f * Pow2(10.0f * e) * Mathf::Sin((e - kShift) * (2.0f * kPi) / kPeriod);
  return start + d + d / 2.0f * Pow2(-10.0f * e) * Mathf::Sin((e - kShift) * (2.0f * kPi) / kPeriod);
}

// The table is indexed by the numeric value of the kind, so its order must follow EaseKind. A new
// kind needs an entry at its own position. Callers must expect null for a value outside the range.
KinetraEasingDelegate KinetraEasingFor(EaseKind kind) noexcept {
  static constexpr KinetraEasingDelegate kCurves[kEaseKindCount] = {
      KinetraEaseInQuad,    KinetraEaseOutQuad,    KinetraEaseInOutQuad,    KinetraEaseInCubic,
      KinetraEaseOutCubic,  KinetraEaseInOutCubic, KinetraEaseInQuart,      KinetraEaseOutQuart,
      KinetraEaseInOutQuart, KinetraEaseInQuint,   KinetraEaseOutQuint,     KinetraEaseInOutQuint,
      KinetraEaseInSine,    KinetraEaseOutSine,    KinetraEaseInOutSine,    KinetraEaseInExpo,
      KinetraEaseOutExpo,   KinetraEaseInOutExpo,  KinetraEaseInCirc,       KinetraEaseOutCirc,
      KinetraEaseInOutCirc, KinetraEaseLinear,     KinetraEaseSpring,       KinetraEaseInBounce,
      KinetraEaseOutBounce, KinetraEaseInOutBounce, KinetraEaseInBack,      KinetraEaseOutBack,
      KinetraEaseInOutBack, KinetraEaseInElastic,  KinetraEaseOutElastic,   KinetraEaseInOutElastic,
  };
  const auto n = static_cast<std::int32_t>(kind);
  return n >= 0 && n < kEaseKindCount ? kCurves[n] : nullptr;
}

// Corrects by one turn and does not wrap the result: 10 to 350 runs down to -10, and 350 to 10
// runs up to 370. The angles should therefore be less than two turns apart.
float KinetraEaseAngleLerp(float start, float end, float value) {
  const float diff = end - start;
  if (diff < -180.0f) return start + (360.0f - start + end) * value;
  if (diff > 180.0f) return start - (360.0f - end + start) * value;
  return start + diff * value;
}

float KinetraPunchCurve(float amplitude, float value) {
  // At 1 the period of 0.3 does not end on a whole cycle, so the formula would leave a small
  // offset without this test.
  if (value == 0.0f || value == 1.0f) return 0.0f;
  return amplitude * Pow2(-10.0f * value) * Mathf::Sin(value * (2.0f * kPi) / kPeriod);
}

}  // namespace ludomat::tween
