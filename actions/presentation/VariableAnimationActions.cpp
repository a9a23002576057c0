/*
 * Animates float, vector, rect and colour variables over time, by curves or by easing, and
 * registers the actions. The Animate and Curve families share one run in CurveTimelineAction:
 * OnEnter gathers the channels, PrepareCurves works out their end times, and OnUpdate calls Step,
 * which waits out the delay, moves currentTime and evaluates; curveRules_ picks the formulas.
 * Values travel as flat float arrays, converted by Split and Join, so the concrete actions only
 * supply channels, curves and calculations. These families and the ease actions write the final
 * value in one update and finish in the next; AnimateFloat runs on its own.
 */
#include "actions/presentation/VariableAnimationActions.h"

#include <cmath>
#include <limits>

#include "actions/foundation/CompareHelpers.h"
#include "core/FsmTime.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/player/Time.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionCategory.h"
#include "hosting/ActionUtil.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

namespace {

// Stands in for the quotient when a divisor is zero, so the divisions by a curve or start value
// give a finite number instead of infinity or NaN.
constexpr float kLargest = std::numeric_limits<float>::max();

// Real time, used for the start marks and for the steps of actions with realTime set; the others
// advance by the engine's frame time.
float Clock() { return FsmClock::RealtimeSinceStartup(); }

// The record's curve when it holds one with keys.
const engine::AnimationCurve* CurveOf(const std::shared_ptr<FsmAnimationCurve>& record) {
  // Callers go straight to keys().front() and keys().back(), which need at least one key, so an
  // empty curve has to come back as null here. The pointer leads into the record and is valid only
  // while the record keeps that curve.
  return record && record->HasCurve() && record->curve.length() > 0 ? &record->curve : nullptr;
}

// Channels of the variable kinds.
void Split(float v, float* out) { out[0] = v; }
// The channel order set by the Split functions has to match Join and the item lists in
// ChannelCurve and ChannelCalculation; otherwise a curve would drive the wrong component.
void Split(const engine::Vector3& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
void Split(const engine::Rect& r, float* out) {
  out[0] = r.x;
  out[1] = r.y;
  out[2] = r.width;
  out[3] = r.height;
}
void Split(const engine::Color& c, float* out) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}
void Join(const float* v, float& out) { out = v[0]; }
void Join(const float* v, engine::Vector3& out) { out = {v[0], v[1], v[2]}; }
// Width and height are channels 2 and 3, as in Split, and not the far corner of the rect.
void Join(const float* v, engine::Rect& out) { out = {v[0], v[1], v[2], v[3]}; }
void Join(const float* v, engine::Color& out) { out = {v[0], v[1], v[2], v[3]}; }

// Returns false and leaves out untouched when the variable is not given. The callers in the shared
// run and in the ease actions fill their arrays with zeros first, so a parameter that is not given
// counts as 0 in its channels.
template <class V>
bool ReadChannels(const Var<V>& variable, float* out) {
  if (!Given(variable)) return false;
  Split(variable->Value, out);
  return true;
}

// Writing to a variable that is not given does nothing, so callers need no check of their own.
template <class V>
void WriteChannels(const Var<V>& variable, const float* values) {
  if (Given(variable)) Join(values, variable->Value);
}

// The items are addresses of the action's members, so the returned reference stays valid after the
// caller's local array is gone. An index past the end gives the last item: with three items, index
// 5 picks item 2.
template <class T, std::size_t N>
const T& Pick(std::size_t i, const T* const (&items)[N]) {
  return *items[i < N ? i : N - 1];
}

}  // namespace

// ---- shared run of the Animate and Curve bases ----------------------------------------------

void CurveTimelineAction::Reset() {
  // The derived Reset methods call this first and then clear their own variables. With time, speed
  // and delay not given, a run uses the curves' own length, normal speed and no delay.
  time = NoneVar<FsmFloat>();
  speed = NoneVar<FsmFloat>();
  delay = NoneVar<FsmFloat>();
  ignoreCurveOffset = true;
  finishEvent = nullptr;
  realTime = false;
  endTimes.clear();
  keyOffsets.clear();
  curves.clear();
  calculations.clear();
  resultValues.clear();
  entryValues.clear();
  toValues.clear();
  distances.clear();
  endReached = running = looping = waiting = false;
}

