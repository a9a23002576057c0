#pragma once
// Fsm: one state machine: its states with one active state, the events it declares, the
// transitions tried in every state (global transitions), its variables and the run-time
// bookkeeping that drives it. A machine is hosted by one host component (FsmHost), which
// forwards the engine's lifecycle and frame messages to it, or is a sub-machine that a
// running machine created and drives itself.
//
// Switch timing: a switch caused by an event that the machine sent itself is applied at
// the machine's next switch step (the end of the update step, message handler or delayed
// event that is running); a switch caused by an event from another machine, or from
// outside any machine, is applied at once, inside the send, also while the receiving
// machine is itself in the middle of a switch or a state entry. The sender is the machine
// that was executing when the event was sent; it travels with the event through the
// dispatch, so nested sends made while the event is processed do not change the timing.
// An event takes at most one transition per machine and send: a hook that makes the
// machine leave its state during the event pass ends the event's processing there.
//
// Chains of switches never overflow the stack. A machine's own chain (enter hooks that
// send it events or switch it directly) is a loop of the running switch pass; machines
// that switch each other at once nest, and a switch pass that would nest deeper than
// MaxNestedSwitchPasses trips the loop guard on its machine instead.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics2d/RaycastHit2D.h"
#include "engine/runtime/Object.h"
#include "core/FsmHostRef.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class Collider2D;
class Collision;
class Collision2D;
class ControllerColliderHit;
class GameObject;
class Joint2D;
class Object;
class Scene;
enum class LoadSceneMode : int;
}  // namespace engine

namespace ludomat {

class DelayedEvent;
class FsmArray;
class FsmBool;
class FsmColor;
class FsmEnum;
class FsmEvent;
class FsmEventData;
class FsmEventTarget;
class FsmFloat;
class FsmGameObject;
class FsmHost;
class FsmInt;
class FsmLog;
class FsmMaterial;
class FsmObject;
class FsmOwnerRef;
class FsmQuaternion;
class FsmRect;
class FsmState;
class FsmString;
class FsmTexture;
class FsmTransition;
class TemplateControl;
class FsmVariableSet;
class FsmVector2;
class FsmVector3;

// The 23 handler flags, in declaration order: which engine messages the machine needs.
#define LUDOMAT_HANDLER_FLAGS(X) \
  X(HandleMouseEvents)           \
  X(HandleLevelLoaded)           \
  X(HandleTriggerEnter2D)        \
  X(HandleTriggerExit2D)         \
  X(HandleTriggerStay2D)         \
  X(HandleCollisionEnter2D)      \
  X(HandleCollisionExit2D)       \
  X(HandleCollisionStay2D)       \
  X(HandleTriggerEnter)          \
  X(HandleTriggerExit)           \
  X(HandleTriggerStay)           \
  X(HandleCollisionEnter)        \
  X(HandleCollisionExit)         \
  X(HandleCollisionStay)         \
  X(HandleParticleCollision)     \
  X(HandleControllerColliderHit) \
  X(HandleJointBreak)            \
  X(HandleJointBreak2D)          \
  X(HandleOnGUI)                 \
  X(HandleFixedUpdate)           \
  X(HandleApplicationEvents)     \
  X(HandleAnimatorMove)          \
  X(HandleAnimatorIK)

class Fsm : public engine::rt::Object {
  static std::uint32_t NextLinkStamp() noexcept;
  // First, beside the object's header, what the host's and the machine's frame passes
  // read, so that a pass reads two cache lines of the machine: the link stamp, the
  // pending loop-count reset, the finished and manual-update flags, whether the active
  // state was entered, the owner, the active and pending states, the delayed events.
  std::uint32_t linkStamp_ = NextLinkStamp();
  // A state was entered since the loop counts were last cleared.
  bool loopCountsRaised_ = false;

