/*
 * Finds what lies under the mouse, a screen point or a touch by casting a ray from the main
 * camera, and turns the hit into output variables or events. The mouse and screen actions hand
 * their work to EveryFrame::Enter on entry and repeat the same work in OnUpdate, while the touch
 * action works in the update alone. Helpers in the unnamed namespace build the layer mask, the 2D
 * mouse hit and the screen point, and decide which values and events follow from a hit. The event
 * actions record the hit on the machine before they send anything, so a state entered through an
 * event can read it.
 */
#include "actions/world/PickActions.h"

#include <exception>
#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "actions/world/WorldActionHelpers.h"
#include "core/Fsm.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/player/Input.h"
#include "engine/player/Player.h"
#include "engine/player/Screen.h"
#include "engine/render/Camera.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/ActionCategory.h"
#include "hosting/ActionUtil.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

namespace {

// Builds the layer mask that the casts take. It is worked out anew for each cast, so a layer or
// invert variable that changes while the state runs counts from the next cast on.
int MaskOf(const std::vector<Var<FsmInt>>& layers, const Var<FsmBool>& invert) {
  return ActionUtil::LayerArrayToLayerMask(layers, ValueOf(invert));
}

// The outputs of a 3D pick: on a miss an empty object, infinity and zero vectors.
void StorePick(const engine::RaycastHit& hit, const Var<FsmBool>& didPick, const Var<FsmGameObject>& object,
               const Var<FsmVector3>& point, const Var<FsmVector3>& normal, const Var<FsmFloat>& distance) {
  // The collider decides between hit and miss, not the result of the cast. That lets callers pass
  // in a default hit that a missed cast left unfilled.
  const bool picked = hit.collider().exists();
  // A miss writes the outputs too, so no value of an earlier pick stays behind. With infinity as
  // the distance, a later test such as "closer than 5" fails on a miss, where a zero would pass
  // it.
  WriteOut(didPick, picked);
  WriteOut(object, picked ? hit.collider()->gameObject() : engine::Ref<engine::GameObject>());
  WriteOut(distance, picked ? hit.distance() : engine::Mathf::Infinity);
  WriteOut(point, picked ? hit.point() : engine::Vector3());
  WriteOut(normal, picked ? hit.normal() : engine::Vector3());
}

// The mouse button events of a watched object: down before over, up after it; off while
// the pointer is elsewhere.
void SendMouseEvents(FsmStateAction& action, bool over, const std::shared_ptr<FsmEvent>& overEvent,
                     const std::shared_ptr<FsmEvent>& downEvent, const std::shared_ptr<FsmEvent>& upEvent,
                     const std::shared_ptr<FsmEvent>& offEvent) {
  // The buttons are not looked at while the pointer is elsewhere. A press on the object that is
  // released outside it therefore sends down and later off, but no up.
  if (!over) {
    SendIfSet(action, offEvent);
    return;
  }
  // Over goes out on each call with the pointer on the object, not just when it arrives. The frame
  // of a press sends down, over; the frame of the release sends over, up; a press and release
  // within one frame sends down, over, up.
  if (downEvent && engine::Input::GetMouseButtonDown(0)) SendIfSet(action, downEvent);
  SendIfSet(action, overEvent);
  if (upEvent && engine::Input::GetMouseButtonUp(0)) SendIfSet(action, upEvent);
}

// The mouse ray against the 2D scene. Without a main camera this is the engine's missing
// reference: logged as the engine logs an exception, with the action's object as context,
// and false returned, so the machine's pass goes on.
bool MouseHit2d(FsmStateAction& action, int mask, engine::RaycastHit2D& hit) {
  // The hit is assigned as the last step that can fail, so on false the caller's hit is unchanged.
  // The catch covers the ray and the cast as well as the camera access, and any standard exception
  // from them takes the same way out.
  try {
    const engine::Ref<engine::Camera> camera = engine::Camera::main();
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    hit = engine::Physics2D::GetRayIntersection(ray, engine::Mathf::Infinity, mask);
    return true;
  } catch (const std::exception&) {
    // The current exception is passed on rather than the caught base reference, which keeps its
    // real type for the report. An owner that is gone gives a null context.
    engine::Player::ReportException(action.Owner.exists() ? action.Owner.ptr() : nullptr, std::current_exception());
    return false;
  }
}

// The screen point of the screen picks: the vector when given, its x and y replaced by
// the given floats, scaled by the screen size when normalised.
engine::Vector3 ScreenPoint(const Var<FsmVector3>& vector, const Var<FsmFloat>& x, const Var<FsmFloat>& y,
                            const Var<FsmBool>& normalised) {
  // Example with a screen of 800 by 600: vector (0.5, 0.5, 0), x given as 0.25, y not given,
  // normalised on. The x is replaced first, giving (0.25, 0.5, 0), and the scaling then gives
  // (200, 300, 0). With nothing given the point is (0, 0, 0).
  engine::Vector3 p = Given(vector) ? vector->Value : engine::Vector3();
  if (Given(x)) p.x = x->Value;
  if (Given(y)) p.y = y->Value;
  // Scaling comes after the replacement, so the single floats are read as fractions too. The z of
  // the vector passes through unscaled.
  if (ValueOf(normalised)) {
    p.x *= static_cast<float>(engine::Screen::width());
    p.y *= static_cast<float>(engine::Screen::height());
  }
  return p;
}

// Compares through the hit's transform, whereas the 2D picks store the collider's own object, so
// the two can name different objects for one hit. Both sides must exist: a miss does not match a
// missing target.
bool IsTarget(const engine::RaycastHit2D& hit, const engine::Ref<engine::GameObject>& target) {
  const engine::Ref<engine::Transform> t = hit.transform();
  return target.exists() && t.exists() && t->gameObject() == target;
}

}  // namespace

