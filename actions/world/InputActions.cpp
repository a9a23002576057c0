/*
 * Polls the player's keys, buttons, mouse and axes and turns the readings into variable values,
 * events and object rotation for the actions of a state. The helpers at the top hold the shared
 * work: ReadButton for the press and release actions, StoreWorldDirection for the two direction
 * actions, and LookStep for the two mouse looks. Mouse look is the part that carries data from one
 * update to the next: each step adds mouse movement to angles kept in the action, limits them and
 * then writes them to the target's transform. Optional parameters are tested before their value is
 * read, so a missing one means "no bound", "no factor" or "no output". RegisterInputActions
 * publishes the enums, the actions and their editable fields to the type registry under fixed
 * names.
 */
#include "actions/world/InputActions.h"

#include <cmath>
#include <string>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "actions/foundation/TextParams.h"
#include "actions/world/WorldActionHelpers.h"
#include "core/Fsm.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/player/Input.h"
#include "engine/player/Screen.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {
namespace {

using engine::Input;
using engine::Vector3;

// The axis reading of a text parameter; 0 for a parameter that is None or an empty name.
float AxisOf(const Var<FsmString>& name) {
  // The name is checked first, so an axis that was left blank counts as centred and is not looked
  // up in Input.
  return FsmString::IsNullOrEmpty(name) ? 0.0f : Input::GetAxis(TextRef(name));
}

// h x right + v x forward, times the multiplier, in the plane (relative to the object's
// facing when one is given); then the vector and its length go to the outputs.
void StoreWorldDirection(float h, float v, float multiplier, AxisPlane plane, const Var<FsmGameObject>& relativeTo,
                         const Var<FsmVector3>& storeVector, const Var<FsmFloat>& storeMagnitude) {
  Vector3 forward, right;
  // The parameter may be None, or may refer to no existing object. Both cases end in the fixed
  // world axes below, so only a live object reaches the transform.
  const engine::Ref<engine::GameObject> relative =
      Given(relativeTo) ? relativeTo->Value : engine::Ref<engine::GameObject>();
  if (!relative.exists()) {
    // World axes: v runs along forward and h along right. In the XZ plane h = 1 moves along +x and
    // v = 1 along +z; in the YZ plane h moves along +z and v along +y.
    switch (plane) {
      case AxisPlane::XZ: forward = {0, 0, 1}; right = {1, 0, 0}; break;
      case AxisPlane::XY: forward = {0, 1, 0}; right = {1, 0, 0}; break;
      case AxisPlane::YZ: forward = {0, 1, 0}; right = {0, 0, 1}; break;
    }
  } else {
    const engine::Transform& t = *relative->transform();
    // For both upright planes v stays on the world's up axis, and only h follows the object, along
    // its own right side.
    if (plane == AxisPlane::XY || plane == AxisPlane::YZ) {
      forward = {0, 1, 0};
      right = t.TransformDirection(1, 0, 0);
    } else if (plane == AxisPlane::XZ) {
      // The object's forward is flattened onto the ground and brought back to length 1, so looking
      // up or down does not slow the movement. An object facing straight up or down leaves almost
      // nothing after flattening; the length test then avoids a division by about zero and gives a
      // zero vector.
      forward = t.TransformDirection(0, 0, 1);
      forward.y = 0.0f;
      forward = forward.magnitude() > 1e-05f ? forward / forward.magnitude() : Vector3();
      // A quarter turn of forward within the ground plane: forward (0, 0, 1) gives right (1, 0,
      // 0), and forward (1, 0, 0) gives (0, 0, -1). It comes from the flattened forward, so it is
      // level too, and zero when forward is zero.
      right = {forward.z, 0.0f, -forward.x};
    }
  }
  // The sum is not brought to unit length: on the world axes h = 1 and v = 1 with multiplier 1
  // give a length of about 1.41. The stored magnitude is taken after the multiplier, so it
  // includes it.
  const Vector3 direction = (right * h + forward * v) * multiplier;
  SetResult(storeVector, direction);
  SetResult(storeMagnitude, direction.magnitude());
}

// The next accumulated angle: the axis movement times the sensitivity added, then the
// bounds that are given.
float NextAngle(float& angle, std::string_view axis, const Var<FsmFloat>& sensitivity, const Var<FsmFloat>& minimum,
                const Var<FsmFloat>& maximum) {
  // The angle is the caller's own field, and the limited value is written back to it. Movement
  // past a bound is therefore dropped, not saved up: with a maximum of 60, angle 50 plus 1 x 15
  // becomes 60, and a following -1 x 15 brings it to 45 at once.
  angle += Input::GetAxis(axis) * ValueOf(sensitivity);
  if (Given(minimum) && angle < minimum->Value) angle = minimum->Value;
  // The upper bound is tested last, so it wins if the two bounds contradict each other.
  if (Given(maximum) && angle > maximum->Value) angle = maximum->Value;
  return angle;
}

// The look step of both mouse-look actions.
template <class A>
void LookStep(A& a) {
  // The target is resolved again at each step. When it is gone the step ends before the mouse is
  // read, so the kept angles do not change either.
  const engine::Ref<engine::GameObject> target = TargetOf(a, a.target);
  if (!target.exists()) return;
  engine::Transform& t = *target->transform();
  // Calling turn or tilt both reads the mouse and moves the kept angle, so each may be called at
  // most once per step; a second call would add the same movement twice. The switch calls just
  // what its mode needs, which leaves the other angle unchanged.
  auto turn = [&] { return NextAngle(a.turnAngle, texts::kMouseXAxis, a.horizontalSensitivity, a.minimumTurn, a.maximumTurn); };
  auto tilt = [&] { return NextAngle(a.tiltAngle, texts::kMouseYAxis, a.verticalSensitivity, a.minimumTilt, a.maximumTilt); };
  switch (a.axes) {
    case MouseLookAxes::MouseXAndY: {
      const float x = tilt();
      const float y = turn();
      // Rotation is written as a whole from the kept angles, with z at 0, so any roll the object
      // had is removed.
      t.setLocalEulerAngles({x, y, 0.0f});
      break;
    }
    case MouseLookAxes::MouseX: {
      // In this mode the tilt is read back from the transform and passed through, so something
      // else may control it.
      const float x = t.localEulerAngles().x;
      t.setLocalEulerAngles({x, turn(), 0.0f});
      break;
    }
    case MouseLookAxes::MouseY: {
      const float y = t.localEulerAngles().y;
      t.setLocalEulerAngles({-tilt(), y, 0.0f});
      break;
    }
  }
}

// An Euler angle of 0..360 read as -180..180, so a slight downward tilt (350) is -10 and
// not a tilt beyond every upper bound.
float Signed(float degrees) { return degrees >= 180.0f ? degrees - 360.0f : degrees; }

// Gives both mouse looks the same defaults. Without turn bounds the two turn arguments are ignored
// and the bounds become None, which NextAngle reads as unlimited turning. The accumulated angles
// are not touched here.
template <class A>
void ResetMouseLook(A& a, float minimumTurn, float maximumTurn, bool turnBounds) {
  a.target = std::make_shared<FsmOwnerRef>();
  a.axes = MouseLookAxes::MouseXAndY;
  a.horizontalSensitivity = 15.0f;
  a.verticalSensitivity = 15.0f;
  a.minimumTurn = turnBounds ? Var<FsmFloat>(minimumTurn) : NoneVar<FsmFloat>();
  a.maximumTurn = turnBounds ? Var<FsmFloat>(maximumTurn) : NoneVar<FsmFloat>();
  a.minimumTilt = -60.0f;
  a.maximumTilt = 60.0f;
  a.everyFrame = true;
}

// Takes one reading and uses it for both the event and the result. The result is written on every
// call, false included, so a true from a single press is replaced at the next call that reads
// false.
template <class Read>
void ReadButton(FsmStateAction& action, Read&& read, const EventPtr& sendEvent, const Var<FsmBool>& result) {
  const bool value = read();
  if (value) SendIfSet(action, sendEvent);
  SetResult(result, value);
}

}  // namespace

