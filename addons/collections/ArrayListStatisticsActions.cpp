/*
 * Reduces an array list to one number or one picked item and writes it into the machine's
 * variables. On entry SetUpFrom looks for the proxy and EnterRepeating runs DoWork once; OnUpdate
 * runs the same DoWork again. DoWork starts with the proxy test, because EnterRepeating calls it
 * even after a failed set-up. The average and the nearest value first copy the list into values_
 * as floats, while the two extremes read the list directly and share one loop, steered by largest_
 * and the result variable's kind.
 */
#include "addons/collections/ArrayListStatisticsActions.h"

#include <cmath>
#include <limits>
#include <string>

#include "addons/collections/CollectionActionHelpers.h"
#include "addons/collections/CollectionActionTexts.h"
#include "addons/collections/CollectionTexts.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/LudomatUtils.h"

namespace ludomat::collections {

namespace rt = engine::rt;
using actions::NoneVar;
using Rules = LudomatUtils::ValueRules;
using VT = VariableType;

namespace {

// The result kinds the extremes can measure.
const std::vector<int>& SupportedKinds() {
  // Built once and kept for the life of the program, so handing out its address is sound.
  // ErrorCheck and DoWork both test against it, which keeps the reported error and the run-time
  // refusal in step.
  static const std::vector<int> kinds = {static_cast<int>(VT::Float),   static_cast<int>(VT::Int),
                                         static_cast<int>(VT::Vector2), static_cast<int>(VT::Vector3),
                                         static_cast<int>(VT::Rect),    static_cast<int>(VT::GameObject),
                                         static_cast<int>(VT::String)};
  return kinds;
}

// A missing result counts as Unknown, which is not among the supported kinds, so callers need no
// null test of their own.
VT KindOf(const std::shared_ptr<FsmVariable>& result) { return result ? result->Type() : VT::Unknown; }

// Every item as a number, by the runtime's general conversion.
void NumbersOf(const rt::ArrayList& list, std::vector<float>& values) {
  // The vector is reused from run to run: without the clear the previous items would be counted
  // again, and clearing keeps its capacity.
  values.clear();
  for (const rt::Box& item : list.Items())
    values.push_back(LudomatUtils::GetFloatFromObject(item, VT::Float, true, Rules::Converting));
}

}  // namespace

// ---- average ------------------------------------------------------------------------------

void ArrayListGetAverageValue::Reset() {
  // The constructor runs this too, so the pointers are set before anyone reads them.
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  everyFrame = true;
  averageValue = NoneVar<FsmFloat>();
}

void ArrayListGetAverageValue::OnEnter() {
  // SetUpFrom is an argument, so it has finished before EnterRepeating starts the work.
  EnterRepeating(*this, SetUpFrom(gameObject, reference), everyFrame, [this] { DoWork(); });
}

void ArrayListGetAverageValue::OnUpdate() { DoWork(); }

void ArrayListGetAverageValue::DoWork() {
  if (!IsProxyValid()) return;
  NumbersOf(List(), values_);
  float sum = 0.0f;
  for (const float v : values_) sum += v;
  // Items 2, 4 and 9 sum to 15 and give 5. An empty list gives 0 instead of dividing zero by zero,
  // and that 0 is written, so an old average does not linger.
  const float average = values_.empty() ? 0.0f : sum / static_cast<float>(values_.size());
  if (averageValue) averageValue->Value = average;
}

// ---- extremes -----------------------------------------------------------------------------

void ArrayListExtremeValue::ResetExtreme() {
  // The part common to both extremes. The derived Reset calls it and then sets its own two result
  // fields, which this class reaches only through Result and ResultIndex.
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  everyFrame = true;
}

void ArrayListExtremeValue::OnEnter() {
  // Cleared before the work runs, so a fresh entry can log the empty list again.
  loggedEmpty_ = false;
  EnterRepeating(*this, SetUpFrom(gameObject, reference), everyFrame, [this] { DoWork(); });
}

void ArrayListExtremeValue::OnUpdate() { DoWork(); }

std::string ArrayListExtremeValue::ErrorCheck() {
  // An empty string means no error; otherwise the text names the kind that cannot be measured.
  const VT kind = KindOf(Result());
  if (LudomatUtils::IntArrayContains(&SupportedKinds(), static_cast<int>(kind))) return {};
  return std::string(texts::kUnsupportedKindPrefix) + LudomatUtils::KindName(kind) +
         std::string(texts::kUnsupportedKindSuffix);
}

// The largest (or smallest) item by the result kind's measure into the result and its
// index; ties keep the earliest item, a measure that is not a number never wins.
void ArrayListExtremeValue::DoWork() {
  if (!IsProxyValid()) return;
  const std::shared_ptr<FsmVariable>& result = Result();
  const VT kind = KindOf(result);
  // Tested again here because the loop does not rely on ErrorCheck having been called. Past this
  // line the result is also known not to be null.
  if (!LudomatUtils::IntArrayContains(&SupportedKinds(), static_cast<int>(kind))) return;
  const rt::ArrayList& list = List();
  if (list.Count() == 0) {
    // Nothing to pick: said once per entry of the state, not every frame.
    if (!loggedEmpty_) LogError(texts::kExtremeOfEmptyList);
    loggedEmpty_ = true;
    return;
  }
  // Starting from the infinity on the losing side lets the first finite measure win. For the
  // maximum of "ab", "abcd" and "wxyz" into a String result, the measures are 2, 4 and 4: best
  // goes to 2, then 4, and the last 4 is not greater, so index 1 stays.
  float best = largest_ ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  std::int32_t bestIndex = 0;
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    // The kind passed is the result's, not the item's, so the whole list is compared on one scale.
    const float m = LudomatUtils::GetFloatFromObject(list.Get(i), kind, true, Rules::Converting);
    if (largest_ ? m > best : m < best) {
      best = m;
      bestIndex = i;
    }
  }
  // The index is optional and is written before the item is converted, so it does not depend on
  // that conversion.
  if (const Var<FsmInt>& index = ResultIndex()) index->Value = bestIndex;
  // The item itself is stored, not its measure: in the example above the result receives "abcd",
  // not 4. Index 0 is valid even if nothing won, since the list is not empty here.
  LudomatUtils::ApplyValueToFsmVar(Fsm, result.get(), list.Get(bestIndex), Rules::Converting);
}

