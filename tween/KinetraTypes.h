#pragma once
// The tween engine's enumerations and its defaults record.
//
// Ease kind numbers are stored scene data: they never change. 16 is the default curve,
// 21 (linear) the default of the colour, audio and value tweens and of the tween actions;
// a kind outside 0..31 (the punch tweens use 32) selects no curve.

#include <cstdint>
#include <iterator>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"

namespace ludomat::tween {

enum class EaseKind : std::int32_t {
  EaseInQuad = 0,
  EaseOutQuad = 1,
  EaseInOutQuad = 2,
  EaseInCubic = 3,
  EaseOutCubic = 4,
  EaseInOutCubic = 5,
  EaseInQuart = 6,
  EaseOutQuart = 7,
  EaseInOutQuart = 8,
  EaseInQuint = 9,
  EaseOutQuint = 10,
  EaseInOutQuint = 11,
  EaseInSine = 12,
  EaseOutSine = 13,
  EaseInOutSine = 14,
  EaseInExpo = 15,
  EaseOutExpo = 16,
  EaseInOutExpo = 17,
  EaseInCirc = 18,
  EaseOutCirc = 19,
  EaseInOutCirc = 20,
  Linear = 21,
  Spring = 22,
  EaseInBounce = 23,
  EaseOutBounce = 24,
  EaseInOutBounce = 25,
  EaseInBack = 26,
  EaseOutBack = 27,
  EaseInOutBack = 28,
  EaseInElastic = 29,
  EaseOutElastic = 30,
  EaseInOutElastic = 31,
  // Outside the curves: no easing (punch tweens).
  Punch = 32,
};
inline constexpr int kEaseKindCount = 32;

enum class LoopKind : std::int32_t { None = 0, Loop = 1, PingPong = 2 };

// Material colour properties a colour tween sets on renderers; each member's registered
// name is the property's name.
enum class ColorProperty : std::int32_t { Color = 0, SpecColor = 1, Emission = 2, ReflectColor = 3 };
inline constexpr std::string_view kColorPropertyNames[] = {"_Color", "_SpecColor", "_Emission", "_ReflectColor"};

// Member names, by number (matched without regard to letter case when given as text).
inline constexpr std::string_view kEaseNames[] = {
    "easeInQuad",     "easeOutQuad",      "easeInOutQuad",  "easeInCubic",   "easeOutCubic",  "easeInOutCubic",
    "easeInQuart",    "easeOutQuart",     "easeInOutQuart", "easeInQuint",   "easeOutQuint",  "easeInOutQuint",
    "easeInSine",     "easeOutSine",      "easeInOutSine",  "easeInExpo",    "easeOutExpo",   "easeInOutExpo",
    "easeInCirc",     "easeOutCirc",      "easeInOutCirc",  "linear",        "spring",        "easeInBounce",
    "easeOutBounce",  "easeInOutBounce",  "easeInBack",     "easeOutBack",   "easeInOutBack", "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "punch"};
static_assert(std::size(kEaseNames) == kEaseKindCount + 1);
inline constexpr std::string_view kLoopNames[] = {"none", "loop", "pingPong"};
inline constexpr std::string_view kSpaceNames[] = {"World", "Self"};

struct KinetraDefaults {
  static constexpr float time = 1.0f;
  static constexpr float delay = 0.0f;
  static constexpr ColorProperty colorProperty = ColorProperty::Color;
  static constexpr EaseKind easeKind = EaseKind::EaseOutExpo;
  static constexpr bool isLocal = false;
  static constexpr engine::Space space = engine::Space::Self;
  static constexpr engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr float updateTimePercentage = 0.05f;
  static constexpr float updateTime = 0.05f;
  static constexpr int cameraFadeDepth = 999999;
  static constexpr float lookAhead = 0.05f;
  static constexpr bool realTime = false;
  static constexpr engine::Vector3 up{0.0f, 1.0f, 0.0f};
};
static_assert(static_cast<int>(KinetraDefaults::easeKind) == 16);
static_assert(static_cast<int>(EaseKind::Linear) == 21);

}  // namespace ludomat::tween
