#pragma once
// Variable animation actions: animate a float, Vector3, Rect or colour variable over time
// while their state is active and finish one update after the animation ends.
//
// - Animate family (AnimateFloatV2, AnimateVector3, AnimateRect, AnimateColor): each channel
//   follows its own curve, combined with the channel's value at entry by a calculation.
// - Curve family (CurveFloat ... CurveColor): each channel moves straight from a from value
//   to a to value, and its curve deforms that move by a calculation.
// - Ease family (EaseFloat ... EaseColor): from and to values shaped by an ease function, on
//   the ease base.
// - AnimateFloat: one float driven by one curve.
//
// Channels: a float has one; a Vector3 x, y, z; a Rect x, y, width, height; a colour
// r, g, b, a. A curve whose post-wrap mode loops makes the Animate actions run forever;
// the Curve actions then stop changing the variable at the end but never finish.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "actions/foundation/EaseFsmAction.h"
#include "core/FsmAnimationCurve.h"
#include "core/FsmEvent.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"

namespace engine {
class AnimationCurve;
}
namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

// How an Animate channel combines its curve value c with its value at entry v.
enum class AnimateCalculation : std::int32_t {
  None = 0,               // v (not animated)
  SetValue = 1,           // c
  AddToValue = 2,         // v + c
  SubtractFromValue = 3,  // v - c
  SubtractValueFromCurve = 4,  // c - v
  MultiplyValue = 5,      // c * v
  DivideValue = 6,        // v / c (the largest float for c = 0)
  DivideCurveByValue = 7, // c / v (the largest float for v = 0)
};

// How a Curve channel deforms its straight move f + d * q by its curve value c.
enum class CurveCalculation : std::int32_t {
  None = 0,                    // f + d*q
  AddToValue = 1,              // f + d*q + c
  SubtractFromValue = 2,       // f + d*q - c
  SubtractValueFromCurve = 3,  // f + c - d*q
  MultiplyValue = 4,           // f + d*q*c
  DivideValue = 5,             // f + d*q / c (the largest float for c = 0)
  DivideCurveByValue = 6,      // f + c / (d*q) (the largest float for d*q = 0)
};

// What the Animate and Curve bases share: the timing parameters, the working state and the
// run (delay, clock, end), with the channels supplied by the derived action.
class CurveTimelineAction : public FsmStateAction {
 public:
  Var<FsmFloat> time;   // optional: every curve stretched to last this long
  Var<FsmFloat> speed;  // optional: factor on every time step
  Var<FsmFloat> delay;  // optional: seconds to wait first
  Var<FsmBool> ignoreCurveOffset;
  std::shared_ptr<FsmEvent> finishEvent;
  bool realTime = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 protected:
  explicit CurveTimelineAction(bool curveRules) : curveRules_(curveRules) {}

  // The channels of the derived action.
  virtual std::size_t ChannelCount() const = 0;
  virtual const std::shared_ptr<FsmAnimationCurve>& ChannelCurve(std::size_t i) const = 0;
  virtual std::int32_t ChannelCalculation(std::size_t i) const = 0;
  // The variable's channels into out (false, nothing read, for a None variable).
  virtual bool ReadVariable(float* out) const = 0;
  virtual void WriteVariable(const float* values) = 0;
  // The Curve family's from and to values (false for a None parameter).
  virtual bool ReadFrom(float* /*out*/) const { return false; }
  virtual bool ReadTo(float* /*out*/) const { return false; }
  // AnimateFloatV2 writes nothing at entry.
  virtual bool WritesAtEntry() const { return true; }

  float startTime = 0.0f;
  float currentTime = 0.0f;
  std::vector<float> endTimes;
  float lastTime = 0.0f;
  float realDelta = 0.0f;
  float remainingDelay = 0.0f;
  std::vector<float> keyOffsets;
  std::vector<const engine::AnimationCurve*> curves;
  std::vector<std::int32_t> calculations;
  std::vector<float> resultValues;
  // Animate: the channel values at entry. Curve: the from values.
  std::vector<float> entryValues;
  std::vector<float> toValues;
  std::vector<float> distances;
  bool endReached = false;
  bool running = false;
  bool looping = false;
  bool waiting = false;
  float largestEndTime = 0.0f;
  bool finishNext = false;

 private:
  void PrepareCurves();
  void Step();
  float TimeStep();
  void Evaluate();
  void EvaluateAnimate(std::size_t i);
  void EvaluateCurve(std::size_t i);

  bool curveRules_;
};

class AnimateFsmAction : public CurveTimelineAction {
 protected:
  AnimateFsmAction() : CurveTimelineAction(false) {}
};

class CurveFsmAction : public CurveTimelineAction {
 protected:
  CurveFsmAction() : CurveTimelineAction(true) {}
};

