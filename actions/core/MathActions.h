#pragma once
// Math and trigonometry actions: set and flip values, the arithmetic operators, clamps,
// floors, random values, a float interpolated over time, a curve sample, and sines,
// cosines, tangents and their inverses with optional degree conversion.
//
// Actions with an every-frame flag work on entry and finish unless it is set, then repeat
// at every update (EveryFrameAction). A parameter that names no variable reads as 0 or
// false; results are written only when given. Float faults (division by zero, arc
// functions outside their domain) give the IEEE results. Nothing allocates per frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "actions/foundation/EveryFrameAction.h"
#include "core/FsmAnimationCurve.h"
#include "core/FsmEvent.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

using EventPtr = std::shared_ptr<FsmEvent>;

enum class BoolOperation : std::int32_t { And = 0, Nand = 1, Or = 2, Xor = 3 };
// The float and int operators.
enum class MathOperation : std::int32_t { Add = 0, Subtract = 1, Multiply = 2, Divide = 3, Min = 4, Max = 5 };
// How the interpolation actions shape time: straight, or the smooth step 3t^2 - 2t^3.
enum class InterpolationType : std::int32_t { Linear = 0, EaseInOut = 1 };
enum class Vector3Axis : std::int32_t { X = 0, Y = 1, Z = 2 };

// Parameters start at their reset values where those are not empty, as a scene file's
// readable action starts from them.

// ---- setting and flipping -----------------------------------------------------------------

