/*
 * Drives the Animation component of a target object: the actions resolve the target on entry, look
 * up a clip state by name and change that state or the component. CacheFor fills the component
 * cache that GetAnimation and cachedGameObject read, so it has to succeed before StateOrWarn or a
 * direct state lookup. One-shot actions finish in the enter hook, while the play actions and Blend
 * can stay active to report the end of a clip, and the three set actions can repeat their work.
 * The registration at the end publishes the types and their parameters by name.
 */
#include "actions/presentation/AnimationActions.h"

#include <string>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "actions/world/WorldActionHelpers.h"
#include "core/Fsm.h"
#include "engine/animation/AnimationBinding.h"
#include "engine/math/AnimationCurve.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/ActionCategory.h"
#include "hosting/ActionUtil.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

using engine::Animation;
using engine::AnimationClip;
using engine::AnimationState;
using engine::GameObject;
using engine::Ref;

namespace {

// Blend times below this play at once.
constexpr float kMinBlendTime = 0.001f;

bool Empty(const Var<FsmString>& name) { return TextOf(name).empty(); }

}  // namespace

// ---- base ---------------------------------------------------------------------------------

void BaseAnimationAction::EditorHook(const Ref<engine::Object>& target) {
  // The cast gives a reference that does not exist when the offered object is not a clip, so other
  // objects are ignored. The clip goes to the Animation on Owner, whatever object the action's own
  // target reference names.
  const Ref<AnimationClip> clip = target.exists() ? target.as<AnimationClip>() : Ref<AnimationClip>();
  if (!clip.exists() || !Owner.exists()) return;
  if (const Ref<Animation> animation = Owner->GetComponent<Animation>(); animation.exists())
    animation->AddClip(clip, clip->name());
}

// Resolves the reference anew at each call, so an action that repeats follows a target that
// changes while the state is active.
bool BaseAnimationAction::CacheFor(const std::shared_ptr<FsmOwnerRef>& gameObject) {
  return UpdateCache(TargetOf(*this, gameObject));
}

// Dereferences the cached component without a test, so call it only after CacheFor has returned
// true. A missing state comes back as null, and the caller has to test for it.
std::shared_ptr<AnimationState> BaseAnimationAction::StateOrWarn(const std::string& name) {
  auto state = (*GetAnimation())[name];
  if (!state) LogWarning(std::string(texts::kMissingAnimation) + name);
  return state;
}

// ---- clips --------------------------------------------------------------------------------

void AddAnimationClip::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  animationClip = Var<FsmObject>(std::make_shared<FsmObject>());
  animationName = std::string();
  firstFrame = 0;
  lastFrame = 0;
  addLoopFrame = false;
}

void AddAnimationClip::OnEnter() {
  const Ref<GameObject> target = TargetOf(*this, gameObject);
  const Ref<engine::Object> value = ValueOf(animationClip);
  const Ref<AnimationClip> clip = value.exists() ? value.as<AnimationClip>() : Ref<AnimationClip>();
  if (target.exists() && clip.exists()) {
    if (const Ref<Animation> animation = target->GetComponent<Animation>(); animation.exists()) {
      const int first = ValueOf(firstFrame);
      const int last = ValueOf(lastFrame);
      // Both frames at 0, the values Reset sets, mean the whole clip. Any other pair selects a
      // frame range: 0 and 30 add a range that starts at frame 0, and only this form uses
      // addLoopFrame.
      if (first == 0 && last == 0)
        animation->AddClip(clip, TextOf(animationName));
      else
        animation->AddClip(clip, TextOf(animationName), first, last, ValueOf(addLoopFrame));
    }
  }
  // Reached whether or not a clip was added, so a missing target, clip or Animation does not keep
  // the action running.
  Finish();
}

void CapturePoseAsAnimationClip::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  position = false;
  rotation = true;
  scale = false;
  storeAnimationClip = Var<FsmObject>(std::make_shared<FsmObject>());
}

