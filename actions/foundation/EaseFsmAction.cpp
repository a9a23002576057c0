/*
 * Turns elapsed time into a progress value and the progress into eased channel values. OnEnter
 * picks one of the plain functions in Ease by its kind number and restarts the clocks; OnUpdate
 * first counts down the delay, then divides the running time by the duration and calls the picked
 * function once per channel with that same progress. The flags waiting, running and done carry the
 * stage of a run from one update to the next.
 */
#include "actions/foundation/EaseFsmAction.h"

#include <cmath>

#include "actions/foundation/CompareHelpers.h"
#include "core/FsmTime.h"
#include "engine/player/Time.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionCategory.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

float Clamp01(float p) { return p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p); }
float Exp2(float x) { return static_cast<float>(std::exp2(static_cast<double>(x))); }
float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float Cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
float Sqrt(float x) { return std::sqrt(x); }

}  // namespace

// ---- ease functions -----------------------------------------------------------------------

float Ease::Linear(float s, float e, float p) { return s + (e - s) * Clamp01(p); }

// A difference of more than half a turn goes the other way round, and the result is not wrapped:
// 350 to 10 differs by -340, so it moves up by 20 and ends at 370, while 10 to 350 ends at -10.
float Ease::Angle(float s, float e, float p) {
  const float g = e - s;
  if (g < -180.0f) return s + (360.0f - s + e) * p;
  if (g > 180.0f) return s - (360.0f - e + s) * p;
  return s + g * p;
}

float Ease::Spring(float s, float e, float p) {
  // Above 1 the base 1 - q would be negative, and pow gives no number for that with the exponent
  // 2.2, hence the clamp. Inside the range the curve overshoots: k is about 1.05 at p = 0.5 and
  // settles to 1 at p = 1.
  const float q = Clamp01(p);
  const float k = (Sin(q * kPi * (0.2f + 2.5f * q * q * q)) *
                       static_cast<float>(std::pow(static_cast<double>(1.0f - q), 2.2)) +
                   q) *
                  (1.0f + 1.2f * (1.0f - q));
  return s + (e - s) * k;
}

float Ease::InQuad(float s, float e, float p) { return s + (e - s) * p * p; }
float Ease::OutQuad(float s, float e, float p) { return s - (e - s) * p * (p - 2.0f); }
// Both halves meet at s + d / 2. The second half counts w from the middle (0 to 1), where the
// cubic, quart and quint versions count it from the end (-1 to 0); p = 0.75 gives 0.875 of the
// way.
float Ease::InOutQuad(float s, float e, float p) {
  const float d = e - s;
  const float u = 2.0f * p;
  if (u < 1.0f) return s + d / 2.0f * u * u;
  const float w = u - 1.0f;
  return s - d / 2.0f * (w * (w - 2.0f) - 1.0f);
}

float Ease::InCubic(float s, float e, float p) { return s + (e - s) * p * p * p; }
float Ease::OutCubic(float s, float e, float p) {
  const float w = p - 1.0f;
  return s + (e - s) * (w * w * w + 1.0f);
}
float Ease::InOutCubic(float s, float e, float p) {
  const float d = e - s;
  const float u = 2.0f * p;
  if (u < 1.0f) return s + d / 2.0f * u * u * u;
  const float w = u - 2.0f;
  return s + d / 2.0f * (w * w * w + 2.0f);
}

float Ease::InQuart(float s, float e, float p) { return s + (e - s) * p * p * p * p; }
// The fourth power of w is not negative, so the signs are the reverse of those in OutCubic: p =
// 0.5 gives 1 - 0.0625 = 0.9375 of the way.
float Ease::OutQuart(float s, float e, float p) {
  const float w = p - 1.0f;
  return s - (e - s) * (w * w * w * w - 1.0f);
}
float Ease::InOutQuart(float s, float e, float p) {
  const float d = e - s;
  const float u = 2.0f * p;
  if (u < 1.0f) return s + d / 2.0f * u * u * u * u;
  const float w = u - 2.0f;
  return s - d / 2.0f * (w * w * w * w - 2.0f);
}

float Ease::InQuint(float s, float e, float p) { return s + (e - s) * p * p * p * p * p; }
float Ease::OutQuint(float s, float e, float p) {
  const float w = p - 1.0f;
  return s + (e - s) * (w * w * w * w * w + 1.0f);
}
float Ease::InOutQuint(float s, float e, float p) {
  const float d = e - s;
  const float u = 2.0f * p;
  if (u < 1.0f) return s + d / 2.0f * u * u * u * u * u;
  const float w = u - 2.0f;
  return s + d / 2.0f * (w * w * w * w * w + 2.0f);
}