// ---- 3D mouse picks -------------------------------------------------------------------------

void MousePick::Reset() {
  // The constructor calls this as well, so these are the values of a new action: one pick on
  // entry, up to 100 units away. The outputs start as empty variables.
  rayDistance = 100.0f;
  storeDidPick = Var<FsmBool>();
  storeGameObject = Var<FsmGameObject>();
  storePoint = Var<FsmVector3>();
  storeNormal = Var<FsmVector3>();
  storeDistance = Var<FsmFloat>();
  layerList.clear();
  invert = false;
  everyFrame = false;
}
// Entry and update share one work method, so the pick made on entry and the repeated ones cannot
// drift apart.
void MousePick::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoMousePick(); }); }
void MousePick::OnUpdate() { DoMousePick(); }
void MousePick::DoMousePick() {
  // The hit comes from the pick that ActionUtil shares within a frame, so this call need not cast
  // a ray of its own. The distance and mask are read at each call.
  const engine::RaycastHit hit = ActionUtil::MousePickHit(ValueOf(rayDistance), MaskOf(layerList, invert));
  StorePick(hit, storeDidPick, storeGameObject, storePoint, storeNormal, storeDistance);
}

// Repeats by default, unlike the plain pick: over and off are found by looking, and a single look
// on entry would miss what the pointer does later.
void MousePickEvent::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  rayDistance = 100.0f;
  mouseOverEvent.reset();
  mouseDownEvent.reset();
  mouseUpEvent.reset();
  mouseOffEvent.reset();
  layerList.clear();
  invert = false;
  everyFrame = true;
}
void MousePickEvent::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoMousePickEvent(); }); }
void MousePickEvent::OnUpdate() { DoMousePickEvent(); }
void MousePickEvent::DoMousePickEvent() {
  // The order matters: the over test runs first, then the shared pick is handed to the machine,
  // then the events go out. The machine thus holds the pick as it stands after this test by the
  // time an event can switch the state.
  const bool over = ActionUtil::IsMouseOver(TargetOf(*this, target), ValueOf(rayDistance), MaskOf(layerList, invert));
  if (Fsm != nullptr) Fsm->SetRaycastHitInfo(ActionUtil::mousePickInfo);
  SendMouseEvents(*this, over, mouseOverEvent, mouseDownEvent, mouseUpEvent, mouseOffEvent);
}

// ---- 2D mouse picks -------------------------------------------------------------------------

void MousePick2d::Reset() {
  // There is no ray distance to reset here, since the 2D mouse ray is cast with infinite length.
  storeDidPick = Var<FsmBool>();
  storeGameObject = Var<FsmGameObject>();
  storePoint = Var<FsmVector2>();
  layerList.clear();
  invert = false;
  everyFrame = false;
}
void MousePick2d::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoMousePick2d(); }); }
void MousePick2d::OnUpdate() { DoMousePick2d(); }
void MousePick2d::DoMousePick2d() {
  engine::RaycastHit2D hit;
  // A failed cast is not a miss. It returns before the writes and leaves the outputs as they were,
  // while a miss goes on and writes false, an empty object and a zero point.
  if (!MouseHit2d(*this, MaskOf(layerList, invert), hit)) return;
  const bool picked = hit.collider().exists();
  WriteOut(storeDidPick, picked);
  WriteOut(storeGameObject, picked ? hit.collider()->gameObject() : engine::Ref<engine::GameObject>());
  WriteOut(storePoint, picked ? hit.point() : engine::Vector2());
}

