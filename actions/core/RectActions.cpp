/*
 * Reads, changes and tests rectangle variables for state machine actions, and registers those
 * actions with the type registry. DoWork holds the whole of an action's work and keeps nothing
 * between runs; EveryFrameAction is the base that drives it. Apart from SetRectValue, the actions
 * return early when a rectangle is not given, which leaves earlier results untouched and sends no
 * event. The two tests pass their answer to SendOutcome, which takes both events and the result
 * variable.
 */
#include "actions/core/RectActions.h"

#include <string_view>

#include "actions/foundation/CompareHelpers.h"
#include "engine/math/Rect.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionCategory.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

namespace {

// The same rectangle with a positive width and height.
engine::Rect Normalized(engine::Rect r) {
  // The origin has to move before the sign flips, since it needs the negative size: x = 10 with
  // width -4 becomes x = 6 with width 4. r is a copy, so the caller's variable keeps its own form.
  if (r.width < 0.0f) {
    r.x += r.width;
    r.width = -r.width;
  }
  if (r.height < 0.0f) {
    r.y += r.height;
    r.height = -r.height;
  }
  return r;
}

}  // namespace

void GetRectFields::Reset() {
  rectangle = NoneVar<FsmRect>();
  storedX.reset();
  storedY.reset();
  storedWidth.reset();
  storedHeight.reset();
  everyFrame = false;
}
void GetRectFields::DoWork() {
  if (!Given(rectangle)) return;
  // Sizes are reported as stored, so a negative width or height comes out negative; Normalized is
  // used for the overlap test alone.
  const engine::Rect& r = rectangle->Value;
  SetResult(storedX, r.x);
  SetResult(storedY, r.y);
  SetResult(storedWidth, r.width);
  SetResult(storedHeight, r.height);
}

void SetRectFields::Reset() {
  rectangle = NoneVar<FsmRect>();
  x = NoneVar<FsmFloat>();
  y = NoneVar<FsmFloat>();
  width = NoneVar<FsmFloat>();
  height = NoneVar<FsmFloat>();
  everyFrame = false;
}
void SetRectFields::DoWork() {
  if (!Given(rectangle)) return;
  // Edits a copy and writes it back once at the end. With just width given as 10, (1, 2, 3, 4)
  // becomes (1, 2, 10, 4). Given tests presence and not the number, so a supplied 0 does replace
  // its field.
  engine::Rect r = rectangle->Value;
  if (Given(x)) r.x = x->Value;
  if (Given(y)) r.y = y->Value;
  if (Given(width)) r.width = width->Value;
  if (Given(height)) r.height = height->Value;
  rectangle->Value = r;
}

void SetRectValue::Reset() {
  rectangle = NoneVar<FsmRect>();
  value.reset();
  everyFrame = false;
}
// Replaces all four fields at once, with no Given check of its own; the target goes straight to
// SetResult.
void SetRectValue::DoWork() { SetResult(rectangle, ValueOf(value)); }

void RectContains::Reset() {
  rectangle = NoneVar<FsmRect>();
  point = NoneVar<FsmVector3>();
  x = NoneVar<FsmFloat>();
  y = NoneVar<FsmFloat>();
  trueEvent.reset();
  falseEvent.reset();
  storedResult.reset();
  everyFrame = false;
}
void RectContains::DoWork() {
  if (!Given(rectangle)) return;
  const engine::Vector3 p = ValueOf(point);
  // x and y override the point independently, so one axis can come from a float and the other from
  // the point. The point's z takes no part.
  const float px = Given(x) ? x->Value : p.x;
  const float py = Given(y) ? y->Value : p.y;
  const engine::Rect& r = rectangle->Value;
  // Half-open ranges give a point on the shared edge of two adjoining rectangles to just one of
  // them: with x = 0 and width = 10, 0 is inside and 10 is not. A zero size therefore contains
  // nothing. The rectangle is not normalised here, unlike in RectOverlaps.
  const bool inside = px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + r.height;
  SendOutcome(*this, inside, trueEvent, falseEvent, storedResult);
}

