/*
 * Reads, writes, picks and blends colours for state machine actions, working on colour variables
 * and on a target's SpriteRenderer. Most actions funnel OnEnter and OnUpdate into one DoWork, so a
 * repeated run does exactly what the first did, with the parameters as they are then. The sprite
 * actions first resolve their target through Find on entry, and DoWork afterwards relies on the
 * renderer kept there. ColorRamp and ColorInterpolate share Blend, one fed by a given position and
 * the other by elapsed time. RegisterColorActions at the end publishes the types and their
 * parameters under fixed names.
 */
#include "actions/presentation/ColorActions.h"

#include <cmath>

#include "actions/ActionTexts.h"
#include "hosting/HostingTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "actions/presentation/ColorChannels.h"
#include "actions/world/WorldActionHelpers.h"
#include "core/Fsm.h"
#include "core/FsmTime.h"
#include "engine/math/Mathf.h"
#include "engine/player/Time.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionUtil.h"
#include "hosting/DesignerAttributes.h"

namespace ludomat::actions {
namespace {

// Three empty colours, as a new list of colours starts.
ColorList EmptyColors() { return {NoneVar<FsmColor>(), NoneVar<FsmColor>(), NoneVar<FsmColor>()}; }

// There is no bounds check here, so callers must keep i below the size of the list. The ramp and
// the interpolation get i from a position limited to size - 1; the random pick tests its index
// first.
engine::Color ColorAt(const ColorList& colors, std::size_t i) { return ValueOf(colors[i]); }

// The blend of the two colours around position p (0 <= p <= n - 1).
engine::Color Blend(const ColorList& colors, float p) {
  // With p = 1.25 this takes colours 1 and 2 and blends a quarter of the way. For a whole p both
  // indices are equal and the fraction is 0, so that colour comes back unchanged and the last
  // position never reads past the end.
  const float lo = std::floor(p), hi = std::ceil(p);
  return engine::Color::Lerp(ColorAt(colors, static_cast<std::size_t>(lo)), ColorAt(colors, static_cast<std::size_t>(hi)),
                             p - lo);
}

}  // namespace

// ---- colour variables ---------------------------------------------------------------------

void GetColorRGBA::Reset() {
  color = NoneVar<FsmColor>();
  storeRed = NoneVar<FsmFloat>();
  storeGreen = NoneVar<FsmFloat>();
  storeBlue = NoneVar<FsmFloat>();
  storeAlpha = NoneVar<FsmFloat>();
  everyFrame = false;
}
// The flag and the work go to EveryFrame::Enter together. OnUpdate itself does not look at the
// flag, so it repeats the work whenever it is called.
void GetColorRGBA::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void GetColorRGBA::OnUpdate() { DoWork(); }
void GetColorRGBA::DoWork() {
  // Guards the dereference below; without a source colour the store variables keep their old
  // values.
  if (!Given(color)) return;
  const engine::Color c = color->Value;
  SetResult(storeRed, c.r);
  SetResult(storeGreen, c.g);
  SetResult(storeBlue, c.b);
  SetResult(storeAlpha, c.a);
}

void SetColorRGBA::Reset() {
  colorVariable = NoneVar<FsmColor>();
  // Zero is a given value, not an empty one: left like this, the action writes opaque black. A
  // channel has to be set to None to survive.
  red = 0.0f;
  green = 0.0f;
  blue = 0.0f;
  alpha = 1.0f;
  everyFrame = false;
}
void SetColorRGBA::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void SetColorRGBA::OnUpdate() { DoWork(); }
void SetColorRGBA::DoWork() {
  if (!Given(colorVariable)) return;
  // The variable's own value is the starting point, which is how empty channels are kept. With
  // (0.2, 0.4, 0.6, 1) and only alpha given as 0.5, the result is (0.2, 0.4, 0.6, 0.5).
  colorVariable->Value = ReplaceChannels(colorVariable->Value, red, green, blue, alpha);
}

void SetColorValue::Reset() {
  colorVariable = NoneVar<FsmColor>();
  color = NoneVar<FsmColor>();
  everyFrame = false;
}
void SetColorValue::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void SetColorValue::OnUpdate() { DoWork(); }
void SetColorValue::DoWork() {
  if (Given(colorVariable)) colorVariable->Value = ValueOf(color);
}

void SelectRandomColor::Reset() {
  colors = EmptyColors();
  // Weights pair with colours by index, so this list has the same length as the one from
  // EmptyColors.
  weights = {1.0f, 1.0f, 1.0f};
  storeColor = NoneVar<FsmColor>();
}
void SelectRandomColor::OnEnter() {
  if (!colors.empty() && Given(storeColor)) {
    const int index = ActionUtil::GetRandomWeightedIndex(weights);
    // Covers a draw of -1 as well as a weight list longer than the colours: with 3 colours and 5
    // weights, index 4 is dropped and the stored colour stays as it was.
    if (index >= 0 && static_cast<std::size_t>(index) < colors.size())
      storeColor->Value = ColorAt(colors, static_cast<std::size_t>(index));
  }
  // Reached on every path, so an empty list or a failed draw does not keep the action active.
  Finish();
}

void ColorRamp::Reset() {
  colors = EmptyColors();
  sampleAt = 0.0f;
  storeColor = NoneVar<FsmColor>();
  everyFrame = false;
}
void ColorRamp::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void ColorRamp::OnUpdate() { DoWork(); }
void ColorRamp::DoWork() {
  // The empty test must come before size() - 1 below, which would wrap around to a huge unsigned
  // number for an empty list.
  if (colors.empty() || !Given(sampleAt) || !Given(storeColor)) return;
  const float last = static_cast<float>(colors.size() - 1);
  // Positions outside the list stick to its ends: with 3 colours, 5 becomes 2 and gives the last
  // colour, and -1 becomes 0 and gives the first.
  const float p = engine::Mathf::Clamp(sampleAt->Value, 0.0f, last);
  // A position that is not a number clamps to nothing: it stores the first colour.
  storeColor->Value = p == 0.0f || std::isnan(p) ? ColorAt(colors, 0) : Blend(colors, p);
}

void ColorInterpolate::Reset() {
  colors = EmptyColors();
  time = 1.0f;
  storeColor = NoneVar<FsmColor>();
  finishEvent.reset();
  realTime = false;
}

void ColorInterpolate::OnEnter() {
  // Taken on entry even when frame times are summed, so that realTime has a start reading whenever
  // OnUpdate looks at it.
  startTime_ = FsmClock::RealtimeSinceStartup();
  currentTime_ = 0.0f;
  // A blend needs two colours. A single colour is stored as the result, an empty list stores
  // nothing, and both finish here without sending finishEvent.
  if (colors.size() < 2) {
    if (colors.size() == 1) SetResult(storeColor, ColorAt(colors, 0));
    Finish();
    return;
  }
  // Stores the first colour at once, so the variable does not hold a stale value until the first
  // update.
  SetResult(storeColor, ColorAt(colors, 0));
}

void ColorInterpolate::OnUpdate() {
  // Real time is measured as the distance from startTime_; otherwise frame times are added up, so
  // the interpolation stands still while the frame time is 0.
  currentTime_ = realTime ? FsmClock::RealtimeSinceStartup() - startTime_ : currentTime_ + engine::Time::deltaTime();
  const float duration = ValueOf(time);
  // The comparison is strict: at exactly the duration the code below still runs and gives the last
  // colour, and the finish comes in a later update. A negative time ends in the first update.
  if (currentTime_ > duration) {
    Finish();
    // Stored before finishEvent is sent, so whatever reacts to the event finds the final colour.
    SetResult(storeColor, ColorAt(colors, colors.size() - 1));
    SendIfSet(*this, finishEvent);
    return;
  }
  const float last = static_cast<float>(colors.size() - 1);
  // Maps elapsed time to a list position. With 3 colours and a time of 2, 0.5 seconds give p =
  // 0.5, halfway between the first two, and 1.5 seconds give p = 1.5. The test avoids 0 / 0 when
  // the time is 0.
  const float p = duration > 0.0f ? currentTime_ * last / duration : 0.0f;
  engine::Color c;
  // The ends are handled apart from Blend, so a p rounded slightly above the last position cannot
  // make ceil index past the list.
  if (p <= 0.0f) c = ColorAt(colors, 0);
  else if (p >= last) c = ColorAt(colors, colors.size() - 1);
  else c = Blend(colors, p);
  SetResult(storeColor, c);
}

// ---- sprite colours -----------------------------------------------------------------------

void SpriteColorAction::Find(const std::shared_ptr<FsmOwnerRef>& gameObject) {
  target_ = TargetOf(*this, gameObject);
  // A missing target leaves an empty reference, replacing any renderer from an earlier entry. The
  // lookup happens on entry only, so later updates stay with this renderer even if the owner
  // parameter changes.
  spriteRenderer_ = target_.exists() ? target_->GetComponent<engine::SpriteRenderer>() : engine::Ref<engine::SpriteRenderer>();
}

void GetSpriteColor::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  color = NoneVar<FsmColor>();
  everyFrame = false;
}
void GetSpriteColor::OnEnter() {
  Find(gameObject);
  DoWork();
  EveryFrame::FinishUnless(*this, ValueOf(everyFrame));
}
void GetSpriteColor::OnUpdate() { DoWork(); }
void GetSpriteColor::DoWork() {
  if (spriteRenderer_.exists()) SetResult(color, spriteRenderer_->color());
}