 public:
  using StateList = std::vector<std::shared_ptr<FsmState>>;
  using EventList = std::vector<std::shared_ptr<FsmEvent>>;
  using TransitionList = std::vector<std::shared_ptr<FsmTransition>>;
  using DelayedEventList = std::vector<std::shared_ptr<ludomat::DelayedEvent>>;

  bool Finished = false;
  // The host's update leaves this machine alone (its late update does not).
  bool ManualUpdate = false;
  // The active state's enter pass has run.
  bool ActiveStateEntered = false;
  // The host component (non-owning); a sub-machine shares its host machine's owner.
  FsmHostRef Owner;
  std::shared_ptr<FsmState> ActiveState;
  std::shared_ptr<FsmState> SwitchToState;
  DelayedEventList DelayedEvents;

  // ---- the rest of the data, in declaration order ----
  // Version of the stored action data: 0 not yet set, 1 or 2.
  std::int32_t DataVersion = 0;
  // The template asset that holds this machine (the template layer's object).
  engine::Ref<engine::Object> UsedInTemplate;
  std::string Name;
  // Name of the state entered at start.
  std::string StartState;
  // The states; empty slots are skipped everywhere.
  StateList States;
  // Declared events (the registry's objects once the data is prepared).
  EventList Events;
  TransitionList GlobalTransitions;
  std::shared_ptr<FsmVariableSet> Variables;
  std::string Description;
  std::string AuxTextA;
  bool ShowStateLabel = true;
  // Loop-guard limit; below 1 means 1000.
  std::int32_t MaxLoopCount = 0;
  std::string AuxTextB;
  std::string ClaimName;
  bool Claimed = false;
  bool KeepDelayedEventsOnStateExit = false;
  // The actions' preprocess pass has run and the handler flags are current.
  bool Preprocessed = false;
  // Host machine of a sub-machine and the cached top of the host chain (non-owning).
  Fsm* Host = nullptr;
  Fsm* RootFsmCache = nullptr;
  std::vector<std::shared_ptr<Fsm>> SubFsmList;
  bool DataUpdatePending = false;
  EventList ExtraEvents;
  std::shared_ptr<FsmLog> MyLog;
  bool RestartOnEnable = true;
  bool EnableDebugFlow = false;
  bool EnableBreakpoints = true;
  // Scratch lists of UpdateDelayedEvents, reused every frame.
  DelayedEventList DelayedEventsCopy;
  DelayedEventList SentDelayedEvents;
  // Four option flags in bits 0 to 3; nothing at run time reads them.
  std::int32_t OptionBits = 3;
  bool Initialized = false;
  std::string ActiveStateName;
  std::shared_ptr<FsmState> PreviousActiveState;
  std::shared_ptr<FsmState> EditState;
#define LUDOMAT_DECLARE_FLAG(Flag) bool Flag = false;
  LUDOMAT_HANDLER_FLAGS(LUDOMAT_DECLARE_FLAG)
#undef LUDOMAT_DECLARE_FLAG
  bool Started = false;
  // Current event target; none means the machine itself.
  std::shared_ptr<FsmEventTarget> EventTarget;
  std::shared_ptr<FsmTransition> LastTransition;
  bool AuxFlag = false;
  bool HasEnteredState = false;
  // Data of the last forwarded message of each kind; the handlers store it before the
  // actions' hooks run, so hooks and the receivers of the built-in event read it here.
  std::shared_ptr<engine::Collision> CollisionInfo;
  engine::Ref<engine::Collider> TriggerCollider;
  std::shared_ptr<engine::Collision2D> Collision2DInfo;
  engine::Ref<engine::Collider2D> TriggerCollider2D;
  float JointBreakForce = 0.0f;
  engine::Ref<engine::Joint2D> BrokenJoint2D;
  engine::Ref<engine::GameObject> ParticleCollisionGO;
  // Names of the other object of the last trigger, collision, 2D trigger and 2D collision.
  std::string TriggerName;
  std::string CollisionName;
  std::string Trigger2dName;
  std::string Collision2dName;
  std::shared_ptr<engine::ControllerColliderHit> ControllerCollider;
  // Set by actions (by value).
  engine::RaycastHit2D RaycastHit2DInfo;
  // The last 3D raycast hit an action stored (by value); no collider until the first.
  engine::RaycastHit RaycastHitInfo;

