#pragma once
// The base of the tween actions and their event bridge.
//
// A tween action launches one tween on its target when its state is entered. On entry it
// puts a fresh KinetraFsmEvents bridge on the target and draws the entry's id from one
// process-wide counter; the tween's start and completion callbacks are engine messages to
// the target, carrying that id, and the bridge turns the ones with its own id into the
// action's start and finish events (a looping tween with loopDontFinish never finishes
// its action). On exit the bridge is removed and, unless stopOnExit is false, the
// target's tweens of the action's kind are stopped.
//
// An action whose target does not resolve on entry launches nothing, draws no id and
// stays active until its state is left.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/FsmEvent.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Box.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "tween/KinetraArgs.h"
#include "tween/KinetraTypes.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::tween {

// The axis a look rotation keeps (member 0: no restriction); a member's name is the text
// passed under `axis`.
enum class TweenAxis : std::int32_t { None = 0, X = 1, Y = 2, Z = 3 };
inline constexpr std::string_view kTweenAxisNames[] = {"none", "x", "y", "z"};

// The control actions' choice of tweens: member 0 every tween, every other member a type
// word whose name is the type text matched.
enum class TweenKindFilter : std::int32_t {
  All = 0,
  Value = 1,
  Color = 2,
  Audio = 3,
  Move = 4,
  Scale = 5,
  Rotate = 6,
  Shake = 7,
  Punch = 8,
  Look = 9,
  Sound = 10,
};
inline constexpr std::string_view kTweenKindFilterNames[] = {"all",    "value", "color", "audio", "move", "scale",
                                                             "rotate", "shake", "punch", "look",  "sound"};

// The text passed under `axis`: empty for no restriction.
std::string AxisText(TweenAxis axis);
// The type text of a kind filter other than All.
std::string_view KindText(TweenKindFilter kind);

class TweenActionBase;

// The engine script that a tween action puts on its target for one entry.
class KinetraFsmEvents final : public engine::MonoBehaviour {
 public:
  std::int32_t tweenId = 0;
  // The action of the entry; cleared when the action leaves its state, so that a tween
  // reporting later in that frame (before the bridge is gone) reaches no machine.
  std::weak_ptr<TweenActionBase> action;
  bool loopDontFinish = false;
  bool isLooping = false;

  // The handlers of the tween's start and completion messages; the argument is the id
  // (an integer, or the float that cleaning made of it).
  void KinetraOnTweenStart(const engine::rt::Box& id);
  void KinetraOnTweenComplete(const engine::rt::Box& id);

 private:
  bool Mine(const engine::rt::Box& id) const;
};

class TweenActionBase : public FsmStateAction {
 public:
  std::shared_ptr<FsmEvent> startEvent;
  std::shared_ptr<FsmEvent> finishEvent;
  Var<FsmBool> realTime;
  Var<FsmBool> stopOnExit;
  Var<FsmBool> loopDontFinish;

  // Not parameters: the bridge of the last entry, the type word of the last launch and
  // the id of the last entry.
  engine::Ref<KinetraFsmEvents> eventBridge;
  std::string tweenKind;
  std::int32_t tweenId = -1;

  // Sets the base defaults; every family's Reset calls it first.
  void Reset() override;
  // Entry: the bridge and the id, the loop flag, then the family's launch (which returns
  // at once when the target did not resolve). Exit: the bridge removed, the kind stopped.
  void OnEnter() override;
  void OnExit() override;

  // The counter every entry with a resolved target draws its id from (from 1).
  static std::int32_t TweenIdCounter() noexcept;

 protected:
  // The family's type word, which the exit stops when no launch set the kind.
  virtual std::string_view FamilyKind() const = 0;
  // The family's `gameObject` parameter and loop kind, and its launch.
  virtual const std::shared_ptr<FsmOwnerRef>& TweenTarget() const = 0;
  virtual LoopKind TweenLoop() const = 0;
  virtual void DoTween() = 0;