float Ease::InSine(float s, float e, float p) {
  const float d = e - s;
  return s + d - d * Cos(p * kHalfPi);
}
float Ease::OutSine(float s, float e, float p) { return s + (e - s) * Sin(p * kHalfPi); }
float Ease::InOutSine(float s, float e, float p) { return s - (e - s) / 2.0f * (Cos(kPi * p) - 1.0f); }

// The exponential curves do not land on their ends: InExpo starts about 0.001 (2 to the power -10)
// of the way in, OutExpo stops that far short, and InOutExpo misses each end by half as much.
float Ease::InExpo(float s, float e, float p) { return s + (e - s) * Exp2(10.0f * (p - 1.0f)); }
float Ease::OutExpo(float s, float e, float p) { return s + (e - s) * (1.0f - Exp2(-10.0f * p)); }
float Ease::InOutExpo(float s, float e, float p) {
  const float d = e - s;
  const float u = 2.0f * p;
  if (u < 1.0f) return s + d / 2.0f * Exp2(10.0f * (u - 1.0f));
  return s + d / 2.0f * (2.0f - Exp2(-10.0f * (u - 1.0f)));
}

// The root needs p within -1 to 1 (0 to 2 in OutCirc); beyond that the result is not a number. p =
// 0.6 gives 1 - 0.8 = 0.2 of the way.
float Ease::InCirc(float s, float e, float p) { return s - (e - s) * (Sqrt(1.0f - p * p) - 1.0f); }
float Ease::OutCirc(float s, float e, float p) {
  const float w = p - 1.0f;
  return s + (e - s) * Sqrt(1.0f - w * w);
}
float Ease::InOutCirc(float s, float e, float p) {
  const float d = e - s;
  const float u = 2.0f * p;
  if (u < 1.0f) return s - d / 2.0f * (Sqrt(1.0f - u * u) - 1.0f);
  const float w = u - 2.0f;
  return s + d / 2.0f * (Sqrt(1.0f - w * w) + 1.0f);
}

// Four parabolas of equal steepness, each reaching e where the next begins; their low points rise
// from 0 to 0.75, 0.9375 and 0.984375 of the way. p = 0.5 falls in the second and gives about
// 0.766.
float Ease::Bounce(float s, float e, float p) {
  const float d = e - s;
  if (p < 0.36363637f) return s + d * (7.5625f * p * p);
  if (p < 0.72727275f) {
    const float w = p - 0.54545456f;
    return s + d * (7.5625f * w * w + 0.75f);
  }
  // This one threshold is compared in double precision.
  if (static_cast<double>(p) < 2.5 / 2.75) {
    const float w = p - 0.8181818f;
    return s + d * (7.5625f * w * w + 0.9375f);
  }
  const float w = p - 0.95454544f;
  return s + d * (7.5625f * w * w + 0.984375f);
}

float Ease::InBack(float s, float e, float p) { return s + (e - s) * p * p * (2.70158f * p - 1.70158f); }
float Ease::OutBack(float s, float e, float p) {
  const float w = p - 1.0f;
  return s + (e - s) * (w * w * (2.70158f * w + 1.70158f) + 1.0f);
}
float Ease::InOutBack(float s, float e, float p) {
  const float d = e - s;
  const float u = 2.0f * p;
  if (u < 1.0f) return s + d / 2.0f * (u * u * (3.5949094f * u - 2.5949094f));
  const float w = u - 2.0f;
  return s + d / 2.0f * (w * w * (3.5949094f * w + 2.5949094f) + 2.0f);
}

// The ends are returned directly because the formula would miss e at p = 1 by about 0.0005 of the
// distance. In between it swings around e with a period of 0.3: p = 0.15 gives about 1.35 of the
// way.
float Ease::Elastic(float s, float e, float p) {
  if (p == 0.0f) return s;
  if (p == 1.0f) return e;
  const float d = e - s;
  return s + d + d * Exp2(-10.0f * p) * Sin((p - 0.075f) * kTwoPi / 0.3f);
}