// ---- keys, buttons, mouse buttons --------------------------------------------------------

void AnyKey::OnUpdate() {
  // Nothing here finishes the action, so it goes on listening and a later key press sends the
  // event again.
  if (Input::anyKeyDown()) SendIfSet(*this, sendEvent);
}

void GetKey::Reset() {
  key = engine::KeyCode::None;
  result = NoneVar<FsmBool>();
  // A single reading is the default here, whereas GetButton starts with its every-frame flag set.
  everyFrame = false;
}
void GetKey::DoWork() { SetResult(result, Input::GetKey(key)); }

void GetKeyDown::Reset() {
  key = engine::KeyCode::None;
  sendEvent = nullptr;
  result = NoneVar<FsmBool>();
}
void GetKeyDown::OnUpdate() { ReadButton(*this, [this] { return Input::GetKeyDown(key); }, sendEvent, result); }

void GetKeyUp::Reset() {
  key = engine::KeyCode::None;
  sendEvent = nullptr;
  result = NoneVar<FsmBool>();
}
void GetKeyUp::OnUpdate() { ReadButton(*this, [this] { return Input::GetKeyUp(key); }, sendEvent, result); }

void GetButton::Reset() {
  buttonName = std::string(texts::kDefaultButton);
  result = NoneVar<FsmBool>();
  everyFrame = true;
}
void GetButton::DoWork() { SetResult(result, Input::GetButton(TextRef(buttonName))); }