// Starts a run from scratch, as the same action object can be entered again. The order matters:
// the channel arrays are sized first, then the start values, curves and calculations are filled
// in, and only then can PrepareCurves run, which reads them.
void CurveTimelineAction::OnEnter() {
  startTime = Clock();
  lastTime = Clock() - startTime;
  realDelta = 0.0f;
  currentTime = 0.0f;
  endReached = running = looping = false;
  // The delay is copied because Step counts it down; the parameter itself must keep its value for
  // the next entry.
  remainingDelay = Given(delay) ? delay->Value : 0.0f;
  waiting = true;
  finishNext = false;

  const std::size_t n = ChannelCount();
  resultValues.assign(n, 0.0f);
  entryValues.assign(n, 0.0f);
  curves.assign(n, nullptr);
  calculations.assign(n, 0);
  // For the Curve family entryValues holds the from values and the variable's own value is not
  // read. For the Animate family it holds the variable's value at entry, which all later formulas
  // start from, so results do not pile up from frame to frame.
  if (curveRules_) {
    toValues.assign(n, 0.0f);
    ReadFrom(entryValues.data());
    ReadTo(toValues.data());
  } else {
    ReadVariable(entryValues.data());
  }
  for (std::size_t i = 0; i < n; ++i) {
    curves[i] = CurveOf(ChannelCurve(i));
    calculations[i] = ChannelCalculation(i);
  }
  PrepareCurves();
  if (curveRules_) {
    distances.assign(n, 0.0f);
    // The way each channel has to go, such as 10 for a run from 5 to 15. EvaluateCurve needs it,
    // which is why PrepareCurves does not evaluate for this family.
    for (std::size_t i = 0; i < n; ++i) distances[i] = toValues[i] - entryValues[i];
    return;
  }
  // The result for the start time, already worked out by PrepareCurves, is written at once only
  // when there is practically no delay: 0.005 seconds still writes, while 0.5 leaves the variable
  // alone until the run begins.
  if (WritesAtEntry() && std::fabs(ValueOf(delay)) < 0.01f) WriteVariable(resultValues.data());
}

// Works out for each channel when it ends and where its first key lies, sets the starting
// currentTime, and notes whether a curve loops. A given time stretches or squeezes the curves to
// that length.
void CurveTimelineAction::PrepareCurves() {
  const std::size_t n = curves.size();
  endTimes.assign(n, 0.0f);
  keyOffsets.assign(n, 0.0f);
  largestEndTime = 0.0f;
  const bool stretched = Given(time);
  for (std::size_t i = 0; i < n; ++i) {
    const engine::AnimationCurve* c = curves[i];
    if (c == nullptr) {
      // Marks a channel without a curve; the second loop replaces the mark once the longest curve
      // is known.
      endTimes[i] = -1.0f;
      continue;
    }
    const float first = c->keys().front().time;
    const float last = c->keys().back().time;
    // The first key's time, scaled when the curve is stretched. With keys from 1 to 4 and a time
    // of 2, the offset is 2 / 4 * 1 = 0.5.
    keyOffsets[i] = stretched ? time->Value / last * first : first;
    // Starting at the offset skips the empty stretch before the first key. The clock is shared by
    // all channels, so the last channel with a curve decides the start.
    currentTime = Given(ignoreCurveOffset) && ignoreCurveOffset->Value ? keyOffsets[i] : 0.0f;
    endTimes[i] = stretched ? time->Value : last;
    if (endTimes[i] > largestEndTime) largestEndTime = endTimes[i];
    // One looping curve is enough to make the whole run count as looping.
    if (!looping) looping = ActionUtil::IsLoopingWrapMode(c->postWrapMode());
  }
  for (float& end : endTimes) {
    if (end != -1.0f) continue;
    // Channels without a curve end together with the longest one, so they do not end the run early
    // or hold it open. When there is no positive end at all, the given time is used, or else one
    // second.
    if (largestEndTime > 0.0f) end = largestEndTime;
    else end = stretched ? time->Value : 1.0f;
  }
  // Fills resultValues for the start time, which OnEnter may write straight away. The Curve family
  // has to wait, as its distances are not set yet.
  if (!curveRules_) Evaluate();
}

// In real time this returns the time since the previous call and moves lastTime on, so it may be
// called only once per update; a second call would get almost nothing. Step keeps to this, as its
// waiting branch returns right after the call.
float CurveTimelineAction::TimeStep() {
  if (!realTime) return engine::Time::deltaTime();
  const float now = Clock() - startTime;
  realDelta = now - lastTime;
  lastTime = now;
  return realDelta;
}