  // A machine with the default name, one empty state slot and an empty variable set.
  Fsm();
  // A machine made from the source (FsmCopy.cpp): its settings and owner, deep copies of
  // its states, events, extra events, global transitions and variables; with an override
  // set, the copied variables shown in the inspector then take the values of the set's
  // same-named variables. Everything else is as in a new machine. Not initialised: its
  // owner (or host machine) calls Init, which rebinds the states and rebuilds their
  // actions from the copied stores.
  explicit Fsm(const Fsm& source, const FsmVariableSet* overrideVariables = nullptr);
  Fsm& operator=(const Fsm&) = delete;
  ~Fsm() override;

  // ---- process-wide state ----
  // The current event data; there is always one, from the start of the program.
  static std::shared_ptr<FsmEventData> EventData;
  static inline engine::Color DebugColorA{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  static inline engine::Color DebugColorB{1.0f, 0.0f, 0.0f, 1.0f};
  static const std::array<engine::Color, 8>& StateColors();
  // Target of kind Self used for a missing target.
  static const std::shared_ptr<FsmEventTarget>& SelfTarget();
  static inline engine::Ref<engine::GameObject> LastClickedObject;
  // Debugger switches; only the editor sets them, so the running game never breaks.
  static inline bool BreakpointsEnabled = false;
  static inline bool HitBreakpoint = false;
  static inline Fsm* BreakAtFsm = nullptr;
  static inline FsmState* BreakAtState = nullptr;
  static inline bool IsBreak = false;
  static inline bool IsErrorBreak = false;
  static inline std::string LastError;
  static inline bool DebugStep = false;
  static inline Fsm* DebugStepFsm = nullptr;
  // Called by OnDestroy with the machine, for the layers that keep references to
  // machines (the on-screen GUI component, the last 2D raycast hits).
  using DestroyHookFn = void (*)(Fsm* fsm);
  static inline DestroyHookFn DestroyHook = nullptr;
  // Resets every static of the machine core (test fixtures).
  static void ResetStatics();

  // ---- lifecycle and frame ----
  void Init(const FsmHostRef& owner);
  void Reinitialize(const FsmHostRef& owner);
  void ReinitializeData();
  // Prepares the data once: data version, registered events, states' machine and
  // actions, transition events.
  void InitData();
  void OnEnable();
  void Start();
  void Update();
  void FixedUpdate();
  void LateUpdate();
  void OnDisable();
  void Stop();
  void StopAndReset();
  void OnDestroy();
  void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);

  // ---- state switching ----
  // Switch passes that may run inside one another (machines switching each other at once
  // inside their sends); the next one trips the loop guard. Fits the stack with room.
  static constexpr int MaxNestedSwitchPasses = 64;

  void SetState(std::string_view stateName);
  void GotoPreviousState();
  // Exit, set, enter, then every switch the hooks asked for. Asked for by this machine's
  // own hooks while it is switching, the switch is taken by the running pass as soon as
  // the current entry or exit returns.
  void SwitchState(const std::shared_ptr<FsmState>& toState);
  // Applies pending switches, then clears every state's loop count (once the outermost
  // pass of this machine ends). A stopped machine drops its pending switch.
  void UpdateStateChanges() {
    // Nothing to apply and no loop count to clear: the common frame.
    if (SwitchToState || loopCountsRaised_) ApplyStateChanges();
  }
  void EnterState(const std::shared_ptr<FsmState>& toState);
  void ExitState(const std::shared_ptr<FsmState>& state);