void GetButtonDown::Reset() {
  buttonName = std::string(texts::kDefaultButton);
  sendEvent = nullptr;
  result = NoneVar<FsmBool>();
}
void GetButtonDown::OnUpdate() {
  ReadButton(*this, [this] { return Input::GetButtonDown(TextRef(buttonName)); }, sendEvent, result);
}

void GetButtonUp::Reset() {
  buttonName = std::string(texts::kDefaultButton);
  sendEvent = nullptr;
  result = NoneVar<FsmBool>();
}
void GetButtonUp::OnUpdate() {
  ReadButton(*this, [this] { return Input::GetButtonUp(TextRef(buttonName)); }, sendEvent, result);
}

void GetMouseButton::Reset() {
  button = MouseButton::Left;
  result = NoneVar<FsmBool>();
}
// The enum's number is passed on as the engine's button index, so renumbering MouseButton would
// change which button is read. Reading on entry as well as at updates gives the result a current
// value from the start.
void GetMouseButton::OnEnter() { SetResult(result, Input::GetMouseButton(static_cast<int>(button))); }
void GetMouseButton::OnUpdate() { SetResult(result, Input::GetMouseButton(static_cast<int>(button))); }

void GetMouseButtonDown::Reset() {
  button = MouseButton::Left;
  sendEvent = nullptr;
  result = NoneVar<FsmBool>();
  // By default entry does no reading. A press still reported in the frame the state is entered,
  // such as the click that led here, then cannot send the event from OnEnter.
  inUpdateOnly = true;
}
void GetMouseButtonDown::OnEnter() {
  if (!inUpdateOnly) OnUpdate();
}
void GetMouseButtonDown::OnUpdate() {
  ReadButton(*this, [this] { return Input::GetMouseButtonDown(static_cast<int>(button)); }, sendEvent, result);
}

void GetMouseButtonUp::Reset() {
  button = MouseButton::Left;
  sendEvent = nullptr;
  result = NoneVar<FsmBool>();
  inUpdateOnly = true;
}
void GetMouseButtonUp::OnEnter() {
  // With the flag off, entry does the full update step, event included, so the state may be left
  // right on entry.
  if (!inUpdateOnly) OnUpdate();
}
void GetMouseButtonUp::OnUpdate() {
  ReadButton(*this, [this] { return Input::GetMouseButtonUp(static_cast<int>(button)); }, sendEvent, result);
}

