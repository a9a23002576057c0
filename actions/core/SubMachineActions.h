#pragma once
// Sub-machine actions: a state runs a machine made from a template as its sub-machine.
//
// RunFsmAction is the base of every action that owns a sub-machine (runFsm): on entry it
// enables and (the first time) starts it, every update, fixed update and late update of
// the state runs the same update of the sub-machine, and the action finishes once the
// sub-machine has finished (CheckIfFinished, which derived actions extend); on exit the
// sub-machine is stopped, not destroyed. Global and built-in events that reach the state
// are sent into the sub-machine as well (the hook never claims them). Contact messages go
// on only when the sub-machine asked for them (its handler flag), GUI passes likewise;
// controller hits always; joint breaks and animator passes never. A contact message the
// sub-machine received through its own handler is not sent to it a second time as the
// built-in event that the host machine sends for the same message.
//
// A derived action makes the sub-machine (RunFsm from a template, once per initialisation
// of its host machine) and sets runFsm; without one the action finishes at every entry.
//
//   class ArrayForEach : public RunFsmAction {
//     void OnEnter() override;             // prepare, then RunFsmAction::OnEnter()
//     void CheckIfFinished() override;     // next item, or finish
//   };

#include <memory>

#include "core/FsmEvent.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat {
class Fsm;
class TemplateControl;
}  // namespace ludomat

namespace ludomat::actions {

class RunFsmAction : public FsmStateAction {
 public:
  // The sub-machine; none until a derived action makes one.
  std::shared_ptr<ludomat::Fsm> runFsm;

  void Reset() override;
  bool Event(const std::shared_ptr<FsmEvent>& fsmEvent) override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnFixedUpdate() override;
  void OnLateUpdate() override;
  void OnGUI() override;
  void OnExit() override;

  void DoTriggerEnter(const engine::Ref<engine::Collider>& other) override;
  void DoTriggerStay(const engine::Ref<engine::Collider>& other) override;
  void DoTriggerExit(const engine::Ref<engine::Collider>& other) override;
  void DoCollisionEnter(const std::shared_ptr<engine::Collision>& collisionInfo) override;
  void DoCollisionStay(const std::shared_ptr<engine::Collision>& collisionInfo) override;
  void DoCollisionExit(const std::shared_ptr<engine::Collision>& collisionInfo) override;
  void DoParticleCollision(const engine::Ref<engine::GameObject>& other) override;
  void DoControllerColliderHit(const std::shared_ptr<engine::ControllerColliderHit>& hit) override;
  void DoTriggerEnter2D(const engine::Ref<engine::Collider2D>& other) override;
  void DoTriggerStay2D(const engine::Ref<engine::Collider2D>& other) override;
  void DoTriggerExit2D(const engine::Ref<engine::Collider2D>& other) override;
  void DoCollisionEnter2D(const std::shared_ptr<engine::Collision2D>& collisionInfo) override;
  void DoCollisionStay2D(const std::shared_ptr<engine::Collision2D>& collisionInfo) override;
  void DoCollisionExit2D(const std::shared_ptr<engine::Collision2D>& collisionInfo) override;

  // Finishes the action when there is no sub-machine or it has finished.
  virtual void CheckIfFinished();

 protected:
  // Enables the sub-machine and starts it when it has not started yet.
  void EnableAndStart();

 private:
  // Passes a contact message to the sub-machine and remembers its built-in event, which
  // then reaches the sub-machine once only.
  template <class Handler>
  void PassContact(bool wanted, const std::shared_ptr<FsmEvent>& builtIn, Handler&& handler);
  // A runner of one of the sub-machine's update passes, then the finish check.
  template <class Pass>
  void RunPass(Pass&& pass);

  // The built-in event of the last contact message passed on, until it comes by.
  std::shared_ptr<FsmEvent> deliveredContact_;
};

// Runs a template's machine as a sub-machine while the state is active: it is made once
// per initialisation of the host machine, gets the overrides' current values at every
// entry, and sends the finish event when it has finished.
class RunFsm final : public RunFsmAction {
 public:
  std::shared_ptr<TemplateControl> templateControl;
  // The sub-machine's id among its host's sub-machines (0 for the first).
  Var<FsmInt> storeId;
  std::shared_ptr<FsmEvent> finishEvent;

  RunFsm();
  void Reset() override;
  void Awake() override;
  void OnEnter() override;
  void CheckIfFinished() override;

 private:
  // The machine the sub-machine was made for: a second initialisation reuses it.
  const ludomat::Fsm* madeFor_ = nullptr;
};

// Registers RunFsmAction (abstract) and RunFsm.
void RegisterSubMachineActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