  // ---- queries ----
  // Owner exists and is enabled on an active object, not finished, with an active state.
  bool GetActive();
  // The active state, resolved from ActiveStateName (and kept) when not set.
  FsmState* GetActiveState() {
    if (!ActiveState && !ActiveStateName.empty()) ActiveState = GetState(ActiveStateName);
    return ActiveState.get();
  }
  void SetActiveState(const std::shared_ptr<FsmState>& state);
  // First state of that name, in array order.
  std::shared_ptr<FsmState> GetState(std::string_view stateName) const;
  bool HasEvent(std::string_view eventName) const;
  // The registry's event of that name, declared by this machine if it was not.
  std::shared_ptr<FsmEvent> AddEvent(std::string_view eventName);
  int GetMaxLoopCount() const noexcept { return MaxLoopCount < 1 ? 1000 : MaxLoopCount; }
  void SetMaxLoopCount(int value) noexcept { MaxLoopCount = value < 0 ? 0 : value; }
  // Sets Owner (and forgets the cached owner object); the actions' links change.
  void SetOwner(const FsmHostRef& owner) {
    Owner = owner;
    ownerHostCache_ = nullptr;
    ownerGameObject_.reset();
    linkStamp_ = NextLinkStamp();
  }
  // Unique per machine and owner: an action whose last Init saw this stamp (and this
  // machine's state) has its links.
  std::uint32_t LinkStamp() const noexcept { return linkStamp_; }
  // The owner's game object; none without an existing owner. Cached per owner, as every
  // action's init hook asks for it.
  const engine::Ref<engine::GameObject>& GetGameObject() const {
    FsmHost* host = Owner.existing();
    if (host != ownerHostCache_) CacheOwnerGameObject(host);
    return ownerGameObject_;
  }
  std::string GetGameObjectName() const;
  std::string GetOwnerName() const;
  std::string GetOwnerNameSafe() const;
  // The template when there is one, else the owner.
  engine::Ref<engine::Object> GetOwnerObject() const;
  FsmHost* GetFsmComponent() const noexcept;
  // Game-object name, separator, machine name.
  std::string GetFullName() const;
  static std::string GetFullLabel(const Fsm* fsm);
  // Culture-aware comparison of full names for machines; 0 for anything else.
  int CompareTo(const engine::rt::Object* other) const;
  // An action's target object: the machine's game object for owner option 0, else the
  // reference's variable's value; none for no reference.
  engine::Ref<engine::GameObject> GetOwnerDefaultTarget(const FsmOwnerRef* ownerRef) const;

  std::shared_ptr<FsmFloat> GetFsmFloat(std::string_view name) const;
  std::shared_ptr<FsmInt> GetFsmInt(std::string_view name) const;
  std::shared_ptr<FsmBool> GetFsmBool(std::string_view name) const;
  std::shared_ptr<FsmVector2> GetFsmVector2(std::string_view name) const;
  std::shared_ptr<FsmVector3> GetFsmVector3(std::string_view name) const;
  std::shared_ptr<FsmColor> GetFsmColor(std::string_view name) const;
  std::shared_ptr<FsmRect> GetFsmRect(std::string_view name) const;
  std::shared_ptr<FsmQuaternion> GetFsmQuaternion(std::string_view name) const;
  std::shared_ptr<FsmGameObject> GetFsmGameObject(std::string_view name) const;
  std::shared_ptr<FsmArray> GetFsmArray(std::string_view name) const;
  std::shared_ptr<FsmEnum> GetFsmEnum(std::string_view name) const;
  std::shared_ptr<FsmMaterial> GetFsmMaterial(std::string_view name) const;
  std::shared_ptr<FsmObject> GetFsmObject(std::string_view name) const;
  std::shared_ptr<FsmString> GetFsmString(std::string_view name) const;
  std::shared_ptr<FsmTexture> GetFsmTexture(std::string_view name) const;