class AnimateFloatV2 final : public AnimateFsmAction {
 public:
  Var<FsmFloat> floatVariable;
  std::shared_ptr<FsmAnimationCurve> curve;
  AnimateCalculation calculation = AnimateCalculation::None;
  AnimateFloatV2() { Reset(); }
  void Reset() override;

 protected:
  std::size_t ChannelCount() const override { return 1; }
  const std::shared_ptr<FsmAnimationCurve>& ChannelCurve(std::size_t) const override { return curve; }
  std::int32_t ChannelCalculation(std::size_t) const override { return static_cast<std::int32_t>(calculation); }
  bool ReadVariable(float* out) const override;
  void WriteVariable(const float* values) override;
  bool WritesAtEntry() const override { return false; }
};

class AnimateVector3 final : public AnimateFsmAction {
 public:
  Var<FsmVector3> vector3Variable;
  std::shared_ptr<FsmAnimationCurve> curveX;
  AnimateCalculation calculationX = AnimateCalculation::None;
  std::shared_ptr<FsmAnimationCurve> curveY;
  AnimateCalculation calculationY = AnimateCalculation::None;
  std::shared_ptr<FsmAnimationCurve> curveZ;
  AnimateCalculation calculationZ = AnimateCalculation::None;
  AnimateVector3() { Reset(); }
  void Reset() override;

 protected:
  std::size_t ChannelCount() const override { return 3; }
  const std::shared_ptr<FsmAnimationCurve>& ChannelCurve(std::size_t i) const override;
  std::int32_t ChannelCalculation(std::size_t i) const override;
  bool ReadVariable(float* out) const override;
  void WriteVariable(const float* values) override;
};

class AnimateRect final : public AnimateFsmAction {
 public:
  Var<FsmRect> rectVariable;
  std::shared_ptr<FsmAnimationCurve> curveX;
  AnimateCalculation calculationX = AnimateCalculation::None;
  std::shared_ptr<FsmAnimationCurve> curveY;
  AnimateCalculation calculationY = AnimateCalculation::None;
  std::shared_ptr<FsmAnimationCurve> curveW;
  AnimateCalculation calculationW = AnimateCalculation::None;
  std::shared_ptr<FsmAnimationCurve> curveH;
  AnimateCalculation calculationH = AnimateCalculation::None;
  AnimateRect() { Reset(); }
  void Reset() override;

 protected:
  std::size_t ChannelCount() const override { return 4; }
  const std::shared_ptr<FsmAnimationCurve>& ChannelCurve(std::size_t i) const override;
  std::int32_t ChannelCalculation(std::size_t i) const override;
  bool ReadVariable(float* out) const override;
  void WriteVariable(const float* values) override;
};

class AnimateColor final : public AnimateFsmAction {
 public:
  Var<FsmColor> colorVariable;
  std::shared_ptr<FsmAnimationCurve> curveR;
  AnimateCalculation calculationR = AnimateCalculation::None;
  std::shared_ptr<FsmAnimationCurve> curveG;
  AnimateCalculation calculationG = AnimateCalculation::None;
  std::shared_ptr<FsmAnimationCurve> curveB;
  AnimateCalculation calculationB = AnimateCalculation::None;
  std::shared_ptr<FsmAnimationCurve> curveA;
  AnimateCalculation calculationA = AnimateCalculation::None;
  AnimateColor() { Reset(); }
  void Reset() override;

 protected:
  std::size_t ChannelCount() const override { return 4; }
  const std::shared_ptr<FsmAnimationCurve>& ChannelCurve(std::size_t i) const override;
  std::int32_t ChannelCalculation(std::size_t i) const override;
  bool ReadVariable(float* out) const override;
  void WriteVariable(const float* values) override;
};

class CurveFloat final : public CurveFsmAction {
 public:
  Var<FsmFloat> floatVariable;
  Var<FsmFloat> fromValue;
  Var<FsmFloat> toValue;
  std::shared_ptr<FsmAnimationCurve> curve;
  CurveCalculation calculation = CurveCalculation::None;
  CurveFloat() { Reset(); }
  void Reset() override;

 protected:
  std::size_t ChannelCount() const override { return 1; }
  const std::shared_ptr<FsmAnimationCurve>& ChannelCurve(std::size_t) const override { return curve; }
  std::int32_t ChannelCalculation(std::size_t) const override { return static_cast<std::int32_t>(calculation); }
  bool ReadVariable(float* out) const override;
  void WriteVariable(const float* values) override;
  bool ReadFrom(float* out) const override;
  bool ReadTo(float* out) const override;
};

