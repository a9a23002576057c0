/*
 * Runs a controller's state machines, one for each layer, on an animated object. A hook in the
 * player's animation phase calls Evaluate, which carries out pending requests, advances state
 * times, tests transitions, drives curve parameters, derives root motion, then runs the IK pass
 * and records a frame. Play, CrossFade and the parameter setters leave their effect on the states
 * to the next evaluation. An empty layers_ means that the run has not started, so code that
 * changes run values calls Restart first. During playback the state queries answer from recorded
 * frames instead of the layer runs.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <zlib.h>

#include "engine/animation/AnimatorTexts.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/math/Mathf.h"
#include "engine/player/Debug.h"
#include "engine/player/Engine.h"
#include "engine/player/ObjectMessages.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"

namespace engine {

// The hash is zlib's CRC-32 of the bytes, so it is case-sensitive. The first crc32 call, with a
// null buffer, yields the start value. The casts keep the 32 bits and only change how they read:
// "123456789" gives 0xCBF43926, which is -873187034 as a signed id. Ids compared with one another
// must come from this same function.
std::int32_t AnimatorHash(std::string_view text) noexcept {
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(crc));
}

// A state answers to its short name as well as to its full path, since the text is hashed once and
// compared with each stored hash. Two states with the same short name in different layers
// therefore both match it.
bool AnimatorStateInfo::IsName(std::string_view name) const noexcept {
  const std::int32_t h = AnimatorHash(name);
  return h == fullPathHash || h == shortNameHash || h == pathHash;
}
bool AnimatorStateInfo::IsTag(std::string_view tag) const noexcept { return AnimatorHash(tag) == tagHash; }
bool AnimatorTransitionInfo::IsName(std::string_view name) const noexcept {
  const std::int32_t h = AnimatorHash(name);
  return h == nameHash || h == fullPathHash;
}
bool AnimatorTransitionInfo::IsUserName(std::string_view name) const noexcept {
  return AnimatorHash(name) == userNameHash;
}

namespace {

// CallBehaviours names the first two values in its switch and treats any other as an exit, so a
// new value needs its own case there.
enum BehaviourCall { kEnter, kUpdate, kExit };

// The animation phase of the player evaluates every live Animator; it is installed by the
// first Animator that is enabled and again after an engine reset.
struct AnimationHook {
  bool installed = false;
};
AnimationHook& Hook() {
  static AnimationHook hook;
  return hook;
}

void EnsureAnimationHook() {
  // The static makes the reset callback register once, however often animators are enabled. The
  // callback merely clears the flag, so the next animator enabled after a reset installs the hook
  // again. Without the flag each enable would add another hook, and animators would be evaluated
  // several times in a phase.
  static const int resetHook = Engine::AddResetHook([] { Hook().installed = false; });
  static_cast<void>(resetHook);
  if (Hook().installed) return;
  Hook().installed = true;
  Player::AddHook(PlayerPhase::Animation, [] {
    // Read once for the whole phase, so all animators advance by the same time step.
    const float dt = Time::deltaTime();
    Object::ForEachObjectOfType<Animator>([dt](Animator& animator) {
      if (animator.isActiveAndEnabled()) Player::Call(&animator, [&] { animator.Evaluate(dt); });
      return true;
    });
  });
}

// The order must follow the values of AvatarIKGoal: GoalIndex turns a goal into an index of
// goals_, and the IK pass pairs goals_[g] with kGoalBones[g].
const HumanBodyBones kGoalBones[4] = {HumanBodyBones::LeftFoot, HumanBodyBones::RightFoot, HumanBodyBones::LeftHand,
                                      HumanBodyBones::RightHand};

// The animator goes along as the message's context object. Ref<Object> takes a non-const pointer,
// hence the cast in this const path, and shared_from_this requires that the animator is owned by a
// shared pointer.
void Warn(std::string_view text, const std::string& what, const Animator& animator) {
  Debug::LogWarning(std::string(text) + what, Ref<Object>(std::const_pointer_cast<Object>(
                                                  std::static_pointer_cast<const Object>(animator.shared_from_this()))));
}

// Values outside the four goals are clamped rather than refused, so that goals_ is not read out of
// bounds: 7 becomes 3, the right hand.
int GoalIndex(AvatarIKGoal goal) { return std::clamp(static_cast<int>(goal), 0, 3); }

}  // namespace

// Only settings are copied. Layer runs, parameter values, resolved bones and recordings start at
// their defaults, so the copy begins its own run and looks up bones by name below its own
// transform instead of sharing those of the source.
Animator::Animator(const Animator& other) : Behaviour(other) {
  humanBones = other.humanBones;
  controller_ = other.controller_;
  speed_ = other.speed_;
  applyRootMotion_ = other.applyRootMotion_;
  cullingMode_ = other.cullingMode_;
  feetPivotActive_ = other.feetPivotActive_;
  layersAffectMassCenter_ = other.layersAffectMassCenter_;
  stabilizeFeet_ = other.stabilizeFeet_;
}

void Animator::EngineEnable() { EnsureAnimationHook(); }

// A controller that was never set and one that no longer exists both come back as null, so callers
// have one case to test. The pointer is borrowed; the animator's reference stays in controller_.
const RuntimeAnimatorController* Animator::Controller() const noexcept {
  return controller_.exists() ? controller_.get() : nullptr;
}

// Emptying the layer runs makes the next evaluation or set call Restart with the new controller.
// The behaviours are loaded again as well, since their lists are indexed by the layers and states
// of the old one.
void Animator::setRuntimeAnimatorController(const Ref<RuntimeAnimatorController>& controller) {
  controller_ = controller;
  layers_.clear();
  behavioursResolved_ = false;
}

// Parameters at their defaults, every layer before its default state.
void Animator::Restart() {
  const auto* c = Controller();
  parameters_.clear();
  layers_.clear();
  if (c == nullptr) return;
  // Index i equals the size of the cleared list at this moment, so ParameterValue finds no run
  // value and returns the controller's default. This relies on the clear above and on filling in
  // order.
  for (std::size_t i = 0; i < c->parameters.size(); ++i) parameters_.push_back(ParameterValue(static_cast<int>(i)));
  for (const auto& layer : c->layers) {
    LayerRun run;
    run.weight = layer.defaultWeight;
    layers_.push_back(run);
  }
}

void Animator::ResolveBones() {
  // The lookup happens once and the flag is set before it, so names that find nothing are not
  // searched for again at each evaluation. humanBones is indexed by HumanBodyBones; empty or
  // missing entries leave an empty reference.
  if (bonesResolved_) return;
  bonesResolved_ = true;
  bones_.assign(static_cast<std::size_t>(HumanBodyBones::LastBone), Ref<Transform>());
  for (std::size_t i = 0; i < humanBones.size() && i < bones_.size(); ++i)
    if (!humanBones[i].empty()) bones_[i] = transform()->Find(humanBones[i]);
  const Ref<Transform>& hips = bones_[static_cast<std::size_t>(HumanBodyBones::Hips)];
  // The hips' height over the object measures the figure (1 for a one-metre hip height).
  if (hips.exists()) humanScale_ = std::max(0.01f, hips->position().y - transform()->position().y);
}

void Animator::ResolveBehaviours() {
  if (behavioursResolved_) return;
  behavioursResolved_ = true;
  behaviours_.clear();
  const auto* c = Controller();
  if (c == nullptr) return;
  for (const auto& layer : c->layers) {
    // behaviours_ mirrors the controller as [layer][state]. An entry is added even for a state
    // without behaviours, because CallBehaviours uses the state's index directly and a skipped
    // entry would shift all later ones.
    auto& perState = behaviours_.emplace_back();
    for (const auto& state : layer.states) {
      auto& list = perState.emplace_back();
      for (const auto& name : state.behaviours) {
        Ref<StateMachineBehaviour> b = Resources::Load<StateMachineBehaviour>(name);
        if (b.exists()) list.push_back(b);
        else Warn(texts::kAnimatorNoBehaviour, name, *this);
      }
    }
  }
}

Ref<Transform> Animator::GetBoneTransform(HumanBodyBones bone) {
  ResolveBones();
  // A negative value turns into a very large index here, so the one comparison below refuses bones
  // out of range at both ends.
  const auto i = static_cast<std::size_t>(bone);
  return i < bones_.size() ? bones_[i] : Ref<Transform>();
}

// ---- parameters ----------------------------------------------------------------------------

int Animator::ParameterIndex(std::int32_t id, AnimatorControllerParameterType kind, bool warn) const {
  // Finds a parameter by its hash and checks its type. The result is an index into the
  // controller's parameters and, once the run has started, into parameters_, which has the same
  // order. -1 means unknown or of the wrong type.
  const auto* c = Controller();
  const int index = c != nullptr ? c->FindParameter(id) : -1;
  if (index < 0) {
    if (warn) Warn(texts::kAnimatorNoParameter, std::to_string(id), *this);
    return -1;
  }
  using Kind = AnimatorControllerParameterType;
  const Kind actual = c->parameters[static_cast<std::size_t>(index)].type;
  // Bool and trigger parameters are interchangeable here because both live in the b value;
  // SetTrigger and ResetTrigger depend on it, as they go through SetBool.
  const bool flags = (kind == Kind::Bool || kind == Kind::Trigger) && (actual == Kind::Bool || actual == Kind::Trigger);
  if (actual != kind && !flags) {
    if (warn) Warn(texts::kAnimatorParameterType, std::to_string(id), *this);
    return -1;
  }
  return index;
}

// Before the first evaluation (and the first set) the run values are not made yet: the
// controller's defaults stand for them.
Animator::Parameter Animator::ParameterValue(int index) const {
  if (static_cast<std::size_t>(index) < parameters_.size()) return parameters_[static_cast<std::size_t>(index)];
  const auto& p = Controller()->parameters[static_cast<std::size_t>(index)];
  Parameter v;
  v.f = p.defaultFloat;
  v.i = p.defaultInt;
  v.b = p.defaultBool;
  return v;
}

float Animator::GetFloat(std::int32_t id) const {
  const int i = ParameterIndex(id, AnimatorControllerParameterType::Float, true);
  return i < 0 ? 0.0f : ParameterValue(i).f;
}
void Animator::SetFloat(std::int32_t id, float value) {
  // Restart comes before the write, because it resets the parameters to their defaults and a value
  // stored earlier would be lost. The other setters follow the same order.
  if (layers_.empty()) Restart();
  const int i = ParameterIndex(id, AnimatorControllerParameterType::Float, true);
  if (i >= 0 && static_cast<std::size_t>(i) < parameters_.size()) parameters_[static_cast<std::size_t>(i)].f = value;
}
void Animator::SetFloat(std::int32_t id, float value, float dampTime, float deltaTime) {
  if (layers_.empty()) Restart();
  const int i = ParameterIndex(id, AnimatorControllerParameterType::Float, true);
  if (i < 0 || static_cast<std::size_t>(i) >= parameters_.size()) return;
  Parameter& p = parameters_[static_cast<std::size_t>(i)];
  // The damping velocity is kept with the parameter, so repeated calls continue one smooth
  // movement toward the value. A single call moves only part of the way, and the infinite maximum
  // leaves the speed unlimited.
  p.f = Mathf::SmoothDamp(p.f, value, p.velocity, dampTime, Mathf::Infinity, deltaTime);
}
bool Animator::GetBool(std::int32_t id) const {
  const int i = ParameterIndex(id, AnimatorControllerParameterType::Bool, true);
  return i >= 0 && ParameterValue(i).b;
}
void Animator::SetBool(std::int32_t id, bool value) {
  if (layers_.empty()) Restart();
  const int i = ParameterIndex(id, AnimatorControllerParameterType::Bool, true);
  if (i >= 0 && static_cast<std::size_t>(i) < parameters_.size()) parameters_[static_cast<std::size_t>(i)].b = value;
}
int Animator::GetInteger(std::int32_t id) const {
  const int i = ParameterIndex(id, AnimatorControllerParameterType::Int, true);
  return i < 0 ? 0 : ParameterValue(i).i;
}
void Animator::SetInteger(std::int32_t id, int value) {
  if (layers_.empty()) Restart();
  const int i = ParameterIndex(id, AnimatorControllerParameterType::Int, true);
  if (i >= 0 && static_cast<std::size_t>(i) < parameters_.size()) parameters_[static_cast<std::size_t>(i)].i = value;
}
void Animator::SetTrigger(std::int32_t id) { SetBool(id, true); }
void Animator::ResetTrigger(std::int32_t id) { SetBool(id, false); }

bool Animator::IsParameterControlledByCurve(std::int32_t id) const {
  const auto* c = Controller();
  const int index = c != nullptr ? c->FindParameter(id) : -1;
  if (index < 0) {
    Warn(texts::kAnimatorNoParameter, std::to_string(id), *this);
    return false;
  }
  return c->IsCurveDriven(index);
}

int Animator::parameterCount() const {
  const auto* c = Controller();
  return c != nullptr ? static_cast<int>(c->parameters.size()) : 0;
}

// ---- layers and states ---------------------------------------------------------------------

int Animator::layerCount() const {
  const auto* c = Controller();
  return c != nullptr ? static_cast<int>(c->layers.size()) : 0;
}

// Guards the public layer calls: once it returns true there is a controller and the index is valid
// in its layers. A failed check warns, and the callers then return a neutral value or do nothing.
bool Animator::LayerOk(int layer) const {
  if (layer >= 0 && layer < layerCount()) return true;
  Warn(texts::kAnimatorNoLayer, std::to_string(layer), *this);
  return false;
}

std::string Animator::GetLayerName(int layer) const {
  return LayerOk(layer) ? Controller()->layers[static_cast<std::size_t>(layer)].name : std::string();
}

float Animator::GetLayerWeight(int layer) const {
  if (!LayerOk(layer)) return 0.0f;
  // Before the run starts the controller's default weight is reported, which is also what Restart
  // will store.
  if (layers_.empty()) return Controller()->layers[static_cast<std::size_t>(layer)].defaultWeight;
  return layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!LayerOk(layer)) return;
  if (layers_.empty()) Restart();
  layers_[static_cast<std::size_t>(layer)].weight = weight;
}

// Any bad index gives null, including the -1 that stands for no state. InfoOf can therefore be
// given run.next without a check and returns an empty info when no blend is running.
const AnimatorControllerState* Animator::StateOf(int layer, int state) const {
  const auto* c = Controller();
  if (c == nullptr || layer < 0 || state < 0 || static_cast<std::size_t>(layer) >= c->layers.size()) return nullptr;
  const auto& states = c->layers[static_cast<std::size_t>(layer)].states;
  return static_cast<std::size_t>(state) < states.size() ? &states[static_cast<std::size_t>(state)] : nullptr;
}

AnimatorStateInfo Animator::InfoOf(int layerIndex, int state, float time) const {
  AnimatorStateInfo info;
  const auto* s = StateOf(layerIndex, state);
  if (s == nullptr) return info;
  info.fullPathHash = s->fullPathHash;
  info.shortNameHash = s->shortNameHash;
  info.pathHash = s->fullPathHash;
  // The time is passed on unwrapped: 2.25 means a quarter into the third pass of the state.
  info.normalizedTime = time;
  info.length = s->length;
  info.speed = s->speed;
  info.speedMultiplier = 1.0f;
  info.tagHash = s->tagHash;
  info.loop = s->loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (!LayerOk(layer)) return {};
  // In playback the answer comes from the frame at the playback time, and an empty recording gives
  // an empty info. The queries for the next state, the transition and IsInTransition choose their
  // source in the same way.
  if (recorderMode_ == AnimatorRecorderMode::Playback) {
    const Frame* f = PlaybackFrame();
    return f != nullptr ? f->layers[static_cast<std::size_t>(layer)].current : AnimatorStateInfo{};
  }
  if (layers_.empty()) return {};
  const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  return InfoOf(layer, run.current, run.currentTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (!LayerOk(layer)) return {};
  if (recorderMode_ == AnimatorRecorderMode::Playback) {
    const Frame* f = PlaybackFrame();
    return f != nullptr ? f->layers[static_cast<std::size_t>(layer)].next : AnimatorStateInfo{};
  }
  if (layers_.empty()) return {};
  const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  return InfoOf(layer, run.next, run.nextTime);
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
  if (!LayerOk(layer)) return {};
  if (recorderMode_ == AnimatorRecorderMode::Playback) {
    const Frame* f = PlaybackFrame();
    return f != nullptr ? f->layers[static_cast<std::size_t>(layer)].transition : AnimatorTransitionInfo{};
  }
  AnimatorTransitionInfo info;
  if (layers_.empty()) return info;
  const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  if (run.next < 0) return info;
  // Blends begun by a controller transition carry its stored hashes. A null transition with a next
  // state marks a cross-fade request, whose names have to be put together from the two states.
  if (run.transition != nullptr) {
    info.fullPathHash = run.transition->fullPathHash;
    info.nameHash = run.transition->nameHash;
    info.userNameHash = run.transition->userNameHash;
  } else {
    // A cross-fade: named after its two states.
    const auto& layerName = Controller()->layers[static_cast<std::size_t>(layer)].name;
    const auto* from = StateOf(layer, run.current);
    const auto* to = StateOf(layer, run.next);
    const std::string arrow(texts::kAnimatorTransitionArrow), dot(texts::kAnimatorPathSeparator);
    info.nameHash = AnimatorHash(from->name + arrow + to->name);
    info.fullPathHash = AnimatorHash(layerName + dot + from->name + arrow + layerName + dot + to->name);
    info.userNameHash = AnimatorHash("");
  }
  // Progress through the blend: 0.1 s of 0.4 s gives 0.25. The test on the duration avoids a
  // division by zero and reports such a blend as finished.
  info.normalizedTime = run.duration > 0.0f ? std::min(1.0f, run.elapsed / run.duration) : 1.0f;
  info.anyState = run.anyState;
  return info;
}

bool Animator::IsInTransition(int layer) const {
  if (!LayerOk(layer)) return false;
  if (recorderMode_ == AnimatorRecorderMode::Playback) {
    const Frame* f = PlaybackFrame();
    return f != nullptr && f->layers[static_cast<std::size_t>(layer)].inTransition;
  }
  return !layers_.empty() && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

// Nothing changes state here. The request waits in the layer until its next evaluation, and a
// later Play or CrossFade that finds a state in the same layer replaces it.
void Animator::Play(std::int32_t stateHash, int layer, float normalizedTime) {
  RequestState(stateHash, layer, normalizedTime, false, 0.0f);
}

void Animator::CrossFade(std::int32_t stateHash, float duration, int layer, float normalizedTime) {
  RequestState(stateHash, layer, normalizedTime, true, duration);
}

void Animator::RequestState(std::int32_t stateHash, int layer, float normalizedTime, bool crossFade, float duration) {
  const auto* c = Controller();
  if (c == nullptr) {
    Warn(texts::kAnimatorNoController, gameObject()->name(), *this);
    return;
  }
  if (layer != -1 && !LayerOk(layer)) return;
  // Layer -1 searches the layers from the first one up and takes the first state whose full path
  // or short name matches. Any other index searches that layer alone, through the break at the end
  // of the loop body.
  for (int l = layer == -1 ? 0 : layer; l < static_cast<int>(c->layers.size()); ++l) {
    const auto& states = c->layers[static_cast<std::size_t>(l)].states;
    for (std::size_t s = 0; s < states.size(); ++s) {
      if (states[s].fullPathHash != stateHash && states[s].shortNameHash != stateHash) continue;
      // The restart creates the layer runs that hold the request. It is done only after a match,
      // so an unknown hash does not start the run.
      if (layers_.empty()) Restart();
      Request& r = layers_[static_cast<std::size_t>(l)].request;
      r.pending = true;
      r.crossFade = crossFade;
      r.state = static_cast<int>(s);
      r.duration = duration;
      r.normalizedTime = normalizedTime;
      return;
    }
    if (layer != -1) break;
  }
  Warn(texts::kAnimatorNoState, std::to_string(stateHash), *this);
}

// ---- evaluation ----------------------------------------------------------------------------

void Animator::CallBehaviours(int layerIndex, int state, int which) {
  if (static_cast<std::size_t>(layerIndex) >= behaviours_.size()) return;
  const auto& perState = behaviours_[static_cast<std::size_t>(layerIndex)];
  if (state < 0 || static_cast<std::size_t>(state) >= perState.size() || perState[static_cast<std::size_t>(state)].empty())
    return;
  const LayerRun& run = layers_[static_cast<std::size_t>(layerIndex)];
  // During a blend two states run with separate times, so the time is chosen by which of them the
  // call is for. The info is taken once before the loop, and all behaviours in the list are given
  // the same values.
  const AnimatorStateInfo info = InfoOf(layerIndex, state, state == run.next ? run.nextTime : run.currentTime);
  const Ref<Component> self(std::static_pointer_cast<Component>(shared_from_this()));
  // By index, without a copy: the lists change only when the controller is resolved again.
  const auto& list = perState[static_cast<std::size_t>(state)];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Ref<StateMachineBehaviour> b = list[i];
    // A behaviour may have been destroyed since it was loaded, possibly by one called earlier in
    // this loop, so each is checked just before its call.
    if (!b.exists()) continue;
    Player::Call(b.get(), [&] {
      switch (which) {
        case kEnter: b->OnStateEnter(self, &info, layerIndex); break;
        case kUpdate: b->OnStateUpdate(self, &info, layerIndex); break;
        default: b->OnStateExit(self, &info, layerIndex); break;
      }
    });
  }
}

// Switches at once, without a blend. The blend is cleared before the exit calls, so behaviours
// that ask during them see no transition, while run.current is still the old state. The enter call
// comes last, when the new state and its time can be read. Entering the state already playing
// exits and enters it again.
void Animator::EnterState(int layerIndex, int state, float normalizedTime) {
  LayerRun& run = layers_[static_cast<std::size_t>(layerIndex)];
  const int oldCurrent = run.current, oldNext = run.next;
  run.next = -1;
  run.transition = nullptr;
  run.elapsed = run.duration = 0.0f;
  if (oldNext >= 0) CallBehaviours(layerIndex, oldNext, kExit);
  if (oldCurrent >= 0) CallBehaviours(layerIndex, oldCurrent, kExit);
  run.current = state;
  run.currentTime = normalizedTime;
  CallBehaviours(layerIndex, state, kEnter);
}

void Animator::StartTransition(int layerIndex, int destination, float offset, float seconds,
                               const AnimatorStateTransition* transition, bool anyState) {
  LayerRun& run = layers_[static_cast<std::size_t>(layerIndex)];
  // Written as a negation so that a NaN duration also switches at once. A blend already running
  // must be ended by the caller first, since its next state would be overwritten here without an
  // exit call.
  if (!(seconds > 0.0f)) {
    EnterState(layerIndex, destination, offset);
    return;
  }
  run.next = destination;
  run.nextTime = offset;
  run.transition = transition;
  run.anyState = anyState;
  run.elapsed = 0.0f;
  run.duration = seconds;
  // The destination is entered when the blend starts, while the source goes on updating and is
  // exited only in EndTransition.
  CallBehaviours(layerIndex, destination, kEnter);
}

// Makes the destination the current state and keeps the time it gained during the blend. It needs
// a running blend: with next at -1 the layer would be left without a current state. Only the
// source is exited, as the destination had its enter call at the start.
void Animator::EndTransition(int layerIndex) {
  LayerRun& run = layers_[static_cast<std::size_t>(layerIndex)];
  const int source = run.current;
  run.current = run.next;
  run.currentTime = run.nextTime;
  run.next = -1;
  run.transition = nullptr;
  run.elapsed = run.duration = 0.0f;
  CallBehaviours(layerIndex, source, kExit);
}

// Tests whether a transition can be taken: the exit time, if it has one, and all its conditions
// together. Success also clears the triggers it names, so call it only where the transition is
// then started, as TestTransitions does. A failed test leaves the triggers set for the transitions
// tested after it.
bool Animator::Holds(const AnimatorStateTransition& t, bool exitTimeReached) {
  using Mode = AnimatorCondition::Mode;
  if (t.hasExitTime && !exitTimeReached) return false;
  for (const auto& c : t.conditions) {
    const Parameter& p = parameters_[static_cast<std::size_t>(c.parameterIndex)];
    const bool isInt = Controller()->parameters[static_cast<std::size_t>(c.parameterIndex)].type ==
                       AnimatorControllerParameterType::Int;
    const float value = isInt ? static_cast<float>(p.i) : p.f;
    bool ok = false;
    switch (c.mode) {
      case Mode::If: ok = p.b; break;
      case Mode::IfNot: ok = !p.b; break;
      case Mode::Greater: ok = value > c.threshold; break;
      case Mode::Less: ok = value < c.threshold; break;
      // Thresholds are floats, so equality is tested on integers after a cast that drops the
      // fraction: 3.0 is compared as 3.
      case Mode::Equals: ok = p.i == static_cast<int>(c.threshold); break;
      case Mode::NotEqual: ok = p.i != static_cast<int>(c.threshold); break;
    }
    if (!ok) return false;
  }
  // A transition that is taken uses up its triggers.
  for (const auto& c : t.conditions)
    if (Controller()->parameters[static_cast<std::size_t>(c.parameterIndex)].type ==
        AnimatorControllerParameterType::Trigger)
      parameters_[static_cast<std::size_t>(c.parameterIndex)].b = false;
  return true;
}

namespace {

// Whether the state's time reached the exit time in this step: once per loop for an exit
// time within the loop of a looping state, else from that time on.
bool ExitTimeReached(float before, float after, float exitTime, bool loop) {
  // Subtracting the exit time puts the crossing on a whole number. With exit time 0.75, a step
  // from 1.7 to 1.8 goes from floor(0.95) = 0 to floor(1.05) = 1 and counts; the next step, to
  // 1.9, stays at 1 and does not. Time that stands still or runs backwards does not count.
  if (loop && exitTime < 1.0f) return after > before && std::floor(after - exitTime) > std::floor(before - exitTime);
  return after >= exitTime;
}

}  // namespace

// Starts at most one transition, the first that holds. Those from any state are tried before the
// state's own, and within each list the order decides. The source is the current state, or the
// destination of a blend being interrupted; before and after are that state's times around this
// step.
bool Animator::TestTransitions(int layerIndex, int source, float before, float after) {
  const auto& layer = Controller()->layers[static_cast<std::size_t>(layerIndex)];
  const auto* state = StateOf(layerIndex, source);
  const auto fire = [&](const AnimatorStateTransition& t, bool anyState) {
    LayerRun& run = layers_[static_cast<std::size_t>(layerIndex)];
    // An interruption: the running blend's destination becomes the source.
    if (run.next >= 0) EndTransition(layerIndex);
    // Without a fixed duration the value is a fraction of the source state's length: 0.25 of a 2 s
    // state blends for 0.5 s.
    const float seconds = t.hasFixedDuration ? t.duration : t.duration * state->length;
    StartTransition(layerIndex, t.destinationIndex, t.offset, seconds, &t, anyState);
  };
  for (const auto& t : layer.anyStateTransitions)
    if (Holds(t, ExitTimeReached(before, after, t.exitTime, state->loop))) {
      fire(t, true);
      return true;
    }
  for (const auto& t : state->transitions)
    if (Holds(t, ExitTimeReached(before, after, t.exitTime, state->loop))) {
      fire(t, false);
      return true;
    }
  return false;
}

// Advances one layer by one step: default state, pending request, times, transitions, curves, then
// update calls. A state entered during the step gets its update call in the same step, because
// those calls come last.
void Animator::EvaluateLayer(int layerIndex, float dt) {
  const auto& layer = Controller()->layers[static_cast<std::size_t>(layerIndex)];
  LayerRun& run = layers_[static_cast<std::size_t>(layerIndex)];
  if (run.current < 0) EnterState(layerIndex, layer.defaultState, 0.0f);
  if (run.request.pending) {
    const Request r = run.request;
    // The request is cleared before it is carried out, so one that a behaviour makes from its
    // enter or exit call is kept for the next step instead of being wiped afterwards.
    run.request = {};
    // Negative infinity stands for no time given. Play without a time leaves the requested state
    // running if it is already current and no blend is under way; otherwise a missing time means a
    // start at 0.
    const bool noTime = std::isinf(r.normalizedTime) && r.normalizedTime < 0.0f;
    if (!r.crossFade) {
      if (!(noTime && r.state == run.current && run.next < 0)) EnterState(layerIndex, r.state, noTime ? 0.0f : r.normalizedTime);
    } else {
      // A running blend is ended first, so the cross-fade starts from its destination, and that
      // state's length scales the requested duration: 0.1 of a 3 s state is 0.3 s.
      if (run.next >= 0) EndTransition(layerIndex);
      StartTransition(layerIndex, r.state, noTime ? 0.0f : r.normalizedTime,
                      r.duration * StateOf(layerIndex, run.current)->length, nullptr, false);
    }
  }
  const auto advance = [&](int state, float& time) {
    const auto* s = StateOf(layerIndex, state);
    // State times count in lengths of the state: 0.02 s at speed 1.5 in a 2 s state adds 0.015.
    // They are not wrapped, since the exit time test needs the loops counted.
    time += dt * s->speed / s->length;
  };
  // Taken after the default state and the request are dealt with, so that it belongs to the state
  // now advancing. Root motion later uses the base layer's value to measure how much of a target
  // match this step covers.
  const float before = run.currentTime;
  advance(run.current, run.currentTime);
  if (layerIndex == 0) lastBaseTime_ = before;
  if (run.next >= 0) {
    const float nextBefore = run.nextTime;
    advance(run.next, run.nextTime);
    // The absolute value lets a blend finish even when the animator runs backwards.
    run.elapsed += std::fabs(dt);
    // In the step where a blend ends, no transitions are tested; the new current state's are tried
    // from the next step on. A cross-fade has no transition and so cannot be interrupted by one.
    if (run.elapsed >= run.duration) EndTransition(layerIndex);
    else if (run.transition != nullptr && run.transition->interruptible)
      TestTransitions(layerIndex, run.next, nextBefore, run.nextTime);
  } else {
    TestTransitions(layerIndex, run.current, before, run.currentTime);
  }
  // Curves drive their parameters: the current state's, blended into the next one's.
  const auto loopTime = [](float t) { return t - std::floor(t); };
  // The states are looked up again because the tests above may have changed them. Curve times are
  // wrapped to one pass: 2.25 samples at 0.25.
  for (const auto& curve : StateOf(layerIndex, run.current)->curves)
    parameters_[static_cast<std::size_t>(curve.parameterIndex)].f = curve.Sample(loopTime(run.currentTime));
  if (run.next >= 0) {
    const float w = run.duration > 0.0f ? std::min(1.0f, run.elapsed / run.duration) : 1.0f;
    for (const auto& curve : StateOf(layerIndex, run.next)->curves) {
      float& value = parameters_[static_cast<std::size_t>(curve.parameterIndex)].f;
      // Moves from the value present toward the next state's: 1 toward 3 at weight 0.25 gives 1.5.
      // If the current state has no curve for this parameter, the blend starts from the
      // parameter's stored value.
      value += (curve.Sample(loopTime(run.nextTime)) - value) * w;
    }
  }
  CallBehaviours(layerIndex, run.current, kUpdate);
  if (run.next >= 0) CallBehaviours(layerIndex, run.next, kUpdate);
}

// Gives the world position of a body part, or the object's own position for a target without a
// case or a bone that was not found. It reads bones_ directly, so ResolveBones must have run
// first.
Vector3 Animator::PartPosition(AvatarTarget part) const {
  const auto bone = [this](HumanBodyBones b) -> const Ref<Transform>& { return bones_[static_cast<std::size_t>(b)]; };
  const Ref<Transform>* t = nullptr;
  switch (part) {
    case AvatarTarget::Body: t = &bone(HumanBodyBones::Hips); break;
    case AvatarTarget::LeftFoot: t = &bone(HumanBodyBones::LeftFoot); break;
    case AvatarTarget::RightFoot: t = &bone(HumanBodyBones::RightFoot); break;
    case AvatarTarget::LeftHand: t = &bone(HumanBodyBones::LeftHand); break;
    case AvatarTarget::RightHand: t = &bone(HumanBodyBones::RightHand); break;
    default: break;
  }
  return t != nullptr && t->exists() ? (*t)->position() : transform()->position();
}

void Animator::RootMotion(float dt) {
  const Ref<Transform> tr = transform();
  const LayerRun& run = layers_.front();
  const auto* cur = StateOf(0, run.current);
  // State speed scales the motion as it does the time. Only the base layer moves the root, and
  // during a blend both states' motions are mixed by its progress.
  Vector3 velocity = cur->rootVelocity * cur->speed;
  float angular = cur->rootAngularSpeed * cur->speed;
  if (run.next >= 0) {
    const auto* next = StateOf(0, run.next);
    const float w = run.duration > 0.0f ? std::min(1.0f, run.elapsed / run.duration) : 1.0f;
    velocity = Vector3::Lerp(velocity, next->rootVelocity * next->speed, w);
    angular += (next->rootAngularSpeed * next->speed - angular) * w;
  }
  const Vector3 position = tr->position();
  const Quaternion rotation = tr->rotation();
  // The root velocity is relative to the object, so it is turned by the object's rotation as it
  // stood before this step.
  deltaPosition_ = rotation * (velocity * dt);
  deltaRotation_ = Quaternion::AngleAxis(angular * dt, Vector3::up());

  if (match_.active) {
    // A match asked for before the first evaluation has no state yet and takes the one now
    // playing. Once another state becomes current, the match is dropped.
    if (match_.layerState < 0) match_.layerState = run.current;
    if (run.current != match_.layerState) {
      match_.active = false;
    } else if (run.currentTime >= match_.start) {
      // Each step closes a share of what is left. With start 0.2 and end 0.6, a step from 0.4 to
      // 0.5 has 0.2 left and closes half the gap. The step that reaches the end uses 1 and closes
      // all the weights allow.
      const float span = match_.end - std::max(lastBaseTime_, match_.start);
      const float fraction =
          run.currentTime >= match_.end || span <= 0.0f ? 1.0f
                                                         : std::clamp((run.currentTime - std::max(lastBaseTime_, match_.start)) / span, 0.0f, 1.0f);
      // The part's position includes this step's own motion, so the correction only adds what that
      // motion leaves open.
      const Vector3 part = PartPosition(match_.part) + deltaPosition_;
      deltaPosition_ += Vector3::Scale(match_.position - part, match_.positionWeight) * fraction;
      const Quaternion moved = rotation * deltaRotation_;
      // The inverse turns the blended world rotation back into a delta, so that rotation *
      // deltaRotation_ below gives exactly that rotation.
      deltaRotation_ = Quaternion::Inverse(rotation) *
                       Quaternion::Slerp(moved, match_.rotation, std::clamp(match_.rotationWeight, 0.0f, 1.0f) * fraction);
      if (run.currentTime >= match_.end) match_.active = false;
    }
  }

  rootPosition_ = position + deltaPosition_;
  rootRotation_ = rotation * deltaRotation_;
  const Ref<Transform>& hips = bones_[static_cast<std::size_t>(HumanBodyBones::Hips)];
  bodyPosition_ = hips.exists() ? hips->position() + deltaPosition_ : rootPosition_;
  bodyRotation_ = hips.exists() ? deltaRotation_ * hips->rotation() : rootRotation_;
  // Cleared on each step, so the body pose worked out here is not written to the hips unless the
  // flag is set again before ApplyIk.
  bodySet_ = false;
  gravityWeight_ = 1.0f;

  const Ref<Transform>& left = bones_[static_cast<std::size_t>(HumanBodyBones::LeftFoot)];
  const Ref<Transform>& right = bones_[static_cast<std::size_t>(HumanBodyBones::RightFoot)];
  if (left.exists() && right.exists()) {
    pivotWeight_ = 0.5f;
    pivotPosition_ = Vector3::Lerp(left->position(), right->position(), pivotWeight_) + deltaPosition_;
    leftFeetBottomHeight_ = left->position().y - position.y;
    rightFeetBottomHeight_ = right->position().y - position.y;
  } else {
    pivotWeight_ = 0.0f;
    pivotPosition_ = rootPosition_;
  }

  if (targetAsked_) {
    // Where the part will be at the target time if the state keeps its root motion.
    const float seconds = cur->speed != 0.0f ? (targetTime_ - run.currentTime) * cur->length / cur->speed : 0.0f;
    targetPosition_ = PartPosition(target_) + deltaPosition_ + rootRotation_ * (velocity * seconds);
    targetRotation_ = rootRotation_ * Quaternion::AngleAxis(angular * seconds, Vector3::up());
  }
}

void Animator::IkPass() {
  const auto& layers = Controller()->layers;
  // Without a layer that asks for IK, the handlers are not called and neither goals nor bones are
  // touched.
  if (std::none_of(layers.begin(), layers.end(), [](const AnimatorControllerLayer& l) { return l.ikPass; })) return;
  const Ref<Transform> tr = transform();
  for (int g = 0; g < 4; ++g) {
    const Ref<Transform>& bone = bones_[static_cast<std::size_t>(kGoalBones[g])];
    // Goals start from the current bone poses with weight 0, so handlers must set their weights
    // again on each pass, and values set outside a pass are overwritten before ApplyIk reads them.
    goals_[g].position = bone.exists() ? bone->position() : tr->position();
    goals_[g].rotation = bone.exists() ? bone->rotation() : tr->rotation();
    goals_[g].positionWeight = goals_[g].rotationWeight = 0.0f;
  }
  lookAt_.weight = 0.0f;
  inIkPass_ = true;
  for (std::size_t l = 0; l < layers.size(); ++l) {
    if (!layers[l].ikPass) continue;
    // A handler may disable the animator, so this is checked before each layer and again before
    // the goals are applied.
    if (!isActiveAndEnabled()) break;
    const int index = static_cast<int>(l);
    ObjectMessages::SendToEnabled(*gameObject(), [index](MonoBehaviour& b) { b.OnAnimatorIK(index); });
  }
  inIkPass_ = false;
  if (isActiveAndEnabled()) ApplyIk();
}

void Animator::ApplyIk() {
  if (!isHuman()) return;
  for (int g = 0; g < 4; ++g) {
    const Ref<Transform>& bone = bones_[static_cast<std::size_t>(kGoalBones[g])];
    if (!bone.exists()) continue;
    const Goal& goal = goals_[g];
    // The weight blends from the animated pose to the goal: 0.5 puts the bone halfway. Only the
    // goal's own bone is written; no other joint of the limb is solved here.
    if (goal.positionWeight > 0.0f)
      bone->setPosition(Vector3::Lerp(bone->position(), goal.position, Mathf::Clamp01(goal.positionWeight)));
    if (goal.rotationWeight > 0.0f)
      bone->setRotation(Quaternion::Slerp(bone->rotation(), goal.rotation, Mathf::Clamp01(goal.rotationWeight)));
  }
  const Ref<Transform>& hips = bones_[static_cast<std::size_t>(HumanBodyBones::Hips)];
  if (bodySet_ && hips.exists()) {
    hips->setPosition(bodyPosition_);
    hips->setRotation(bodyRotation_);
  }
  const Ref<Transform>& head = bones_[static_cast<std::size_t>(HumanBodyBones::Head)];
  if (lookAt_.weight > 0.0f && head.exists()) {
    const Vector3 direction = lookAt_.position - head->position();
    // A target at the head's own position gives no direction to look in, so the head keeps its
    // rotation.
    if (direction.magnitude() > 1e-5f)
      head->setRotation(Quaternion::Slerp(head->rotation(), Quaternion::LookRotation(direction),
                                          Mathf::Clamp01(lookAt_.weight * lookAt_.head)));
  }
}

// One step of the animator. Bones and behaviours are resolved and the run is started before the
// layers need them. The layers come before root motion, which reads the base layer's new time, and
// the IK pass follows the root's move so that its goals start from the moved bones.
void Animator::Evaluate(float deltaTime) {
  if (Controller() == nullptr) return;
  // Callbacks run below may destroy this animator; the extra reference keeps its memory valid
  // until the call returns.
  const auto keep = shared_from_this();
  ResolveBones();
  ResolveBehaviours();
  if (layers_.empty()) Restart();
  const float dt = deltaTime * speed_;
  if (recorderMode_ == AnimatorRecorderMode::Playback) {
    // The recording is shown; the speed moves through it.
    if (!recorded_.empty()) playbackTime_ = std::clamp(playbackTime_ + dt, recorderStartTime_, recorderStopTime_);
    deltaPosition_ = Vector3();
    deltaRotation_ = Quaternion::identity();
    return;
  }
  time_ += dt;
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) EvaluateLayer(l, dt);
  RootMotion(dt);
  // A behaviour of the object that handles the animator-move message moves the character
  // itself; only when none does, root motion is applied here (after the messages, which
  // read the same root values either way).
  bool handled = false;
  // The flag is shared by all behaviours, so its value is saved and put back in case this
  // evaluation runs inside another one's message. It is cleared before each call, and a behaviour
  // that leaves it cleared counts as having handled the move.
  const bool outer = MonoBehaviour::animatorMoveUnhandled();
  ObjectMessages::SendToEnabled(*gameObject(), [&handled](MonoBehaviour& b) {
    MonoBehaviour::animatorMoveUnhandled() = false;
    b.OnAnimatorMove();
    if (!MonoBehaviour::animatorMoveUnhandled()) handled = true;
  });
  MonoBehaviour::animatorMoveUnhandled() = outer;
  // A move handler may have disabled the animator; then root motion, IK and recording are skipped
  // for this step.
  if (!isActiveAndEnabled()) return;
  if (applyRootMotion_ && !handled) {
    const Ref<Transform> tr = transform();
    tr->setPosition(rootPosition_);
    tr->setRotation(rootRotation_);
  }
  IkPass();
  Record();
}

// ---- targets, IK ---------------------------------------------------------------------------

void Animator::SetTarget(AvatarTarget target, float targetNormalizedTime) {
  // The request stays in force: each later evaluation works out the target pose again from the new
  // time.
  targetAsked_ = true;
  target_ = target;
  targetTime_ = targetNormalizedTime;
}

void Animator::MatchTarget(const Vector3& matchPosition, const Quaternion& matchRotation, AvatarTarget targetBodyPart,
                           const MatchTargetWeightMask& weightMask, float startNormalizedTime,
                           float targetNormalizedTime) {
  if (Controller() == nullptr) return;
  // A match already under way goes on.
  if (match_.active) return;
  if (layers_.empty()) Restart();
  match_.active = true;
  // Before the first evaluation: the state the base layer will then play.
  match_.layerState = layers_.front().current;
  match_.position = matchPosition;
  match_.rotation = matchRotation;
  match_.part = targetBodyPart;
  match_.positionWeight = weightMask.positionXYZWeight;
  match_.rotationWeight = weightMask.rotationWeight;
  match_.start = startNormalizedTime;
  match_.end = targetNormalizedTime;
}

void Animator::InterruptMatchTarget(bool completeMatch) {
  if (!match_.active) return;
  // The match ends whether or not it is completed. Completing it applies the whole remaining
  // correction to the transform at once, weighted by axis: a gap of (2, 1, 0) with weights (1, 0,
  // 1) moves the object by 2 in x only.
  match_.active = false;
  if (!completeMatch) return;
  const Ref<Transform> tr = transform();
  // This can be called before the first evaluation, when the bones have not been looked up yet.
  ResolveBones();
  const Vector3 part = PartPosition(match_.part);
  tr->setPosition(tr->position() + Vector3::Scale(match_.position - part, match_.positionWeight));
  tr->setRotation(Quaternion::Slerp(tr->rotation(), match_.rotation, Mathf::Clamp01(match_.rotationWeight)));
}

Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const { return goals_[GoalIndex(goal)].position; }
void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) { goals_[GoalIndex(goal)].position = position; }
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const { return goals_[GoalIndex(goal)].rotation; }
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
  goals_[GoalIndex(goal)].rotation = rotation;
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const { return goals_[GoalIndex(goal)].positionWeight; }
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  // Weights are clamped when stored, so the getter returns 1 after 1.5 was set.
  goals_[GoalIndex(goal)].positionWeight = Mathf::Clamp01(weight);
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const { return goals_[GoalIndex(goal)].rotationWeight; }
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  goals_[GoalIndex(goal)].rotationWeight = Mathf::Clamp01(weight);
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
  lookAt_.weight = Mathf::Clamp01(weight);
  lookAt_.body = Mathf::Clamp01(bodyWeight);
  lookAt_.head = Mathf::Clamp01(headWeight);
  lookAt_.eyes = Mathf::Clamp01(eyesWeight);
  lookAt_.clamp = Mathf::Clamp01(clampWeight);
}

// ---- recording -----------------------------------------------------------------------------

void Animator::StartRecording(int frameCount) {
  if (frameCount > kMaxRecordedFrames) Warn(texts::kAnimatorRecordingCut, std::to_string(frameCount), *this);
  // Zero or a negative count asks for as many frames as allowed and gives no warning. The old
  // recording is dropped, and -1 as start and stop time marks an empty one.
  recordLimit_ = frameCount <= 0 || frameCount > kMaxRecordedFrames ? kMaxRecordedFrames : frameCount;
  recorderMode_ = AnimatorRecorderMode::Record;
  recorded_.clear();
  recorderStartTime_ = recorderStopTime_ = -1.0f;
}

void Animator::StopRecording() {
  if (recorderMode_ == AnimatorRecorderMode::Record) recorderMode_ = AnimatorRecorderMode::Offline;
}

void Animator::Record() {
  if (recorderMode_ != AnimatorRecorderMode::Record) return;
  Frame frame;
  frame.time = time_;
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
    const LayerRun& run = layers_[static_cast<std::size_t>(l)];
    Frame::Layer& out = frame.layers.emplace_back();
    out.current = InfoOf(l, run.current, run.currentTime);
    out.next = InfoOf(l, run.next, run.nextTime);
    // The query reads the live layer run here, because the mode is Record and not Playback.
    out.transition = GetAnimatorTransitionInfo(l);
    out.inTransition = run.next >= 0;
  }
  recorded_.push_back(std::move(frame));
  // The oldest frame makes room for the newest. With a limit of 3, the fourth frame drops the
  // first and the start time moves to that of the second.
  if (static_cast<int>(recorded_.size()) > recordLimit_) recorded_.erase(recorded_.begin());
  recorderStartTime_ = recorded_.front().time;
  recorderStopTime_ = recorded_.back().time;
}

void Animator::StartPlayback() {
  recorderMode_ = AnimatorRecorderMode::Playback;
  playbackTime_ = recorderStartTime_;
}

void Animator::StopPlayback() {
  if (recorderMode_ == AnimatorRecorderMode::Playback) recorderMode_ = AnimatorRecorderMode::Offline;
}

void Animator::setPlaybackTime(float value) {
  if (recorderMode_ != AnimatorRecorderMode::Playback) {
    Warn(texts::kAnimatorNotInPlayback, gameObject()->name(), *this);
    return;
  }
  // The time is kept within the recorded range, or at -1 when nothing was recorded.
  playbackTime_ = recorded_.empty() ? -1.0f : std::clamp(value, recorderStartTime_, recorderStopTime_);
}

// Finds the last frame that is not later than the playback time, or the first when all are later.
// Frames at 0.1, 0.2 and 0.3 with time 0.25 give the one at 0.2. The small tolerance keeps
// rounding from missing a frame whose time was asked for exactly.
const Animator::Frame* Animator::PlaybackFrame() const {
  if (recorded_.empty()) return nullptr;
  const Frame* found = &recorded_.front();
  for (const Frame& f : recorded_) {
    if (f.time > playbackTime_ + 1e-6f) break;
    found = &f;
  }
  return found;
}

}  // namespace engine