// Advances the run by one update: either a piece of the delay or a piece of the animation. Writing
// the variable and finishing are left to OnUpdate, which reads running and endReached afterwards.
void CurveTimelineAction::Step() {
  if (!running && waiting) {
    // Also true for a delay that is not a number.
    if (!(remainingDelay >= 0.0f)) {
      // A delay of zero still costs an update: with a frame of 0.02 the first update takes it from
      // 0 to -0.02, and the second one finds it below zero and starts the run.
      waiting = false;
      running = true;
      if (curveRules_) {
        // Restarts the real-time clock for the Curve family, so that its first real-time step does
        // not count the time since the last waiting update.
        startTime = Clock();
        lastTime = Clock() - startTime;
      }
    } else {
      remainingDelay -= TimeStep();
      return;
    }
  }
  if (!running || (curveRules_ && endReached)) return;
  const float step = TimeStep();
  // Speed scales the step and not the curve: at speed 2 a frame of 0.02 moves the run by 0.04, so
  // it ends in half the time.
  currentTime += Given(speed) ? step * speed->Value : step;
  Evaluate();
  // A looping Animate run has no end and goes on until the state is left. The Curve family is
  // checked even when a curve loops, because its way from start to target has an end.
  if (curveRules_ || !looping) {
    endReached = true;
    for (const float end : endTimes)
      if (currentTime < end) {
        // The run ends only when the clock has reached the end of the longest channel: with ends
        // at 1 and 3, a time of 1.5 keeps it going.
        endReached = false;
        break;
      }
  }
  running = !endReached;
}

void CurveTimelineAction::Evaluate() {
  for (std::size_t i = 0; i < curves.size(); ++i) {
    if (curveRules_) EvaluateCurve(i);
    else EvaluateAnimate(i);
  }
}

// Combines the value from entry with the curve's value at the present time. Without a curve, or
// with calculation 0, the channel keeps its entry value.
void CurveTimelineAction::EvaluateAnimate(std::size_t i) {
  const engine::AnimationCurve* c = curves[i];
  const float v = entryValues[i];
  if (c == nullptr || calculations[i] == 0) {
    resultValues[i] = v;
    return;
  }
  // Maps the run's time onto the curve's keys: with a time of 2, a last key at 4 and currentTime
  // 1, the curve is read at 1 / 2 * 4 = 2.
  const float t = Given(time) ? currentTime / time->Value * c->keys().back().time : currentTime;
  const float cv = c->Evaluate(t);
  float& r = resultValues[i];
  // With an entry value of 10 and a curve value of 4, the cases give 4 for SetValue, 14 for
  // AddToValue, 6 for SubtractFromValue, -6 for SubtractValueFromCurve, 40 for MultiplyValue, 2.5
  // for DivideValue and 0.4 for DivideCurveByValue.
  switch (static_cast<AnimateCalculation>(calculations[i])) {
    case AnimateCalculation::None: r = v; break;
    case AnimateCalculation::SetValue: r = cv; break;
    case AnimateCalculation::AddToValue: r = v + cv; break;
    case AnimateCalculation::SubtractFromValue: r = v - cv; break;
    case AnimateCalculation::SubtractValueFromCurve: r = cv - v; break;
    case AnimateCalculation::MultiplyValue: r = cv * v; break;
    case AnimateCalculation::DivideValue: r = cv != 0.0f ? v / cv : kLargest; break;
    case AnimateCalculation::DivideCurveByValue: r = v != 0.0f ? cv / v : kLargest; break;
    default: break;  // an unknown kind leaves the value as it was
  }
}

// Moves a channel in a straight line from its from value towards its to value and lets the curve
// bend that movement, where EvaluateAnimate applies the curve to the value itself.
void CurveTimelineAction::EvaluateCurve(std::size_t i) {
  const engine::AnimationCurve* c = curves[i];
  const float f = entryValues[i];
  const float d = distances.size() > i ? distances[i] : 0.0f;
  const float t = currentTime;
  const bool stretched = Given(time);
  float& r = resultValues[i];
  if (c == nullptr) {
    // Without a curve the movement is plain linear: from 10 to 20 with a time of 4, a clock of 1
    // gives 10 + 10 * 0.25 = 12.5. When no curve sets a length either, the way takes one second,
    // matching the end time from PrepareCurves.
    if (stretched) r = f + d * (t / time->Value);
    else r = largestEndTime > 0.0f ? f + d * (t / largestEndTime) : f + d * t;
    return;
  }
  // The share of the way covered by now, measured against the given time or, without one, this
  // channel's own curve end.
  const float q = stretched ? t / time->Value : t / endTimes[i];
  const float move = d * q;
  if (calculations[i] == 0) {
    r = f + move;
    return;
  }
  const float cv = c->Evaluate(stretched ? t / time->Value * c->keys().back().time : t);
  // Halfway from 10 to 20 move is 5; with a curve value of 2 the cases give 17 for AddToValue, 13
  // for SubtractFromValue, 7 for SubtractValueFromCurve, 20 for MultiplyValue, 12.5 for
  // DivideValue and 10.4 for DivideCurveByValue.
  switch (static_cast<CurveCalculation>(calculations[i])) {
    case CurveCalculation::AddToValue: r = f + move + cv; break;
    case CurveCalculation::SubtractFromValue: r = f + move - cv; break;
    case CurveCalculation::SubtractValueFromCurve: r = f + cv - move; break;
    case CurveCalculation::MultiplyValue: r = f + move * cv; break;
    case CurveCalculation::DivideValue: r = cv != 0.0f ? f + move / cv : kLargest; break;
    case CurveCalculation::DivideCurveByValue: r = move != 0.0f ? f + cv / move : kLargest; break;
    default: break;  // an unknown kind leaves the value as it was
  }
}