void RectOverlaps::Reset() {
  firstRectangle = NoneVar<FsmRect>();
  secondRectangle = NoneVar<FsmRect>();
  trueEvent.reset();
  falseEvent.reset();
  storedResult.reset();
  everyFrame = false;
}
void RectOverlaps::DoWork() {
  if (!Given(firstRectangle) || !Given(secondRectangle)) return;
  // The comparisons below rely on each minimum not exceeding its maximum. Unflipped, x = 10 with
  // width -4 would run from 10 to 6 and miss a rectangle from 7 to 9 that lies within its span.
  const engine::Rect a = Normalized(firstRectangle->Value);
  const engine::Rect b = Normalized(secondRectangle->Value);
  // Spans 0 to 10 and 10 to 20 fail because 10 > 10 is false. A zero-sized rectangle strictly
  // inside the other still passes all four tests.
  const bool overlap = a.xMin() < b.xMax() && a.xMax() > b.xMin() && a.yMin() < b.yMax() && a.yMax() > b.yMin();
  SendOutcome(*this, overlap, trueEvent, falseEvent, storedResult);
}

void RegisterRectActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(ActionCategory::Rect);
  const auto required = ParamRequiredAttribute();
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);

  // everyFrame is a member of each rectangle action and not of a shared registered base, so each
  // registration lists it itself.
  reg.type<GetRectFields>(ns, "GetRectFields")
      .base<FsmStateAction>()
      .attributes(category)
      .field("rectangle", &GetRectFields::rectangle, required)
      .field("storedX", &GetRectFields::storedX, store)
      .field("storedY", &GetRectFields::storedY, store)
      .field("storedWidth", &GetRectFields::storedWidth, store)
      .field("storedHeight", &GetRectFields::storedHeight, store)
      .field("everyFrame", &GetRectFields::everyFrame);
  // rectangle is read and then written back, so it is both required and marked as a variable. The
  // four floats are optional, since DoWork skips those not given.
  reg.type<SetRectFields>(ns, "SetRectFields")
      .base<FsmStateAction>()
      .attributes(category)
      .field("rectangle", &SetRectFields::rectangle, required, store)
      .field("x", &SetRectFields::x)
      .field("y", &SetRectFields::y)
      .field("width", &SetRectFields::width)
      .field("height", &SetRectFields::height)
      .field("everyFrame", &SetRectFields::everyFrame);
  reg.type<SetRectValue>(ns, "SetRectValue")
      .base<FsmStateAction>()
      .attributes(category)
      .field("rectangle", &SetRectValue::rectangle, required, store)
      .field("value", &SetRectValue::value, required)
      .field("everyFrame", &SetRectValue::everyFrame);
  // point, x and y are all optional because any mix of them can supply the position.
  reg.type<RectContains>(ns, "RectContains")
      .base<FsmStateAction>()
      .attributes(category)
      .field("rectangle", &RectContains::rectangle, required)
      .field("point", &RectContains::point)
      .field("x", &RectContains::x)
      .field("y", &RectContains::y)
      .field("trueEvent", &RectContains::trueEvent)
      .field("falseEvent", &RectContains::falseEvent)
      .field("storedResult", &RectContains::storedResult, store)
      .field("everyFrame", &RectContains::everyFrame);
  reg.type<RectOverlaps>(ns, "RectOverlaps")
      .base<FsmStateAction>()
      .attributes(category)
      .field("firstRectangle", &RectOverlaps::firstRectangle, required)
      .field("secondRectangle", &RectOverlaps::secondRectangle, required)
      .field("trueEvent", &RectOverlaps::trueEvent)
      .field("falseEvent", &RectOverlaps::falseEvent)
      .field("storedResult", &RectOverlaps::storedResult, store)
      .field("everyFrame", &RectOverlaps::everyFrame);
}

}  // namespace ludomat::actions