class SetBoolValue final : public EveryFrameAction<SetBoolValue> {
 public:
  Var<FsmBool> boolVariable;
  Var<FsmBool> boolValue;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class SetFloatValue final : public EveryFrameAction<SetFloatValue> {
 public:
  Var<FsmFloat> floatVariable;
  Var<FsmFloat> floatValue;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class SetIntValue final : public EveryFrameAction<SetIntValue> {
 public:
  Var<FsmInt> intVariable;
  Var<FsmInt> intValue;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// Truncated toward zero (NaN gives 0, values beyond the int range saturate).
class SetIntFromFloat final : public EveryFrameAction<SetIntFromFloat> {
 public:
  Var<FsmInt> intVariable;
  Var<FsmFloat> floatValue;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class BoolFlip final : public FsmStateAction {
 public:
  Var<FsmBool> boolVariable;
  void Reset() override;
  void OnEnter() override;
};

// ---- operators ----------------------------------------------------------------------------

class BoolOperator final : public EveryFrameAction<BoolOperator> {
 public:
  Var<FsmBool> firstBool;
  Var<FsmBool> secondBool;
  BoolOperation operation = BoolOperation::And;
  Var<FsmBool> result;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// Minimum: a when a < b, else b; maximum: a when a > b, else b.
class FloatOperator final : public EveryFrameAction<FloatOperator> {
 public:
  Var<FsmFloat> firstFloat;
  Var<FsmFloat> secondFloat;
  MathOperation operation = MathOperation::Add;
  Var<FsmFloat> result;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// 32-bit arithmetic that wraps; division truncates toward zero. A zero divisor, and the
// int minimum divided by -1, write nothing.
class IntOperator final : public EveryFrameAction<IntOperator> {
 public:
  Var<FsmInt> firstInt;
  Var<FsmInt> secondInt;
  MathOperation operation = MathOperation::Add;
  Var<FsmInt> result;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// v += amount (times the frame time with perSecond).
class FloatAdd final : public EveryFrameAction<FloatAdd> {
 public:
  Var<FsmFloat> floatVariable;
  Var<FsmFloat> amount;
  bool everyFrame = false;
  bool perSecond = false;
  void Reset() override;
  void DoWork();
};

class FloatSubtract final : public EveryFrameAction<FloatSubtract> {
 public:
  Var<FsmFloat> floatVariable;
  Var<FsmFloat> amount;
  bool everyFrame = false;
  bool perSecond = false;
  void Reset() override;
  void DoWork();
};

// The sum variable gains every entry, read and written once per entry.
class FloatAddMultiple final : public EveryFrameAction<FloatAddMultiple> {
 public:
  std::vector<Var<FsmFloat>> floats;
  Var<FsmFloat> sumVariable;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class FloatMultiply final : public EveryFrameAction<FloatMultiply> {
 public:
  Var<FsmFloat> floatVariable;
  Var<FsmFloat> factor;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class FloatDivide final : public EveryFrameAction<FloatDivide> {
 public:
  Var<FsmFloat> floatVariable;
  Var<FsmFloat> divisor;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class IntAdd final : public EveryFrameAction<IntAdd> {
 public:
  Var<FsmInt> intVariable;
  Var<FsmInt> amount;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// ---- clamps and rounding ------------------------------------------------------------------

class FloatAbs final : public EveryFrameAction<FloatAbs> {
 public:
  Var<FsmFloat> floatVariable;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// The minimum is tested first: with minimum > maximum, values below the minimum become
// the minimum and all others the maximum.
class FloatClamp final : public EveryFrameAction<FloatClamp> {
 public:
  Var<FsmFloat> floatVariable;
  Var<FsmFloat> minimum;
  Var<FsmFloat> maximum;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class IntClamp final : public EveryFrameAction<IntClamp> {
 public:
  Var<FsmInt> intVariable;
  Var<FsmInt> minimum;
  Var<FsmInt> maximum;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class FloatFloor final : public EveryFrameAction<FloatFloor> {
 public:
  Var<FsmFloat> floatVariable;
  Var<FsmFloat> floatResult;
  Var<FsmInt> intResult;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// ---- random values ------------------------------------------------------------------------

class RandomBool final : public FsmStateAction {
 public:
  Var<FsmBool> result;
  void Reset() override;
  void OnEnter() override;
};

class RandomFloat final : public FsmStateAction {
 public:
  Var<FsmFloat> minimum = 0.0f;
  Var<FsmFloat> maximum = 1.0f;
  Var<FsmFloat> result;
  void Reset() override;
  void OnEnter() override;
};

// From minimum to maximum, the maximum excluded unless inclusiveMaximum.
class RandomInt final : public FsmStateAction {
 public:
  Var<FsmInt> minimum = 0;
  Var<FsmInt> maximum = 100;
  Var<FsmInt> result;
  bool inclusiveMaximum = false;
  void Reset() override;
  void OnEnter() override;
};

// ---- curves and interpolation -------------------------------------------------------------

// Nothing for a missing curve parameter, one holding no curve, or no result.
class SampleCurve final : public EveryFrameAction<SampleCurve> {
 public:
  std::shared_ptr<FsmAnimationCurve> curve;
  Var<FsmFloat> sampleAt;
  Var<FsmFloat> result;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// From `from` to `to` over `time` seconds: the update in which t passes 1 writes the end
// value, sends the finish event and finishes (with t exactly 1, one update later).
class FloatInterpolate final : public FsmStateAction {
 public:
  InterpolationType mode = InterpolationType::Linear;
  Var<FsmFloat> from;
  Var<FsmFloat> to;
  Var<FsmFloat> time = 1.0f;
  Var<FsmFloat> result;
  EventPtr finishEvent;
  bool realTime = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  float startTime_ = 0.0f;
  float currentTime_ = 0.0f;
};

// ---- trigonometry -------------------------------------------------------------------------

class GetSine final : public EveryFrameAction<GetSine> {
 public:
  Var<FsmFloat> angle;
  Var<FsmBool> degrees = true;
  Var<FsmFloat> result;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class GetCosine final : public EveryFrameAction<GetCosine> {
 public:
  Var<FsmFloat> angle;
  Var<FsmBool> degrees = true;
  Var<FsmFloat> result;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class GetTan final : public EveryFrameAction<GetTan> {
 public:
  Var<FsmFloat> angle;
  Var<FsmBool> degrees = true;
  Var<FsmFloat> result;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class GetASine final : public EveryFrameAction<GetASine> {
 public:
  Var<FsmFloat> value;
  Var<FsmFloat> resultAngle;
  Var<FsmBool> toDegrees = true;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class GetACosine final : public EveryFrameAction<GetACosine> {
 public:
  Var<FsmFloat> value;
  Var<FsmFloat> resultAngle;
  Var<FsmBool> toDegrees = true;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class GetAtan final : public EveryFrameAction<GetAtan> {
 public:
  Var<FsmFloat> value;
  Var<FsmFloat> resultAngle;
  Var<FsmBool> toDegrees = true;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class GetAtan2 final : public EveryFrameAction<GetAtan2> {
 public:
  Var<FsmFloat> xValue;
  Var<FsmFloat> yValue;
  Var<FsmFloat> resultAngle;
  Var<FsmBool> toDegrees = true;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class GetAtan2FromVector2 final : public EveryFrameAction<GetAtan2FromVector2> {
 public:
  Var<FsmVector2> vector;
  Var<FsmFloat> resultAngle;
  Var<FsmBool> toDegrees = true;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// x from the component xAxis names (2 z, 1 y, else x); y from yAxis (2 z, 0 x, else y).
class GetAtan2FromVector3 final : public EveryFrameAction<GetAtan2FromVector3> {
 public:
  Var<FsmVector3> vector;
  Vector3Axis xAxis = Vector3Axis::X;
  Vector3Axis yAxis = Vector3Axis::Y;
  Var<FsmFloat> resultAngle;
  Var<FsmBool> toDegrees = true;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// Registers the family's enumerations and actions (Ludomat.Actions.SetBoolValue ...).
void RegisterMathActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
