#pragma once
// Input actions: keys, virtual buttons, axes and mouse buttons into variables and events,
// two-axis input as world-space directions, and mouse look. They read the engine's Input
// in their hooks; axis and button names go to the engine unchecked (an unknown name is
// the engine's error).

#include <memory>

#include "actions/foundation/CachedComponentAction.h"
#include "actions/foundation/EveryFrameAction.h"
#include "core/FsmEvent.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/player/Input.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

using EventPtr = std::shared_ptr<FsmEvent>;
using OwnerRefPtr = std::shared_ptr<FsmOwnerRef>;

// The button index passed to the engine (0 the primary button).
enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };
// The plane two-axis input moves in.
enum class AxisPlane : int { XZ = 0, XY = 1, YZ = 2 };
// What mouse look turns: both, the turn about local y only, the tilt about local x only.
enum class MouseLookAxes : int { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

// ---- keys, buttons, mouse buttons --------------------------------------------------------

class AnyKey final : public FsmStateAction {
 public:
  EventPtr sendEvent;
  void Reset() override { sendEvent = nullptr; }
  void OnUpdate() override;
};

class GetKey final : public EveryFrameAction<GetKey> {
 public:
  engine::KeyCode key = engine::KeyCode::None;
  Var<FsmBool> result;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// GetKeyDown / GetKeyUp: update only; the value goes to the result on every frame.
class GetKeyDown final : public FsmStateAction {
 public:
  engine::KeyCode key = engine::KeyCode::None;
  EventPtr sendEvent;
  Var<FsmBool> result;
  void Reset() override;
  void OnUpdate() override;
};

class GetKeyUp final : public FsmStateAction {
 public:
  engine::KeyCode key = engine::KeyCode::None;
  EventPtr sendEvent;
  Var<FsmBool> result;
  void Reset() override;
  void OnUpdate() override;
};

class GetButton final : public EveryFrameAction<GetButton> {
 public:
  Var<FsmString> buttonName;
  Var<FsmBool> result;
  bool everyFrame = true;
  GetButton() { Reset(); }
  void Reset() override;
  void DoWork();
};

class GetButtonDown final : public FsmStateAction {
 public:
  Var<FsmString> buttonName;
  EventPtr sendEvent;
  Var<FsmBool> result;
  GetButtonDown() { Reset(); }
  void Reset() override;
  void OnUpdate() override;
};

class GetButtonUp final : public FsmStateAction {
 public:
  Var<FsmString> buttonName;
  EventPtr sendEvent;
  Var<FsmBool> result;
  GetButtonUp() { Reset(); }
  void Reset() override;
  void OnUpdate() override;
};

// Writes the button's state on entry and in every update; never finishes.
class GetMouseButton final : public FsmStateAction {
 public:
  MouseButton button = MouseButton::Left;
  Var<FsmBool> result;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
};

// With in update only off the entry works too (and can send on the entry frame); never
// finishes.
class GetMouseButtonDown final : public FsmStateAction {
 public:
  MouseButton button = MouseButton::Left;
  EventPtr sendEvent;
  Var<FsmBool> result;
  bool inUpdateOnly = true;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
};

class GetMouseButtonUp final : public FsmStateAction {
 public:
  MouseButton button = MouseButton::Left;
  EventPtr sendEvent;
  Var<FsmBool> result;
  bool inUpdateOnly = true;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
};

// The mouse position's x (y), as a fraction of the screen width (height) with normalise;
// on entry and in every update, never finishing.
class GetMouseX final : public FsmStateAction {
 public:
  Var<FsmFloat> result;
  bool normalise = true;
  void Reset() override;
  void OnEnter() override { DoWork(); }
  void OnUpdate() override { DoWork(); }

 private:
  void DoWork();
};

class GetMouseY final : public FsmStateAction {
 public:
  Var<FsmFloat> result;
  bool normalise = true;
  void Reset() override;
  void OnEnter() override { DoWork(); }
  void OnUpdate() override { DoWork(); }