// Writes constant curves for one transform, then calls itself for the children with this
// transform's path as their prefix. If Hips is captured with an empty prefix, its child Spine gets
// the path Hips, the separator, Spine. With all three flags on, a transform gets 3 + 4 + 3 = 10
// curves; with the values Reset sets, only the 4 rotation curves.
void CapturePoseAsAnimationClip::Capture(AnimationClip& clip, const engine::Transform& t,
                                         const std::string& prefix) const {
  namespace names = engine::animation_names;
  const std::string path = prefix + t.name();
  auto setConstant = [&](std::string_view part, const char* axis, float v) {
    // Both ends hold the same value, so a local x of 1.5 gives 1.5 at any time from 0 to 100. The
    // loop wrap repeats that stretch for later times, so the pose holds however long the clip
    // plays.
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, v, 100.0f, v);
    curve.setPostWrapMode(engine::WrapMode::Loop);
    clip.SetCurve(path, std::string(names::kTransformType), std::string(part) + "." + axis, curve);
  };
  if (ValueOf(position)) {
    const auto& p = t.localPosition();
    setConstant(names::kLocalPosition, "x", p.x);
    setConstant(names::kLocalPosition, "y", p.y);
    setConstant(names::kLocalPosition, "z", p.z);
  }
  if (ValueOf(rotation)) {
    // A quaternion's components describe a rotation only together, so all four are written under
    // the one flag.
    const auto& q = t.localRotation();
    setConstant(names::kLocalRotation, "x", q.x);
    setConstant(names::kLocalRotation, "y", q.y);
    setConstant(names::kLocalRotation, "z", q.z);
    setConstant(names::kLocalRotation, "w", q.w);
  }
  if (ValueOf(scale)) {
    const auto& s = t.localScale();
    setConstant(names::kLocalScale, "x", s.x);
    setConstant(names::kLocalScale, "y", s.y);
    setConstant(names::kLocalScale, "z", s.z);
  }
  // The separator is added only on the way down, so top-level paths do not start with one.
  const std::string childPrefix = path + std::string(texts::kPosePathSeparator);
  for (const engine::Transform* child : t.children()) Capture(clip, *child, childPrefix);
}

void CapturePoseAsAnimationClip::OnEnter() {
  const Ref<GameObject> root = TargetOf(*this, gameObject);
  if (root.exists()) {
    Ref<AnimationClip> clip = AnimationClip::Create();
    // The walk starts at the root's children, so paths are relative to the root and its own pose
    // is left out: playing the clip does not move the object itself.
    for (const engine::Transform* child : root->transformPtr()->children()) Capture(*clip, *child, std::string());
    // Without a target this is not reached, and the store variable keeps its earlier value.
    WriteOut(storeAnimationClip, Ref<engine::Object>(clip));
  }
  Finish();
}

// ---- states -------------------------------------------------------------------------------

void AddMixingTransform::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  animationName = std::string();
  transform = std::string();
  recursive = true;
}

void AddMixingTransform::OnEnter() {
  if (CacheFor(gameObject)) {
    // A missing state is passed over in silence here, as the lookup does not go through
    // StateOrWarn.
    if (const auto state = (*GetAnimation())[TextOf(animationName)]) {
      // cachedGameObject is the object CacheFor has just resolved, so the search starts at the
      // target's transform, which need not be the owner's.
      const Ref<engine::Transform> part = cachedGameObject->transformPtr()->Find(TextOf(transform));
      state->AddMixingTransform(part, ValueOf(recursive));
    }
  }
  Finish();
}

void AddMixingTransformRecursive::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  animationName = std::string();
  transform = std::string();
}

void AddMixingTransformRecursive::OnEnter() {
  if (CacheFor(gameObject)) {
    // Leaves out the second argument, so the reach of the mixing follows the state's own default,
    // where AddMixingTransform passes its recursive parameter.
    if (const auto state = (*GetAnimation())[TextOf(animationName)])
      state->AddMixingTransform(cachedGameObject->transformPtr()->Find(TextOf(transform)));
  }
  Finish();
}

void AnimationSettings::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  animationName = nullptr;
  wrapMode = engine::WrapMode::Loop;
  blendMode = engine::AnimationBlendMode::Blend;
  speed = 1.0f;
  layer = 0;
}

void AnimationSettings::OnEnter() {
  // The empty name is tested first, so an action without a name neither touches the cache nor logs
  // a warning.
  if (!Empty(animationName) && CacheFor(gameObject)) {
    if (const auto state = StateOrWarn(TextOf(animationName))) {
      state->setWrapMode(wrapMode);
      state->setBlendMode(blendMode);
      // Layer and speed are optional: one that is not given leaves the state's present value
      // alone, while the two plain enums above are written each time. Reset fills layer with 0 and
      // speed with 1, so a parameter has to be cleared to be left out.
      if (Given(layer)) state->setLayer(layer->Value);
      if (Given(speed)) state->setSpeed(speed->Value);
    }
  }
  Finish();
}