// Repeats by default for the same reason as the 3D event action, and likewise has no distance
// because the 2D ray is endless.
void MousePick2dEvent::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  mouseOverEvent.reset();
  mouseDownEvent.reset();
  mouseUpEvent.reset();
  mouseOffEvent.reset();
  layerList.clear();
  invert = false;
  everyFrame = true;
}
void MousePick2dEvent::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoMousePickEvent(); }); }
void MousePick2dEvent::OnUpdate() { DoMousePickEvent(); }
void MousePick2dEvent::DoMousePickEvent() {
  // A target that cannot be found does not stop the action: the ray is still cast, IsTarget
  // answers false and the off event is sent.
  const engine::Ref<engine::GameObject> watched = TargetOf(*this, target);
  engine::RaycastHit2D hit;
  if (!MouseHit2d(*this, MaskOf(layerList, invert), hit)) return;
  // Before the two colons the name Fsm means the class, because the lookup there passes over
  // variables; as the argument it is this action's machine pointer. A miss is recorded as well,
  // replacing the earlier hit.
  Fsm::RecordLastRaycastHit2D(Fsm, hit);
  SendMouseEvents(*this, IsTarget(hit, watched), mouseOverEvent, mouseDownEvent, mouseUpEvent, mouseOffEvent);
}

// ---- screen picks ---------------------------------------------------------------------------

void ScreenPick::Reset() {
  // The three position inputs start as variables that count as not given, which is how ScreenPoint
  // tells "leave this coordinate alone" from a real 0.
  screenVector = NoneVar<FsmVector3>();
  screenX = NoneVar<FsmFloat>();
  screenY = NoneVar<FsmFloat>();
  normalised = false;
  rayDistance = 100.0f;
  storeDidPick = Var<FsmBool>();
  storeGameObject = Var<FsmGameObject>();
  storePoint = Var<FsmVector3>();
  storeNormal = Var<FsmVector3>();
  storeDistance = Var<FsmFloat>();
  layerList.clear();
  invert = false;
  everyFrame = false;
}
void ScreenPick::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoScreenPick(); }); }
void ScreenPick::OnUpdate() { DoScreenPick(); }
void ScreenPick::DoScreenPick() {
  // The camera is looked up at each run, so a repeating action also stops when the main camera
  // goes away later. The outputs are not touched in that case.
  const engine::Ref<engine::Camera> camera = engine::Camera::main();
  if (!camera.exists()) {
    LogError(std::string(texts::kNoMainCamera));
    Finish();
    return;
  }
  const engine::Ray ray = camera->ScreenPointToRay(ScreenPoint(screenVector, screenX, screenY, normalised));
  // The result of the cast is dropped on purpose of the next call: StorePick reads hit or miss
  // from the collider, and this fresh hit has none until the cast fills it.
  engine::RaycastHit hit;
  engine::Physics::Raycast(ray, hit, ValueOf(rayDistance), MaskOf(layerList, invert));
  StorePick(hit, storeDidPick, storeGameObject, storePoint, storeNormal, storeDistance);
}

// As in the 3D screen pick the coordinates start as not given, but there is no distance and no
// normal, and the point output is a 3D vector.
void ScreenPick2d::Reset() {
  screenVector = NoneVar<FsmVector3>();
  screenX = NoneVar<FsmFloat>();
  screenY = NoneVar<FsmFloat>();
  normalised = false;
  storeDidPick = Var<FsmBool>();
  storeGameObject = Var<FsmGameObject>();
  storePoint = Var<FsmVector3>();
  layerList.clear();
  invert = false;
  everyFrame = false;
}
void ScreenPick2d::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoScreenPick(); }); }
void ScreenPick2d::OnUpdate() { DoScreenPick(); }
// Runs the same camera check and point building as the 3D pick, then crosses the 2D colliders with
// a ray of infinite length.
void ScreenPick2d::DoScreenPick() {
  const engine::Ref<engine::Camera> camera = engine::Camera::main();
  if (!camera.exists()) {
    LogError(std::string(texts::kNoMainCamera));
    Finish();
    return;
  }
  const engine::Ray ray = camera->ScreenPointToRay(ScreenPoint(screenVector, screenX, screenY, normalised));
  const engine::RaycastHit2D hit =
      engine::Physics2D::GetRayIntersection(ray, engine::Mathf::Infinity, MaskOf(layerList, invert));
  const bool picked = hit.collider().exists();
  WriteOut(storeDidPick, picked);
  WriteOut(storeGameObject, picked ? hit.collider()->gameObject() : engine::Ref<engine::GameObject>());
  // The 2D hit point is widened with z = 0. The stored z therefore says nothing about the depth at
  // which the object lies.
  WriteOut(storePoint, picked ? engine::Vector3(hit.point().x, hit.point().y, 0.0f) : engine::Vector3());
}