// The enum has a fixed underlying type, so the cast is defined for any 32-bit number, and one
// without a case falls through to nullptr. A new kind needs a case here and a value in the
// registration below.
EaseFunction Ease::ForType(std::int32_t easeType) noexcept {
  switch (static_cast<EaseType>(easeType)) {
    case EaseType::easeInQuad: return &Ease::InQuad;
    case EaseType::easeOutQuad: return &Ease::OutQuad;
    case EaseType::easeInOutQuad: return &Ease::InOutQuad;
    case EaseType::easeInCubic: return &Ease::InCubic;
    case EaseType::easeOutCubic: return &Ease::OutCubic;
    case EaseType::easeInOutCubic: return &Ease::InOutCubic;
    case EaseType::easeInQuart: return &Ease::InQuart;
    case EaseType::easeOutQuart: return &Ease::OutQuart;
    case EaseType::easeInOutQuart: return &Ease::InOutQuart;
    case EaseType::easeInQuint: return &Ease::InQuint;
    case EaseType::easeOutQuint: return &Ease::OutQuint;
    case EaseType::easeInOutQuint: return &Ease::InOutQuint;
    case EaseType::easeInSine: return &Ease::InSine;
    case EaseType::easeOutSine: return &Ease::OutSine;
    case EaseType::easeInOutSine: return &Ease::InOutSine;
    case EaseType::easeInExpo: return &Ease::InExpo;
    case EaseType::easeOutExpo: return &Ease::OutExpo;
    case EaseType::easeInOutExpo: return &Ease::InOutExpo;
    case EaseType::easeInCirc: return &Ease::InCirc;
    case EaseType::easeOutCirc: return &Ease::OutCirc;
    case EaseType::easeInOutCirc: return &Ease::InOutCirc;
    case EaseType::linear: return &Ease::Linear;
    case EaseType::spring: return &Ease::Spring;
    case EaseType::bounce: return &Ease::Bounce;
    case EaseType::easeInBack: return &Ease::InBack;
    case EaseType::easeOutBack: return &Ease::OutBack;
    case EaseType::easeInOutBack: return &Ease::InOutBack;
    case EaseType::elastic: return &Ease::Elastic;
  }
  return nullptr;
}

// ---- the base -----------------------------------------------------------------------------

EaseFsmAction::EaseFsmAction() = default;

// Clearing easeFunction also drops the fallback that OnEnter keeps for an unknown kind. startTime
// and remainingDelay are left alone because OnEnter sets them.
void EaseFsmAction::Reset() {
  easeType = EaseType::linear;
  time = 1.0f;
  speed = NoneVar<FsmFloat>();
  delay = NoneVar<FsmFloat>();
  reverse = false;
  finishEvent.reset();
  realTime = false;
  easeFunction = nullptr;
  runningTime = 0.0f;
  lastTime = 0.0f;
  progress = 0.0f;
  startValues.clear();
  endValues.clear();
  easedValues.clear();
  endReached = false;
  waiting = false;
  done = false;
  running = false;
}

bool EaseFsmAction::Reversed() const noexcept { return Given(reverse) && reverse->Value; }

// OnUpdate indexes all three lists by the size of startValues, so their lengths must stay equal.
void EaseFsmAction::SetChannels(std::size_t n) {
  startValues.assign(n, 0.0f);
  endValues.assign(n, 0.0f);
  easedValues.assign(n, 0.0f);
}

void EaseFsmAction::FinishEase() {
  Finish();
  SendIfSet(*this, finishEvent);
}

void EaseFsmAction::OnEnter() {
  done = false;
  running = false;
  // A kind outside the table keeps the function chosen before (none at first).
  if (EaseFunction chosen = Ease::ForType(static_cast<std::int32_t>(easeType))) easeFunction = chosen;
  runningTime = 0.0f;
  progress = Reversed() ? 1.0f : 0.0f;
  endReached = false;
  startTime = FsmClock::RealtimeSinceStartup();
  lastTime = FsmClock::RealtimeSinceStartup() - startTime;
  // The delay is copied once per entry, while speed and time are read again at each running
  // update.
  remainingDelay = Given(delay) ? delay->Value : 0.0f;
  waiting = true;
}

// With realTime each call uses up the time since the previous one, so call it once per update:
// readings of 2.0 and then 2.5 give 0.5, and a second call right after gives about 0.
float EaseFsmAction::Step() {
  if (realTime) {
    const float now = FsmClock::RealtimeSinceStartup() - startTime;
    realDelta = now - lastTime;
    lastTime = now;
    return realDelta;
  }
  return engine::Time::deltaTime();
}