void GetSpriteColorRGBA::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  red = NoneVar<FsmFloat>();
  green = NoneVar<FsmFloat>();
  blue = NoneVar<FsmFloat>();
  alpha = NoneVar<FsmFloat>();
  everyFrame = false;
}
void GetSpriteColorRGBA::OnEnter() {
  Find(gameObject);
  DoWork();
  EveryFrame::FinishUnless(*this, ValueOf(everyFrame));
}
void GetSpriteColorRGBA::OnUpdate() { DoWork(); }
void GetSpriteColorRGBA::DoWork() {
  // Tested on each run, not just on entry, because the renderer may be gone by a later update.
  if (!spriteRenderer_.exists()) return;
  const engine::Color c = spriteRenderer_->color();
  SetResult(color, c);
  SetResult(red, c.r);
  SetResult(green, c.g);
  SetResult(blue, c.b);
  SetResult(alpha, c.a);
}

void SetSpriteColor::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  color = NoneVar<FsmColor>();
  everyFrame = false;
}
void SetSpriteColor::OnEnter() {
  Find(gameObject);
  DoWork();
  EveryFrame::FinishUnless(*this, ValueOf(everyFrame));
}
void SetSpriteColor::OnUpdate() { DoWork(); }
void SetSpriteColor::DoWork() {
  if (spriteRenderer_.exists()) spriteRenderer_->setColor(ValueOf(color));
}

