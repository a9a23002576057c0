#pragma once
// FsmState: one node of a machine: an ordered list of actions and the transitions that
// leave it. Entering the state activates its actions in list order (in a sequence state,
// one at a time as each finishes); while the state is active the machine's frame steps
// run the hooks of its active actions; when all of them have finished the state sends
// FINISHED through the machine's current event target.
//
// Passes over the active actions are index loops that read the count again on each step:
// a hook may send an event that switches the machine inside the pass and clears or
// refills the lists.
//
// An action gets hooks only while its state is the machine's active state: every pass
// over the state's actions (activation, the frame, event, GUI and message passes, the
// all-finished check) stops as soon as the visit it started in has ended, because a hook
// made the machine leave the state (and maybe enter it again) during the pass. Only the
// exit pass serves actions of a state that is no longer active.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/runtime/Object.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class Collider2D;
class Collision;
class Collision2D;
class ControllerColliderHit;
class GameObject;
class Joint2D;
}  // namespace engine

namespace ludomat {

class ActionParamData;
class Fsm;
class FsmEvent;
class FsmStateAction;
class FsmTransition;

class FsmState : public engine::rt::Object {
  // First, beside the object's header, what the frame passes read: the visit count, the
  // union of the active actions' hook masks, the flags, the machine link, the active
  // and finished lists and the state time, so a pass over a state reads two cache lines
  // of it.
  std::uint32_t visit_ = 0;
  std::uint32_t activeHooks_ = 0;

 public:
  using ActionList = std::vector<std::shared_ptr<FsmStateAction>>;

  // The enter pass has run and the exit pass has not.
  bool Active = false;
  // All the state's actions have finished in this visit.
  bool Finished = false;
  // Owning machine (non-owning link; the machine clears it when it goes away).
  ludomat::Fsm* Fsm = nullptr;
  ActionList ActiveActions;
  // Actions that reported finished since the last removal (an action reporting twice is
  // listed twice); the action list keeps them alive.
  std::vector<FsmStateAction*> FinishedActions;
  // Seconds in the state, scaled game time.
  float StateTime = 0.0f;

 private:
  // The active list's actions with their hook masks, one entry per ActiveActions entry
  // in the same order, so a pass finds the next action and whether it has the hook
  // without reading the action or its shared pointer. The state's own changes of the
  // list keep it in step; any other change of the list (its data or size) is noticed
  // and the array is built again from it. slotsOf_ is the list data they were made for.
  struct ActiveSlot {
    FsmStateAction* action;
    std::uint32_t hooks;
  };
  std::vector<ActiveSlot> activeSlots_;
  const void* slotsOf_ = nullptr;

 public:
  // The action most recently activated by the enter pass or handled by the exit pass:
  // the executing action of the execution stack.
  std::shared_ptr<FsmStateAction> ActiveAction;
  int ActiveActionIndex = 0;
  std::string Name;
  std::string Description;
  std::uint8_t ColorIndex = 0;
  engine::Rect Position;
  bool IsBreakpoint = false;
  bool IsSequence = false;
  bool AuxFlag = false;
  std::vector<std::shared_ptr<FsmTransition>> Transitions;
  // The actions in list order. Built from the stored actions on first use when a loader
  // is installed (see ActionLoader); otherwise the actions placed here are used as they
  // are.
  ActionList Actions;
  // The serialized actions (the action-parameter store); none until the store layer
  // gives the state one.
  std::shared_ptr<ActionParamData> ActionData;
  // Kit-clock time of the last entry.
  float RealStartTime = 0.0f;
  // Entries during the current switch-application pass (the machine clears it).
  int LoopCount = 0;
  int MaxLoopCountReached = 0;

  // A state of no machine.
  FsmState() = default;
  // A state of that machine (no check).
  explicit FsmState(ludomat::Fsm* fsm) : Fsm(fsm) {}
  // A state made from the source (FsmCopy.cpp): its machine link, name, description,
  // colour, position, flags, copies of its transitions (sharing their events) and a deep
  // copy of its stored actions. The built actions, the action lists, times and loop
  // counts are not taken: the copy builds its actions from its own store.
  explicit FsmState(const FsmState& source);
  FsmState& operator=(const FsmState&) = delete;
  ~FsmState() override;

  // Rebuilds a state's actions from its stored actions. The store layer installs it;
  // unset, states keep the actions placed in them.
  using ActionLoaderFn = ActionList (*)(FsmState& state);
  static inline ActionLoaderFn ActionLoader = nullptr;
  // What the state's stored actions say about the data version: 2 when the store uses
  // the version-2 lists, 1 when it holds actions in the byte form only, 0 when it holds
  // none. The store layer installs it; unset, every state counts as 0.
  using StoreVersionFn = int (*)(const FsmState& state);
  static inline StoreVersionFn StoreVersionProbe = nullptr;

  // ---- passes ----
  // Counts the state's entries and exits: a pass started in one visit stops when the
  // number changes. VisitIsCurrent is true while the state is active in that visit.
  std::uint32_t Visit() const noexcept { return visit_; }
  bool VisitIsCurrent(std::uint32_t visit) const noexcept { return Active && visit_ == visit; }

