#pragma once
// Mouse and screen picks: the object under the mouse pointer or a screen point, in the 3D
// scene (a ray from the main camera against 3D colliders) or the 2D scene (the same ray
// through the 2D colliders' depth planes), with over, down, up and off events for one
// watched object; and the touch events of a 2D object.
//
// The 3D mouse picks share the kit's per-frame pick (ActionUtil): the actions of one
// frame with the same mask cast one ray when the first of them asks for the longest
// distance. Without a main camera the screen picks and the 2D object touches log an
// error and finish, the 3D mouse picks report the last pick, and the 2D mouse picks meet
// the engine's missing-camera error, which is logged as the engine logs exceptions; the
// machine goes on.

#include <memory>
#include <vector>

#include "core/FsmEvent.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

class MousePick final : public FsmStateAction {
 public:
  Var<FsmFloat> rayDistance;
  Var<FsmBool> storeDidPick;
  Var<FsmGameObject> storeGameObject;
  Var<FsmVector3> storePoint;
  Var<FsmVector3> storeNormal;
  Var<FsmFloat> storeDistance;
  std::vector<Var<FsmInt>> layerList;
  Var<FsmBool> invert;
  bool everyFrame = false;

  MousePick() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoMousePick();
};

class MousePickEvent final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> target;
  Var<FsmFloat> rayDistance;
  std::shared_ptr<FsmEvent> mouseOverEvent;
  std::shared_ptr<FsmEvent> mouseDownEvent;
  std::shared_ptr<FsmEvent> mouseUpEvent;
  std::shared_ptr<FsmEvent> mouseOffEvent;
  std::vector<Var<FsmInt>> layerList;
  Var<FsmBool> invert;
  bool everyFrame = true;

  MousePickEvent() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoMousePickEvent();
};

class MousePick2d final : public FsmStateAction {
 public:
  Var<FsmBool> storeDidPick;
  Var<FsmGameObject> storeGameObject;
  Var<FsmVector2> storePoint;
  std::vector<Var<FsmInt>> layerList;
  Var<FsmBool> invert;
  bool everyFrame = false;

  MousePick2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoMousePick2d();
};

// Over is a hit whose transform (the body's when the collider has one) is the target's.
class MousePick2dEvent final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> target;
  std::shared_ptr<FsmEvent> mouseOverEvent;
  std::shared_ptr<FsmEvent> mouseDownEvent;
  std::shared_ptr<FsmEvent> mouseUpEvent;
  std::shared_ptr<FsmEvent> mouseOffEvent;
  std::vector<Var<FsmInt>> layerList;
  Var<FsmBool> invert;
  bool everyFrame = true;

  MousePick2dEvent() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoMousePickEvent();
};

class ScreenPick final : public FsmStateAction {
 public:
  Var<FsmVector3> screenVector;
  Var<FsmFloat> screenX;
  Var<FsmFloat> screenY;
  Var<FsmBool> normalised;
  Var<FsmFloat> rayDistance;
  Var<FsmBool> storeDidPick;
  Var<FsmGameObject> storeGameObject;
  Var<FsmVector3> storePoint;
  Var<FsmVector3> storeNormal;
  Var<FsmFloat> storeDistance;
  std::vector<Var<FsmInt>> layerList;
  Var<FsmBool> invert;
  bool everyFrame = false;

  ScreenPick() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoScreenPick();
};

class ScreenPick2d final : public FsmStateAction {
 public:
  Var<FsmVector3> screenVector;
  Var<FsmFloat> screenX;
  Var<FsmFloat> screenY;
  Var<FsmBool> normalised;
  Var<FsmBool> storeDidPick;
  Var<FsmGameObject> storeGameObject;
  Var<FsmVector3> storePoint;
  std::vector<Var<FsmInt>> layerList;
  Var<FsmBool> invert;
  bool everyFrame = false;

  ScreenPick2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoScreenPick();
};

// In the update: for each touch that passes the finger filter, the main camera's ray
// through it against the 2D colliders; the first that meets the object sends the event of
// its phase and ends the update's handling.
class TouchObject2dEvent final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmInt> fingerId;
  std::shared_ptr<FsmEvent> touchBegan;
  std::shared_ptr<FsmEvent> touchMoved;
  std::shared_ptr<FsmEvent> touchStationary;
  std::shared_ptr<FsmEvent> touchEnded;
  std::shared_ptr<FsmEvent> touchCanceled;
  Var<FsmInt> fingerIdResult;
  Var<FsmVector2> hitPointResult;

  TouchObject2dEvent() { Reset(); }
  void Reset() override;
  void OnUpdate() override;
};

void RegisterPickActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
