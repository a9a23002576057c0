/*
 * Computes values for state-machine variables: assignments, arithmetic, clamps, random picks,
 * curve samples, timed interpolation and trigonometry. The usual path is a read through ValueOf, a
 * calculation on plain values, and a write through SetResult. Actions built on EveryFrameAction
 * put this path in DoWork and leave its timing to that base, while the ones built straight on
 * FsmStateAction do it in OnEnter and must call Finish themselves. FloatInterpolate also carries a
 * clock from OnEnter into OnUpdate. RegisterMathActions describes the enumerations and actions,
 * with their editable fields, to the type registry.
 */
#include "actions/core/MathActions.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "actions/foundation/CompareHelpers.h"
#include "core/FsmTime.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/player/Time.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionCategory.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

namespace {

// The degree and radian factors of the trigonometry actions.
constexpr float kRad2Deg = 57.29578f;
// The two factors are 180 / pi and pi / 180, each rounded to float, so an angle converted there
// and back can differ in its last digits.
constexpr float kDeg2Rad = 0.017453292f;

// Applied to what an arc function returns, since those yield radians: 1.5707964 becomes about 90.
// An empty flag parameter reads as false and leaves the angle in radians.
float DegreesIf(float radians, const Var<FsmBool>& toDegrees) {
  return ValueOf(toDegrees) ? radians * kRad2Deg : radians;
}
// The counterpart for input angles, applied before the sine, cosine or tangent: 180 becomes about
// 3.1415927 when the flag reads true.
float RadiansIf(float angle, const Var<FsmBool>& degrees) { return ValueOf(degrees) ? angle * kDeg2Rad : angle; }

// Wrapping 32-bit arithmetic, done on unsigned values (signed overflow is undefined in C++).
std::int32_t Wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }
// The sum is taken modulo 2^32 and then read as signed: 2147483647 + 1 gives -2147483648.
std::int32_t AddWrapping(std::int32_t a, std::int32_t b) {
  return Wrap(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
// Wraps at the low end in the same way: -2147483648 - 1 gives 2147483647.
std::int32_t SubtractWrapping(std::int32_t a, std::int32_t b) {
  return Wrap(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
// Keeps the low 32 bits of the product: 65536 * 65536 is 2^32, so the result is 0.
std::int32_t MultiplyWrapping(std::int32_t a, std::int32_t b) {
  return Wrap(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace

// ---- setting and flipping -----------------------------------------------------------------

void SetBoolValue::Reset() {
  // The target goes back to NoneVar and the input is emptied, the pattern most resets here follow.
  // Until the input is given again, DoWork reads it as false.
  boolVariable = NoneVar<FsmBool>();
  boolValue.reset();
  everyFrame = false;
}
void SetBoolValue::DoWork() { SetResult(boolVariable, ValueOf(boolValue)); }

void SetFloatValue::Reset() {
  floatVariable = NoneVar<FsmFloat>();
  floatValue.reset();
  everyFrame = false;
}
// With everyFrame set, the value is written again at each update, so a change made elsewhere to
// the variable lasts no longer than the next run of this action.
void SetFloatValue::DoWork() { SetResult(floatVariable, ValueOf(floatValue)); }

void SetIntValue::Reset() {
  intVariable = NoneVar<FsmInt>();
  intValue.reset();
  everyFrame = false;
}
void SetIntValue::DoWork() { SetResult(intVariable, ValueOf(intValue)); }

void SetIntFromFloat::Reset() {
  intVariable = NoneVar<FsmInt>();
  floatValue.reset();
  everyFrame = false;
}
// The conversion drops the fraction instead of rounding: 2.9 gives 2 and -2.9 gives -2.
void SetIntFromFloat::DoWork() { SetResult(intVariable, engine::Mathf::SaturatingToInt(ValueOf(floatValue))); }

void BoolFlip::Reset() { boolVariable = NoneVar<FsmBool>(); }
void BoolFlip::OnEnter() {
  // The same variable is source and target, so entering the state twice restores the original
  // value.
  SetResult(boolVariable, !ValueOf(boolVariable));
  // There is no EveryFrameAction base here to end the action, so it has to finish itself after the
  // single flip.
  Finish();
}

// ---- operators ----------------------------------------------------------------------------

void BoolOperator::Reset() {
  // The operands get an actual false here, not an empty parameter as in the float and int
  // operators.
  firstBool = false;
  secondBool = false;
  operation = BoolOperation::And;
  result = NoneVar<FsmBool>();
  everyFrame = false;
}
void BoolOperator::DoWork() {
  const bool a = ValueOf(firstBool);
  const bool b = ValueOf(secondBool);
  // Both operands are read before the switch, so the result may name the same variable as one of
  // them. There is no default case: an operation value outside the four listed writes nothing.
  switch (operation) {
    case BoolOperation::And: SetResult(result, a && b); break;
    case BoolOperation::Nand: SetResult(result, !(a && b)); break;
    // Or and Xor differ in one case: with both operands true, Or gives true and Xor gives false.
    case BoolOperation::Or: SetResult(result, a || b); break;
    case BoolOperation::Xor: SetResult(result, a != b); break;
  }
}

void FloatOperator::Reset() {
  firstFloat.reset();
  secondFloat.reset();
  operation = MathOperation::Add;
  result = NoneVar<FsmFloat>();
  everyFrame = false;
}
void FloatOperator::DoWork() {
  const float a = ValueOf(firstFloat);
  const float b = ValueOf(secondFloat);
  switch (operation) {
    case MathOperation::Add: SetResult(result, a + b); break;
    case MathOperation::Subtract: SetResult(result, a - b); break;
    case MathOperation::Multiply: SetResult(result, a * b); break;
    // No test of the divisor is needed for floats: 1 / 0 gives infinity and 0 / 0 gives NaN, and
    // that value is stored.
    case MathOperation::Divide: SetResult(result, a / b); break;
    // Comparisons with NaN are false, so the second operand wins here and in Max: NaN and 5 give
    // 5, but 5 and NaN give NaN. Swapping the operands or using another minimum function would
    // change this.
    case MathOperation::Min: SetResult(result, a < b ? a : b); break;
    case MathOperation::Max: SetResult(result, a > b ? a : b); break;
  }
}

void IntOperator::Reset() {
  firstInt.reset();
  secondInt.reset();
  operation = MathOperation::Add;
  result = NoneVar<FsmInt>();
  everyFrame = false;
}
void IntOperator::DoWork() {
  const std::int32_t a = ValueOf(firstInt);
  const std::int32_t b = ValueOf(secondInt);
  switch (operation) {
    // Add, Subtract and Multiply go through the wrapping helpers because plain signed operators
    // would have undefined behaviour on overflow.
    case MathOperation::Add: SetResult(result, AddWrapping(a, b)); break;
    case MathOperation::Subtract: SetResult(result, SubtractWrapping(a, b)); break;
    case MathOperation::Multiply: SetResult(result, MultiplyWrapping(a, b)); break;
    case MathOperation::Divide:
      // C++ division truncates toward zero, as wanted; the two undefined cases write nothing.
      if (b == 0 || (a == std::numeric_limits<std::int32_t>::min() && b == -1)) return;
      // Truncation shows with negative operands: -7 / 2 gives -3, where a floor would give -4.
      // When the check above returns early, the result variable keeps the value it had.
      SetResult(result, a / b);
      break;
    case MathOperation::Min: SetResult(result, a < b ? a : b); break;
    case MathOperation::Max: SetResult(result, a > b ? a : b); break;
  }
}

void FloatAdd::Reset() {
  floatVariable = NoneVar<FsmFloat>();
  amount.reset();
  everyFrame = false;
  perSecond = false;
}
void FloatAdd::DoWork() {
  // With perSecond the amount is a rate: an amount of 3 and a frame time of 0.02 give a step of
  // 0.06. Used without everyFrame, that one step is all that is added.
  const float step = perSecond ? ValueOf(amount) * engine::Time::deltaTime() : ValueOf(amount);
  // The variable is read back at each run, so repeated runs accumulate: starting at 10 with an
  // amount of 2, three runs give 16.
  SetResult(floatVariable, ValueOf(floatVariable) + step);
}

void FloatSubtract::Reset() {
  floatVariable = NoneVar<FsmFloat>();
  amount.reset();
  everyFrame = false;
  perSecond = false;
}
void FloatSubtract::DoWork() {
  // The step is scaled as in FloatAdd and then taken away, so a negative amount raises the
  // variable.
  const float step = perSecond ? ValueOf(amount) * engine::Time::deltaTime() : ValueOf(amount);
  SetResult(floatVariable, ValueOf(floatVariable) - step);
}

void FloatAddMultiple::Reset() {
  // With the list emptied, the loop in DoWork has no entry to visit and the sum variable is not
  // written at all.
  floats.clear();
  sumVariable = NoneVar<FsmFloat>();
  everyFrame = false;
}
void FloatAddMultiple::DoWork() {
  // The sum is not cleared first: a variable at 10 with entries 1 and 2 ends at 13, and a second
  // run takes it to 16. An entry naming the sum variable itself reads the partial sum reached so
  // far.
  for (const auto& entry : floats) SetResult(sumVariable, ValueOf(sumVariable) + ValueOf(entry));
}

void FloatMultiply::Reset() {
  floatVariable = NoneVar<FsmFloat>();
  factor.reset();
  everyFrame = false;
}
// Repeated runs compound: 2 with a factor of 3 becomes 6, then 18. An empty factor reads as 0 and
// turns a finite value into zero.
void FloatMultiply::DoWork() { SetResult(floatVariable, ValueOf(floatVariable) * ValueOf(factor)); }

void FloatDivide::Reset() {
  floatVariable = NoneVar<FsmFloat>();
  divisor.reset();
  everyFrame = false;
}
// An empty divisor reads as 0, so a nonzero finite variable becomes an infinity instead of staying
// as it was.
void FloatDivide::DoWork() { SetResult(floatVariable, ValueOf(floatVariable) / ValueOf(divisor)); }

void IntAdd::Reset() {
  intVariable = NoneVar<FsmInt>();
  amount.reset();
  everyFrame = false;
}
// Uses the wrapping sum, so a counter that passes 2147483647 continues from -2147483648.
void IntAdd::DoWork() { SetResult(intVariable, AddWrapping(ValueOf(intVariable), ValueOf(amount))); }

// ---- clamps and rounding ------------------------------------------------------------------

void FloatAbs::Reset() {
  floatVariable = NoneVar<FsmFloat>();
  everyFrame = false;
}
// Running this again changes nothing further, since the stored value is already without its sign;
// a NaN stays NaN.
void FloatAbs::DoWork() { SetResult(floatVariable, std::fabs(ValueOf(floatVariable))); }

void FloatClamp::Reset() {
  floatVariable = NoneVar<FsmFloat>();
  minimum.reset();
  maximum.reset();
  everyFrame = false;
}
void FloatClamp::DoWork() {
  const float v = ValueOf(floatVariable);
  const float min = ValueOf(minimum);
  const float max = ValueOf(maximum);
  // Writes only when a bound is crossed: with bounds 0 and 10, 15 becomes 10, while 10 itself is
  // left unwritten. A NaN fails both comparisons and so stays in the variable.
  if (v < min) SetResult(floatVariable, min);
  else if (v > max) SetResult(floatVariable, max);
}

void IntClamp::Reset() {
  intVariable = NoneVar<FsmInt>();
  minimum.reset();
  maximum.reset();
  everyFrame = false;
}
void IntClamp::DoWork() {
  const std::int32_t v = ValueOf(intVariable);
  const std::int32_t min = ValueOf(minimum);
  const std::int32_t max = ValueOf(maximum);
  // Both bounds belong to the allowed range: with 1 and 6, 0 becomes 1, 9 becomes 6, and 1 and 6
  // stay untouched.
  if (v < min) SetResult(intVariable, min);
  else if (v > max) SetResult(intVariable, max);
}

void FloatFloor::Reset() {
  floatVariable.reset();
  floatResult = NoneVar<FsmFloat>();
  intResult = NoneVar<FsmInt>();
  everyFrame = false;
}
void FloatFloor::DoWork() {
  // Flooring goes toward negative infinity, so -2.5 gives -3.
  const float floored = std::floor(ValueOf(floatVariable));
  SetResult(floatResult, floored);
  // Converting the floored value, not the input, keeps the two results in step: -2.5 stores -3 in
  // both, whereas converting the input directly would give -2. Beyond the int range the int result
  // saturates while the float keeps its size.
  SetResult(intResult, engine::Mathf::SaturatingToInt(floored));
}

// ---- random values ------------------------------------------------------------------------

void RandomBool::Reset() { result = NoneVar<FsmBool>(); }
void RandomBool::OnEnter() {
  // Integer arguments select the range that excludes its maximum, so the draw is 0 to 99 and the
  // 50 values from 0 to 49 give true.
  SetResult(result, engine::Random::Range(0, 100) < 50);
  Finish();
}

void RandomFloat::Reset() {
  minimum = 0.0f;
  maximum = 1.0f;
  result = NoneVar<FsmFloat>();
}
void RandomFloat::OnEnter() {
  // Both bounds are floats, so this draws a fractional value and not a whole number as RandomInt
  // does.
  SetResult(result, engine::Random::Range(ValueOf(minimum), ValueOf(maximum)));
  Finish();
}

void RandomInt::Reset() {
  minimum = 0;
  maximum = 100;
  result = NoneVar<FsmInt>();
  inclusiveMaximum = false;
}
void RandomInt::OnEnter() {
  const std::int32_t max = ValueOf(maximum);
  // The integer range leaves out its maximum, so including it means asking for one more: 1 to 6
  // inclusive becomes Range(1, 7). The addition uses the wrapping helper because max + 1 on signed
  // values is undefined at the int maximum.
  SetResult(result, engine::Random::Range(ValueOf(minimum), inclusiveMaximum ? AddWrapping(max, 1) : max));
  Finish();
}

// ---- curves and interpolation -------------------------------------------------------------

void SampleCurve::Reset() {
  curve.reset();
  sampleAt.reset();
  result = NoneVar<FsmFloat>();
  everyFrame = false;
}
void SampleCurve::DoWork() {
  // The pointer must be tested before HasCurve is called through it. Testing the result here as
  // well avoids evaluating a curve whose sample has nowhere to go.
  if (!curve || !curve->HasCurve() || !result) return;
  SetResult(result, curve->curve.Evaluate(ValueOf(sampleAt)));
}

void FloatInterpolate::Reset() {
  mode = InterpolationType::Linear;
  from.reset();
  to.reset();
  // The duration resets to one second rather than to empty, which would read as 0 and be the
  // divisor in OnUpdate.
  time = 1.0f;
  result = NoneVar<FsmFloat>();
  finishEvent.reset();
  realTime = false;
}

void FloatInterpolate::OnEnter() {
  // Both clocks are set again at each entry, so returning to the state starts the interpolation
  // from the beginning.
  startTime_ = FsmClock::RealtimeSinceStartup();
  currentTime_ = 0.0f;
  // Without a result there is nothing to animate: the action finishes at once, and the finish
  // event is not sent on this path.
  if (!result) {
    Finish();
    return;
  }
  // Stores the start value at entry, so the variable does not hold its old value until the first
  // update.
  SetResult(result, ValueOf(from));
}

void FloatInterpolate::OnUpdate() {
  // Real time is the distance from the stamp taken in OnEnter, while the other mode adds up the
  // frame times of the updates that ran.
  if (realTime) currentTime_ = FsmClock::RealtimeSinceStartup() - startTime_;
  else currentTime_ += engine::Time::deltaTime();
  // Duration and end points are read at every update, so changing their variables midway takes
  // effect at once. For a duration of 4, one elapsed second gives t = 0.25.
  const float t = currentTime_ / ValueOf(time);
  const float a = ValueOf(from);
  const float b = ValueOf(to);
  switch (mode) {
    // From 2 to 10 at t = 0.25, Linear gives 2 + 8 * 0.25 = 4, while EaseInOut has covered only
    // 0.15625 of the way and gives 3.25. The clamp keeps Linear from overshooting when the last
    // frame carries t past 1.
    case InterpolationType::Linear: SetResult(result, a + (b - a) * engine::Mathf::Clamp01(t)); break;
    case InterpolationType::EaseInOut: SetResult(result, engine::Mathf::SmoothStep(a, b, t)); break;
  }
  // The test is strict: a duration of 1 with frames of 0.25 reaches t = 1 at the fourth update and
  // finishes at the fifth. The result is written above this point, so whatever reacts to the event
  // finds the end value.
  if (t > 1.0f) {
    SendIfSet(*this, finishEvent);
    Finish();
  }
}

// ---- trigonometry -------------------------------------------------------------------------

void GetSine::Reset() {
  angle.reset();
  // Degrees are the default unit, so after a reset an angle of 90 means a right angle.
  degrees = true;
  result = NoneVar<FsmFloat>();
  everyFrame = false;
}
// The standard functions expect radians, so the conversion comes first: 30 degrees gives about
// 0.5.
void GetSine::DoWork() { SetResult(result, std::sin(RadiansIf(ValueOf(angle), degrees))); }

void GetCosine::Reset() {
  angle.reset();
  degrees = true;
  result = NoneVar<FsmFloat>();
  everyFrame = false;
}
// The converted angle is a rounded float, so 90 degrees gives a value very near 0, not exactly 0;
// compare the result with a tolerance.
void GetCosine::DoWork() { SetResult(result, std::cos(RadiansIf(ValueOf(angle), degrees))); }

void GetTan::Reset() {
  angle.reset();
  degrees = true;
  result = NoneVar<FsmFloat>();
  everyFrame = false;
}
// A right angle has no exact float in radians, so 90 degrees gives a very large finite number
// instead of infinity.
void GetTan::DoWork() { SetResult(result, std::tan(RadiansIf(ValueOf(angle), degrees))); }

void GetASine::Reset() {
  value.reset();
  resultAngle = NoneVar<FsmFloat>();
  toDegrees = true;
  everyFrame = false;
}
// Answers lie between -90 and 90 degrees: 0.5 gives about 30. An input outside -1 to 1 gives NaN,
// which the conversion passes on.
void GetASine::DoWork() { SetResult(resultAngle, DegreesIf(std::asin(ValueOf(value)), toDegrees)); }

void GetACosine::Reset() {
  value.reset();
  resultAngle = NoneVar<FsmFloat>();
  toDegrees = true;
  everyFrame = false;
}
// Answers lie between 0 and 180 degrees: 0.5 gives about 60 and -1 gives 180.
void GetACosine::DoWork() { SetResult(resultAngle, DegreesIf(std::acos(ValueOf(value)), toDegrees)); }

void GetAtan::Reset() {
  value.reset();
  resultAngle = NoneVar<FsmFloat>();
  toDegrees = true;
  everyFrame = false;
}
// Takes any ratio but cannot tell opposite directions apart: the answer stays between -90 and 90
// degrees, and 1 gives 45.
void GetAtan::DoWork() { SetResult(resultAngle, DegreesIf(std::atan(ValueOf(value)), toDegrees)); }

void GetAtan2::Reset() {
  xValue.reset();
  yValue.reset();
  resultAngle = NoneVar<FsmFloat>();
  toDegrees = true;
  everyFrame = false;
}
void GetAtan2::DoWork() {
  // The y value goes first, as std::atan2 requires. Both signs count, so the full circle is
  // covered: x = -1 and y = 1 give 135 degrees, where the arc tangent of their ratio would give
  // -45.
  SetResult(resultAngle, DegreesIf(std::atan2(ValueOf(yValue), ValueOf(xValue)), toDegrees));
}

void GetAtan2FromVector2::Reset() {
  vector.reset();
  resultAngle = NoneVar<FsmFloat>();
  toDegrees = true;
  everyFrame = false;
}
void GetAtan2FromVector2::DoWork() {
  const engine::Vector2 v = ValueOf(vector);
  // The angle is measured from the positive x axis toward positive y: (0, 1) gives 90 degrees. The
  // length of the vector plays no part.
  SetResult(resultAngle, DegreesIf(std::atan2(v.y, v.x), toDegrees));
}

void GetAtan2FromVector3::Reset() {
  vector.reset();
  // The default axes measure the angle in the x-y plane and ignore z.
  xAxis = Vector3Axis::X;
  yAxis = Vector3Axis::Y;
  resultAngle = NoneVar<FsmFloat>();
  toDegrees = true;
  everyFrame = false;
}
void GetAtan2FromVector3::DoWork() {
  const engine::Vector3 v = ValueOf(vector);
  // The two choices pick the plane: with X and Z, the vector (1, 5, 1) gives atan2(1, 1), which is
  // 45 degrees, and its y of 5 is ignored. The fallbacks differ, x for this line and y for the
  // next, matching the default axes.
  const float x = xAxis == Vector3Axis::Z ? v.z : (xAxis == Vector3Axis::Y ? v.y : v.x);
  const float y = yAxis == Vector3Axis::Z ? v.z : (yAxis == Vector3Axis::X ? v.x : v.y);
  SetResult(resultAngle, DegreesIf(std::atan2(y, x), toDegrees));
}

// ---- registration -------------------------------------------------------------------------

void RegisterMathActions(engine::rt::TypeRegistry& reg) {
  // The quoted names below are what the registry receives, apart from the C++ identifiers:
  // renaming a member in code does not rename its registered field, so the two have to be changed
  // together.
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto math = ActionCategoryAttribute(ActionCategory::Math);
  const auto trig = ActionCategoryAttribute(ActionCategory::Trigonometry);
  // These attributes are built once and shared by the registrations below. The required mark and
  // the variable hint are independent: a field may carry both, one or neither.
  const auto required = ParamRequiredAttribute();
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);

  // Each enumerator is registered by name and value; one added to the enum needs an entry here
  // too, and a case in the switch that handles it.
  reg.type<BoolOperation>(ns, "BoolOperation")
      .value("And", BoolOperation::And)
      .value("Nand", BoolOperation::Nand)
      .value("Or", BoolOperation::Or)
      .value("Xor", BoolOperation::Xor);
  reg.type<MathOperation>(ns, "MathOperation")
      .value("Add", MathOperation::Add)
      .value("Subtract", MathOperation::Subtract)
      .value("Multiply", MathOperation::Multiply)
      .value("Divide", MathOperation::Divide)
      .value("Min", MathOperation::Min)
      .value("Max", MathOperation::Max);
  reg.type<InterpolationType>(ns, "InterpolationType")
      .value("Linear", InterpolationType::Linear)
      .value("EaseInOut", InterpolationType::EaseInOut);
  reg.type<Vector3Axis>(ns, "Vector3Axis").value("X", Vector3Axis::X).value("Y", Vector3Axis::Y).value("Z", Vector3Axis::Z);

  reg.type<SetBoolValue>(ns, "SetBoolValue")
      .base<FsmStateAction>()
      .attributes(math)
      .field("boolVariable", &SetBoolValue::boolVariable, required, store)
      .field("boolValue", &SetBoolValue::boolValue, required)
      .field("everyFrame", &SetBoolValue::everyFrame);
  reg.type<SetFloatValue>(ns, "SetFloatValue")
      .base<FsmStateAction>()
      .attributes(math)
      .field("floatVariable", &SetFloatValue::floatVariable, required, store)
      .field("floatValue", &SetFloatValue::floatValue, required)
      .field("everyFrame", &SetFloatValue::everyFrame);
  reg.type<SetIntValue>(ns, "SetIntValue")
      .base<FsmStateAction>()
      .attributes(math)
      .field("intVariable", &SetIntValue::intVariable, required, store)
      .field("intValue", &SetIntValue::intValue, required)
      .field("everyFrame", &SetIntValue::everyFrame);
  reg.type<SetIntFromFloat>(ns, "SetIntFromFloat")
      .base<FsmStateAction>()
      .attributes(math)
      .field("intVariable", &SetIntFromFloat::intVariable, required, store)
      .field("floatValue", &SetIntFromFloat::floatValue, required)
      .field("everyFrame", &SetIntFromFloat::everyFrame);
  // No everyFrame field, because the flip happens once per entry.
  reg.type<BoolFlip>(ns, "BoolFlip")
      .base<FsmStateAction>()
      .attributes(math)
      .field("boolVariable", &BoolFlip::boolVariable, required, store);

  reg.type<BoolOperator>(ns, "BoolOperator")
      .base<FsmStateAction>()
      .attributes(math)
      .field("firstBool", &BoolOperator::firstBool, required)
      .field("secondBool", &BoolOperator::secondBool, required)
      .field("operation", &BoolOperator::operation)
      .field("result", &BoolOperator::result, required, store)
      .field("everyFrame", &BoolOperator::everyFrame);
  reg.type<FloatOperator>(ns, "FloatOperator")
      .base<FsmStateAction>()
      .attributes(math)
      .field("firstFloat", &FloatOperator::firstFloat, required)
      .field("secondFloat", &FloatOperator::secondFloat, required)
      .field("operation", &FloatOperator::operation)
      .field("result", &FloatOperator::result, required, store)
      .field("everyFrame", &FloatOperator::everyFrame);
  reg.type<IntOperator>(ns, "IntOperator")
      .base<FsmStateAction>()
      .attributes(math)
      .field("firstInt", &IntOperator::firstInt, required)
      .field("secondInt", &IntOperator::secondInt, required)
      .field("operation", &IntOperator::operation)
      .field("result", &IntOperator::result, required, store)
      .field("everyFrame", &IntOperator::everyFrame);
  // The variable is input and output at once, so one field carries both the required mark and the
  // variable hint.
  reg.type<FloatAdd>(ns, "FloatAdd")
      .base<FsmStateAction>()
      .attributes(math)
      .field("floatVariable", &FloatAdd::floatVariable, required, store)
      .field("amount", &FloatAdd::amount, required)
      .field("everyFrame", &FloatAdd::everyFrame)
      .field("perSecond", &FloatAdd::perSecond);
  reg.type<FloatSubtract>(ns, "FloatSubtract")
      .base<FsmStateAction>()
      .attributes(math)
      .field("floatVariable", &FloatSubtract::floatVariable, required, store)
      .field("amount", &FloatSubtract::amount, required)
      .field("everyFrame", &FloatSubtract::everyFrame)
      .field("perSecond", &FloatSubtract::perSecond);
  reg.type<FloatAddMultiple>(ns, "FloatAddMultiple")
      .base<FsmStateAction>()
      .attributes(math)
      .field("floats", &FloatAddMultiple::floats, required)
      .field("sumVariable", &FloatAddMultiple::sumVariable, required, store)
      .field("everyFrame", &FloatAddMultiple::everyFrame);
  reg.type<FloatMultiply>(ns, "FloatMultiply")
      .base<FsmStateAction>()
      .attributes(math)
      .field("floatVariable", &FloatMultiply::floatVariable, required, store)
      .field("factor", &FloatMultiply::factor, required)
      .field("everyFrame", &FloatMultiply::everyFrame);
  reg.type<FloatDivide>(ns, "FloatDivide")
      .base<FsmStateAction>()
      .attributes(math)
      .field("floatVariable", &FloatDivide::floatVariable, required, store)
      .field("divisor", &FloatDivide::divisor, required)
      .field("everyFrame", &FloatDivide::everyFrame);
  reg.type<IntAdd>(ns, "IntAdd")
      .base<FsmStateAction>()
      .attributes(math)
      .field("intVariable", &IntAdd::intVariable, required, store)
      .field("amount", &IntAdd::amount, required)
      .field("everyFrame", &IntAdd::everyFrame);

  reg.type<FloatAbs>(ns, "FloatAbs")
      .base<FsmStateAction>()
      .attributes(math)
      .field("floatVariable", &FloatAbs::floatVariable, required, store)
      .field("everyFrame", &FloatAbs::everyFrame);
  reg.type<FloatClamp>(ns, "FloatClamp")
      .base<FsmStateAction>()
      .attributes(math)
      .field("floatVariable", &FloatClamp::floatVariable, required, store)
      .field("minimum", &FloatClamp::minimum, required)
      .field("maximum", &FloatClamp::maximum, required)
      .field("everyFrame", &FloatClamp::everyFrame);
  reg.type<IntClamp>(ns, "IntClamp")
      .base<FsmStateAction>()
      .attributes(math)
      .field("intVariable", &IntClamp::intVariable, required, store)
      .field("minimum", &IntClamp::minimum, required)
      .field("maximum", &IntClamp::maximum, required)
      .field("everyFrame", &IntClamp::everyFrame);
  // The input may be a plain value, so it lacks the variable hint. Neither result is required,
  // since either the float or the int may be wanted alone.
  reg.type<FloatFloor>(ns, "FloatFloor")
      .base<FsmStateAction>()
      .attributes(math)
      .field("floatVariable", &FloatFloor::floatVariable, required)
      .field("floatResult", &FloatFloor::floatResult, store)
      .field("intResult", &FloatFloor::intResult, store)
      .field("everyFrame", &FloatFloor::everyFrame);

  // The three random actions draw once per entry and so register no everyFrame field.
  reg.type<RandomBool>(ns, "RandomBool")
      .base<FsmStateAction>()
      .attributes(math)
      .field("result", &RandomBool::result, required, store);
  reg.type<RandomFloat>(ns, "RandomFloat")
      .base<FsmStateAction>()
      .attributes(math)
      .field("minimum", &RandomFloat::minimum, required)
      .field("maximum", &RandomFloat::maximum, required)
      .field("result", &RandomFloat::result, required, store);
  reg.type<RandomInt>(ns, "RandomInt")
      .base<FsmStateAction>()
      .attributes(math)
      .field("minimum", &RandomInt::minimum, required)
      .field("maximum", &RandomInt::maximum, required)
      .field("result", &RandomInt::result, required, store)
      .field("inclusiveMaximum", &RandomInt::inclusiveMaximum);

  reg.type<SampleCurve>(ns, "SampleCurve")
      .base<FsmStateAction>()
      .attributes(math)
      .field("curve", &SampleCurve::curve, required)
      .field("sampleAt", &SampleCurve::sampleAt, required)
      .field("result", &SampleCurve::result, required, store)
      .field("everyFrame", &SampleCurve::everyFrame);
  // The start stamp and elapsed time are private running state and are not registered. The finish
  // event is not marked required, so the interpolation can end without one.
  reg.type<FloatInterpolate>(ns, "FloatInterpolate")
      .base<FsmStateAction>()
      .attributes(math)
      .field("mode", &FloatInterpolate::mode)
      .field("from", &FloatInterpolate::from, required)
      .field("to", &FloatInterpolate::to, required)
      .field("time", &FloatInterpolate::time, required)
      .field("result", &FloatInterpolate::result, required, store)
      .field("finishEvent", &FloatInterpolate::finishEvent)
      .field("realTime", &FloatInterpolate::realTime);

  // The trigonometry actions from here on use the other category attribute; the flag that selects
  // degrees is not marked required.
  reg.type<GetSine>(ns, "GetSine")
      .base<FsmStateAction>()
      .attributes(trig)
      .field("angle", &GetSine::angle, required)
      .field("degrees", &GetSine::degrees)
      .field("result", &GetSine::result, required, store)
      .field("everyFrame", &GetSine::everyFrame);
  reg.type<GetCosine>(ns, "GetCosine")
      .base<FsmStateAction>()
      .attributes(trig)
      .field("angle", &GetCosine::angle, required)
      .field("degrees", &GetCosine::degrees)
      .field("result", &GetCosine::result, required, store)
      .field("everyFrame", &GetCosine::everyFrame);
  reg.type<GetTan>(ns, "GetTan")
      .base<FsmStateAction>()
      .attributes(trig)
      .field("angle", &GetTan::angle, required)
      .field("degrees", &GetTan::degrees)
      .field("result", &GetTan::result, required, store)
      .field("everyFrame", &GetTan::everyFrame);
  reg.type<GetASine>(ns, "GetASine")
      .base<FsmStateAction>()
      .attributes(trig)
      .field("value", &GetASine::value, required)
      .field("resultAngle", &GetASine::resultAngle, required, store)
      .field("toDegrees", &GetASine::toDegrees)
      .field("everyFrame", &GetASine::everyFrame);
  reg.type<GetACosine>(ns, "GetACosine")
      .base<FsmStateAction>()
      .attributes(trig)
      .field("value", &GetACosine::value, required)
      .field("resultAngle", &GetACosine::resultAngle, required, store)
      .field("toDegrees", &GetACosine::toDegrees)
      .field("everyFrame", &GetACosine::everyFrame);
  reg.type<GetAtan>(ns, "GetAtan")
      .base<FsmStateAction>()
      .attributes(trig)
      .field("value", &GetAtan::value, required)
      .field("resultAngle", &GetAtan::resultAngle, required, store)
      .field("toDegrees", &GetAtan::toDegrees)
      .field("everyFrame", &GetAtan::everyFrame);
  reg.type<GetAtan2>(ns, "GetAtan2")
      .base<FsmStateAction>()
      .attributes(trig)
      .field("xValue", &GetAtan2::xValue, required)
      .field("yValue", &GetAtan2::yValue, required)
      .field("resultAngle", &GetAtan2::resultAngle, required, store)
      .field("toDegrees", &GetAtan2::toDegrees)
      .field("everyFrame", &GetAtan2::everyFrame);
  reg.type<GetAtan2FromVector2>(ns, "GetAtan2FromVector2")
      .base<FsmStateAction>()
      .attributes(trig)
      .field("vector", &GetAtan2FromVector2::vector, required)
      .field("resultAngle", &GetAtan2FromVector2::resultAngle, required, store)
      .field("toDegrees", &GetAtan2FromVector2::toDegrees)
      .field("everyFrame", &GetAtan2FromVector2::everyFrame);
  // The axis choices are not marked required, as they start at X and Y.
  reg.type<GetAtan2FromVector3>(ns, "GetAtan2FromVector3")
      .base<FsmStateAction>()
      .attributes(trig)
      .field("vector", &GetAtan2FromVector3::vector, required)
      .field("xAxis", &GetAtan2FromVector3::xAxis)
      .field("yAxis", &GetAtan2FromVector3::yAxis)
      .field("resultAngle", &GetAtan2FromVector3::resultAngle, required, store)
      .field("toDegrees", &GetAtan2FromVector3::toDegrees)
      .field("everyFrame", &GetAtan2FromVector3::everyFrame);
}

}  // namespace ludomat::actions