  void KillDelayedEvents();
  void ClearDelayedEvents() { KillDelayedEvents(); }
  // The machine's log, from the log registry on first use.
  FsmLog* GetMyLog();
  void Claim(std::string_view claimName);
  bool Release(std::string_view claimName);
  // A fresh machine for the owner: one default state, no events, empty variables.
  void Reset(const FsmHostRef& owner);
  void ResetKeepName(const FsmHostRef& owner);
  static std::shared_ptr<Fsm> NewTempFsm();
  // The machines of the enabled hosts, in list order (binding each one's owner).
  static std::vector<std::shared_ptr<Fsm>> GetFsmList();
  static std::vector<std::shared_ptr<Fsm>> GetSortedFsmList();
  bool GetOptionBit(int bit) const noexcept { return bit >= 0 && bit < 4 && (OptionBits & (1 << bit)) != 0; }
  void SetOptionBit(int bit, bool value) noexcept;

  // ---- debugger (only when the editor switches it on) ----
  void DoBreakpoint();
  void DoBreakError(std::string_view error);
  void BreakAndClearEntered();
  // Resumes: enters the active state that a break left pending.
  void Continue();

  // ---- events ----
  // To the current event target.
  void Event(const std::shared_ptr<FsmEvent>& fsmEvent);
  void Event(std::string_view eventName);
  // To the target (none: the machine itself).
  void Event(const std::shared_ptr<FsmEventTarget>& eventTarget, const std::shared_ptr<FsmEvent>& fsmEvent);
  void Event(const std::shared_ptr<FsmEventTarget>& eventTarget, std::string_view eventName);
  void SendEventToGameObject(const engine::Ref<engine::GameObject>& gameObject, const std::shared_ptr<FsmEvent>& fsmEvent,
                             const FsmEventData* eventData, bool sendToChildren, bool excludeSelf);
  void SendEventToGameObject(const engine::Ref<engine::GameObject>& gameObject, std::string_view eventName,
                             bool sendToChildren, bool excludeSelf);
  static void SendEventToFsmOnGameObject(const engine::Ref<engine::GameObject>& gameObject, std::string_view fsmName,
                                         const std::shared_ptr<FsmEvent>& fsmEvent);
  static void SendEventToFsmOnGameObject(const engine::Ref<engine::GameObject>& gameObject, std::string_view fsmName,
                                         std::string_view eventName);
  void BroadcastEvent(const std::shared_ptr<FsmEvent>& fsmEvent, bool excludeSelf);
  void BroadcastEvent(std::string_view eventName, bool excludeSelf);
  // A new delayed event of this machine, appended to DelayedEvents.
  std::shared_ptr<ludomat::DelayedEvent> DelayedEvent(const std::shared_ptr<FsmEvent>& fsmEvent, float delay);
  std::shared_ptr<ludomat::DelayedEvent> DelayedEvent(const std::shared_ptr<FsmEventTarget>& eventTarget,
                                                      const std::shared_ptr<FsmEvent>& fsmEvent, float delay);
  // This machine handles the event (see the file comment for the switch timing). The
  // sender is the sender of the given data, or else the executing machine.
  void ProcessEvent(const std::shared_ptr<FsmEvent>& fsmEvent, const FsmEventData* eventData = nullptr);
  // Takes the transition when its target state exists; the switch is applied at once
  // unless this machine sent the event (by the current event data's sender).
  bool DoTransition(const std::shared_ptr<FsmTransition>& transition, bool isGlobal);
  static void UpdateEventDataSentByInfo();
  static std::shared_ptr<FsmEventData> GetEventDataSentByInfo();
  static void SetEventDataSentByInfo(const FsmEventData& eventData);