void CurveTimelineAction::OnUpdate() {
  Step();
  // Nothing is written during the delay, so others may still change the variable until the run
  // starts.
  if (running) WriteVariable(resultValues.data());
  // Holds in the update after the final write, so the end value stands for one update before the
  // action finishes and the event goes out. With a looping curve the action stays active and the
  // event is not sent.
  if (finishNext && !looping) {
    Finish();
    SendIfSet(*this, finishEvent);
    return;
  }
  if (endReached && !finishNext) {
    // Step has already cleared running when the end is reached, so the write above was skipped and
    // the final value has to be written here.
    WriteVariable(resultValues.data());
    finishNext = true;
  }
}

// ---- Animate family -------------------------------------------------------------------------

void AnimateFloatV2::Reset() {
  // The base Reset clears the timing and the channel arrays; the variable belongs to this class
  // and is cleared here. The other Animate and Curve types follow the same pattern.
  CurveTimelineAction::Reset();
  floatVariable = NoneVar<FsmFloat>();
}
bool AnimateFloatV2::ReadVariable(float* out) const { return ReadChannels(floatVariable, out); }
void AnimateFloatV2::WriteVariable(const float* values) { WriteChannels(floatVariable, values); }

void AnimateVector3::Reset() {
  CurveTimelineAction::Reset();
  vector3Variable = NoneVar<FsmVector3>();
}
const std::shared_ptr<FsmAnimationCurve>& AnimateVector3::ChannelCurve(std::size_t i) const {
  // Listed in the x, y, z order of Split, so index 1 picks the curve that drives y.
  const std::shared_ptr<FsmAnimationCurve>* items[] = {&curveX, &curveY, &curveZ};
  return Pick(i, items);
}
std::int32_t AnimateVector3::ChannelCalculation(std::size_t i) const {
  const AnimateCalculation* items[] = {&calculationX, &calculationY, &calculationZ};
  // Passed on as a plain integer because the shared run stores the calculations of both families
  // in one array; EvaluateAnimate casts it back to this enum.
  return static_cast<std::int32_t>(Pick(i, items));
}
bool AnimateVector3::ReadVariable(float* out) const { return ReadChannels(vector3Variable, out); }
void AnimateVector3::WriteVariable(const float* values) { WriteChannels(vector3Variable, values); }

void AnimateRect::Reset() {
  CurveTimelineAction::Reset();
  rectVariable = NoneVar<FsmRect>();
}
const std::shared_ptr<FsmAnimationCurve>& AnimateRect::ChannelCurve(std::size_t i) const {
  // W and H stand at indexes 2 and 3, where Split puts the width and the height.
  const std::shared_ptr<FsmAnimationCurve>* items[] = {&curveX, &curveY, &curveW, &curveH};
  return Pick(i, items);
}
std::int32_t AnimateRect::ChannelCalculation(std::size_t i) const {
  const AnimateCalculation* items[] = {&calculationX, &calculationY, &calculationW, &calculationH};
  return static_cast<std::int32_t>(Pick(i, items));
}
bool AnimateRect::ReadVariable(float* out) const { return ReadChannels(rectVariable, out); }
void AnimateRect::WriteVariable(const float* values) { WriteChannels(rectVariable, values); }

