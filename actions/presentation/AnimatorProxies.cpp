/*
 * Keeps a state machine in step with an Animator layer, and steers a character toward a target
 * through Animator parameters and root motion. LudomatAnimatorProxy hashes the machine's state
 * names once in Awake; Update then looks up the layer's transition and state hashes in that map
 * and switches the machine when they change. AnimatorFollow sets speed and direction in OnUpdate,
 * while OnAnimatorMove applies the resulting motion, called by the move proxy's event if the
 * character has one and directly otherwise.
 */
#include "actions/presentation/AnimatorProxies.h"

#include <string>
#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "core/Fsm.h"
#include "core/FsmState.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorTexts.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "engine/player/Time.h"
#include "engine/scene/Transform.h"
#include "hosting/ActionCategory.h"
#include "hosting/DesignerAttributes.h"
#include "engine/player/Debug.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

void LudomatAnimatorProxy::Awake() {
  animator_ = gameObject()->GetComponent<engine::Animator>();
  if (!machine.exists() || machine->FsmPtr() == nullptr) return;
  // Without an Animator the layer has no name: states register under their own names only.
  const std::string layerName = animator_.exists() ? animator_->GetLayerName(layerIndex) : std::string();
  const std::string prefix = layerName + std::string(engine::texts::kAnimatorPathSeparator);
  states_.clear();
  for (const auto& state : machine->FsmPtr()->States) {
    if (!state) continue;
    Register(state->Name, state);
    if (!animator_.exists()) continue;
    // The Animator reports full paths, so a state is also stored under the layer name, the
    // separator and its own name. On layer "Base" the state "Run" gets two entries. A name that
    // already starts with the prefix gets one, as rfind with position 0 tests the start only.
    if (state->Name.rfind(prefix, 0) != 0) Register(prefix + state->Name, state);
  }
}

// A second state under the same hash replaces the first.
void LudomatAnimatorProxy::Register(const std::string& name, const std::shared_ptr<FsmState>& state) {
  const std::int32_t hash = engine::Animator::StringToHash(name);
  states_[hash] = state;
  if (debug) engine::Debug::Log(std::string(texts::kAnimatorProxyRegistered) + name + " " + std::to_string(hash));
}

// Null has two meanings: no state has this hash, or its state is already active and must not be
// entered again. Callers must have checked the machine first, since it is dereferenced here
// unchecked.
FsmState* LudomatAnimatorProxy::Switchable(std::int32_t hash) const {
  const auto it = states_.find(hash);
  if (it == states_.end()) return nullptr;
  Fsm* fsm = machine->FsmPtr();
  return it->second.get() != fsm->GetActiveState() ? it->second.get() : nullptr;
}

// SwitchState takes the shared pointer, so the raw one is matched against the machine's list. A
// state no longer in that list causes no switch.
void LudomatAnimatorProxy::SwitchTo(FsmState* state) const {
  Fsm* fsm = machine->FsmPtr();
  for (const auto& s : fsm->States)
    if (s.get() == state) {
      fsm->SwitchState(s);
      return;
    }
}

void LudomatAnimatorProxy::Update() {
  if (!followEnabled) return;
  if (!animator_.exists() || !machine.exists() || machine->FsmPtr() == nullptr) return;
  if (animator_->IsInTransition(layerIndex)) {
    const engine::AnimatorTransitionInfo info = animator_->GetAnimatorTransitionInfo(layerIndex);
    // Handles a transition on the first frame its hash is seen. The user name is tried before the
    // transition's own name, so a state named after the user name wins.
    if (info.nameHash != lastTransitionHash_) {
      if (debug) engine::Debug::Log(texts::kAnimatorProxyTransition);
      FsmState* target = Switchable(info.userNameHash);
      if (target == nullptr) target = Switchable(info.nameHash);
      // Stored before the switch and also when nothing matched, so the following frames of this
      // transition neither switch nor log again.
      lastTransitionHash_ = info.nameHash;
      if (target != nullptr) {
        SwitchTo(target);
        return;
      }
      if (debug) engine::Debug::Log(std::string(texts::kAnimatorProxyNoTransitionState) + std::to_string(info.nameHash));
    }
  }
  const std::int32_t full = animator_->GetCurrentAnimatorStateInfo(layerIndex).fullPathHash;
  // While a transition runs and the full hash stays the same, this return keeps the machine in the
  // state chosen for the transition. Once the layer reports another state, the code below follows
  // it.
  if (full == lastStateHash_) return;
  if (debug) engine::Debug::Log(texts::kAnimatorProxyState);
  lastStateHash_ = full;
  // As Switchable also gives null for the active state, the map is searched again before logging,
  // so only an unknown hash is reported.
  if (FsmState* target = Switchable(full)) SwitchTo(target);
  else if (debug && states_.find(full) == states_.end())
    engine::Debug::Log(std::string(texts::kAnimatorProxyNoState) + std::to_string(full));
}

void AnimatorFollow::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  target = NoneVar<FsmGameObject>();
  minimumDistance = 1.0f;
  speedDampTime = 0.25f;
  directionDampTime = 0.25f;
}

