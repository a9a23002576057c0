#pragma once
// EaseFsmAction: the base of the actions that move one or more float channels from start
// values to end values over a set time, shaped by an ease function (the ease actions and
// MoveObject). The base owns the timing: an optional delay, a speed factor, the reverse
// direction, scaled game time or the kit's real-time clock; a derived action fills the
// channels and writes the results.
//
// The calling contract of a derived action:
//   OnEnter:  EaseFsmAction::OnEnter(); then SetChannels(n) and fill startValues and
//             endValues (n entries each).
//   OnUpdate: EaseFsmAction::OnUpdate(); then, while Easing(), copy easedValues into
//             its variable or object; when `endReached`, write the exact end value (the
//             start value when Reversed()) and finish (FinishEase sends the finish event).
// The base never writes the eased values on the frame that reaches the end, and sets
// endReached exactly once per run: after it, the update hook changes nothing.
//
// Timing of one run: entry sets the waiting flag; the delay (none: 0) is tested before it
// is counted down, so a delay of 0 starts the ease on the second update and a negative
// delay on the first. Each running update adds the frame time (times the speed when one
// is given) to the running time; progress = running time / duration, 1 - that when
// reversed, and the end is reached once the progress is not below 1 (reversed: not above
// 0), a duration of 0 at the first running update.

#include <cstdint>
#include <memory>
#include <vector>

#include "actions/foundation/CompareHelpers.h"
#include "core/FsmEvent.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

// The ease kinds, shared by every ease action and MoveObject (scene files give the number
// or the name). The angle ease exists as a function but no kind selects it.
enum class EaseType : std::int32_t {
  easeInQuad = 0,
  easeOutQuad = 1,
  easeInOutQuad = 2,
  easeInCubic = 3,
  easeOutCubic = 4,
  easeInOutCubic = 5,
  easeInQuart = 6,
  easeOutQuart = 7,
  easeInOutQuart = 8,
  easeInQuint = 9,
  easeOutQuint = 10,
  easeInOutQuint = 11,
  easeInSine = 12,
  easeOutSine = 13,
  easeInOutSine = 14,
  easeInExpo = 15,
  easeOutExpo = 16,
  easeInOutExpo = 17,
  easeInCirc = 18,
  easeOutCirc = 19,
  easeInOutCirc = 20,
  linear = 21,
  spring = 22,
  bounce = 23,
  easeInBack = 24,
  easeOutBack = 25,
  easeInOutBack = 26,
  elastic = 27,
};

// An ease function: the value between start and end at a progress (0 start, 1 end).
using EaseFunction = float (*)(float start, float end, float progress);

// The ease functions, in single precision. Only linear, spring, angle and elastic treat
// the progress specially (clamping it, or the exact ends 0 and 1); the others extrapolate
// beyond 0..1.
struct Ease {
  static float Linear(float s, float e, float p);
  // Angles in degrees, the shorter way round a 360-degree circle (not clamped).
  static float Angle(float s, float e, float p);
  static float Spring(float s, float e, float p);
  static float InQuad(float s, float e, float p);
  static float OutQuad(float s, float e, float p);
  static float InOutQuad(float s, float e, float p);
  static float InCubic(float s, float e, float p);
  static float OutCubic(float s, float e, float p);
  static float InOutCubic(float s, float e, float p);
  static float InQuart(float s, float e, float p);
  static float OutQuart(float s, float e, float p);
  static float InOutQuart(float s, float e, float p);
  static float InQuint(float s, float e, float p);
  static float OutQuint(float s, float e, float p);
  static float InOutQuint(float s, float e, float p);
  static float InSine(float s, float e, float p);
  static float OutSine(float s, float e, float p);
  static float InOutSine(float s, float e, float p);
  static float InExpo(float s, float e, float p);
  static float OutExpo(float s, float e, float p);
  static float InOutExpo(float s, float e, float p);
  static float InCirc(float s, float e, float p);
  static float OutCirc(float s, float e, float p);
  static float InOutCirc(float s, float e, float p);
  static float Bounce(float s, float e, float p);
  static float InBack(float s, float e, float p);
  static float OutBack(float s, float e, float p);
  static float InOutBack(float s, float e, float p);
  static float Elastic(float s, float e, float p);

  // The function of a kind; none for a number outside 0..27.
  static EaseFunction ForType(std::int32_t easeType) noexcept;
};

class EaseFsmAction : public FsmStateAction {
 public:
  // Registered fields, in this order, with their reset values (which a scene file's
  // readable action also starts from).
  Var<FsmFloat> time = 1.0f;               // duration in seconds, before the speed factor
  Var<FsmFloat> speed = NoneVar<FsmFloat>();  // optional: factor on every time step (none: 1)
  Var<FsmFloat> delay = NoneVar<FsmFloat>();  // optional: seconds to wait after entry (none: 0)
  EaseType easeType = EaseType::linear;
  Var<FsmBool> reverse = false;  // optional: run from the end values back to the start values
  std::shared_ptr<FsmEvent> finishEvent;
  bool realTime = false;  // time on the kit clock, which ignores the time scale

  EaseFsmAction();

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 protected:
  // The reverse parameter is given and true.
  bool Reversed() const noexcept;
  // Makes the three channel lists n entries long (zeros), keeping their storage.
  void SetChannels(std::size_t n);
  // Finishes the action, then sends the finish event (when one is set).
  void FinishEase();
  // Running with an ease function: easedValues hold this frame's results. Without one (a
  // kind outside the table and none chosen before) nothing is eased, so nothing is copied.
  bool Easing() const noexcept { return running && easeFunction != nullptr; }

  // The function chosen at entry; none until a valid kind was entered.
  EaseFunction easeFunction = nullptr;
  float runningTime = 0.0f;
  // Kit-clock reading at the previous real-time step, relative to startTime.
  float lastTime = 0.0f;
  float startTime = 0.0f;
  float realDelta = 0.0f;
  float remainingDelay = 0.0f;
  // Running time / duration (1 - that when reversed); not clamped.
  float progress = 0.0f;
  std::vector<float> startValues;
  std::vector<float> endValues;
  std::vector<float> easedValues;
  // Set once per run, when the progress passes the end.
  bool endReached = false;
  bool waiting = false;
  bool done = false;
  // From the end of the delay until the end is reached.
  bool running = false;

 private:
  // The time step of one running frame.
  float Step();
};

// Registers the ease kind enumeration and the abstract base.
void RegisterEaseFsmActionTypes(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