void ArrayListGetMaxValue::Reset() {
  ResetExtreme();
  maximumValue = NoneHolder();
  maximumValueIndex = NoneVar<FsmInt>();
}

void ArrayListGetMinValue::Reset() {
  ResetExtreme();
  minimumValue = NoneHolder();
  minimumValueIndex = NoneVar<FsmInt>();
}

// ---- nearest ------------------------------------------------------------------------------

void ArrayListGetNearestValue::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  value = NoneVar<FsmFloat>();
  everyFrame = true;
  nearestIndex = NoneVar<FsmInt>();
  nearestValue = NoneVar<FsmFloat>();
}

void ArrayListGetNearestValue::OnEnter() {
  EnterRepeating(*this, SetUpFrom(gameObject, reference), everyFrame, [this] { DoWork(); });
}

void ArrayListGetNearestValue::OnUpdate() { DoWork(); }

void ArrayListGetNearestValue::DoWork() {
  if (!IsProxyValid()) return;
  NumbersOf(List(), values_);
  // Returning here leaves both outputs as they were, unlike the average, which writes 0.
  if (values_.empty()) return;
  // Without a target holder the search is for the item nearest to zero.
  const float target = value ? value->Value : 0.0f;
  float bestDiff = std::numeric_limits<float>::max(), best = bestDiff;
  std::int32_t bestIndex = 0;
  for (std::size_t i = 0; i < values_.size(); ++i) {
    const float d = std::fabs(values_[i] - target);
    // With target 5 and items 3, 7 and 6 the distances are 2, 2 and 1: 3 is taken first, 7 only
    // ties and is passed over, and 6 wins with index 2.
    if (d < bestDiff) {
      bestDiff = d;
      best = values_[i];
      bestIndex = static_cast<std::int32_t>(i);
    }
  }
  if (nearestIndex) nearestIndex->Value = bestIndex;
  if (nearestValue) nearestValue->Value = best;
}