void AnimateColor::Reset() {
  CurveTimelineAction::Reset();
  colorVariable = NoneVar<FsmColor>();
}
const std::shared_ptr<FsmAnimationCurve>& AnimateColor::ChannelCurve(std::size_t i) const {
  const std::shared_ptr<FsmAnimationCurve>* items[] = {&curveR, &curveG, &curveB, &curveA};
  return Pick(i, items);
}
std::int32_t AnimateColor::ChannelCalculation(std::size_t i) const {
  const AnimateCalculation* items[] = {&calculationR, &calculationG, &calculationB, &calculationA};
  return static_cast<std::int32_t>(Pick(i, items));
}
bool AnimateColor::ReadVariable(float* out) const { return ReadChannels(colorVariable, out); }
void AnimateColor::WriteVariable(const float* values) { WriteChannels(colorVariable, values); }

// ---- Curve family ---------------------------------------------------------------------------

void CurveFloat::Reset() {
  CurveTimelineAction::Reset();
  floatVariable = NoneVar<FsmFloat>();
  fromValue = NoneVar<FsmFloat>();
  toValue = NoneVar<FsmFloat>();
}
// In this family the variable is only the place the result goes to; the run takes its start from
// ReadFrom, so the variable's value at entry has no effect on it.
bool CurveFloat::ReadVariable(float* out) const { return ReadChannels(floatVariable, out); }
void CurveFloat::WriteVariable(const float* values) { WriteChannels(floatVariable, values); }
bool CurveFloat::ReadFrom(float* out) const { return ReadChannels(fromValue, out); }
bool CurveFloat::ReadTo(float* out) const { return ReadChannels(toValue, out); }

void CurveVector3::Reset() {
  CurveTimelineAction::Reset();
  vector3Variable = NoneVar<FsmVector3>();
  fromValue = NoneVar<FsmVector3>();
  toValue = NoneVar<FsmVector3>();
}
const std::shared_ptr<FsmAnimationCurve>& CurveVector3::ChannelCurve(std::size_t i) const {
  const std::shared_ptr<FsmAnimationCurve>* items[] = {&curveX, &curveY, &curveZ};
  return Pick(i, items);
}
std::int32_t CurveVector3::ChannelCalculation(std::size_t i) const {
  const CurveCalculation* items[] = {&calculationX, &calculationY, &calculationZ};
  // Comes from CurveCalculation, a separate enum from the Animate one, and EvaluateCurve casts it
  // back to that type; mixing the two would select the wrong formula.
  return static_cast<std::int32_t>(Pick(i, items));
}
bool CurveVector3::ReadVariable(float* out) const { return ReadChannels(vector3Variable, out); }
void CurveVector3::WriteVariable(const float* values) { WriteChannels(vector3Variable, values); }
bool CurveVector3::ReadFrom(float* out) const { return ReadChannels(fromValue, out); }
bool CurveVector3::ReadTo(float* out) const { return ReadChannels(toValue, out); }

void CurveRect::Reset() {
  CurveTimelineAction::Reset();
  rectVariable = NoneVar<FsmRect>();
  fromValue = NoneVar<FsmRect>();
  toValue = NoneVar<FsmRect>();
}
const std::shared_ptr<FsmAnimationCurve>& CurveRect::ChannelCurve(std::size_t i) const {
  const std::shared_ptr<FsmAnimationCurve>* items[] = {&curveX, &curveY, &curveW, &curveH};
  return Pick(i, items);
}
std::int32_t CurveRect::ChannelCalculation(std::size_t i) const {
  const CurveCalculation* items[] = {&calculationX, &calculationY, &calculationW, &calculationH};
  return static_cast<std::int32_t>(Pick(i, items));
}
bool CurveRect::ReadVariable(float* out) const { return ReadChannels(rectVariable, out); }
void CurveRect::WriteVariable(const float* values) { WriteChannels(rectVariable, values); }
bool CurveRect::ReadFrom(float* out) const { return ReadChannels(fromValue, out); }
bool CurveRect::ReadTo(float* out) const { return ReadChannels(toValue, out); }

void CurveColor::Reset() {
  CurveTimelineAction::Reset();
  colorVariable = NoneVar<FsmColor>();
  fromValue = NoneVar<FsmColor>();
  toValue = NoneVar<FsmColor>();
}
const std::shared_ptr<FsmAnimationCurve>& CurveColor::ChannelCurve(std::size_t i) const {
  const std::shared_ptr<FsmAnimationCurve>* items[] = {&curveR, &curveG, &curveB, &curveA};
  return Pick(i, items);
}
std::int32_t CurveColor::ChannelCalculation(std::size_t i) const {
  const CurveCalculation* items[] = {&calculationR, &calculationG, &calculationB, &calculationA};
  return static_cast<std::int32_t>(Pick(i, items));
}
bool CurveColor::ReadVariable(float* out) const { return ReadChannels(colorVariable, out); }
void CurveColor::WriteVariable(const float* values) { WriteChannels(colorVariable, values); }
bool CurveColor::ReadFrom(float* out) const { return ReadChannels(fromValue, out); }
bool CurveColor::ReadTo(float* out) const { return ReadChannels(toValue, out); }