void GetMouseX::Reset() {
  result = NoneVar<FsmFloat>();
  normalise = true;
}
void GetMouseX::DoWork() {
  // The value is written straight through result below, so an unset output has to be turned away
  // first.
  if (!result) return;
  float x = Input::mousePosition().x;
  // Turns pixels into a fraction of the screen width: 480 on a screen 1920 wide gives 0.25.
  if (normalise) x /= static_cast<float>(engine::Screen::width());
  result->Value = x;
}

void GetMouseY::Reset() {
  result = NoneVar<FsmFloat>();
  normalise = true;
}
void GetMouseY::DoWork() {
  if (!result) return;
  float y = Input::mousePosition().y;
  // Y is divided by the height, not the width, so equal fractions on the two axes are different
  // pixel distances: on a 1920 x 1080 screen 0.5 is 960 across but 540 up.
  if (normalise) y /= static_cast<float>(engine::Screen::height());
  result->Value = y;
}

void ResetInputAxes::OnEnter() {
  // A one-shot action: it clears the axes on entry and finishes at once.
  Input::ResetInputAxes();
  Finish();
}

// ---- axes ---------------------------------------------------------------------------------

void GetAxis::Reset() {
  axisName = std::string();
  multiplier = 1.0f;
  result = NoneVar<FsmFloat>();
  everyFrame = true;
}
void GetAxis::DoWork() {
  // A blank name leaves the result as it was. This differs from AxisOf, which would report 0.
  if (FsmString::IsNullOrEmpty(axisName)) return;
  float value = Input::GetAxis(TextRef(axisName));
  // A multiplier that is None is skipped, so the raw axis value is stored.
  if (Given(multiplier)) value *= multiplier->Value;
  SetResult(result, value);
}

void AxisEvent::Reset() {
  horizontalAxis = std::string(texts::kHorizontalAxis);
  verticalAxis = std::string(texts::kVerticalAxis);
  leftEvent = rightEvent = upEvent = downEvent = anyDirectionEvent = noDirectionEvent = nullptr;
}

void AxisEvent::OnUpdate() {
  const float x = AxisOf(horizontalAxis);
  const float y = AxisOf(verticalAxis);
  // The comparison is exact, so there is no dead zone at this point: even a slight reading counts
  // as a direction. Testing this first also keeps a centred stick, which has no angle, from being
  // taken as "right".
  if (x * x + y * y == 0.0f) {
    SendIfSet(*this, noDirectionEvent);
    return;
  }
  // Converts radians to degrees and turns by 45, so that each quarter is centred on its direction
  // instead of starting there. Up (0, 1) gives 90 + 45 = 135, in quarter 1; down (0, -1) gives -90
  // + 45 = -45, raised to 315, in quarter 3.
  float angle = std::atan2(y, x) * 57.29578f + 45.0f;
  if (angle < 0.0f) angle += 360.0f;
  // The order must follow the quarters counter-clockwise from the right, because the quarter
  // number is the index.
  const EventPtr* byDirection[] = {&rightEvent, &upEvent, &leftEvent, &downEvent};
  // The mask wraps 4 to 0: a tiny negative angle plus 360 can round to exactly 360, which belongs
  // to "right" and would otherwise index past the table.
  const int direction = static_cast<int>(angle / 90.0f) & 3;
  const EventPtr& chosen = *byDirection[direction];
  // The any-direction event is a fallback, sent only if the chosen direction has no event of its
  // own. While the axes are held off centre this happens again at each update.
  SendIfSet(*this, chosen ? chosen : anyDirectionEvent);
}