void SetSpriteColorRGBA::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  red = 0.0f;
  green = 0.0f;
  blue = 0.0f;
  alpha = 1.0f;
  everyFrame = false;
}
void SetSpriteColorRGBA::OnEnter() {
  Find(gameObject);
  DoWork();
  EveryFrame::FinishUnless(*this, ValueOf(everyFrame));
}
void SetSpriteColorRGBA::OnUpdate() { DoWork(); }
void SetSpriteColorRGBA::DoWork() {
  // Reads the renderer's present colour on each run, so changes made elsewhere to channels that
  // are None here are kept.
  if (spriteRenderer_.exists())
    spriteRenderer_->setColor(ReplaceChannels(spriteRenderer_->color(), red, green, blue, alpha));
}

void RegisterColorActions(engine::rt::TypeRegistry& reg) {
  // Each string is the name the registry knows a field by, tied to the member pointer beside it.
  // Private timing state such as startTime_ is not listed.
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto color = ActionCategoryAttribute(ActionCategory::Color);
  const auto sprite = ActionCategoryAttribute(ActionCategory::Sprite);
  const auto required = ParamRequiredAttribute();
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);

  reg.type<GetColorRGBA>(ns, "GetColorRGBA")
      .base<FsmStateAction>()
      .attributes(color)
      .field("color", &GetColorRGBA::color, required)
      .field("storeRed", &GetColorRGBA::storeRed, store)
      .field("storeGreen", &GetColorRGBA::storeGreen, store)
      .field("storeBlue", &GetColorRGBA::storeBlue, store)
      .field("storeAlpha", &GetColorRGBA::storeAlpha, store)
      .field("everyFrame", &GetColorRGBA::everyFrame);
  reg.type<SetColorRGBA>(ns, "SetColorRGBA")
      .base<FsmStateAction>()
      .attributes(color)
      .field("colorVariable", &SetColorRGBA::colorVariable, required, store)
      .field("red", &SetColorRGBA::red)
      .field("green", &SetColorRGBA::green)
      .field("blue", &SetColorRGBA::blue)
      .field("alpha", &SetColorRGBA::alpha)
      .field("everyFrame", &SetColorRGBA::everyFrame);
  reg.type<SetColorValue>(ns, "SetColorValue")
      .base<FsmStateAction>()
      .attributes(color)
      .field("colorVariable", &SetColorValue::colorVariable, required, store)
      .field("color", &SetColorValue::color, required)
      .field("everyFrame", &SetColorValue::everyFrame);
  reg.type<SelectRandomColor>(ns, "SelectRandomColor")
      .base<FsmStateAction>()
      .attributes(color)
      .field("colors", &SelectRandomColor::colors, required)
      .field("weights", &SelectRandomColor::weights)
      .field("storeColor", &SelectRandomColor::storeColor, required, store);
  reg.type<ColorRamp>(ns, "ColorRamp")
      .base<FsmStateAction>()
      .attributes(color)
      .field("colors", &ColorRamp::colors, required)
      .field("sampleAt", &ColorRamp::sampleAt, required)
      .field("storeColor", &ColorRamp::storeColor, required, store)
      .field("everyFrame", &ColorRamp::everyFrame);
  reg.type<ColorInterpolate>(ns, "ColorInterpolate")
      .base<FsmStateAction>()
      .attributes(color)
      .field("colors", &ColorInterpolate::colors, required)
      .field("time", &ColorInterpolate::time, required)
      .field("storeColor", &ColorInterpolate::storeColor, store)
      .field("finishEvent", &ColorInterpolate::finishEvent)
      .field("realTime", &ColorInterpolate::realTime);

  // The sprite types are registered with FsmStateAction as base, although in C++ they derive from
  // SpriteColorAction; that class holds only references found at run time, not parameters.
  reg.type<GetSpriteColor>(ns, "GetSpriteColor")
      .base<FsmStateAction>()
      .attributes(sprite)
      .field("gameObject", &GetSpriteColor::gameObject, required)
      .field("color", &GetSpriteColor::color, store)
      .field("everyFrame", &GetSpriteColor::everyFrame);
  reg.type<GetSpriteColorRGBA>(ns, "GetSpriteColorRGBA")
      .base<FsmStateAction>()
      .attributes(sprite)
      .field("gameObject", &GetSpriteColorRGBA::gameObject, required)
      .field("color", &GetSpriteColorRGBA::color, store)
      .field("red", &GetSpriteColorRGBA::red, store)
      .field("green", &GetSpriteColorRGBA::green, store)
      .field("blue", &GetSpriteColorRGBA::blue, store)
      .field("alpha", &GetSpriteColorRGBA::alpha, store)
      .field("everyFrame", &GetSpriteColorRGBA::everyFrame);
  reg.type<SetSpriteColor>(ns, "SetSpriteColor")
      .base<FsmStateAction>()
      .attributes(sprite)
      .field("gameObject", &SetSpriteColor::gameObject, required)
      .field("color", &SetSpriteColor::color)
      .field("everyFrame", &SetSpriteColor::everyFrame);
  reg.type<SetSpriteColorRGBA>(ns, "SetSpriteColorRGBA")
      .base<FsmStateAction>()
      .attributes(sprite)
      .field("gameObject", &SetSpriteColorRGBA::gameObject, required)
      .field("red", &SetSpriteColorRGBA::red)
      .field("green", &SetSpriteColorRGBA::green)
      .field("blue", &SetSpriteColorRGBA::blue)
      .field("alpha", &SetSpriteColorRGBA::alpha)
      .field("everyFrame", &SetSpriteColorRGBA::everyFrame);
}

}  // namespace ludomat::actions