void EnableAnimation::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  animationName = nullptr;
  enable = true;
  resetOnExit = false;
}

void EnableAnimation::OnEnter() {
  // Drops the state of an earlier entry; if the lookup below failed, OnExit would otherwise switch
  // that old state.
  state_.reset();
  if (CacheFor(gameObject)) {
    state_ = (*GetAnimation())[TextOf(animationName)];
    if (state_) state_->setEnabled(ValueOf(enable));
  }
  // The action finishes at once but keeps state_, which OnExit needs when the machine leaves the
  // state.
  Finish();
}

void EnableAnimation::OnExit() {
  // Writes the opposite of enable, not a remembered value: with enable true, the state ends up
  // disabled even if it was already enabled before entry.
  if (ValueOf(resetOnExit) && state_) state_->setEnabled(!ValueOf(enable));
}

void RewindAnimation::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  animationName = nullptr;
}

void RewindAnimation::OnEnter() {
  // An empty name rewinds nothing, unlike in StopAnimation, where it stands for the whole
  // component.
  if (!Empty(animationName) && CacheFor(gameObject)) GetAnimation()->Rewind(TextOf(animationName));
  Finish();
}

void StopAnimation::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  animationName = nullptr;
}

void StopAnimation::OnEnter() {
  if (CacheFor(gameObject)) {
    // An empty name is a valid choice here and stops everything the component plays.
    if (Empty(animationName)) GetAnimation()->Stop();
    else GetAnimation()->Stop(TextOf(animationName));
  }
  Finish();
}

// ---- blend --------------------------------------------------------------------------------

void Blend::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  animationName = nullptr;
  targetWeight = 1.0f;
  time = 0.3f;
  finishEvent = nullptr;
}

void Blend::OnEnter() {
  const Ref<GameObject> target = TargetOf(*this, gameObject);
  // Without a target the update finishes once the last delayed event counts as sent.
  if (!target.exists()) return;
  // Fetched directly instead of through CacheFor, so that a target without an Animation gets this
  // action's own warning with the object's name.
  const Ref<Animation> animation = target->GetComponent<Animation>();
  if (!animation.exists()) {
    LogWarning(std::string(texts::kBlendNoAnimation) + target->name());
    Finish();
    return;
  }
  const std::string name = TextOf(animationName);
  const auto state = (*animation)[name];
  if (!state) {
    LogWarning(std::string(texts::kMissingAnimation) + name);
    Finish();
    return;
  }
  animation->Blend(name, ValueOf(targetWeight), ValueOf(time));
  // With no event to wait for there is nothing to follow, so the action ends while the blend runs
  // on in the component.
  if (!finishEvent) {
    Finish();
    return;
  }
  // The event waits for the state's full length, not for the blend: with a clip of 2 seconds and
  // the default time of 0.3, it is due after 2 seconds. The delay is fixed at this point, so a
  // later change of the clip's speed does not move it.
  delayed_.Keep(Fsm->DelayedEvent(finishEvent, state->length()));
}

void Blend::OnUpdate() {
  if (delayed_.WasSent()) Finish();
}

// ---- play ---------------------------------------------------------------------------------

void PlayingAnimationAction::ResetPlaying() {
  playMode = engine::PlayMode::StopAll;
  blendTime = 0.3f;
  finishEvent = nullptr;
  loopEvent = nullptr;
  stopOnExit = false;
}