void EaseFsmAction::OnUpdate() {
  if (waiting && !running) {
    // Also true for a delay that is not a number.
    if (!(remainingDelay >= 0.0f)) {
      // There is no return in this branch: the update that ends the delay also takes the first
      // running step.
      waiting = false;
      running = true;
      // Restarting the clock keeps delay time out of the run, so in real time the first running
      // step is close to 0.
      startTime = FsmClock::RealtimeSinceStartup();
      lastTime = FsmClock::RealtimeSinceStartup() - startTime;
    } else {
      // A delay of 0.05 with steps of 0.02 leaves 0.03, 0.01 and -0.01, so the run starts on the
      // fourth update.
      remainingDelay -= Step();
      return;
    }
  }
  if (!running || done) return;

  const float step = Step();
  runningTime += Given(speed) ? step * speed->Value : step;
  // With a duration of 0, a positive running time gives infinity and a zero one gives not a
  // number; both count as the end below. Time 2, speed 2 and a first step of 0.25 give 0.25, or a
  // progress of 0.75 when reversed.
  const float fraction = runningTime / ValueOf(time);
  progress = Reversed() ? 1.0f - fraction : fraction;

  // Not a number ends the run too.
  const bool atEnd = Reversed() ? !(progress > 0.0f) : !(progress < 1.0f);
  // progress may lie past the end here, so returning keeps the ease function from being called
  // with it. Clearing running makes Easing() false, which stops the previous frame's values from
  // being copied again.
  if (atEnd) {
    endReached = true;
    done = true;
    running = false;
    return;
  }
  if (easeFunction == nullptr) return;
  const std::size_t n = startValues.size();
  for (std::size_t i = 0; i < n; ++i) easedValues[i] = easeFunction(startValues[i], endValues[i], progress);
}

// ---- registration -------------------------------------------------------------------------

void RegisterEaseFsmActionTypes(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  reg.type<EaseType>(ns, "EaseType")
      .value("easeInQuad", EaseType::easeInQuad)
      .value("easeOutQuad", EaseType::easeOutQuad)
      .value("easeInOutQuad", EaseType::easeInOutQuad)
      .value("easeInCubic", EaseType::easeInCubic)
      .value("easeOutCubic", EaseType::easeOutCubic)
      .value("easeInOutCubic", EaseType::easeInOutCubic)
      .value("easeInQuart", EaseType::easeInQuart)
      .value("easeOutQuart", EaseType::easeOutQuart)
      .value("easeInOutQuart", EaseType::easeInOutQuart)
      .value("easeInQuint", EaseType::easeInQuint)
      .value("easeOutQuint", EaseType::easeOutQuint)
      .value("easeInOutQuint", EaseType::easeInOutQuint)
      .value("easeInSine", EaseType::easeInSine)
      .value("easeOutSine", EaseType::easeOutSine)
      .value("easeInOutSine", EaseType::easeInOutSine)
      .value("easeInExpo", EaseType::easeInExpo)
      .value("easeOutExpo", EaseType::easeOutExpo)
      .value("easeInOutExpo", EaseType::easeInOutExpo)
      .value("easeInCirc", EaseType::easeInCirc)
      .value("easeOutCirc", EaseType::easeOutCirc)
      .value("easeInOutCirc", EaseType::easeInOutCirc)
      .value("linear", EaseType::linear)
      .value("spring", EaseType::spring)
      .value("bounce", EaseType::bounce)
      .value("easeInBack", EaseType::easeInBack)
      .value("easeOutBack", EaseType::easeOutBack)
      .value("easeInOutBack", EaseType::easeInOutBack)
      .value("elastic", EaseType::elastic);

  const auto required = ParamRequiredAttribute();
  // Only the settings are registered, in the order the class declares them; the run state, such as
  // the flags and channels, stays out.
  reg.type<EaseFsmAction>(ns, "EaseFsmAction")
      .base<FsmStateAction>()
      .abstract()
      .field("time", &EaseFsmAction::time, required)
      .field("speed", &EaseFsmAction::speed)
      .field("delay", &EaseFsmAction::delay)
      .field("easeType", &EaseFsmAction::easeType, required)
      .field("reverse", &EaseFsmAction::reverse)
      .field("finishEvent", &EaseFsmAction::finishEvent)
      .field("realTime", &EaseFsmAction::realTime);
}

}  // namespace ludomat::actions