// ---- Ease family ----------------------------------------------------------------------------

template <class V>
void EaseValueAction<V>::Reset() {
  EaseFsmAction::Reset();
  fromValue = nullptr;
  toValue = nullptr;
  Variable() = nullptr;
}

// Hands the from and to values to the easing base as channels. The base's OnEnter runs first, so
// what is set up here is not overwritten by it.
template <class V>
void EaseValueAction<V>::OnEnter() {
  EaseFsmAction::OnEnter();
  float from[4] = {0, 0, 0, 0};
  float to[4] = {0, 0, 0, 0};
  std::size_t n = 1;
  // Float has one channel and a vector three; the remaining kinds, rect and colour, have four,
  // which is also the size of the local arrays.
  if constexpr (std::is_same_v<V, FsmVector3>) n = 3;
  else if constexpr (!std::is_same_v<V, FsmFloat>) n = 4;
  ReadChannels(fromValue, from);
  ReadChannels(toValue, to);
  // The channel count is set before the loop that fills startValues and endValues by index.
  SetChannels(n);
  for (std::size_t i = 0; i < n; ++i) {
    startValues[i] = from[i];
    endValues[i] = to[i];
  }
  finishNext_ = false;
  // The variable takes the from value on entry, before the first easing step.
  WriteChannels(Variable(), from);
}

// Writes the eased values while the base is easing, then the exact end value once, and finishes
// one update later.
template <class V>
void EaseValueAction<V>::OnUpdate() {
  EaseFsmAction::OnUpdate();
  if (Given(Variable()) && Easing()) WriteChannels(Variable(), easedValues.data());
  if (finishNext_) {
    FinishEase();
    return;
  }
  if (endReached && !finishNext_) {
    // The end value comes from the parameter and not from the last eased step, so the variable
    // lands exactly on the target. A reversed ease ends at the from value instead.
    if (Given(Variable())) Variable()->Value = Reversed() ? ValueOf(fromValue) : ValueOf(toValue);
    finishNext_ = true;
  }
}

// The template's bodies are in this source file, so other sources can link only to the kinds
// instantiated here. A new kind also needs its Split and Join and a channel count in OnEnter.
template class EaseValueAction<FsmFloat>;
template class EaseValueAction<FsmVector3>;
template class EaseValueAction<FsmRect>;
template class EaseValueAction<FsmColor>;

// ---- AnimateFloat ---------------------------------------------------------------------------

void AnimateFloat::Reset() {
  curve = nullptr;
  floatVariable = nullptr;
  finishEvent = nullptr;
  realTime = false;
}

void AnimateFloat::OnEnter() {
  startTime_ = Clock();
  currentTime_ = 0.0f;
  const engine::AnimationCurve* c = CurveOf(curve);
  if (c == nullptr) {
    // Without a usable curve there is nothing to play: the action finishes at once and sends no
    // event.
    Finish();
    return;
  }
  endTime_ = c->keys().back().time;
  looping_ = ActionUtil::IsLoopingWrapMode(c->postWrapMode());
  // Reads the curve at time 0 even when its first key lies later; this action has no offset
  // handling.
  if (floatVariable) floatVariable->Value = c->Evaluate(0.0f);
}

void AnimateFloat::OnUpdate() {
  // Real time is measured from the entry in one subtraction; frame time is added up step by step.
  currentTime_ = realTime ? Clock() - startTime_ : currentTime_ + engine::Time::deltaTime();
  const engine::AnimationCurve* c = CurveOf(curve);
  if (c != nullptr && floatVariable) floatVariable->Value = c->Evaluate(currentTime_);
  if (currentTime_ >= endTime_) {
    // A looping curve keeps the action active, and since currentTime_ is not wound back, the event
    // is sent on every update from the end time on.
    if (!looping_) Finish();
    SendIfSet(*this, finishEvent);
  }
}

// ---- registration ---------------------------------------------------------------------------