 private:
  void DoWork();
};

class ResetInputAxes final : public FsmStateAction {
 public:
  void OnEnter() override;
};

// ---- axes ---------------------------------------------------------------------------------

class GetAxis final : public EveryFrameAction<GetAxis> {
 public:
  Var<FsmString> axisName;
  Var<FsmFloat> multiplier = 1.0f;
  Var<FsmFloat> result;
  bool everyFrame = true;
  GetAxis() { Reset(); }
  void Reset() override;
  void DoWork();
};

// Update only: sends the event of the direction the two axes point in (90-degree sectors
// centred on right, up, left and down; a boundary belongs to the sector counter-clockwise
// from it), the any-direction event when that direction has none, or the no-direction
// event when both axes are 0.
class AxisEvent final : public FsmStateAction {
 public:
  Var<FsmString> horizontalAxis;
  Var<FsmString> verticalAxis;
  EventPtr leftEvent;
  EventPtr rightEvent;
  EventPtr upEvent;
  EventPtr downEvent;
  EventPtr anyDirectionEvent;
  EventPtr noDirectionEvent;
  AxisEvent() { Reset(); }
  void Reset() override;
  void OnUpdate() override;
};

// Update only: h x right + v x forward, times the multiplier, in the plane (relative to an
// object's facing when given).
class GetAxisVector final : public FsmStateAction {
 public:
  Var<FsmString> horizontalAxis;
  Var<FsmString> verticalAxis;
  Var<FsmFloat> multiplier = 1.0f;
  AxisPlane plane = AxisPlane::XZ;
  Var<FsmGameObject> relativeTo;
  Var<FsmVector3> storeVector;
  Var<FsmFloat> storeMagnitude;
  GetAxisVector() { Reset(); }
  void Reset() override;
  void OnUpdate() override;
};

// As GetAxisVector, from two float inputs instead of axis readings.
class TransformInputToWorldSpace final : public FsmStateAction {
 public:
  Var<FsmFloat> horizontalInput;
  Var<FsmFloat> verticalInput;
  Var<FsmFloat> multiplier = 1.0f;
  AxisPlane plane = AxisPlane::XZ;
  Var<FsmGameObject> relativeTo;
  Var<FsmVector3> storeVector;
  Var<FsmFloat> storeMagnitude;
  TransformInputToWorldSpace() { Reset(); }
  void Reset() override;
  void OnUpdate() override;
};

// ---- mouse look ---------------------------------------------------------------------------

// Turns the target about its local y axis by the horizontal mouse axis and tilts it about
// its local x axis by the vertical one, each accumulated and clamped to its bounds (a
// bound that is None does not limit). The accumulated angles start from the target's
// rotation at every entry, read in -180..180 degrees.
class MouseLook final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  MouseLookAxes axes = MouseLookAxes::MouseXAndY;
  Var<FsmFloat> horizontalSensitivity;
  Var<FsmFloat> verticalSensitivity;
  Var<FsmFloat> minimumTurn;
  Var<FsmFloat> maximumTurn;
  Var<FsmFloat> minimumTilt;
  Var<FsmFloat> maximumTilt;
  bool everyFrame = true;
  MouseLook() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

  float turnAngle = 0.0f;
  float tiltAngle = 0.0f;
};

// As MouseLook, on a target with a rigid body (looked up through the component cache),
// with its accumulated angles kept across entries (0 for a new action).
class MouseLook2 final : public CachedComponentAction<engine::Rigidbody> {
 public:
  OwnerRefPtr target;
  MouseLookAxes axes = MouseLookAxes::MouseXAndY;
  Var<FsmFloat> horizontalSensitivity;
  Var<FsmFloat> verticalSensitivity;
  Var<FsmFloat> minimumTurn;
  Var<FsmFloat> maximumTurn;
  Var<FsmFloat> minimumTilt;
  Var<FsmFloat> maximumTilt;
  bool everyFrame = true;
  MouseLook2() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

  float turnAngle = 0.0f;
  float tiltAngle = 0.0f;
};

void RegisterInputActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