void GetAxisVector::Reset() {
  horizontalAxis = std::string(texts::kHorizontalAxis);
  verticalAxis = std::string(texts::kVerticalAxis);
  multiplier = 1.0f;
  plane = AxisPlane::XZ;
  relativeTo = NoneVar<FsmGameObject>();
  storeVector = NoneVar<FsmVector3>();
  storeMagnitude = NoneVar<FsmFloat>();
}
void GetAxisVector::OnUpdate() {
  // Reads the axes itself by name; the plane and the reference object then decide what h and v
  // mean in the world.
  StoreWorldDirection(AxisOf(horizontalAxis), AxisOf(verticalAxis), ValueOf(multiplier), plane, relativeTo,
                      storeVector, storeMagnitude);
}

void TransformInputToWorldSpace::Reset() {
  horizontalInput = NoneVar<FsmFloat>();
  verticalInput = NoneVar<FsmFloat>();
  multiplier = 1.0f;
  plane = AxisPlane::XZ;
  relativeTo = NoneVar<FsmGameObject>();
  storeVector = NoneVar<FsmVector3>();
  storeMagnitude = NoneVar<FsmFloat>();
}
void TransformInputToWorldSpace::OnUpdate() {
  // The same calculation as GetAxisVector, but on values supplied through parameters, so input
  // that was smoothed or changed elsewhere can be used.
  StoreWorldDirection(ValueOf(horizontalInput), ValueOf(verticalInput), ValueOf(multiplier), plane, relativeTo,
                      storeVector, storeMagnitude);
}

// ---- mouse look ---------------------------------------------------------------------------

void MouseLook::Reset() { ResetMouseLook(*this, 0.0f, 0.0f, false); }

void MouseLook::OnEnter() {
  const engine::Ref<engine::GameObject> go = TargetOf(*this, target);
  if (!go.exists()) {
    Finish();
    return;
  }
  // A rigidbody is optional. If there is one, its rotation is frozen so that physics does not turn
  // the object against the look; leaving the freeze on is the outcome of this method, as nothing
  // here lifts it.
  if (auto body = go->GetComponent<engine::Rigidbody>(); body.exists()) body->setFreezeRotation(true);
  // The kept angles start from the object's present rotation, which must happen before the first
  // LookStep; otherwise the object would jump to angles left from an earlier entry.
  const Vector3 e = go->transform()->localEulerAngles();
  turnAngle = Signed(e.y);
  tiltAngle = Signed(e.x);
  LookStep(*this);
  EveryFrame::FinishUnless(*this, everyFrame);
}

void MouseLook::OnUpdate() { LookStep(*this); }

// The turn angle is not wrapped, so these bounds limit the total turning, not the facing. From 0
// at sensitivity 15, 24 units of mouse movement reach 360, and more in that direction has no
// effect.
void MouseLook2::Reset() { ResetMouseLook(*this, -360.0f, 360.0f, true); }

void MouseLook2::OnEnter() {
  const engine::Ref<engine::GameObject> go = TargetOf(*this, target);
  if (!go.exists()) {
    Finish();
    return;
  }
  // GetRigidbody is used only after UpdateCache has succeeded for this target. A target without a
  // rigidbody skips the freeze and is still turned.
  if (UpdateCache(go)) GetRigidbody()->setFreezeRotation(true);
  // The angles are not read from the object on this entry, unlike in MouseLook; the step continues
  // from the values the action already holds.
  LookStep(*this);
  EveryFrame::FinishUnless(*this, everyFrame);
}

void MouseLook2::OnUpdate() { LookStep(*this); }

// ---- registration -------------------------------------------------------------------------

void RegisterInputActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto input = ActionCategoryAttribute(ActionCategory::Input);
  // Attached to the fields the actions write to, and to none of their inputs.
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);

  // Registered names are plain strings apart from the C++ identifiers, so renaming a member in
  // code does not rename it in the registry; a new enum value or field has to be added here by
  // hand.
  reg.type<MouseButton>(ns, "MouseButton")
      .value("Left", MouseButton::Left)
      .value("Right", MouseButton::Right)
      .value("Middle", MouseButton::Middle);
  reg.type<AxisPlane>(ns, "AxisPlane").value("XZ", AxisPlane::XZ).value("XY", AxisPlane::XY).value("YZ", AxisPlane::YZ);
  reg.type<MouseLookAxes>(ns, "MouseLookAxes")
      .value("MouseXAndY", MouseLookAxes::MouseXAndY)
      .value("MouseX", MouseLookAxes::MouseX)
      .value("MouseY", MouseLookAxes::MouseY);

  reg.type<AnyKey>(ns, "AnyKey").base<FsmStateAction>().attributes(input).field("sendEvent", &AnyKey::sendEvent);
  reg.type<GetKey>(ns, "GetKey")
      .base<FsmStateAction>()
      .attributes(input)
      .field("key", &GetKey::key)
      .field("result", &GetKey::result, store)
      .field("everyFrame", &GetKey::everyFrame);
  reg.type<GetKeyDown>(ns, "GetKeyDown")
      .base<FsmStateAction>()
      .attributes(input)
      .field("key", &GetKeyDown::key)
      .field("sendEvent", &GetKeyDown::sendEvent)
      .field("result", &GetKeyDown::result, store);
  reg.type<GetKeyUp>(ns, "GetKeyUp")
      .base<FsmStateAction>()
      .attributes(input)
      .field("key", &GetKeyUp::key)
      .field("sendEvent", &GetKeyUp::sendEvent)
      .field("result", &GetKeyUp::result, store);
  reg.type<GetButton>(ns, "GetButton")
      .base<FsmStateAction>()
      .attributes(input)
      .field("buttonName", &GetButton::buttonName)
      .field("result", &GetButton::result, store)
      .field("everyFrame", &GetButton::everyFrame);
  reg.type<GetButtonDown>(ns, "GetButtonDown")
      .base<FsmStateAction>()
      .attributes(input)
      .field("buttonName", &GetButtonDown::buttonName)
      .field("sendEvent", &GetButtonDown::sendEvent)
      .field("result", &GetButtonDown::result, store);
  reg.type<GetButtonUp>(ns, "GetButtonUp")
      .base<FsmStateAction>()
      .attributes(input)
      .field("buttonName", &GetButtonUp::buttonName)
      .field("sendEvent", &GetButtonUp::sendEvent)
      .field("result", &GetButtonUp::result, store);
  reg.type<GetMouseButton>(ns, "GetMouseButton")
      .base<FsmStateAction>()
      .attributes(input)
      .field("button", &GetMouseButton::button)
      .field("result", &GetMouseButton::result, store);
  reg.type<GetMouseButtonDown>(ns, "GetMouseButtonDown")
      .base<FsmStateAction>()
      .attributes(input)
      .field("button", &GetMouseButtonDown::button)
      .field("sendEvent", &GetMouseButtonDown::sendEvent)
      .field("result", &GetMouseButtonDown::result, store)
      .field("inUpdateOnly", &GetMouseButtonDown::inUpdateOnly);
  reg.type<GetMouseButtonUp>(ns, "GetMouseButtonUp")
      .base<FsmStateAction>()
      .attributes(input)
      .field("button", &GetMouseButtonUp::button)
      .field("sendEvent", &GetMouseButtonUp::sendEvent)
      .field("result", &GetMouseButtonUp::result, store)
      .field("inUpdateOnly", &GetMouseButtonUp::inUpdateOnly);
  reg.type<GetMouseX>(ns, "GetMouseX")
      .base<FsmStateAction>()
      .attributes(input)
      .field("result", &GetMouseX::result, store)
      .field("normalise", &GetMouseX::normalise);
  reg.type<GetMouseY>(ns, "GetMouseY")
      .base<FsmStateAction>()
      .attributes(input)
      .field("result", &GetMouseY::result, store)
      .field("normalise", &GetMouseY::normalise);
  reg.type<ResetInputAxes>(ns, "ResetInputAxes").base<FsmStateAction>().attributes(input);
  reg.type<GetAxis>(ns, "GetAxis")
      .base<FsmStateAction>()
      .attributes(input)
      .field("axisName", &GetAxis::axisName)
      .field("multiplier", &GetAxis::multiplier)
      .field("result", &GetAxis::result, store)
      .field("everyFrame", &GetAxis::everyFrame);
  reg.type<AxisEvent>(ns, "AxisEvent")
      .base<FsmStateAction>()
      .attributes(input)
      .field("horizontalAxis", &AxisEvent::horizontalAxis)
      .field("verticalAxis", &AxisEvent::verticalAxis)
      .field("leftEvent", &AxisEvent::leftEvent)
      .field("rightEvent", &AxisEvent::rightEvent)
      .field("upEvent", &AxisEvent::upEvent)
      .field("downEvent", &AxisEvent::downEvent)
      .field("anyDirectionEvent", &AxisEvent::anyDirectionEvent)
      .field("noDirectionEvent", &AxisEvent::noDirectionEvent);
  reg.type<GetAxisVector>(ns, "GetAxisVector")
      .base<FsmStateAction>()
      .attributes(input)
      .field("horizontalAxis", &GetAxisVector::horizontalAxis)
      .field("verticalAxis", &GetAxisVector::verticalAxis)
      .field("multiplier", &GetAxisVector::multiplier)
      .field("plane", &GetAxisVector::plane)
      .field("relativeTo", &GetAxisVector::relativeTo)
      .field("storeVector", &GetAxisVector::storeVector, store)
      .field("storeMagnitude", &GetAxisVector::storeMagnitude, store);
  reg.type<TransformInputToWorldSpace>(ns, "TransformInputToWorldSpace")
      .base<FsmStateAction>()
      .attributes(input)
      .field("horizontalInput", &TransformInputToWorldSpace::horizontalInput)
      .field("verticalInput", &TransformInputToWorldSpace::verticalInput)
      .field("multiplier", &TransformInputToWorldSpace::multiplier)
      .field("plane", &TransformInputToWorldSpace::plane)
      .field("relativeTo", &TransformInputToWorldSpace::relativeTo)
      .field("storeVector", &TransformInputToWorldSpace::storeVector, store)
      .field("storeMagnitude", &TransformInputToWorldSpace::storeMagnitude, store);
  // Only the settings are registered. The accumulated turn and tilt angles are working state and
  // are left out.
  reg.type<MouseLook>(ns, "MouseLook")
      .base<FsmStateAction>()
      .attributes(input)
      .field("target", &MouseLook::target)
      .field("axes", &MouseLook::axes)
      .field("horizontalSensitivity", &MouseLook::horizontalSensitivity)
      .field("verticalSensitivity", &MouseLook::verticalSensitivity)
      .field("minimumTurn", &MouseLook::minimumTurn)
      .field("maximumTurn", &MouseLook::maximumTurn)
      .field("minimumTilt", &MouseLook::minimumTilt)
      .field("maximumTilt", &MouseLook::maximumTilt)
      .field("everyFrame", &MouseLook::everyFrame);
  // This action names the cached-component base, which fits its use of UpdateCache and
  // GetRigidbody; the others here name FsmStateAction directly.
  reg.type<MouseLook2>(ns, "MouseLook2")
      .base<CachedComponentAction<engine::Rigidbody>>()
      .attributes(input)
      .field("target", &MouseLook2::target)
      .field("axes", &MouseLook2::axes)
      .field("horizontalSensitivity", &MouseLook2::horizontalSensitivity)
      .field("verticalSensitivity", &MouseLook2::verticalSensitivity)
      .field("minimumTurn", &MouseLook2::minimumTurn)
      .field("maximumTurn", &MouseLook2::maximumTurn)
      .field("minimumTilt", &MouseLook2::minimumTilt)
      .field("maximumTilt", &MouseLook2::maximumTilt)
      .field("everyFrame", &MouseLook2::everyFrame);
}

}  // namespace ludomat::actions