  // ---- host chain ----
  std::vector<std::shared_ptr<Fsm>>& GetSubFsmList() noexcept { return SubFsmList; }
  Fsm* GetSubFsm(std::string_view subFsmName) const;
  bool IsSubFsm() const noexcept { return Host != nullptr; }
  // Top of the host chain (this machine without host), cached.
  Fsm* GetRootFsm();
  static Fsm* FindRootFsm(const Fsm* fsm);
  Fsm* GetHost() const noexcept { return Host; }
  void SetHost(Fsm* host) noexcept { Host = host; }
  // A sub-machine run from the control's template (FsmCopy.cpp): the control makes the
  // copy with its overrides, this machine becomes its host, it is initialised with this
  // machine's owner, the control's ID becomes its index here and it joins SubFsmList.
  // The caller enables, starts, updates and stops it. The control must have a template
  // with a machine (NullReferenceException otherwise, nothing registered).
  std::shared_ptr<Fsm> CreateSubFsm(TemplateControl& control);

  // ---- handler flags ----
  // Setting a flag clears Preprocessed and passes the flag (ORed) up the host chain;
  // the level-loaded setter clears no Preprocessed, the controller-hit setter reaches
  // the direct host only.
#define LUDOMAT_DECLARE_FLAG_SETTER(Flag) void Set##Flag(bool value);
  LUDOMAT_HANDLER_FLAGS(LUDOMAT_DECLARE_FLAG_SETTER)
#undef LUDOMAT_DECLARE_FLAG_SETTER
  // Clears every flag but the mouse and level-loaded ones; marks the chain not
  // preprocessed.
  void ResetEventHandlerFlags();
  // Sets flags on the root machine from the declared built-in events, then does the same
  // for every sub-machine.
  void SetHandlerFlagsFromEvents();

  // ---- forwarded engine messages (FsmMessages.cpp) ----
  // The forwarding components call these for machines with the flag set and, but for the
  // GUI and gizmo ones, only while the machine is active. A contact handler stores the
  // message data, runs the matching hook of the active state's actions with the machine
  // on the execution stack and, unless a switch is pending afterwards, sends the matching
  // built-in event through the current event target; then it applies pending switches.
  // Without an active state a handler only stores the data.
  void OnCollisionEnter(const std::shared_ptr<engine::Collision>& collisionInfo);
  void OnCollisionStay(const std::shared_ptr<engine::Collision>& collisionInfo);
  void OnCollisionExit(const std::shared_ptr<engine::Collision>& collisionInfo);
  void OnTriggerEnter(const engine::Ref<engine::Collider>& other);
  void OnTriggerStay(const engine::Ref<engine::Collider>& other);
  void OnTriggerExit(const engine::Ref<engine::Collider>& other);
  void OnParticleCollision(const engine::Ref<engine::GameObject>& other);
  void OnCollisionEnter2D(const std::shared_ptr<engine::Collision2D>& collisionInfo);
  void OnCollisionStay2D(const std::shared_ptr<engine::Collision2D>& collisionInfo);
  void OnCollisionExit2D(const std::shared_ptr<engine::Collision2D>& collisionInfo);
  void OnTriggerEnter2D(const engine::Ref<engine::Collider2D>& other);
  void OnTriggerStay2D(const engine::Ref<engine::Collider2D>& other);
  void OnTriggerExit2D(const engine::Ref<engine::Collider2D>& other);
  void OnControllerColliderHit(const std::shared_ptr<engine::ControllerColliderHit>& hit);
  void OnJointBreak(float breakForce);
  void OnJointBreak2D(const engine::Ref<engine::Joint2D>& brokenJoint);
  // The active actions' animator hooks; pending switches are applied when the pass
  // reports one. Nothing is stored and no event is sent.
  void OnAnimatorMove();
  void OnAnimatorIK(int layerIndex);
  // The active state's GUI pass, with the machine executing; no switch step (a switch a
  // GUI hook asks for waits for the machine's next switch step).
  void OnGUI();
  // The host's gizmo message: the kit's icon at the owner (while LudomatFSM::DrawGizmos
  // is on), then the edit state's action gizmos (the editor alone sets EditState).
  void OnDrawGizmos();
  void OnDrawGizmosSelected();

