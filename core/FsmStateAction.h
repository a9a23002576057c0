#pragma once
// FsmStateAction: the base of every action, the unit of behaviour a designer places in a
// state. Actions override the hooks below; the state drives them (FsmState), the machine
// drives the state (Fsm). Every hook a state, machine or forwarding component calls is
// preceded by Init with the state, so an action always sees its current state, machine
// and owner; only Reset and AutoName run on an action that has had no Init yet, and the
// gizmo hooks and the on-screen GUI component's GUI pass run without it.
//
// Active and Finished are written together by the runtime: activation sets active and
// clears finished; Finish, SetFinished(true) and the skipping of a disabled action clear
// active and set finished.
//
// The frame loop calls Init only when an action's links changed (its state, the state's
// machine, or the machine's owner) since its last Init, and skips the hooks an action's
// class does not override: a pass over a state's actions reaches only the actions that
// have its hook, and the machine skips a pass that none of them has.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/Object.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class Collider2D;
class Collision;
class Collision2D;
class ControllerColliderHit;
class Coroutine;
class GameObject;
class IEnumerator;
class Joint2D;
class Object;
}  // namespace engine

namespace ludomat {

class Fsm;
class FsmEvent;
class FsmHost;
class FsmState;

class FsmStateAction : public engine::rt::Object {
  // First, beside the object's header (its vptr, weak self and hash code: 32 bytes), what
  // the frame passes read of every action, so that the link check, the flag tests and the
  // virtual call read one cache line of an action that starts on one: the machine link
  // stamp the last Init saw (unique per machine and owner), the hook mask, the flags, the
  // state and machine links. The name and owner handle follow; the class's own fields
  // come after them.
  std::uint32_t linkStamp_ = 0;
  mutable std::uint32_t hooks_ = ~0u;

 public:
  // A disabled action is skipped when its state activates its actions and counts as
  // finished.
  bool Enabled = true;
  // Editor fold state; no meaning at run time.
  bool IsOpen = true;
  bool Active = false;
  bool Finished = false;
  bool IsAutoNamed = false;
  // Set the first time the state activates the action and never cleared; the state's
  // exit pass serves exactly the actions that have it.
  bool Entered = false;
  // The state holding the action and its machine (non-owning); refreshed by Init.
  FsmState* State = nullptr;
  ludomat::Fsm* Fsm = nullptr;
  // The machine's game object; refreshed by Init.
  engine::Ref<engine::GameObject> Owner;
  // Display name set by the designer, or filled from AutoName.
  std::string Name;

  FsmStateAction() = default;
  FsmStateAction(const FsmStateAction&) = default;
  FsmStateAction& operator=(const FsmStateAction&) = default;
  ~FsmStateAction() override;

