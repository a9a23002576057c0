/*
 * Turns the mouse position and the state of button 0 into messages on scene objects. SendEvents
 * picks one object, handles press, release or drag, then compares the pick with the previous one
 * for hovering. The hovered and pressed objects and the receiver count must survive between
 * frames, so they live in one state object reached through M(). The pass updates that state before
 * sending the messages that depend on it, because a receiver may call back into this class.
 */
#include "engine/player/MouseEvents.h"

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/player/Engine.h"
#include "engine/player/Input.h"
#include "engine/player/ObjectMessages.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"

namespace engine {
namespace {

struct MouseState {
  int receivers = 0;
  Ref<GameObject> hovered;
  Ref<GameObject> pressed;
};

// The reset hook is added once, on first use. The returned reference stays valid across Reset,
// which assigns over the same object instead of replacing it.
MouseState& M() {
  static std::unique_ptr<MouseState> state = [] {
    Engine::AddResetHook([] { MouseEvents::Reset(); });
    return std::make_unique<MouseState>();
  }();
  return *state;
}

}  // namespace

void MouseEvents::AddReceiver() { ++M().receivers; }

void MouseEvents::RemoveReceiver() {
  auto& m = M();
  // A behaviour that outlives a Reset may still call RemoveReceiver; the test keeps the count from
  // going below 0.
  if (m.receivers > 0) --m.receivers;
}

int MouseEvents::receiverCount() { return M().receivers; }

Ref<GameObject> MouseEvents::hoveredObject() { return M().hovered; }
Ref<GameObject> MouseEvents::pressedObject() { return M().pressed; }

void MouseEvents::Reset() { M() = MouseState{}; }

void MouseEvents::Send(GameObject& target, MouseMessage message) {
  ObjectMessages::SendToAll(target, [message](MonoBehaviour& b) {
    switch (message) {
      case MouseMessage::Down: b.OnMouseDown(); break;
      case MouseMessage::Drag: b.OnMouseDrag(); break;
      case MouseMessage::Enter: b.OnMouseEnter(); break;
      case MouseMessage::Exit: b.OnMouseExit(); break;
      case MouseMessage::Over: b.OnMouseOver(); break;
      case MouseMessage::Up: b.OnMouseUp(); break;
      case MouseMessage::UpAsButton: b.OnMouseUpAsButton(); break;
    }
  });
}

Ref<GameObject> MouseEvents::PickObject() {
  Ref<Camera> camera = Camera::main();
  if (!camera) return {};
  const Vector3 mouse = Input::mousePosition();
  if (!camera->pixelRect().Contains(mouse)) return {};
  const Ray ray = camera->ScreenPointToRay(mouse);
  const float distance = camera->farClipPlane() - camera->nearClipPlane();
  const int mask = camera->cullingMask() & Physics::DefaultRaycastLayers;
  RaycastHit hit;
  if (!Physics::Raycast(ray, hit, distance, mask)) return {};
  return hit.collider().exists() ? hit.collider()->gameObject() : Ref<GameObject>();
}

void MouseEvents::SendEvents() {
  auto& m = M();
  if (m.receivers == 0) {
    // Nobody listens: forget the picks so that a later receiver starts afresh.
    if (m.hovered.isSet() || m.pressed.isSet()) m = MouseState{};
    return;
  }
  const Ref<GameObject> hit = PickObject();
  // Copies: a receiver may press, release or reset meanwhile.
  const bool down = Input::GetMouseButtonDown(0);
  const bool up = Input::GetMouseButtonUp(0);

  if (down) {
    // A press over empty space stores an empty reference, which also drops an older press.
    m.pressed = hit;
    if (hit) Send(*hit.ptr(), MouseMessage::Down);
  }
  // When press and release fall in one frame, the object gets Down, Up and, since the pick is the
  // same, UpAsButton, but no Drag.
  if (up) {
    const Ref<GameObject> pressed = m.pressed;
    // Cleared before sending, so pressedObject() is already empty inside OnMouseUp; the local copy
    // still names the target.
    m.pressed.reset();
    if (pressed) {
      Send(*pressed.ptr(), MouseMessage::Up);
      if (hit == pressed) Send(*pressed.ptr(), MouseMessage::UpAsButton);
    }
  } else if (!down && m.pressed && Input::GetMouseButton(0)) {
    const Ref<GameObject> pressed = m.pressed;
    Send(*pressed.ptr(), MouseMessage::Drag);
  }

  const Ref<GameObject> last = m.hovered;
  m.hovered = hit;
  if (hit == last) {
    if (hit) Send(*hit.ptr(), MouseMessage::Over);
    return;
  }
  if (last) Send(*last.ptr(), MouseMessage::Exit);
  if (hit) {
    Send(*hit.ptr(), MouseMessage::Enter);
    Send(*hit.ptr(), MouseMessage::Over);
  }
}

}  // namespace engine