  // The other object of the last collision, 2D collision, trigger and 2D trigger; none
  // when there was none (or the collider is gone).
  engine::Ref<engine::GameObject> GetCollisionGO() const;
  engine::Ref<engine::GameObject> GetCollision2dGO() const;
  engine::Ref<engine::GameObject> GetTriggerGO() const;
  engine::Ref<engine::GameObject> GetTrigger2dGO() const;
  // The machine's last stored 3D raycast hit, replaced by each store.
  void SetRaycastHitInfo(const engine::RaycastHit& hitInfo) { RaycastHitInfo = hitInfo; }
  engine::RaycastHit GetRaycastHitInfo() const { return RaycastHitInfo; }
  // The process-wide last 2D raycast hit per machine (by identity); the default hit for a
  // machine that recorded none. A machine's entry goes when the machine is destroyed.
  static void RecordLastRaycastHit2D(const Fsm* fsm, const engine::RaycastHit2D& hitInfo);
  static engine::RaycastHit2D GetLastRaycastHit2DInfo(const Fsm* fsm);

 private:
  friend class ludomat::DelayedEvent;
  friend class FsmState;

  class SwitchPass;

  void UpdateDelayedEvents();
  void UpdateState(FsmState* state);
  // Switches to `target` (none: the pending switch) and on while switches are pending.
  void RunSwitchPass(std::shared_ptr<FsmState> target);
  void SwitchOnce(std::shared_ptr<FsmState> target);
  void ResetLoopCounts();
  // Disables the host and records the error, whatever the logging switch says.
  void TripLoopGuard(const std::string& message);
  void DepthCheck(int depthBefore) const;
  // Sends the event (held by the argument) to the target.
  void Dispatch(const std::shared_ptr<FsmEventTarget>& eventTarget, std::shared_ptr<FsmEvent> fsmEvent);
  // The same to this machine itself (no target, or one of kind Self).
  void DispatchToSelf(std::shared_ptr<FsmEvent> fsmEvent);
  // The switch step after a send: applies the pending switch of a send from outside.
  inline void SwitchStepAfterSend();
  // `held`: the caller holds this machine for the whole call.
  void ProcessEventFrom(const std::shared_ptr<FsmEvent>& fsmEvent, const FsmEventData* eventData, Fsm* sender,
                        bool held = false);
  bool DoTransitionFrom(const std::shared_ptr<FsmTransition>& transition, bool isGlobal, Fsm* sender);
  // The first state named by the transition's target; none when there is none.
  inline const std::shared_ptr<FsmState>* ResolveTarget(const FsmTransition& transition) const;
  // This machine's slot holding the state; an empty pointer when none does.
  const std::shared_ptr<FsmState>& FindState(const FsmState* state) const;
  inline bool TryTransitions(const std::vector<std::shared_ptr<FsmTransition>>& transitions,
                      const std::shared_ptr<FsmEvent>& fsmEvent, bool isGlobal, Fsm* sender);
  void SendToGameObject(const engine::Ref<engine::GameObject>& gameObject, const std::shared_ptr<FsmEvent>& fsmEvent,
                        const FsmEventData* eventData, bool sendToChildren, bool excludeSelf);
  void MakeFresh(const FsmHostRef& owner, bool keepName);
  // The executing machine, state and action as the sender of `data`.
  static inline void FillSender(FsmEventData& data);
  // The sender fields of `from` into `data`.
  static void SetSender(FsmEventData& data, const FsmEventData& from);

  void CacheOwnerGameObject(FsmHost* host) const;
  // The 2D raycast map: drop one machine's entry / the whole map.
  static void ForgetLastRaycastHit2D(const Fsm* fsm);
  static void ClearLastRaycastHits2D();

  // The owner's game object, cached for the per-frame init hooks, and the host it is of.
  mutable engine::Ref<engine::GameObject> ownerGameObject_;
  mutable FsmHost* ownerHostCache_ = nullptr;
  bool sceneLoadedSubscribed_ = false;
  void ApplyStateChanges();

  // Switch passes (and stops) of this machine that are running.
  int switchDepth_ = 0;
};

}  // namespace ludomat
