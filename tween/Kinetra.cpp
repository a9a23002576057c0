/*
 * Runs one tween as a component on its game object, from argument table to disposal. KinetraLaunch
 * registers the table and adds the component, and Awake reads the table back into fields. Start
 * waits out any delay, then KinetraStartTween settles conflicts and picks a generator and an
 * applier by the type and method words. Update or FixedUpdate then steps the tween until its
 * percentage reaches the end, where it loops or is disposed. Many steps test disposed_ again,
 * because a callback or a bad argument can dispose the tween while its caller is still running.
 */
#include "tween/Kinetra.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/player/Debug.h"
#include "engine/player/ScriptInvokes.h"
#include "engine/player/ScriptMessages.h"
#include "engine/player/Time.h"
#include "engine/player/YieldInstruction.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "tween/KinetraFollow.h"
#include "tween/KinetraRead.h"
#include "tween/KinetraRegistry.h"
#include "tween/TweenTexts.h"

namespace ludomat::tween {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::rt::Box;
using engine::rt::BoxKind;

namespace {

// The callbacks: key, receiver key (key + "target") and argument key (key + "params").
struct Callback {
  std::string_view key, target, params;
};
constexpr std::array<Callback, 3> kCallbacks = {{
    {texts::kOnStart, texts::kOnStartTarget, texts::kOnStartParams},
    {texts::kOnUpdate, texts::kOnUpdateTarget, texts::kOnUpdateParams},
    {texts::kOnComplete, texts::kOnCompleteTarget, texts::kOnCompleteParams},
}};
// These index kCallbacks, so they must follow the order of its rows.
constexpr int kStart = 0, kUpdate = 1, kComplete = 2;



// A missing entry and a None entry both read as empty text, and present tells them from a real
// empty string. A value of another kind throws, which KinetraReadArgs catches.
std::string ReadText(const KinetraArgs& args, std::string_view key, bool* present = nullptr) {
  const Box* box = args.Find(key);
  if (present != nullptr) *present = box != nullptr && !box->IsNone();
  if (box == nullptr || box->IsNone()) return {};
  if (box->Kind() != BoxKind::String) throw KinetraBadArgument{std::string(key)};
  return box->AsString();
}

}  // namespace

// ------------------------------------------------------------------------------------
// Launch

void Kinetra::KinetraLaunch(const engine::Ref<engine::GameObject>& target, const ArgsPtr& args) {
  if (!args) return;
  if (!target.exists()) {
    engine::Debug::LogError(texts::kNoTarget);
    return;
  }
  // An id or target given by the caller is kept; only missing ones are filled in.
  if (!args->Contains(texts::kId)) args->Set(texts::kId, Box(KinetraGenerateId()));
  if (!args->Contains(texts::kTarget)) args->Set(texts::kTarget, Box::From(target));
  // The table must be registered before the component is added, because Awake takes the newest
  // table registered for its object.
  KinetraRegistry::PushFront(args);
  target->AddComponent<Kinetra>();
}

// ------------------------------------------------------------------------------------
// Reading the table

bool Kinetra::KinetraReadArgs() {
  transform_ = gameObject()->transform().get();
  arguments_ = KinetraRegistry::NewestFor(*gameObject());
  // With no table there is nothing to take out of the registry, so the component is marked and
  // destroyed directly.
  if (!arguments_) {
    engine::Debug::LogError(texts::kNoTable, engine::RefTo(this));
    disposed_ = true;
    engine::Object::Destroy(engine::RefTo(this));
    return false;
  }
  const KinetraArgs& a = *arguments_;
  try {
    // The id is read first, so that when a later argument is bad KinetraDispose can already remove
    // the table by id.
    id_ = ReadText(a, texts::kId, &idRead_);
    type_ = ReadText(a, texts::kType);
    name_ = ReadText(a, texts::kName, &hasName_);
    method_ = ReadText(a, texts::kMethod);
    const std::optional<float> time = ReadFiniteOptional(a, texts::kTime);
    if (time && *time < 0.0f) throw KinetraBadArgument{std::string(texts::kTime)};
    time_ = time.value_or(KinetraDefaults::time);
    body_ = gameObject()->GetComponent<engine::Rigidbody>();
    // A rigid body moves the tween's steps from Update to FixedUpdate.
    if (body_) physics_ = true;
    delay_ = ReadFiniteOptional(a, texts::kDelay).value_or(KinetraDefaults::delay);
    colorProperty_ = ReadEnum(a, texts::kColorProperty, std::span(kColorPropertyNames), KinetraDefaults::colorProperty);
    loopKind_ = ReadEnum(a, texts::kLoopType, std::span(kLoopNames), LoopKind::None);
    easeKind_ = ReadEnum(a, texts::kEaseType, std::span(kEaseNames), KinetraDefaults::easeKind);
    space_ = ReadEnum(a, texts::kSpace, std::span(kSpaceNames), KinetraDefaults::space);
    isLocal_ = ReadOr<bool>(a, texts::kIsLocal, KinetraDefaults::isLocal);
    realTime_ = ReadOr<bool>(a, texts::kRealTime, KinetraDefaults::realTime);
  } catch (const KinetraBadArgument& bad) {
    LogBadArgument(bad);
    KinetraDispose();
    return false;
  }
  // This may be null; KinetraGenerateTargets reports it only when the chosen applier eases.
  easing_ = KinetraEasingFor(easeKind_);
  return true;
}

void Kinetra::Awake() {
  if (!KinetraReadArgs()) return;
  // The first base for real-time stepping, which adds the difference between successive marks.
  realTimeMark_ = engine::Time::realtimeSinceStartup();
}

// ------------------------------------------------------------------------------------
// Routines

void Kinetra::Start() {
  // Awake may have disposed the tween already.
  if (disposed_) return;
  StartCoroutine(StartRoutineTask());
}

engine::IEnumeratorTask Kinetra::StartRoutineTask() {
  if (delay_ > 0.0f) {
    delayCompleted_ = false;
    // The delay runs as a separate routine started by name, so that KinetraPauseTween can stop it
    // by that name.
    if (auto wait = engine::ScriptInvokes::StartCoroutine(*this, texts::kDelayRoutine)) co_yield wait;
    // A pause stops the delay routine: the start then waits for the resumed delay.
    if (!delayCompleted_) co_return;
  }
  KinetraStartTween();
}

std::shared_ptr<engine::IEnumerator> Kinetra::KinetraDelayRoutine() { return DelayRoutineTask().enumerator(); }

engine::IEnumeratorTask Kinetra::DelayRoutineTask() {
  // KinetraPauseTween subtracts the time since this mark to find how much delay is left.
  delayStart_ = engine::Time::time();
  co_yield engine::WaitForSeconds::make(delay_);
  delayCompleted_ = true;
  // After a resume StartRoutineTask has already returned, so this routine starts the tween itself.
  // Without a pause, StartRoutineTask does it.
  if (delayResumed_) {
    delayResumed_ = false;
    KinetraStartTween();
  }
}

std::shared_ptr<engine::IEnumerator> Kinetra::KinetraRestartRoutine() { return RestartRoutineTask().enumerator(); }

engine::IEnumeratorTask Kinetra::RestartRoutineTask() {
  // The delay is waited out again before each further round.
  if (delay_ > 0.0f) {
    delayStart_ = engine::Time::time();
    co_yield engine::WaitForSeconds::make(delay_);
  }
  // Makes KinetraStartTween skip conflicts and generation, so later rounds reuse the first round's
  // targets and applier.
  restarting_ = true;
  KinetraStartTween();
}

void Kinetra::KinetraStartTween() {
  if (disposed_) return;
  // Sent at the start of every loop round too. The receiver or a malformed callback entry can
  // dispose the tween, hence the test after it.
  KinetraInvokeCallback(kStart);
  if (disposed_) return;
  if (!restarting_) {
    KinetraResolveConflicts();
    // A tween that lost the conflict generates nothing and never runs.
    if (disposed_) return;
    KinetraGenerateTargets();
    if (disposed_) return;
  }
  if (type_ == texts::kTypeSound && audioSource_) audioSource_->PlayOneShot(audioSource_->clip(), 1.0f);
  running_ = true;
}

// ------------------------------------------------------------------------------------
// Conflicts

void Kinetra::KinetraResolveConflicts() {
  // The list includes this tween, but it is not running yet and so is not compared with itself. A
  // running tween of the same type and method is replaced if its table differs; one with an equal
  // table stays and the new tween gives way. For example, a second move with another time replaces
  // the first.
  const auto tweens = gameObject()->GetComponents<Kinetra>();
  for (const auto& ref : tweens) {
    if (!ref.exists()) continue;
    Kinetra& c = *ref;
    // Reaching a value tween ends the search, so nothing after it in the list is compared.
    if (c.type_ == texts::kTypeValue) return;
    if (!c.running_ || c.disposed_ || c.type_ != type_) continue;
    // The same type with another method is no conflict, and both tweens run on.
    if (c.method_ != method_) return;
    if (!c.arguments_ || c.arguments_->Count() != arguments_->Count()) {
      c.KinetraDispose();
      return;
    }
    for (const KinetraArgs::Entry& e : arguments_->Entries()) {
      const Box* other = c.arguments_->Find(e.key);
      // Ids normally differ between two launches, so the id needs only to be present in both
      // tables, not equal.
      if (other == nullptr || (e.key != texts::kId && !other->Equals(e.value))) {
        c.KinetraDispose();
        return;
      }
    }
    KinetraDispose();
  }
}

// ------------------------------------------------------------------------------------
// Dispatch to generators and appliers

namespace {

// For one method word, generate runs once to prepare the targets, and apply is kept in apply_ to
// run at each step.
struct Row {
  std::string_view method;
  void (Kinetra::*generate)();
  KinetraApplyDelegate apply;
  // The applier eases, so the tween needs a curve.
  bool eases;
};

// Rows of one type word, tested in order. `move` `to` picks its path row by the table.
std::span<const Row> RowsOf(int typeIndex) {
  // Static tables, because the returned span must stay valid after the function returns.
  static constexpr Row kValue[] = {
      {texts::kMethodFloat, &Kinetra::KinetraGenerateFloatTargets, &Kinetra::KinetraApplyFloatTargets, true},
      {texts::kMethodVector2, &Kinetra::KinetraGenerateVector2Targets, &Kinetra::KinetraApplyVector2Targets, true},
      {texts::kMethodVector3, &Kinetra::KinetraGenerateVector3Targets, &Kinetra::KinetraApplyVector3Targets, true},
      {texts::kMethodColor, &Kinetra::KinetraGenerateColorValueTargets, &Kinetra::KinetraApplyColorValueTargets, true},
      {texts::kMethodRect, &Kinetra::KinetraGenerateRectTargets, &Kinetra::KinetraApplyRectTargets, true},
  };
  using K = Kinetra;
  static constexpr Row kColor[] = {{texts::kMethodTo, &K::KinetraGenerateColorToTargets, &K::KinetraApplyColorToTargets, true}};
  static constexpr Row kAudio[] = {{texts::kMethodTo, &K::KinetraGenerateAudioToTargets, &K::KinetraApplyAudioToTargets, true}};
  static constexpr Row kMove[] = {
      {texts::kMethodTo, &K::KinetraGenerateMoveToTargets, &K::KinetraApplyMoveToTargets, true},
      {texts::kMethodBy, &K::KinetraGenerateMoveByTargets, &K::KinetraApplyMoveByTargets, true},
      {texts::kMethodAdd, &K::KinetraGenerateMoveByTargets, &K::KinetraApplyMoveByTargets, true},
  };
  static constexpr Row kScale[] = {
      {texts::kMethodTo, &K::KinetraGenerateScaleToTargets, &K::KinetraApplyScaleTargets, true},
      {texts::kMethodBy, &K::KinetraGenerateScaleByTargets, &K::KinetraApplyScaleTargets, true},
      {texts::kMethodAdd, &K::KinetraGenerateScaleAddTargets, &K::KinetraApplyScaleTargets, true},
  };
  static constexpr Row kRotate[] = {
      {texts::kMethodTo, &K::KinetraGenerateRotateToTargets, &K::KinetraApplyRotateToTargets, true},
      {texts::kMethodAdd, &K::KinetraGenerateRotateAddTargets, &K::KinetraApplyRotateAddTargets, true},
      {texts::kMethodBy, &K::KinetraGenerateRotateByTargets, &K::KinetraApplyRotateAddTargets, true},
  };
  // Shakes and punches do not ease, so they run even when no curve was found.
  static constexpr Row kShake[] = {
      {texts::kMethodPosition, &K::KinetraGenerateShakePositionTargets, &K::KinetraApplyShakePositionTargets, false},
      {texts::kMethodScale, &K::KinetraGenerateShakeScaleTargets, &K::KinetraApplyShakeScaleTargets, false},
      {texts::kMethodRotation, &K::KinetraGenerateShakeRotationTargets, &K::KinetraApplyShakeRotationTargets, false},
  };
  static constexpr Row kPunch[] = {
      {texts::kMethodPosition, &K::KinetraGeneratePunchPositionTargets, &K::KinetraApplyPunchPositionTargets, false},
      {texts::kMethodRotation, &K::KinetraGeneratePunchRotationTargets, &K::KinetraApplyPunchRotationTargets, false},
      {texts::kMethodScale, &K::KinetraGeneratePunchScaleTargets, &K::KinetraApplyPunchScaleTargets, false},
  };
  static constexpr Row kLook[] = {{texts::kMethodTo, &K::KinetraGenerateLookToTargets, &K::KinetraApplyLookToTargets, true}};
  // The case numbers are positions in texts::kTypeWords, as SwitchIndex returns them; reordering
  // those words means changing these cases, kSoundIndex and the move test in
  // KinetraGenerateTargets.
  switch (typeIndex) {
    case 0: return kValue;
    case 1: return kColor;
    case 2: return kAudio;
    case 3: return kMove;
    case 4: return kScale;
    case 5: return kRotate;
    case 6: return kShake;
    case 7: return kPunch;
    case 8: return kLook;
    default: return {};
  }
}

int SwitchIndex(std::string_view type) {
  for (std::size_t i = 0; i < std::size(texts::kTypeWords); ++i)
    if (texts::kTypeWords[i] == type) return static_cast<int>(i);
  return -1;
}

// Sound needs no method word, so it has no rows and is handled before RowsOf is asked.
constexpr int kSoundIndex = 9;

}  // namespace

// Turns a bad argument into a log entry and a disposed tween. Callers must test disposed_
// afterwards, and other exceptions pass through.
template <class F>
void Kinetra::Guarded(F body) {
  try {
    body();
  } catch (const KinetraBadArgument& bad) {
    LogBadArgument(bad);
    KinetraDispose();
  }
}

// An empty or unknown type or method leaves apply_ null without disposing the tween: it then
// changes nothing but still runs its time and sends its callbacks.
void Kinetra::KinetraGenerateTargets() {
  if (type_.empty()) return;
  const int index = SwitchIndex(type_);
  if (index < 0) return;
  if (index == kSoundIndex) {
    Guarded([&] { KinetraGenerateSoundTargets(); });
    if (!disposed_) apply_ = &Kinetra::KinetraApplySoundTargets;
    return;
  }
  if (method_.empty()) return;
  for (const Row& row : RowsOf(index)) {
    if (row.method != method_) continue;
    Row chosen = row;
    if (index == 3 && method_ == texts::kMethodTo && arguments_->Contains(texts::kPath))
      chosen = {row.method, &Kinetra::KinetraGenerateMoveToPathTargets, &Kinetra::KinetraApplyMoveToPathTargets, true};
    // Tested before generating, since Ease calls the curve without a null check.
    if (chosen.eases && easing_ == nullptr) {
      engine::Debug::LogError(texts::kNoEasing, engine::RefTo(this));
      KinetraDispose();
      return;
    }
    Guarded([&] { (this->*chosen.generate)(); });
    // Set only once the generator has succeeded, so an applier never runs on targets that were not
    // prepared.
    if (!disposed_) apply_ = chosen.apply;
    return;
  }
}

void Kinetra::ApplySpeed(float distance) {
  const std::optional<float> speed = ReadFiniteOptional(*arguments_, texts::kSpeed);
  // A given speed replaces the time read from the table: a distance of 10 at speed 4 takes 2.5
  // seconds.
  if (speed) time_ = distance / *speed;
}

// ------------------------------------------------------------------------------------
// Frame steps

void Kinetra::Update() {
  // physics_ decides which of the two frame methods steps, so a tween is never advanced by both.
  if (running_ && !physics_) Step();
}

void Kinetra::FixedUpdate() {
  if (running_ && physics_) Step();
}

void Kinetra::Step() {
  if (disposed_) return;
  // The end is noticed one step after it is reached. With a time of 1 and frames of 0.5, the steps
  // apply 0 and 0.5, and the third one completes at 1.
  if ((!reversed_ && percentage_ < 1.0f) || (reversed_ && percentage_ > 0.0f)) KinetraUpdateTween();
  else KinetraCompleteTween();
}

void Kinetra::Apply() {
  if (apply_ != nullptr) (this->*apply_)();
}

void Kinetra::KinetraUpdateTween() {
  // Applying before advancing makes the first step show the start value, and the update callback
  // sees the value just applied.
  Apply();
  KinetraInvokeCallback(kUpdate);
  KinetraUpdatePercentage();
}

void Kinetra::KinetraUpdatePercentage() {
  const float now = engine::Time::realtimeSinceStartup();
  if (realTime_) elapsed_ += now - realTimeMark_;
  else elapsed_ += engine::Time::deltaTime();
  // With time_ 2 and elapsed_ 0.5 this gives 0.25 forwards and 0.75 reversed. With a zero time,
  // any positive elapsed time gives infinity, and the next step completes.
  percentage_ = reversed_ ? 1.0f - elapsed_ / time_ : elapsed_ / time_;
  realTimeMark_ = now;
}

void Kinetra::KinetraCompleteTween() {
  // Stops the frame steps, also during the delay before another round.
  running_ = false;
  // Removes the overshoot of the last frame: 1.04 becomes 1 and -0.04 becomes 0, so the last Apply
  // uses the exact end.
  percentage_ = percentage_ > 0.5f ? 1.0f : 0.0f;
  Apply();
  // The receiver of a value tween learns the value through this callback, so the final one must be
  // sent too.
  if (type_ == texts::kTypeValue) KinetraInvokeCallback(kUpdate);
  if (loopKind_ == LoopKind::None) KinetraDispose();
  else KinetraLoopTween();
  // Works after disposal because the component still holds arguments_. A looping tween sends it at
  // the end of every round.
  KinetraInvokeCallback(kComplete);
}

void Kinetra::KinetraLoopTween() {
  switch (loopKind_) {
    case LoopKind::PingPong:
      elapsed_ = 0.0f;
      // The percentage stays at the end just reached, and the next round runs from there back.
      reversed_ = !reversed_;
      break;
    case LoopKind::Loop:
      elapsed_ = 0.0f;
      percentage_ = 0.0f;
      // Puts the object back at its start at once, before any restart delay.
      Apply();
      break;
    default:
      return;
  }
  engine::ScriptInvokes::StartCoroutine(*this, texts::kRestartRoutine);
}

// Runs after the frame's Update calls, so the look follows the position the tween has just set.
// The other types skip it even if the table has a look target.
void Kinetra::LateUpdate() {
  if (!running_ || disposed_ || !arguments_ || !arguments_->Contains(texts::kLookTarget)) return;
  if (type_ == texts::kTypeMove || type_ == texts::kTypeShake || type_ == texts::kTypePunch)
    KinetraLookUpdate(gameObject(), arguments_);
}

// ------------------------------------------------------------------------------------
// Callbacks

void Kinetra::KinetraInvokeCallback(int callback) {
  if (!arguments_) return;
  const Callback& cb = kCallbacks[static_cast<std::size_t>(callback)];
  const Box* name = arguments_->Find(cb.key);
  // A table marked as a child sends no callbacks at all.
  if (name == nullptr || arguments_->Contains(texts::kIsChild)) return;
  if (name->Kind() != BoxKind::String) {
    engine::Debug::LogError(std::string(texts::kCallbackNotText) + std::string(cb.key), engine::RefTo(this));
    // The table goes with the component: a tween that cannot call back is gone for good.
    KinetraDispose();
    return;
  }
  engine::Ref<engine::GameObject> receiver = gameObject();
  if (const Box* target = arguments_->Find(cb.target)) {
    engine::Ref<engine::GameObject> given;
    if (!target->TryGet(given)) {
      LogBadArgument({std::string(cb.target)});
      KinetraDispose();
      return;
    }
    receiver = given;
  }
  // A receiver that no longer exists is passed over without an error, and the tween goes on.
  if (!receiver.exists()) return;
  // Copies: the receiver may change the table or stop this tween.
  const std::string method = name->AsString();
  const Box argument = arguments_->Get(cb.params);
  engine::ScriptMessages::SendMessage(*receiver, method, argument, engine::SendMessageOptions::DontRequireReceiver);
}

// ------------------------------------------------------------------------------------
// Enable, pause, dispose

void Kinetra::OnEnable() {
  // This also runs when the component is first enabled, where there is nothing to resume.
  if (!paused_) return;
  paused_ = false;
  if (delay_ > 0.0f) {
    // Tells the delay routine that it must start the tween itself.
    delayResumed_ = true;
    engine::ScriptInvokes::StartCoroutine(*this, texts::kDelayRoutine);
  }
}

void Kinetra::KinetraPauseTween() {
  if (disposed_) return;
  if (delay_ > 0.0f && !paused_) {
    // Keeps only the rest of the delay: 3 seconds paused after 1 leaves 2. If the delay has
    // already passed, the result is not positive and OnEnable starts no delay routine. The paused_
    // test keeps a second pause from subtracting again.
    delay_ -= engine::Time::time() - delayStart_;
    engine::ScriptInvokes::StopCoroutine(*this, texts::kDelayRoutine);
  }
  paused_ = true;
  setEnabled(false);
}

// Enabling is enough, since OnEnable clears the pause and continues a remaining delay.
void Kinetra::KinetraResumeTween() { setEnabled(true); }

void Kinetra::KinetraDispose() {
  // The table leaves the registry only on the first call; later calls just ask for the destruction
  // again.
  if (!disposed_) {
    disposed_ = true;
    if (arguments_) {
      if (idRead_) KinetraRegistry::RemoveById(id_);
      else KinetraRegistry::Remove(*arguments_);
    }
  }
  engine::Object::Destroy(engine::RefTo(this));
}

// ------------------------------------------------------------------------------------
// Easing helpers and the physics variant

Vector3 Kinetra::Ease(const Vector3& start, const Vector3& end) const {
  // Each axis is eased on its own with the same percentage. easing_ must not be null here.
  return {easing_(start.x, end.x, percentage_), easing_(start.y, end.y, percentage_),
          easing_(start.z, end.z, percentage_)};
}

// Must run before an applier moves the transform, as PhysicsAfter restores this position.
void Kinetra::PhysicsBefore() { beforeApply_ = transform_->position(); }

void Kinetra::TurnBefore() { beforeApply_ = transform_->eulerAngles(); }

// The applier has turned the transform directly. With a rigid body that turn is undone and handed
// to the body, so that the physics step carries it out.
void Kinetra::TurnAfter() {
  afterApply_ = transform_->eulerAngles();
  if (physics_ && body_) {
    transform_->setEulerAngles(beforeApply_);
    body_->MoveRotation(engine::Quaternion::Euler(afterApply_));
  }
}

// The same exchange for the position: the transform goes back and the body is asked to move to the
// new place.
void Kinetra::PhysicsAfter() {
  afterApply_ = transform_->position();
  if (physics_ && body_) {
    transform_->setPosition(beforeApply_);
    body_->MovePosition(afterApply_);
  }
}

// ------------------------------------------------------------------------------------
// Registration

void RegisterKinetraTypes(engine::rt::TypeRegistry& reg) {
  auto ease = reg.type<EaseKind>("Ludomat", "EaseKind");
  // The index is cast to the enum, so the name arrays must list the names in the order of the enum
  // values.
  for (std::size_t i = 0; i < std::size(kEaseNames); ++i) ease.value(kEaseNames[i], static_cast<EaseKind>(i));
  auto loop = reg.type<LoopKind>("Ludomat", "LoopKind");
  for (std::size_t i = 0; i < std::size(kLoopNames); ++i) loop.value(kLoopNames[i], static_cast<LoopKind>(i));
  auto property = reg.type<ColorProperty>("Ludomat", "ColorProperty");
  for (std::size_t i = 0; i < std::size(kColorPropertyNames); ++i)
    property.value(kColorPropertyNames[i], static_cast<ColorProperty>(i));
  // The two routines are registered because ScriptInvokes starts and stops them by name.
  reg.type<Kinetra>("Ludomat", "Kinetra")
      .base<engine::MonoBehaviour>()
      .method("KinetraDelayRoutine", &Kinetra::KinetraDelayRoutine)
      .method("KinetraRestartRoutine", &Kinetra::KinetraRestartRoutine);
}

}  // namespace ludomat::tween
