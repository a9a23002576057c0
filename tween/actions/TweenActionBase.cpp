/*
 * Carries a tween action from state entry to exit. Entry resolves the target, adds a bridge and
 * draws an id before launching, because the argument table stores that id. When the tween reports
 * back, the bridge compares ids and passes matches to the action, which sends its events and
 * finishes. Exit cuts the bridge's link to the action before it stops tweens by kind. The id
 * counter is shared across actions, while each action remembers the kind of its own last launch
 * for the exit to use.
 */
#include "tween/actions/TweenActionBase.h"

#include <limits>

#include "core/Fsm.h"
#include "engine/player/Engine.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/Object.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"
#include "tween/Kinetra.h"
#include "tween/TweenTexts.h"

namespace ludomat::tween {

using engine::rt::Box;
using engine::rt::BoxKind;

// None needs its own test because its table name is `none`, while the text for no restriction is
// empty. A negative number becomes a huge index in the cast, so the range check catches it as
// well.
std::string AxisText(TweenAxis axis) {
  const auto index = static_cast<std::size_t>(axis);
  if (axis == TweenAxis::None || index >= std::size(kTweenAxisNames)) return std::string();
  return std::string(kTweenAxisNames[index]);
}

// The view points into a constant table, so it stays valid for the whole run. A number outside the
// table gives an empty text, which matches every type when used for stopping.
std::string_view KindText(TweenKindFilter kind) {
  const auto index = static_cast<std::size_t>(kind);
  return index < std::size(kTweenKindFilterNames) ? kTweenKindFilterNames[index] : std::string_view();
}

engine::Ref<engine::GameObject> ExistingObject(const Var<FsmGameObject>& parameter) {
  if (!IsGiven(parameter) || !parameter->Value.exists()) return {};
  return parameter->Value;
}

engine::Vector3 PointInMoveSpace(const engine::GameObject& target, engine::Space space, const engine::Vector3& world) {
  if (space == engine::Space::Self) {
    // Without a parent, local and world space coincide, so the world point is returned unchanged.
    if (const engine::Ref<engine::Transform> parent = target.transform()->parent(); parent.exists())
      return parent->InverseTransformPoint(world);
  }
  return world;
}

// ---- the id counter -----------------------------------------------------------------------

namespace {
// One counter for every tween action; an engine reset starts a new run, so it starts
// again from 0 there (a run's ids repeat).
std::int32_t& Counter() {
  static std::int32_t counter = [] {
    // The static's initialiser runs once, so only one hook is added. The hook calls Counter()
    // itself, which is valid only after this initialiser has returned.
    engine::Engine::AddResetHook([] { Counter() = 0; });
    return 0;
  }();
  return counter;
}

std::int32_t NextId() {
  std::int32_t& counter = Counter();
  // Wraps from 2147483647 to 1 instead of overflowing. The values 0 and -1 are never drawn, so a
  // drawn id differs from the initial ids of a bridge and an action.
  counter = counter == std::numeric_limits<std::int32_t>::max() ? 1 : counter + 1;
  return counter;
}
}  // namespace

// Reads the last id drawn without advancing the counter; 0 means none since the start or the last
// reset.
std::int32_t TweenActionBase::TweenIdCounter() noexcept { return Counter(); }

// ---- the bridge -----------------------------------------------------------------------------

bool KinetraFsmEvents::Mine(const Box& id) const {
  // Cleaning the tween's table turns the integer id into a float: compare the same way.
  if (id.IsInteger()) return id.RawSigned() == tweenId;
  // Rounding the own id the same way keeps large ids matching: 16777217 has no exact float and
  // becomes 16777216 on both sides.
  if (id.Kind() == BoxKind::Single) return id.AsSingle() == static_cast<float>(tweenId);
  if (id.Kind() == BoxKind::Double) return id.AsDouble() == static_cast<double>(tweenId);
  return false;
}

void KinetraFsmEvents::KinetraOnTweenStart(const Box& id) {
  // A target can carry the bridges of several actions, and a message to the object can reach them
  // all, so foreign ids are dropped here.
  if (!Mine(id)) return;
  if (const std::shared_ptr<TweenActionBase> owner = action.lock()) owner->ReportStart();
}

void KinetraFsmEvents::KinetraOnTweenComplete(const Box& id) {
  if (!Mine(id)) return;
  if (isLooping && loopDontFinish) return;
  const std::shared_ptr<TweenActionBase> owner = action.lock();
  if (!owner) return;
  // The event first: when it leaves the state at once, the exit has run (and cleared the
  // action here) before the finish, which is then left out: the state may have been
  // entered again meanwhile, and its new entry has not finished.
  owner->ReportFinishEvent();
  // The local owner keeps the action alive, so the weak pointer can be expired here only because
  // the exit reset it. A new entry gets its own bridge and does not refill this one.
  if (!action.expired()) owner->Finish();
}

void TweenActionBase::ReportStart() {
  if (startEvent && Fsm != nullptr) Fsm->Event(startEvent);
}

void TweenActionBase::ReportFinishEvent() {
  if (finishEvent && Fsm != nullptr) Fsm->Event(finishEvent);
}

// ---- the action base ------------------------------------------------------------------------

void TweenActionBase::Reset() {
  startEvent.reset();
  finishEvent.reset();
  realTime = false;
  stopOnExit = true;
  loopDontFinish = true;
  tweenKind.clear();
}

// The order matters: IsLoop writes to the bridge that OnEnterTween adds, and DoTween builds a
// table holding the new id. A fresh bridge starts with isLooping false, so only looping tweens
// need the call.
void TweenActionBase::OnEnter() {
  OnEnterTween(TweenTarget());
  if (TweenLoop() != LoopKind::None) IsLoop(true);
  DoTween();
}

void TweenActionBase::OnExit() { OnExitTween(TweenTarget()); }

engine::Ref<engine::GameObject> ResolveTarget(const FsmStateAction& action, const std::shared_ptr<FsmOwnerRef>& gameObject) {
  if (action.Fsm == nullptr) return {};
  engine::Ref<engine::GameObject> target = action.Fsm->GetOwnerDefaultTarget(gameObject.get());
  // Turns a reference to a destroyed object into an empty one, so callers need only one test.
  return target.exists() ? target : engine::Ref<engine::GameObject>();
}

engine::Ref<engine::GameObject> TweenActionBase::Target(const std::shared_ptr<FsmOwnerRef>& gameObject) const {
  return ResolveTarget(*this, gameObject);
}

void TweenActionBase::OnEnterTween(const std::shared_ptr<FsmOwnerRef>& gameObject) {
  const engine::Ref<engine::GameObject> target = Target(gameObject);
  if (!target) return;
  eventBridge = target->AddComponent<KinetraFsmEvents>();
  if (!eventBridge) return;
  // Requires the action to be owned by a shared_ptr. The bridge keeps only a weak reference, so it
  // does not prolong the action's life.
  eventBridge->action = std::static_pointer_cast<TweenActionBase>(shared_from_this());
  tweenId = NextId();
  eventBridge->tweenId = tweenId;
  eventBridge->loopDontFinish = IsGiven(loopDontFinish) && loopDontFinish->Value;
}

void TweenActionBase::IsLoop(bool looping) {
  if (eventBridge.exists()) eventBridge->isLooping = looping;
}

void TweenActionBase::OnExitTween(const std::shared_ptr<FsmOwnerRef>& gameObject) {
  const engine::Ref<engine::GameObject> target = Target(gameObject);
  if (!target) return;
  if (eventBridge.exists()) {
    eventBridge->action.reset();
    engine::Object::Destroy(eventBridge);
  }
  // Only a given value of false keeps the tweens running; a parameter that is absent or none still
  // stops them.
  if (IsGiven(stopOnExit) && !stopOnExit->Value) return;
  // An action whose target resolved only now has launched nothing: its family's kind
  // stands in, so the exit never stops other kinds of tweens (the empty text matches all).
  const std::string_view kind = tweenKind.empty() ? FamilyKind() : std::string_view(tweenKind);
  if (!kind.empty()) Kinetra::KinetraStopByType(target, kind);
}

void TweenActionBase::AddCommonEntries(KinetraArgs& table, const Timing& timing) const {
  table.Add(std::string(texts::kName), Box(IsGiven(timing.id) ? timing.id->ValueOrEmpty() : std::string()));
  if (timing.speed != nullptr && IsGiven(*timing.speed)) table.Add(std::string(texts::kSpeed), Box((*timing.speed)->Value));
  else table.Add(std::string(texts::kTime), Box(ValueOr(timing.time, 1.0f)));
  table.Add(std::string(texts::kDelay), Box(ValueOr(timing.delay, 0.0f)));
  // Families without a curve pass no ease kind, and the entry is then left out rather than filled
  // with a default.
  if (timing.ease) table.Add(std::string(texts::kEaseType), Box::From(*timing.ease));
  table.Add(std::string(texts::kLoopType), Box::From(timing.loop));
  table.Add(std::string(texts::kOnComplete), Box(std::string(texts::kBridgeCompleteMessage)));
  table.Add(std::string(texts::kOnCompleteParams), Box(tweenId));
  table.Add(std::string(texts::kOnStart), Box(std::string(texts::kBridgeStartMessage)));
  table.Add(std::string(texts::kOnStartParams), Box(tweenId));
  table.Add(std::string(texts::kRealTime), Box(IsGiven(realTime) && realTime->Value));
}

// ---- the common parameters ------------------------------------------------------------------

void TweenCommonAction::Reset() {
  TweenActionBase::Reset();
  id = NoneParameter<FsmString>();
  time = 1.0f;
  delay = 0.0f;
  loopType = LoopKind::None;
}

ArgsPtr TweenCommonAction::NewTable(std::string_view kind, std::string_view key, Box value, const Var<FsmFloat>* speed,
                                    std::optional<EaseKind> ease) {
  auto table = std::make_shared<KinetraArgs>();
  table->Add(std::string(key), std::move(value));
  // Timing holds references to this action's parameters and lives only for this call, so it must
  // not be stored.
  AddCommonEntries(*table, {id, time, speed, delay, ease, loopType});
  // Recorded at launch for OnExitTween, which prefers it to FamilyKind().
  tweenKind = kind;
  return table;
}

void TweenEasedAction::Reset() {
  TweenCommonAction::Reset();
  // With speed none, the time entry applies until a speed is given.
  speed = NoneParameter<FsmFloat>();
}

// ---- registration -----------------------------------------------------------------------------

void RegisterTweenActionBase(engine::rt::TypeRegistry& reg) {
  auto axis = reg.type<TweenAxis>("Ludomat", "TweenAxis");
  // The index is cast straight to the member's number, so the name table must stay in enumeration
  // order; the kind filter below relies on the same rule.
  for (std::size_t i = 0; i < std::size(kTweenAxisNames); ++i) axis.value(kTweenAxisNames[i], static_cast<TweenAxis>(i));
  auto kind = reg.type<TweenKindFilter>("Ludomat", "TweenKindFilter");
  for (std::size_t i = 0; i < std::size(kTweenKindFilterNames); ++i)
    kind.value(kTweenKindFilterNames[i], static_cast<TweenKindFilter>(i));

  reg.type<KinetraFsmEvents>("Ludomat", "KinetraFsmEvents")
      .base<engine::MonoBehaviour>()
      .method(texts::kBridgeStartMessage, &KinetraFsmEvents::KinetraOnTweenStart)
      .method(texts::kBridgeCompleteMessage, &KinetraFsmEvents::KinetraOnTweenComplete);

  // The bridge reference, the tween kind and the id are not registered as fields: they are
  // per-entry working state, not parameters.
  reg.type<TweenActionBase>(ludomat::texts::kActionsNamespace, "TweenActionBase")
      .base<FsmStateAction>()
      .abstract()
      .attributes(ParamTooltipAttribute("Kinetra base action - don't use!"))
      .field("startEvent", &TweenActionBase::startEvent, ParamSectionAttribute("Events"))
      .field("finishEvent", &TweenActionBase::finishEvent)
      .field("realTime", &TweenActionBase::realTime,
             ParamTooltipAttribute("Setting this to true will allow the animation to continue independent of the "
                                   "current time which is helpful for animating menus after a game has been paused by "
                                   "setting Time.timeScale=0."))
      .field("stopOnExit", &TweenActionBase::stopOnExit)
      .field("loopDontFinish", &TweenActionBase::loopDontFinish);
}

}  // namespace ludomat::tween