// Finishes only when there is no character; otherwise the action runs until its state is left. The
// random playback speed set at the end lies between 0.6 and 1.4.
void AnimatorFollow::OnEnter() {
  character_ = Fsm->GetOwnerDefaultTarget(gameObject.get());
  if (!character_.exists()) {
    Finish();
    return;
  }
  relay_ = character_->GetComponent<LudomatAnimatorMoveProxy>();
  // The key is built from the object and the method because a lambda cannot be compared; OnExit
  // builds the same key to remove it.
  if (relay_.exists())
    relay_->OnAnimatorMoveEvent.Subscribe(engine::SubscriberKey::Of(this, &AnimatorFollow::OnAnimatorMove),
                                          [this] { OnAnimatorMove(); });
  animator_ = character_->GetComponent<engine::Animator>();
  controller_ = character_->GetComponent<engine::CharacterController>();
  // Followers started together do not move in step.
  if (animator_.exists()) animator_->setSpeed(1.0f + engine::Random::Range(-0.4f, 0.4f));
}

void AnimatorFollow::OnUpdate() {
  // Returning here also skips the direct move at the end, so without a target only the relay's
  // event still moves the character.
  if (!animator_.exists() || !target || !target->Value.exists()) return;
  engine::Animator& a = *animator_;
  const engine::Vector3 goal = target->Value->transformPtr()->position();
  const float dt = engine::Time::deltaTime();
  const float speedDamp = speedDampTime ? speedDampTime->Value : 0.0f;
  const float minimum = minimumDistance ? minimumDistance->Value : 0.0f;
  // A distance equal to the minimum already counts as reached.
  if (engine::Vector3::Distance(goal, a.rootPosition()) > minimum) {
    a.SetFloat(texts::kAnimatorFollowSpeed, 1.0f, speedDamp, dt);
    const engine::Vector3 forward = a.rootRotation() * engine::Vector3(0.0f, 0.0f, 1.0f);
    const engine::Vector3 toTarget = (goal - a.rootPosition()).normalized();
    // The y part is the sine of the turn on level ground. Facing +z, a target 30 degrees to the
    // right gives 0.5; one at 150 degrees has the same sine but lies behind, so it gives 1.
    // Exactly behind, y is 0 and the result is -1.
    const engine::Vector3 c = engine::Vector3::Cross(forward, toTarget);
    // A target behind turns the character at full rate, to the side it lies on.
    const float direction = engine::Vector3::Dot(forward, toTarget) > 0.0f ? c.y : (c.y > 0.0f ? 1.0f : -1.0f);
    a.SetFloat(texts::kAnimatorFollowDirection, direction, directionDampTime ? directionDampTime->Value : 0.0f, dt);
  } else {
    a.SetFloat(texts::kAnimatorFollowSpeed, 0.0f, speedDamp, dt);
  }
  // With a relay its event does the moving; calling here as well would apply the same delta twice.
  if (!relay_.exists()) OnAnimatorMove();
}

// Moves by the root motion whether or not there is a target (within reach the speed
// parameter winds down, and the character still moves by what the Animator plays).
void AnimatorFollow::OnAnimatorMove() {
  if (!animator_.exists()) return;
  // The position changes only through a CharacterController; without one, just the rotation is
  // applied.
  if (controller_.exists()) controller_->Move(animator_->deltaPosition());
  if (character_.exists()) character_->transformPtr()->setRotation(animator_->rootRotation());
}

void AnimatorFollow::OnExit() {
  // The subscribed lambda holds a bare this pointer, so it must go when the state is left;
  // otherwise the character would still be moved by this action.
  if (relay_.exists()) relay_->OnAnimatorMoveEvent.Unsubscribe(engine::SubscriberKey::Of(this, &AnimatorFollow::OnAnimatorMove));
}

void RegisterAnimatorProxies(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kKitNamespace;
  reg.type<LudomatAnimatorIKProxy>(ns, "LudomatAnimatorIKProxy").base<engine::MonoBehaviour>();
  reg.type<LudomatAnimatorMoveProxy>(ns, "LudomatAnimatorMoveProxy").base<engine::MonoBehaviour>();
  // Only the settings are registered; the hash map and the last seen hashes are working data, with
  // the map filled in Awake.
  reg.type<LudomatAnimatorProxy>(ns, "LudomatAnimatorProxy")
      .base<engine::MonoBehaviour>()
      .field("layerIndex", &LudomatAnimatorProxy::layerIndex)
      .field("machine", &LudomatAnimatorProxy::machine)
      .field("followEnabled", &LudomatAnimatorProxy::followEnabled)
      .field("debug", &LudomatAnimatorProxy::debug);
  reg.type<AnimatorFollow>(texts::kActionsNamespace, "AnimatorFollow")
      .base<FsmStateAction>()
      .attributes(ActionCategoryAttribute(ActionCategory::Animator))
      .field("gameObject", &AnimatorFollow::gameObject, ParamRequiredAttribute())
      .field("target", &AnimatorFollow::target, ParamRequiredAttribute())
      .field("minimumDistance", &AnimatorFollow::minimumDistance)
      .field("speedDampTime", &AnimatorFollow::speedDampTime)
      .field("directionDampTime", &AnimatorFollow::directionDampTime);
}

}  // namespace ludomat::actions
