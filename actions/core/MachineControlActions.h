#pragma once
// Machine and state control actions: enable or disable another machine's host component,
// stop the action's own machine, go back to the previous state, and read the owner, the
// previous state's name or another machine's active state into variables.

#include <memory>

#include "core/FsmHostRef.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

// Sets the enabled flag of a host component on the target object (the first one, or the
// first whose machine has `fsmName`) and, with resetOnExit, sets the opposite at exit.
class EnableFSM final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> fsmName = std::string();
  Var<FsmBool> enable = true;
  Var<FsmBool> resetOnExit = true;

  void Reset() override;
  void OnEnter() override;
  void OnExit() override;

 private:
  void DoEnableFsm();
  // The host component found last; a later entry whose name matches nothing keeps it.
  // Host references do not own (a host owns its machine, which owns this action).
  FsmHostRef fsmComponent_;
};

// Stops the action's own machine; the machine then no longer updates or takes events.
class FinishFSM final : public FsmStateAction {
 public:
  void OnEnter() override;
};

// Switches back to the state the machine left last, at once; finishes either way.
class GotoPreviousState final : public FsmStateAction {
 public:
  void OnEnter() override;
};

// Stores the machine's owner game object.
class GetOwner final : public FsmStateAction {
 public:
  Var<FsmGameObject> storeGameObject;

  void Reset() override;
  void OnEnter() override;
};

// Stores the name of the state the machine left last (no text when there is none).
class GetPreviousStateName final : public FsmStateAction {
 public:
  Var<FsmString> storeName;

  void Reset() override;
  void OnEnter() override;
};

// Stores the active state's name of another machine (the empty text when there is no
// such machine or it has no active state), optionally every frame.
class GetFsmState final : public FsmStateAction {
 public:
  FsmHostRef fsmComponent;
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> fsmName = std::string();
  Var<FsmString> storeResult;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoGetFsmState();
  // Found once and kept for as long as it lives.
  FsmHostRef fsm_;
};

// Registers the family's actions (Ludomat.Actions.EnableFSM ...).
void RegisterMachineControlActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
