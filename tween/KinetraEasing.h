#pragma once
// The easing curves: each maps (start, end, value) to the eased value, in single
// precision, without clamping the value (except the linear and spring curves). Plus the
// angle interpolation on the shorter arc and the punch curve.

#include "tween/KinetraTypes.h"

namespace ludomat::tween {

// A curve: (start, end, value) -> eased value. Plain function pointers: selecting and
// calling one allocates nothing.
using KinetraEasingDelegate = float (*)(float start, float end, float value);

float KinetraEaseLinear(float start, float end, float value);
float KinetraEaseSpring(float start, float end, float value);
float KinetraEaseInQuad(float start, float end, float value);
float KinetraEaseOutQuad(float start, float end, float value);
float KinetraEaseInOutQuad(float start, float end, float value);
float KinetraEaseInCubic(float start, float end, float value);
float KinetraEaseOutCubic(float start, float end, float value);
float KinetraEaseInOutCubic(float start, float end, float value);
float KinetraEaseInQuart(float start, float end, float value);
float KinetraEaseOutQuart(float start, float end, float value);
float KinetraEaseInOutQuart(float start, float end, float value);
float KinetraEaseInQuint(float start, float end, float value);
float KinetraEaseOutQuint(float start, float end, float value);
float KinetraEaseInOutQuint(float start, float end, float value);
float KinetraEaseInSine(float start, float end, float value);
float KinetraEaseOutSine(float start, float end, float value);
float KinetraEaseInOutSine(float start, float end, float value);
float KinetraEaseInExpo(float start, float end, float value);
float KinetraEaseOutExpo(float start, float end, float value);
float KinetraEaseInOutExpo(float start, float end, float value);
float KinetraEaseInCirc(float start, float end, float value);
float KinetraEaseOutCirc(float start, float end, float value);
float KinetraEaseInOutCirc(float start, float end, float value);
float KinetraEaseInBounce(float start, float end, float value);
float KinetraEaseOutBounce(float start, float end, float value);
float KinetraEaseInOutBounce(float start, float end, float value);
float KinetraEaseInBack(float start, float end, float value);
float KinetraEaseOutBack(float start, float end, float value);
float KinetraEaseInOutBack(float start, float end, float value);
float KinetraEaseInElastic(float start, float end, float value);
float KinetraEaseOutElastic(float start, float end, float value);
float KinetraEaseInOutElastic(float start, float end, float value);

// The curve of a kind 0..31; null for any other kind.
KinetraEasingDelegate KinetraEasingFor(EaseKind kind) noexcept;

// Degrees along the shorter arc (350 -> 10 runs through 360).
float KinetraEaseAngleLerp(float start, float end, float value);
// A decaying oscillation of period 0.3, at rest at 0 and at 1.
float KinetraPunchCurve(float amplitude, float value);

}  // namespace ludomat::tween