  void OnEnter();
  // Activates actions from `startIndex`; true when it reached the end of the list.
  bool ActivateActions(int startIndex);
  void OnUpdate();
  void OnFixedUpdate();
  void OnLateUpdate();
  void OnExit();
  // The state's event pass: true when the event is consumed (a switch is pending, the
  // last active action claimed it, or a hook made the machine leave the state).
  bool OnEvent(const std::shared_ptr<FsmEvent>& fsmEvent);
  // The GUI pass of the active actions (each after its init hook); no switch test.
  void OnGUI();
  // The message passes of the forwarded engine messages: each active action's init hook,
  // then its message hook; then the finished actions leave the active list (no FINISHED
  // here). True when the machine has a switch pending, from this pass or from before, or
  // a hook made it leave the state.
  bool OnCollisionEnter(const std::shared_ptr<engine::Collision>& collisionInfo);
  bool OnCollisionStay(const std::shared_ptr<engine::Collision>& collisionInfo);
  bool OnCollisionExit(const std::shared_ptr<engine::Collision>& collisionInfo);
  bool OnTriggerEnter(const engine::Ref<engine::Collider>& other);
  bool OnTriggerStay(const engine::Ref<engine::Collider>& other);
  bool OnTriggerExit(const engine::Ref<engine::Collider>& other);
  bool OnParticleCollision(const engine::Ref<engine::GameObject>& other);
  bool OnCollisionEnter2D(const std::shared_ptr<engine::Collision2D>& collisionInfo);
  bool OnCollisionStay2D(const std::shared_ptr<engine::Collision2D>& collisionInfo);
  bool OnCollisionExit2D(const std::shared_ptr<engine::Collision2D>& collisionInfo);
  bool OnTriggerEnter2D(const engine::Ref<engine::Collider2D>& other);
  bool OnTriggerStay2D(const engine::Ref<engine::Collider2D>& other);
  bool OnTriggerExit2D(const engine::Ref<engine::Collider2D>& other);
  bool OnControllerColliderHit(const std::shared_ptr<engine::ControllerColliderHit>& hit);
  bool OnJointBreak(float breakForce);
  bool OnJointBreak2D(const engine::Ref<engine::Joint2D>& brokenJoint);
  bool OnAnimatorMove();
  bool OnAnimatorIK(int layerIndex);
  void CheckAllActionsFinished();
  // Called by an action's Finish: appends it to the finished list.
  void FinishAction(FsmStateAction* action);
  // Removes each finished action from the active list (one occurrence per report).
  void RemoveFinishedActions();

  // ---- actions ----
  // The action list, built on first use (an engine error first when the state has no
  // machine).
  const ActionList& GetActions() {
    if (!actionsBuilt_) BuildActions();
    return Actions;
  }
  // Rebuilds the list from the stored actions when a loader is installed.
  void LoadActions();
  const ActionList& GetActiveActions() const noexcept { return ActiveActions; }
  const std::vector<FsmStateAction*>& GetFinishedActions() const noexcept { return FinishedActions; }

  // ---- machine ----
  // The machine; an engine error naming the state when it has none.
  ludomat::Fsm* GetFsm() const {
    if (Fsm == nullptr) ReportMissingFsm();
    return Fsm;
  }
  // A missing machine writes an engine warning naming the state.
  void SetFsm(ludomat::Fsm* fsm);
  bool HasFsm() const noexcept { return Fsm != nullptr; }

  // Stores the rectangle unless its x or y is not a number.
  void SetPosition(const engine::Rect& rect);
  // None for an index outside the list.
  std::shared_ptr<FsmTransition> GetTransition(int index) const;
  // -1 for none or a transition (by identity) not in the list.
  int GetTransitionIndex(const FsmTransition* transition) const;
  // Index (by identity) in the machine's states; -1 without machine, -1 and an engine
  // error when the machine does not hold it.
  static int GetStateIndex(const FsmState* state);
  // Machine label, separator, state name; a fixed text for none.
  static std::string GetFullStateName(const FsmState* state);
  void ResetLoopCount() noexcept { LoopCount = 0; }

  // The hooks the active actions have.
  std::uint32_t ActiveHooks() noexcept {
    if (!SlotsInStep()) SyncActiveSlots();
    return activeHooks_;
  }
  // A frame pass of that hook would do something: an action has the hook, or the
  // finished check has actions to remove or none left.
  bool FramePassHasWork(std::uint32_t hookBit) noexcept {
    return (ActiveHooks() & hookBit) != 0 || !FinishedActions.empty() || ActiveActions.empty();
  }

  // Init with this state when the action's links changed since its last Init (its state,
  // the machine, the machine's owner); InitAction always.
  void LinkAction(FsmStateAction& action);
  void InitAction(FsmStateAction& action);

 private:
  // Runs the hook over the active actions whose class has it (`hookBit`, or all for
  // 0) while the visit lasts; false when it ended during the pass. A state that is not
  // active runs no hook.
  template <class Hook>
  bool RunActiveActions(std::uint32_t hookBit, Hook hook);
  // A frame pass: skipped when no active action has the hook, but for the finished
  // check when there is something to check.
  template <class Hook>
  void RunFramePass(std::uint32_t hookBit, Hook hook);
  bool SlotsInStep() const noexcept {
    return slotsOf_ == ActiveActions.data() && activeSlots_.size() == ActiveActions.size();
  }
  void SyncActiveSlots() noexcept;
  // Appends an action to both lists.
  void PushActive(const std::shared_ptr<FsmStateAction>& action);
  template <class Hook>
  bool RunMessagePass(Hook hook);
  void ReportMissingFsm() const;
  // GetActions' first use: builds the list.
  void BuildActions();

  bool actionsBuilt_ = false;
};

}  // namespace ludomat