// ---- touches on a 2D object ---------------------------------------------------------------------

void TouchObject2dEvent::Reset() {
  // A finger id that is not given lets every finger through; a given one, 0 included, restricts
  // the action to that finger.
  gameObject = std::make_shared<FsmOwnerRef>();
  fingerId = NoneVar<FsmInt>();
  touchBegan.reset();
  touchMoved.reset();
  touchStationary.reset();
  touchEnded.reset();
  touchCanceled.reset();
  fingerIdResult = Var<FsmInt>();
  hitPointResult = Var<FsmVector2>();
}

// There is no work on entry, so the first touches are seen at the first update. A missing camera
// is the one case in which this method finishes the action; otherwise it keeps watching, even
// after it has sent an event.
void TouchObject2dEvent::OnUpdate() {
  const engine::Ref<engine::Camera> camera = engine::Camera::main();
  if (!camera.exists()) {
    LogError(std::string(texts::kNoMainCamera));
    Finish();
    return;
  }
  const int touches = engine::Input::touchCount();
  // Updates without touches end here, before the target is looked up.
  if (touches == 0) return;
  const engine::Ref<engine::GameObject> target = TargetOf(*this, gameObject);
  if (!target.exists()) return;
  for (int i = 0; i < touches; ++i) {
    const engine::Touch touch = engine::Input::GetTouch(i);
    // The loop index is a position in the touch list, not a finger. With fingerId 1 and touches of
    // fingers 0 and 1, the first is skipped before any ray is cast and the second is tested.
    if (Given(fingerId) && touch.fingerId != fingerId->Value) continue;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(touch.position.x, touch.position.y, 0.0f));
    const engine::RaycastHit2D hit = engine::Physics2D::GetRayIntersection(ray, engine::Mathf::Infinity);
    // Recorded before the target test, so the machine's last 2D hit can be another object or a
    // miss when the loop goes on to the next touch.
    Fsm::RecordLastRaycastHit2D(Fsm, hit);
    if (!IsTarget(hit, target)) continue;
    // A pointer to the event field separates two cases: null means an unknown phase, while a known
    // phase without an event set is still a match, which writes the outputs and ends the loop.
    const std::shared_ptr<FsmEvent>* phaseEvent = nullptr;
    switch (touch.phase) {
      case engine::TouchPhase::Began: phaseEvent = &touchBegan; break;
      case engine::TouchPhase::Moved: phaseEvent = &touchMoved; break;
      case engine::TouchPhase::Stationary: phaseEvent = &touchStationary; break;
      case engine::TouchPhase::Ended: phaseEvent = &touchEnded; break;
      case engine::TouchPhase::Canceled: phaseEvent = &touchCanceled; break;
    }
    // A phase outside the engine's five sends nothing; the next touch is handled.
    if (phaseEvent == nullptr) continue;
    // The outputs are written before the event, so the state it leads to finds the finger and the
    // point in place. The return limits an update to one matching touch; a second finger on the
    // object is not handled in that update.
    WriteOut(fingerIdResult, touch.fingerId);
    WriteOut(hitPointResult, hit.point());
    SendIfSet(*this, *phaseEvent);
    return;
  }
}

// ---- registration ---------------------------------------------------------------------------