// ---- registration -------------------------------------------------------------------------

void RegisterArrayListStatisticsActions(rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(std::string(texts::kArrayListCategory));
  const auto tip = [](std::string_view text) { return ParamTooltipAttribute(std::string(text)); };
  const auto result = ParamSectionAttribute(std::string(texts::kResultSection));
  const auto objectTip = tip(texts::kArrayListGameObjectTip);
  const auto referenceTip = tip(texts::kArrayListReferenceTip);
  const auto everyFrameTip = tip(texts::kEveryFrameTip);
  // Builds the tooltip that the average, maximum and minimum share, with only the one word
  // differing.
  const auto measures = [&](std::string_view what) {
    return tip("Return the " + std::string(what) +
               " value within an arrayList. It can use float, int, vector2 and vector3 ( uses magnitude), rect ( "
               "uses surface), gameobject ( using bounding box volume), and string ( use lenght)");
  };

  // The working vector is registered as "values", without the underscore of the C++ member, and
  // marked non-public.
  reg.type<ArrayListGetAverageValue>(ns, "ArrayListGetAverageValue")
      .base<ArrayListActions>()
      .attributes(category, measures("average"))
      .field("gameObject", &ArrayListGetAverageValue::gameObject, objectTip)
      .field("reference", &ArrayListGetAverageValue::reference, referenceTip)
      .field("everyFrame", &ArrayListGetAverageValue::everyFrame, everyFrameTip)
      .field("averageValue", &ArrayListGetAverageValue::averageValue, tip("The average Value"), result)
      .field("values", &ArrayListGetAverageValue::values_).nonPublic();
  // The base given is ArrayListActions, because ArrayListExtremeValue is not registered here. The
  // three fields inherited from it are therefore listed on both the maximum and the minimum type.
  reg.type<ArrayListGetMaxValue>(ns, "ArrayListGetMaxValue")
      .base<ArrayListActions>()
      .attributes(category, measures("maximum"))
      .field("gameObject", &ArrayListGetMaxValue::gameObject, objectTip)
      .field("reference", &ArrayListGetMaxValue::reference, referenceTip)
      .field("everyFrame", &ArrayListGetMaxValue::everyFrame, everyFrameTip)
      .field("maximumValue", &ArrayListGetMaxValue::maximumValue, tip("The Maximum Value"), result)
      .field("maximumValueIndex", &ArrayListGetMaxValue::maximumValueIndex,
             tip("The index of the Maximum Value within that arrayList"));
  reg.type<ArrayListGetMinValue>(ns, "ArrayListGetMinValue")
      .base<ArrayListActions>()
      .attributes(category, measures("minimum"))
      .field("gameObject", &ArrayListGetMinValue::gameObject, objectTip)
      .field("reference", &ArrayListGetMinValue::reference, referenceTip)
      .field("everyFrame", &ArrayListGetMinValue::everyFrame, everyFrameTip)
      .field("minimumValue", &ArrayListGetMinValue::minimumValue, tip("The Minimum Value"), result)
      .field("minimumValueIndex", &ArrayListGetMinValue::minimumValueIndex,
             tip("The index of the Maximum Value within that arrayList"));
  reg.type<ArrayListGetNearestValue>(ns, "ArrayListGetNearestValue")
      .base<ArrayListActions>()
      .attributes(category, tip("Return the average value within an arrayList."))
      .field("gameObject", &ArrayListGetNearestValue::gameObject, objectTip)
      .field("reference", &ArrayListGetNearestValue::reference, referenceTip)
      .field("value", &ArrayListGetNearestValue::value, tip("The target Value"))
      .field("everyFrame", &ArrayListGetNearestValue::everyFrame, everyFrameTip)
      .field("nearestIndex", &ArrayListGetNearestValue::nearestIndex, tip("The index of the nearest Value"), result)
      .field("nearestValue", &ArrayListGetNearestValue::nearestValue, tip("The nearest Value"))
      .field("values", &ArrayListGetNearestValue::values_).nonPublic();
}

}  // namespace ludomat::collections