class CurveVector3 final : public CurveFsmAction {
 public:
  Var<FsmVector3> vector3Variable;
  Var<FsmVector3> fromValue;
  Var<FsmVector3> toValue;
  std::shared_ptr<FsmAnimationCurve> curveX;
  CurveCalculation calculationX = CurveCalculation::None;
  std::shared_ptr<FsmAnimationCurve> curveY;
  CurveCalculation calculationY = CurveCalculation::None;
  std::shared_ptr<FsmAnimationCurve> curveZ;
  CurveCalculation calculationZ = CurveCalculation::None;
  CurveVector3() { Reset(); }
  void Reset() override;

 protected:
  std::size_t ChannelCount() const override { return 3; }
  const std::shared_ptr<FsmAnimationCurve>& ChannelCurve(std::size_t i) const override;
  std::int32_t ChannelCalculation(std::size_t i) const override;
  bool ReadVariable(float* out) const override;
  void WriteVariable(const float* values) override;
  bool ReadFrom(float* out) const override;
  bool ReadTo(float* out) const override;
};

class CurveRect final : public CurveFsmAction {
 public:
  Var<FsmRect> rectVariable;
  Var<FsmRect> fromValue;
  Var<FsmRect> toValue;
  std::shared_ptr<FsmAnimationCurve> curveX;
  CurveCalculation calculationX = CurveCalculation::None;
  std::shared_ptr<FsmAnimationCurve> curveY;
  CurveCalculation calculationY = CurveCalculation::None;
  std::shared_ptr<FsmAnimationCurve> curveW;
  CurveCalculation calculationW = CurveCalculation::None;
  std::shared_ptr<FsmAnimationCurve> curveH;
  CurveCalculation calculationH = CurveCalculation::None;
  CurveRect() { Reset(); }
  void Reset() override;

 protected:
  std::size_t ChannelCount() const override { return 4; }
  const std::shared_ptr<FsmAnimationCurve>& ChannelCurve(std::size_t i) const override;
  std::int32_t ChannelCalculation(std::size_t i) const override;
  bool ReadVariable(float* out) const override;
  void WriteVariable(const float* values) override;
  bool ReadFrom(float* out) const override;
  bool ReadTo(float* out) const override;
};

class CurveColor final : public CurveFsmAction {
 public:
  Var<FsmColor> colorVariable;
  Var<FsmColor> fromValue;
  Var<FsmColor> toValue;
  std::shared_ptr<FsmAnimationCurve> curveR;
  CurveCalculation calculationR = CurveCalculation::None;
  std::shared_ptr<FsmAnimationCurve> curveG;
  CurveCalculation calculationG = CurveCalculation::None;
  std::shared_ptr<FsmAnimationCurve> curveB;
  CurveCalculation calculationB = CurveCalculation::None;
  std::shared_ptr<FsmAnimationCurve> curveA;
  CurveCalculation calculationA = CurveCalculation::None;
  CurveColor() { Reset(); }
  void Reset() override;

 protected:
  std::size_t ChannelCount() const override { return 4; }
  const std::shared_ptr<FsmAnimationCurve>& ChannelCurve(std::size_t i) const override;
  std::int32_t ChannelCalculation(std::size_t i) const override;
  bool ReadVariable(float* out) const override;
  void WriteVariable(const float* values) override;
  bool ReadFrom(float* out) const override;
  bool ReadTo(float* out) const override;
};

// The Ease family: from and to values of one variable kind, eased by the base.
template <class V>
class EaseValueAction : public EaseFsmAction {
 public:
  Var<V> fromValue;
  Var<V> toValue;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 protected:
  virtual Var<V>& Variable() = 0;

 private:
  bool finishNext_ = false;
};

class EaseFloat final : public EaseValueAction<FsmFloat> {
 public:
  Var<FsmFloat> floatVariable;
  EaseFloat() { Reset(); }

 protected:
  Var<FsmFloat>& Variable() override { return floatVariable; }
};

class EaseVector3 final : public EaseValueAction<FsmVector3> {
 public:
  Var<FsmVector3> vector3Variable;
  EaseVector3() { Reset(); }

 protected:
  Var<FsmVector3>& Variable() override { return vector3Variable; }
};

class EaseRect final : public EaseValueAction<FsmRect> {
 public:
  Var<FsmRect> rectVariable;
  EaseRect() { Reset(); }

 protected:
  Var<FsmRect>& Variable() override { return rectVariable; }
};

class EaseColor final : public EaseValueAction<FsmColor> {
 public:
  Var<FsmColor> colorVariable;
  EaseColor() { Reset(); }

 protected:
  Var<FsmColor>& Variable() override { return colorVariable; }
};

class AnimateFloat final : public FsmStateAction {
 public:
  std::shared_ptr<FsmAnimationCurve> curve;
  Var<FsmFloat> floatVariable;
  std::shared_ptr<FsmEvent> finishEvent;
  bool realTime = false;

  AnimateFloat() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  float startTime_ = 0.0f;
  float currentTime_ = 0.0f;
  float endTime_ = 0.0f;
  bool looping_ = false;
};

void RegisterVariableAnimationActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