void RegisterPickActions(engine::rt::TypeRegistry& reg) {
  // Binds each action's fields under their member names in the order in which the classes declare
  // them. The attribute objects are made once here and shared by the registrations below; the
  // store hint marks the fields that the actions write.
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto input = ActionCategoryAttribute(ActionCategory::Input);
  const auto device = ActionCategoryAttribute(ActionCategory::Device);
  const auto required = ParamRequiredAttribute();
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);

  reg.type<MousePick>(ns, "MousePick")
      .base<FsmStateAction>()
      .attributes(input)
      .field("rayDistance", &MousePick::rayDistance, required)
      .field("storeDidPick", &MousePick::storeDidPick, store)
      .field("storeGameObject", &MousePick::storeGameObject, store)
      .field("storePoint", &MousePick::storePoint, store)
      .field("storeNormal", &MousePick::storeNormal, store)
      .field("storeDistance", &MousePick::storeDistance, store)
      .field("layerList", &MousePick::layerList)
      .field("invert", &MousePick::invert)
      .field("everyFrame", &MousePick::everyFrame);
  reg.type<MousePickEvent>(ns, "MousePickEvent")
      .base<FsmStateAction>()
      .attributes(input)
      .field("target", &MousePickEvent::target, required)
      .field("rayDistance", &MousePickEvent::rayDistance)
      .field("mouseOverEvent", &MousePickEvent::mouseOverEvent)
      .field("mouseDownEvent", &MousePickEvent::mouseDownEvent)
      .field("mouseUpEvent", &MousePickEvent::mouseUpEvent)
      .field("mouseOffEvent", &MousePickEvent::mouseOffEvent)
      .field("layerList", &MousePickEvent::layerList)
      .field("invert", &MousePickEvent::invert)
      .field("everyFrame", &MousePickEvent::everyFrame);
  reg.type<MousePick2d>(ns, "MousePick2d")
      .base<FsmStateAction>()
      .attributes(input)
      .field("storeDidPick", &MousePick2d::storeDidPick, store)
      .field("storeGameObject", &MousePick2d::storeGameObject, store)
      .field("storePoint", &MousePick2d::storePoint, store)
      .field("layerList", &MousePick2d::layerList)
      .field("invert", &MousePick2d::invert)
      .field("everyFrame", &MousePick2d::everyFrame);
  reg.type<MousePick2dEvent>(ns, "MousePick2dEvent")
      .base<FsmStateAction>()
      .attributes(input)
      .field("target", &MousePick2dEvent::target, required)
      .field("mouseOverEvent", &MousePick2dEvent::mouseOverEvent)
      .field("mouseDownEvent", &MousePick2dEvent::mouseDownEvent)
      .field("mouseUpEvent", &MousePick2dEvent::mouseUpEvent)
      .field("mouseOffEvent", &MousePick2dEvent::mouseOffEvent)
      .field("layerList", &MousePick2dEvent::layerList)
      .field("invert", &MousePick2dEvent::invert)
      .field("everyFrame", &MousePick2dEvent::everyFrame);
  reg.type<ScreenPick>(ns, "ScreenPick")
      .base<FsmStateAction>()
      .attributes(input)
      .field("screenVector", &ScreenPick::screenVector)
      .field("screenX", &ScreenPick::screenX)
      .field("screenY", &ScreenPick::screenY)
      .field("normalised", &ScreenPick::normalised)
      .field("rayDistance", &ScreenPick::rayDistance)
      .field("storeDidPick", &ScreenPick::storeDidPick, store)
      .field("storeGameObject", &ScreenPick::storeGameObject, store)
      .field("storePoint", &ScreenPick::storePoint, store)
      .field("storeNormal", &ScreenPick::storeNormal, store)
      .field("storeDistance", &ScreenPick::storeDistance, store)
      .field("layerList", &ScreenPick::layerList)
      .field("invert", &ScreenPick::invert)
      .field("everyFrame", &ScreenPick::everyFrame);
  reg.type<ScreenPick2d>(ns, "ScreenPick2d")
      .base<FsmStateAction>()
      .attributes(input)
      .field("screenVector", &ScreenPick2d::screenVector)
      .field("screenX", &ScreenPick2d::screenX)
      .field("screenY", &ScreenPick2d::screenY)
      .field("normalised", &ScreenPick2d::normalised)
      .field("storeDidPick", &ScreenPick2d::storeDidPick, store)
      .field("storeGameObject", &ScreenPick2d::storeGameObject, store)
      .field("storePoint", &ScreenPick2d::storePoint, store)
      .field("layerList", &ScreenPick2d::layerList)
      .field("invert", &ScreenPick2d::invert)
      .field("everyFrame", &ScreenPick2d::everyFrame);
  // This is the one action here in the Device category; the others are registered under Input.
  reg.type<TouchObject2dEvent>(ns, "TouchObject2dEvent")
      .base<FsmStateAction>()
      .attributes(device)
      .field("gameObject", &TouchObject2dEvent::gameObject, required)
      .field("fingerId", &TouchObject2dEvent::fingerId)
      .field("touchBegan", &TouchObject2dEvent::touchBegan)
      .field("touchMoved", &TouchObject2dEvent::touchMoved)
      .field("touchStationary", &TouchObject2dEvent::touchStationary)
      .field("touchEnded", &TouchObject2dEvent::touchEnded)
      .field("touchCanceled", &TouchObject2dEvent::touchCanceled)
      .field("fingerIdResult", &TouchObject2dEvent::fingerIdResult, store)
      .field("hitPointResult", &TouchObject2dEvent::hitPointResult, store);
}

}  // namespace ludomat::actions