  // ---- hooks, in their fixed order (the base versions do nothing unless stated) ----
  // Before every other hook the runtime calls: State, Fsm, Owner from the state.
  // Overrides call the base version first.
  virtual void Init(FsmState* state);
  // On a newly rebuilt action whose stored layout changed: set defaults here.
  virtual void Reset() {}
  // Once per machine while it is not preprocessed; set handler flags here.
  virtual void OnPreprocess() {}
  // At every machine initialisation.
  virtual void Awake() {}
  // For each active action when the machine processes an event; true claims it (only
  // the last action's answer counts). The base returns false.
  virtual bool Event(const std::shared_ptr<FsmEvent>& fsmEvent);
  virtual void OnEnter() {}
  virtual void OnFixedUpdate() {}
  virtual void OnUpdate() {}
  virtual void OnGUI() {}
  virtual void OnLateUpdate() {}
  // At the state's exit, for actions that were entered (finished ones too).
  virtual void OnExit() {}
  virtual void OnDrawActionGizmos() {}
  virtual void OnDrawActionGizmosSelected() {}
  // A display name for an action stored with the auto-name placeholder; empty: none.
  virtual std::string AutoName();
  // Offers an object to the action as its target (an object dropped on it in an editor);
  // never called by the running game.
  virtual void EditorHook(const engine::Ref<engine::Object>& /*target*/) {}
  // Forwarded contact messages.
  virtual void DoCollisionEnter(const std::shared_ptr<engine::Collision>& /*collisionInfo*/) {}
  virtual void DoCollisionStay(const std::shared_ptr<engine::Collision>& /*collisionInfo*/) {}
  virtual void DoCollisionExit(const std::shared_ptr<engine::Collision>& /*collisionInfo*/) {}
  virtual void DoTriggerEnter(const engine::Ref<engine::Collider>& /*other*/) {}
  virtual void DoTriggerStay(const engine::Ref<engine::Collider>& /*other*/) {}
  virtual void DoTriggerExit(const engine::Ref<engine::Collider>& /*other*/) {}
  virtual void DoParticleCollision(const engine::Ref<engine::GameObject>& /*other*/) {}
  virtual void DoCollisionEnter2D(const std::shared_ptr<engine::Collision2D>& /*collisionInfo*/) {}
  virtual void DoCollisionStay2D(const std::shared_ptr<engine::Collision2D>& /*collisionInfo*/) {}
  virtual void DoCollisionExit2D(const std::shared_ptr<engine::Collision2D>& /*collisionInfo*/) {}
  virtual void DoTriggerEnter2D(const engine::Ref<engine::Collider2D>& /*other*/) {}
  virtual void DoTriggerStay2D(const engine::Ref<engine::Collider2D>& /*other*/) {}
  virtual void DoTriggerExit2D(const engine::Ref<engine::Collider2D>& /*other*/) {}
  virtual void DoControllerColliderHit(const std::shared_ptr<engine::ControllerColliderHit>& /*hit*/) {}
  virtual void DoJointBreak(float /*breakForce*/) {}
  virtual void DoJointBreak2D(const engine::Ref<engine::Joint2D>& /*brokenJoint*/) {}
  virtual void DoAnimatorMove() {}
  virtual void DoAnimatorIK(int /*layerIndex*/) {}

  // ---- services ----
  // Reports that the action has finished: inactive, finished, and listed in its state's
  // finished actions, which leave the active list at the state's next finished check.
  void Finish();
  // Stores the flag; true also clears Active.
  void SetFinished(bool value);
  // The machine's owner, the host component (none without one).
  FsmHost* FsmComponent() const noexcept;
  // Runs the routine on the host component through its coroutine runner, one step per
  // engine resumption with the machine on the execution stack. None without a host.
  std::shared_ptr<engine::Coroutine> StartCoroutine(std::shared_ptr<engine::IEnumerator> routine);
  void StopCoroutine(const std::shared_ptr<engine::Coroutine>& routine);
  // An info, warning or error entry in the machine's log while machine logging is on.
  void Log(std::string_view text);
  void LogWarning(std::string_view text);
  void LogError(std::string_view text);
  // No error (empty text); the running game never calls it.
  virtual std::string ErrorCheck();

  // The frame hooks that a class overrides, one bit each (a pass skips the others).
  enum Hook : std::uint32_t {
    kEventHook = 1u << 0,
    kFixedUpdateHook = 1u << 1,
    kUpdateHook = 1u << 2,
    kGUIHook = 1u << 3,
    kLateUpdateHook = 1u << 4,
    kAllHooks = (1u << 5) - 1,
  };
  // The hooks this action's class overrides; all of them where the compiler cannot tell.
  std::uint32_t OverriddenHooks() const noexcept {
    if (hooks_ == kUnknownHooks) hooks_ = FindOverriddenHooks();
    return hooks_;
  }

 private:
  friend class FsmState;
  friend class ludomat::Fsm;
  static constexpr std::uint32_t kUnknownHooks = ~0u;
  std::uint32_t FindOverriddenHooks() const noexcept;
};

}  // namespace ludomat