// Checks the component, the name and the state in that order and finishes at the first that fails;
// on success the action stays active for OnUpdate to follow the clip. Callers reset state_
// beforehand, because the first two exits leave it untouched.
void PlayingAnimationAction::PlayByName(const std::shared_ptr<FsmOwnerRef>& gameObject, const std::string& name) {
  if (!CacheFor(gameObject)) {
    Finish();
    return;
  }
  if (name.empty()) {
    LogWarning(texts::kNoAnimationName);
    Finish();
    return;
  }
  state_ = StateOrWarn(name);
  if (!state_) {
    Finish();
    return;
  }
  const Ref<Animation> animation = GetAnimation();
  const float blend = ValueOf(blendTime);
  // A blend time of 0 or less also takes the direct play; the default of 0.3 cross-fades.
  if (blend < kMinBlendTime) animation->Play(name, playMode);
  else animation->CrossFade(name, blend, playMode);
  // Read after the start, so this is the time from which the entry follows the clip. OnUpdate
  // compares it with the length to tell a clip that runs past its end during this entry from one
  // that was already past it.
  timeAtEntry_ = state_->time();
}

void PlayingAnimationAction::OnUpdate() {
  // Covers a target destroyed since entry and an entry that started nothing, where state_ is null.
  if (!cachedGameObject.exists() || !state_) return;
  // These values are read before any event goes out, as a sent event may end the state.
  const float time = state_->time();
  const float length = state_->length();
  const bool clampForever = state_->wrapMode() == engine::WrapMode::ClampForever;
  // A clip that stops at its end leaves its state disabled. ClampForever holds the last pose and
  // stays enabled, so its end is told from the time: with a length of 2, the action finishes at
  // the first update past 2.
  if (!state_->enabled() || (clampForever && time > length)) {
    SendIfSet(*this, finishEvent);
    Finish();
  }
  // With a length of 2 and an entry at 0.5, an update at 2.1 sends the loop event; an entry at 2.5
  // does not, as 2.5 is not below 2. ClampForever is left out because there a time past the length
  // means the end, not another round.
  if (!clampForever && time > length && timeAtEntry_ < length) SendIfSet(*this, loopEvent);
}

// The component is tested again because exit can come after it was destroyed, or after an entry
// that found none.
void PlayingAnimationAction::StopPlayed(const std::string& name) {
  if (stopOnExit && GetAnimation().exists()) GetAnimation()->Stop(name);
}

void PlayAnimation::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  animationName = nullptr;
  ResetPlaying();
}

void PlayAnimation::OnEnter() {
  // PlayByName can fail before it assigns state_, and OnUpdate would then follow the clip of the
  // previous entry.
  state_.reset();
  PlayByName(gameObject, TextOf(animationName));
}

void PlayAnimation::OnExit() { StopPlayed(TextOf(animationName)); }

void PlayRandomAnimation::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  animations.clear();
  weights.clear();
  ResetPlaying();
}

void PlayRandomAnimation::OnEnter() {
  // Has to come before the early returns: OnExit stops whatever state_ names, so a pick that plays
  // nothing must not leave the last entry's clip there.
  state_.reset();
  if (animations.empty()) return;
  // The index is drawn from the weights alone, so the two lists are parallel and their order
  // matters. With 2 names and 3 weights, a pick of 2 falls outside the names and is caught below.
  const int index = ActionUtil::GetRandomWeightedIndex(weights);
  // A weight beyond the names plays nothing, as no weight would.
  if (index < 0 || static_cast<std::size_t>(index) >= animations.size()) return;
  PlayByName(gameObject, TextOf(animations[static_cast<std::size_t>(index)]));
}

void PlayRandomAnimation::OnExit() {
  // The picked index is not kept, so the name comes from the state that was started.
  if (state_) StopPlayed(state_->name());
}

// ---- speed, weight, time ------------------------------------------------------------------

void SetAnimationSpeed::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  animationName = nullptr;
  speed = 1.0f;
  everyFrame = false;
}

// Resolves the target and the state at each call, so with everyFrame on, a change to the target,
// the name or the speed takes effect at the next update.
void SetAnimationSpeed::DoSet() {
  if (!CacheFor(gameObject)) return;
  if (const auto state = StateOrWarn(TextOf(animationName))) state->setSpeed(ValueOf(speed));
}

// EveryFrameAction derives straight from FsmStateAction, so the set actions, which need the
// component cache of BaseAnimationAction, apply the every-frame rule through the helper and their
// own update hook.
void SetAnimationSpeed::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoSet(); }); }
void SetAnimationSpeed::OnUpdate() { DoSet(); }

void SetAnimationWeight::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  animationName = nullptr;
  weight = 1.0f;
  everyFrame = false;
}