  // Entry: resolves the target, adds a fresh bridge and draws the next id.
  void OnEnterTween(const std::shared_ptr<FsmOwnerRef>& gameObject);
  // Marks the bridge of this entry as serving a looping tween.
  void IsLoop(bool looping);
  // Exit: removes the bridge and stops the target's tweens of the kind.
  void OnExitTween(const std::shared_ptr<FsmOwnerRef>& gameObject);

  // The target the owner reference resolves to now (none for a missing or destroyed one).
  engine::Ref<engine::GameObject> Target(const std::shared_ptr<FsmOwnerRef>& gameObject) const;

  // The entries of every tween action's table: `name`, `time` or `speed` (speed only
  // when given), `delay`, `easetype` (families with a curve), `looptype`, the start and
  // completion callbacks with this entry's id, and `realtime`.
  struct Timing {
    const Var<FsmString>& id;
    const Var<FsmFloat>& time;
    const Var<FsmFloat>* speed;
    const Var<FsmFloat>& delay;
    std::optional<EaseKind> ease;
    LoopKind loop;
  };
  void AddCommonEntries(KinetraArgs& table, const Timing& timing) const;

 private:
  friend class KinetraFsmEvents;
  void ReportStart();
  void ReportFinishEvent();
};

// The parameters every tween action has after its event and control parameters (the
// families register them in their own order): the target, the id under which the tween
// can be stopped by name, its time, delay and loop kind.
class TweenCommonAction : public TweenActionBase {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> id;
  Var<FsmFloat> time;
  Var<FsmFloat> delay;
  LoopKind loopType = LoopKind::None;

  // The base defaults, then id none, time 1, delay 0, no loop; the target is left alone.
  void Reset() override;

 protected:
  const std::shared_ptr<FsmOwnerRef>& TweenTarget() const override { return gameObject; }
  LoopKind TweenLoop() const override { return loopType; }
  // A new table of the family's first entry and the common entries; `kind` becomes the
  // action's kind.
  ArgsPtr NewTable(std::string_view kind, std::string_view key, engine::rt::Box value, const Var<FsmFloat>* speed,
                   std::optional<EaseKind> ease);
};

// A tween action with a speed that may replace the time and an ease curve (linear unless
// the scene says otherwise).
class TweenEasedAction : public TweenCommonAction {
 public:
  Var<FsmFloat> speed;
  EaseKind easeType = EaseKind::Linear;

  // The common defaults and speed none; the ease kind is left alone.
  void Reset() override;

 protected:
  ArgsPtr NewTable(std::string_view kind, std::string_view key, engine::rt::Box value) {
    return TweenCommonAction::NewTable(kind, key, std::move(value), &speed, easeType);
  }
};

// ---- small readers shared by the tween, follow and control actions ----------------------

// The parameter object is there and names a variable or holds a value.
template <class V>
bool IsGiven(const Var<V>& parameter) noexcept {
  return parameter && !parameter->IsNone();
}
// The value, or the fallback for a parameter that is not given.
template <class V, class T>
T ValueOr(const Var<V>& parameter, T fallback) {
  return IsGiven(parameter) ? static_cast<T>(parameter->Value) : fallback;
}
inline engine::Vector3 VectorOrZero(const Var<FsmVector3>& parameter) { return ValueOr(parameter, engine::Vector3()); }
// The game object the owner reference resolves to through the action's machine; none for
// a missing or destroyed one.
engine::Ref<engine::GameObject> ResolveTarget(const FsmStateAction& action, const std::shared_ptr<FsmOwnerRef>& gameObject);
// The game object of a given parameter when it exists (none otherwise).
engine::Ref<engine::GameObject> ExistingObject(const Var<FsmGameObject>& parameter);
// The point an object at `world` gives for a tween of `target` in that space: in the
// target's parent's space for Self under a parent, else the world point.
engine::Vector3 PointInMoveSpace(const engine::GameObject& target, engine::Space space, const engine::Vector3& world);

// A new parameter that names no variable (the resets' value of optional parameters).
template <class V>
Var<V> NoneParameter() {
  auto variable = std::make_shared<V>();
  variable->UseVariable = true;
  return Var<V>(std::move(variable));
}

void RegisterTweenActionBase(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::tween