void RegisterVariableAnimationActions(engine::rt::TypeRegistry& reg) {
  // The enums and the two abstract bases are registered before the concrete actions that refer to
  // them.
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(ActionCategory::Animation);
  const auto required = ParamRequiredAttribute();

  reg.type<AnimateCalculation>(ns, "AnimateCalculation")
      .value("None", AnimateCalculation::None)
      .value("SetValue", AnimateCalculation::SetValue)
      .value("AddToValue", AnimateCalculation::AddToValue)
      .value("SubtractFromValue", AnimateCalculation::SubtractFromValue)
      .value("SubtractValueFromCurve", AnimateCalculation::SubtractValueFromCurve)
      .value("MultiplyValue", AnimateCalculation::MultiplyValue)
      .value("DivideValue", AnimateCalculation::DivideValue)
      .value("DivideCurveByValue", AnimateCalculation::DivideCurveByValue);
  // Has no SetValue, unlike the Animate enum, as its formulas all start from the from value.
  reg.type<CurveCalculation>(ns, "CurveCalculation")
      .value("None", CurveCalculation::None)
      .value("AddToValue", CurveCalculation::AddToValue)
      .value("SubtractFromValue", CurveCalculation::SubtractFromValue)
      .value("SubtractValueFromCurve", CurveCalculation::SubtractValueFromCurve)
      .value("MultiplyValue", CurveCalculation::MultiplyValue)
      .value("DivideValue", CurveCalculation::DivideValue)
      .value("DivideCurveByValue", CurveCalculation::DivideCurveByValue);

  // The timing fields are registered once here, so the Animate types below list only their own
  // variable, curves and calculations. The type is abstract and carries no category.
  reg.type<AnimateFsmAction>(ns, "AnimateFsmAction")
      .base<FsmStateAction>()
      .abstract()
      .field("time", &AnimateFsmAction::time)
      .field("speed", &AnimateFsmAction::speed)
      .field("delay", &AnimateFsmAction::delay)
      .field("ignoreCurveOffset", &AnimateFsmAction::ignoreCurveOffset)
      .field("finishEvent", &AnimateFsmAction::finishEvent)
      .field("realTime", &AnimateFsmAction::realTime);
  reg.type<CurveFsmAction>(ns, "CurveFsmAction")
      .base<FsmStateAction>()
      .abstract()
      .field("time", &CurveFsmAction::time)
      .field("speed", &CurveFsmAction::speed)
      .field("delay", &CurveFsmAction::delay)
      .field("ignoreCurveOffset", &CurveFsmAction::ignoreCurveOffset)
      .field("finishEvent", &CurveFsmAction::finishEvent)
      .field("realTime", &CurveFsmAction::realTime);

  reg.type<AnimateFloatV2>(ns, "AnimateFloatV2")
      .base<AnimateFsmAction>()
      .attributes(category)
      .field("floatVariable", &AnimateFloatV2::floatVariable, required)
      .field("curve", &AnimateFloatV2::curve, required)
      .field("calculation", &AnimateFloatV2::calculation);
  reg.type<AnimateVector3>(ns, "AnimateVector3")
      .base<AnimateFsmAction>()
      .attributes(category)
      .field("vector3Variable", &AnimateVector3::vector3Variable, required)
      .field("curveX", &AnimateVector3::curveX)
      .field("calculationX", &AnimateVector3::calculationX)
      .field("curveY", &AnimateVector3::curveY)
      .field("calculationY", &AnimateVector3::calculationY)
      .field("curveZ", &AnimateVector3::curveZ)
      .field("calculationZ", &AnimateVector3::calculationZ);
  reg.type<AnimateRect>(ns, "AnimateRect")
      .base<AnimateFsmAction>()
      .attributes(category)
      .field("rectVariable", &AnimateRect::rectVariable, required)
      .field("curveX", &AnimateRect::curveX)
      .field("calculationX", &AnimateRect::calculationX)
      .field("curveY", &AnimateRect::curveY)
      .field("calculationY", &AnimateRect::calculationY)
      .field("curveW", &AnimateRect::curveW)
      .field("calculationW", &AnimateRect::calculationW)
      .field("curveH", &AnimateRect::curveH)
      .field("calculationH", &AnimateRect::calculationH);
  reg.type<AnimateColor>(ns, "AnimateColor")
      .base<AnimateFsmAction>()
      .attributes(category)
      .field("colorVariable", &AnimateColor::colorVariable, required)
      .field("curveR", &AnimateColor::curveR)
      .field("calculationR", &AnimateColor::calculationR)
      .field("curveG", &AnimateColor::curveG)
      .field("calculationG", &AnimateColor::calculationG)
      .field("curveB", &AnimateColor::curveB)
      .field("calculationB", &AnimateColor::calculationB)
      .field("curveA", &AnimateColor::curveA)
      .field("calculationA", &AnimateColor::calculationA);

  reg.type<CurveFloat>(ns, "CurveFloat")
      .base<CurveFsmAction>()
      .attributes(category)
      .field("floatVariable", &CurveFloat::floatVariable, required)
      .field("fromValue", &CurveFloat::fromValue, required)
      .field("toValue", &CurveFloat::toValue, required)
      .field("curve", &CurveFloat::curve, required)
      .field("calculation", &CurveFloat::calculation);
  reg.type<CurveVector3>(ns, "CurveVector3")
      .base<CurveFsmAction>()
      .attributes(category)
      .field("vector3Variable", &CurveVector3::vector3Variable, required)
      .field("fromValue", &CurveVector3::fromValue, required)
      .field("toValue", &CurveVector3::toValue, required)
      .field("curveX", &CurveVector3::curveX)
      .field("calculationX", &CurveVector3::calculationX)
      .field("curveY", &CurveVector3::curveY)
      .field("calculationY", &CurveVector3::calculationY)
      .field("curveZ", &CurveVector3::curveZ)
      .field("calculationZ", &CurveVector3::calculationZ);
  reg.type<CurveRect>(ns, "CurveRect")
      .base<CurveFsmAction>()
      .attributes(category)
      .field("rectVariable", &CurveRect::rectVariable, required)
      .field("fromValue", &CurveRect::fromValue, required)
      .field("toValue", &CurveRect::toValue, required)
      .field("curveX", &CurveRect::curveX)
      .field("calculationX", &CurveRect::calculationX)
      .field("curveY", &CurveRect::curveY)
      .field("calculationY", &CurveRect::calculationY)
      .field("curveW", &CurveRect::curveW)
      .field("calculationW", &CurveRect::calculationW)
      .field("curveH", &CurveRect::curveH)
      .field("calculationH", &CurveRect::calculationH);
  reg.type<CurveColor>(ns, "CurveColor")
      .base<CurveFsmAction>()
      .attributes(category)
      .field("colorVariable", &CurveColor::colorVariable, required)
      .field("fromValue", &CurveColor::fromValue, required)
      .field("toValue", &CurveColor::toValue, required)
      .field("curveR", &CurveColor::curveR)
      .field("calculationR", &CurveColor::calculationR)
      .field("curveG", &CurveColor::curveG)
      .field("calculationG", &CurveColor::calculationG)
      .field("curveB", &CurveColor::curveB)
      .field("calculationB", &CurveColor::calculationB)
      .field("curveA", &CurveColor::curveA)
      .field("calculationA", &CurveColor::calculationA);

  // The ease types share the template's fromValue and toValue and differ in the name of the
  // variable they write.
  reg.type<EaseFloat>(ns, "EaseFloat")
      .base<EaseFsmAction>()
      .attributes(category)
      .field("fromValue", &EaseFloat::fromValue, required)
      .field("toValue", &EaseFloat::toValue, required)
      .field("floatVariable", &EaseFloat::floatVariable, required);
  reg.type<EaseVector3>(ns, "EaseVector3")
      .base<EaseFsmAction>()
      .attributes(category)
      .field("fromValue", &EaseVector3::fromValue, required)
      .field("toValue", &EaseVector3::toValue, required)
      .field("vector3Variable", &EaseVector3::vector3Variable, required);
  reg.type<EaseRect>(ns, "EaseRect")
      .base<EaseFsmAction>()
      .attributes(category)
      .field("fromValue", &EaseRect::fromValue, required)
      .field("toValue", &EaseRect::toValue, required)
      .field("rectVariable", &EaseRect::rectVariable, required);
  reg.type<EaseColor>(ns, "EaseColor")
      .base<EaseFsmAction>()
      .attributes(category)
      .field("fromValue", &EaseColor::fromValue, required)
      .field("toValue", &EaseColor::toValue, required)
      .field("colorVariable", &EaseColor::colorVariable, required);

  // Derives straight from FsmStateAction, so it has no time, speed or delay and registers its own
  // finishEvent and realTime.
  reg.type<AnimateFloat>(ns, "AnimateFloat")
      .base<FsmStateAction>()
      .attributes(category)
      .field("curve", &AnimateFloat::curve, required)
      .field("floatVariable", &AnimateFloat::floatVariable, required)
      .field("finishEvent", &AnimateFloat::finishEvent)
      .field("realTime", &AnimateFloat::realTime);
}

}  // namespace ludomat::actions