// Sets the weight in one step, where the Blend action moves it towards its target over time.
void SetAnimationWeight::DoSet() {
  if (!CacheFor(gameObject)) return;
  if (const auto state = StateOrWarn(TextOf(animationName))) state->setWeight(ValueOf(weight));
}

void SetAnimationWeight::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoSet(); }); }
void SetAnimationWeight::OnUpdate() { DoSet(); }

void SetAnimationTime::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  animationName = nullptr;
  time = nullptr;
  normalized = false;
  everyFrame = false;
}

void SetAnimationTime::DoSet() {
  if (!CacheFor(gameObject)) return;
  const std::string name = TextOf(animationName);
  // The clip is started before its time is set, so the new time applies to a playing clip. With
  // everyFrame on, this start is repeated at each update too.
  GetAnimation()->Play(name);
  const auto state = StateOrWarn(name);
  if (!state) return;
  // A normalized time counts in clip lengths, so 0.5 in a clip of 4 seconds means 2 seconds, where
  // a plain 0.5 means half a second. With everyFrame off, the speed is left alone and the clip can
  // run on from there.
  if (normalized) state->setNormalizedTime(ValueOf(time));
  else state->setTime(ValueOf(time));
  // Only the action moves the clip.
  if (everyFrame) state->setSpeed(0.0f);
}

void SetAnimationTime::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoSet(); }); }
void SetAnimationTime::OnUpdate() { DoSet(); }

// ---- registration -------------------------------------------------------------------------

void RegisterAnimationActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(ActionCategory::Animation);
  const auto required = ParamRequiredAttribute();
  // Names AnimationClip as the object type of a general FsmObject parameter. AddAnimationClip
  // still casts at run time, as its variable holds a plain engine object.
  const auto clipType = ParamObjectTypeAttribute(engine::rt::TypeRef::Of<AnimationClip>());

  // The two abstract bases come before the concrete types that name them. Each base call repeats
  // the C++ base class, so a change of base has to be made in both places.
  reg.type<BaseAnimationAction>(ns, "BaseAnimationAction")
      .base<CachedComponentAction<Animation>>()
      .abstract();
  reg.type<PlayingAnimationAction>(ns, "PlayingAnimationAction").base<BaseAnimationAction>().abstract();

  // Each string is the published name of the member pointer beside it, so a new parameter also
  // needs a line in its type's chain.
  reg.type<AddAnimationClip>(ns, "AddAnimationClip")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &AddAnimationClip::gameObject, required)
      .field("animationClip", &AddAnimationClip::animationClip, required, clipType)
      .field("animationName", &AddAnimationClip::animationName, required)
      .field("firstFrame", &AddAnimationClip::firstFrame)
      .field("lastFrame", &AddAnimationClip::lastFrame)
      .field("addLoopFrame", &AddAnimationClip::addLoopFrame);
  reg.type<CapturePoseAsAnimationClip>(ns, "CapturePoseAsAnimationClip")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &CapturePoseAsAnimationClip::gameObject, required)
      .field("position", &CapturePoseAsAnimationClip::position)
      .field("rotation", &CapturePoseAsAnimationClip::rotation)
      .field("scale", &CapturePoseAsAnimationClip::scale)
      .field("storeAnimationClip", &CapturePoseAsAnimationClip::storeAnimationClip, required, clipType);
  reg.type<AddMixingTransform>(ns, "AddMixingTransform")
      .base<BaseAnimationAction>()
      .attributes(category)
      .field("gameObject", &AddMixingTransform::gameObject, required)
      .field("animationName", &AddMixingTransform::animationName, required)
      .field("transform", &AddMixingTransform::transform, required)
      .field("recursive", &AddMixingTransform::recursive);
  reg.type<AddMixingTransformRecursive>(ns, "AddMixingTransformRecursive")
      .base<BaseAnimationAction>()
      .attributes(category)
      .field("gameObject", &AddMixingTransformRecursive::gameObject, required)
      .field("animationName", &AddMixingTransformRecursive::animationName, required)
      .field("transform", &AddMixingTransformRecursive::transform, required);
  reg.type<AnimationSettings>(ns, "AnimationSettings")
      .base<BaseAnimationAction>()
      .attributes(category)
      .field("gameObject", &AnimationSettings::gameObject, required)
      .field("animationName", &AnimationSettings::animationName, required)
      .field("wrapMode", &AnimationSettings::wrapMode)
      .field("blendMode", &AnimationSettings::blendMode)
      .field("speed", &AnimationSettings::speed)
      .field("layer", &AnimationSettings::layer);
  reg.type<Blend>(ns, "Blend")
      .base<BaseAnimationAction>()
      .attributes(category)
      .field("gameObject", &Blend::gameObject, required)
      .field("animationName", &Blend::animationName, required)
      .field("targetWeight", &Blend::targetWeight)
      .field("time", &Blend::time)
      .field("finishEvent", &Blend::finishEvent);
  reg.type<EnableAnimation>(ns, "EnableAnimation")
      .base<BaseAnimationAction>()
      .attributes(category)
      .field("gameObject", &EnableAnimation::gameObject, required)
      .field("animationName", &EnableAnimation::animationName, required)
      .field("enable", &EnableAnimation::enable)
      .field("resetOnExit", &EnableAnimation::resetOnExit);
  // The shared play parameters are listed here and again for PlayRandomAnimation, as the
  // registration of PlayingAnimationAction lists no fields. A new shared parameter has to be added
  // to both.
  reg.type<PlayAnimation>(ns, "PlayAnimation")
      .base<PlayingAnimationAction>()
      .attributes(category)
      .field("gameObject", &PlayAnimation::gameObject, required)
      .field("animationName", &PlayAnimation::animationName, required)
      .field("playMode", &PlayAnimation::playMode)
      .field("blendTime", &PlayAnimation::blendTime)
      .field("finishEvent", &PlayAnimation::finishEvent)
      .field("loopEvent", &PlayAnimation::loopEvent)
      .field("stopOnExit", &PlayAnimation::stopOnExit);
  reg.type<PlayRandomAnimation>(ns, "PlayRandomAnimation")
      .base<PlayingAnimationAction>()
      .attributes(category)
      .field("gameObject", &PlayRandomAnimation::gameObject, required)
      .field("animations", &PlayRandomAnimation::animations, required)
      .field("weights", &PlayRandomAnimation::weights, required)
      .field("playMode", &PlayRandomAnimation::playMode)
      .field("blendTime", &PlayRandomAnimation::blendTime)
      .field("finishEvent", &PlayRandomAnimation::finishEvent)
      .field("loopEvent", &PlayRandomAnimation::loopEvent)
      .field("stopOnExit", &PlayRandomAnimation::stopOnExit);
  reg.type<RewindAnimation>(ns, "RewindAnimation")
      .base<BaseAnimationAction>()
      .attributes(category)
      .field("gameObject", &RewindAnimation::gameObject, required)
      .field("animationName", &RewindAnimation::animationName, required);
  reg.type<SetAnimationSpeed>(ns, "SetAnimationSpeed")
      .base<BaseAnimationAction>()
      .attributes(category)
      .field("gameObject", &SetAnimationSpeed::gameObject, required)
      .field("animationName", &SetAnimationSpeed::animationName, required)
      .field("speed", &SetAnimationSpeed::speed)
      .field("everyFrame", &SetAnimationSpeed::everyFrame);
  reg.type<SetAnimationTime>(ns, "SetAnimationTime")
      .base<BaseAnimationAction>()
      .attributes(category)
      .field("gameObject", &SetAnimationTime::gameObject, required)
      .field("animationName", &SetAnimationTime::animationName, required)
      .field("time", &SetAnimationTime::time)
      .field("normalized", &SetAnimationTime::normalized)
      .field("everyFrame", &SetAnimationTime::everyFrame);
  reg.type<SetAnimationWeight>(ns, "SetAnimationWeight")
      .base<BaseAnimationAction>()
      .attributes(category)
      .field("gameObject", &SetAnimationWeight::gameObject, required)
      .field("animationName", &SetAnimationWeight::animationName, required)
      .field("weight", &SetAnimationWeight::weight)
      .field("everyFrame", &SetAnimationWeight::everyFrame);
  // animationName is not marked as required here, because an empty name has a meaning of its own
  // in OnEnter.
  reg.type<StopAnimation>(ns, "StopAnimation")
      .base<BaseAnimationAction>()
      .attributes(category)
      .field("gameObject", &StopAnimation::gameObject, required)
      .field("animationName", &StopAnimation::animationName);
}

}  // namespace ludomat::actions
