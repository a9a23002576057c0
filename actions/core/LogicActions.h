#pragma once
// Logic and comparison actions: the decision points of a machine. They compare two
// values, test one, pick the event of the first matching case of a list, or watch a
// variable for a change, and answer by sending machine events (through the machine's
// current event target) and, where they have one, by writing a bool result.
//
// Actions with an every-frame flag test on entry and finish unless the flag is set; then
// they test again at every update. The change watchers never finish on their own: they
// remember the value at entry and compare at every update.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actions/foundation/CachedComponentAction.h"
#include "actions/foundation/CompareHelpers.h"
#include "core/FsmEnum.h"
#include "core/FsmEvent.h"
#include "core/FsmHostRef.h"
#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::rt {
class TypeRegistry;
}

namespace ludomat {
class LudomatFSM;
}

namespace ludomat::actions {

using EventPtr = std::shared_ptr<FsmEvent>;

// ---- bool tests ---------------------------------------------------------------------------

// Sends the event, then result := true, when every entry of a non-empty list is true; the
// first false entry gives result := false and no event.
class BoolAllTrue final : public FsmStateAction {
 public:
  std::vector<Var<FsmBool>> bools;
  EventPtr event;
  Var<FsmBool> result;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoTest();
};

// Result := false, then at the first true entry the event and result := true.
class BoolAnyTrue final : public FsmStateAction {
 public:
  std::vector<Var<FsmBool>> bools;
  EventPtr event;
  Var<FsmBool> result;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoTest();
};

// Sends the event, then result := true, when no entry of a non-empty list is true; the
// first true entry gives result := false and no event.
class BoolNoneTrue final : public FsmStateAction {
 public:
  std::vector<Var<FsmBool>> bools;
  EventPtr event;
  Var<FsmBool> result;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoTest();
};

// The is-true or the is-false event, by the bool's value.
class BoolTest final : public FsmStateAction {
 public:
  Var<FsmBool> boolVariable;
  EventPtr isTrueEvent;
  EventPtr isFalseEvent;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoTest();
};

// ---- change watchers ----------------------------------------------------------------------

// At every update: result := whether the bool differs from its value at entry, with the
// changed event when it does (so again at each update while it differs).
class BoolChanged final : public FsmStateAction {
 public:
  Var<FsmBool> boolVariable;
  EventPtr changedEvent;
  Var<FsmBool> result;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  ChangeWatch<bool> entryValue_;
};

// At every update: result := whether the float differs exactly from the last value seen,
// with the changed event when it does; the new value becomes the last one (one event per
// change; a value that is not a number differs every time).
class FloatChanged final : public FsmStateAction {
 public:
  Var<FsmFloat> floatVariable;
  EventPtr changedEvent;
  Var<FsmBool> result;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  ChangeWatch<float> lastValue_;
};

// As FloatChanged, with ints.
class IntChanged final : public FsmStateAction {
 public:
  Var<FsmInt> intVariable;
  EventPtr changedEvent;
  Var<FsmBool> result;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  ChangeWatch<std::int32_t> lastValue_;
};

// At every update while the text differs from its text at entry: result := true and the
// changed event. The result is never set to false.
class StringChanged final : public FsmStateAction {
 public:
  Var<FsmString> stringVariable;
  EventPtr changedEvent;
  Var<FsmBool> result;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  ChangeWatch<std::optional<std::string>> entryValue_;
};

// As BoolChanged, with the game object (one destroyed since entry counts as changed).
class GameObjectChanged final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObject;
  EventPtr changedEvent;
  Var<FsmBool> result;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  ChangeWatch<engine::Ref<engine::GameObject>> entryValue_;
};

// ---- comparisons --------------------------------------------------------------------------

// Equal within the tolerance (tested first), else less than, else greater than; nothing
// when a value is not a number.
class FloatCompare final : public FsmStateAction {
 public:
  Var<FsmFloat> firstFloat = 0.0f;
  Var<FsmFloat> secondFloat = 0.0f;
  Var<FsmFloat> tolerance = 0.0f;
  EventPtr equalEvent;
  EventPtr lessThanEvent;
  EventPtr greaterThanEvent;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoCompare();
};

class IntCompare final : public FsmStateAction {
 public:
  Var<FsmInt> firstInt = 0;
  Var<FsmInt> secondInt = 0;
  EventPtr equalEvent;
  EventPtr lessThanEvent;
  EventPtr greaterThanEvent;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoCompare();
};

// Below 0 is negative; every other value (0 and -0 included) is positive.
class FloatSignTest final : public FsmStateAction {
 public:
  Var<FsmFloat> floatVariable = 0.0f;
  EventPtr isPositiveEvent;
  EventPtr isNegativeEvent;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoTest();
};

// Equal: the same member of the same enumeration. Result first, then the event.
class EnumCompare final : public FsmStateAction {
 public:
  Var<FsmEnum> enumVariable;
  Var<FsmEnum> compareToEnum;
  EventPtr equalEvent;
  EventPtr notEqualEvent;
  Var<FsmBool> result;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoCompare();
};

// Exact, case-sensitive text equality. Result first, then the event.
class StringCompare final : public FsmStateAction {
 public:
  Var<FsmString> stringVariable;
  Var<FsmString> compareToString = std::string();
  EventPtr equalEvent;
  EventPtr notEqualEvent;
  Var<FsmBool> result;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoCompare();
};

// Case-sensitive substring test (the empty text is in every text).
class StringContains final : public FsmStateAction {
 public:
  Var<FsmString> stringVariable;
  Var<FsmString> containedString = std::string();
  EventPtr trueEvent;
  EventPtr falseEvent;
  Var<FsmBool> result;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoTest();
};

// The engine's object equality (two missing objects are equal).
class ObjectCompare final : public FsmStateAction {
 public:
  Var<FsmObject> objectVariable;
  Var<FsmObject> compareToObject;
  EventPtr equalEvent;
  EventPtr notEqualEvent;
  Var<FsmBool> result;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoCompare();
};

// The resolved game object against another, by the engine's equality.
class GameObjectCompare final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmGameObject> compareToGameObject;
  EventPtr equalEvent;
  EventPtr notEqualEvent;
  Var<FsmBool> result;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoCompare();
};

// ---- game object tests --------------------------------------------------------------------

// Whether the object carries the tag (false for a missing object).
class GameObjectCompareTag final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObject;
  Var<FsmString> tag;
  EventPtr trueEvent;
  EventPtr falseEvent;
  Var<FsmBool> result;
  bool everyFrame = false;

  GameObjectCompareTag();
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoTest();
};

class GameObjectHasChildren final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  EventPtr trueEvent;
  EventPtr falseEvent;
  Var<FsmBool> result;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoTest();
};

// Whether the object is the parent or lies below it (never below a missing parent); tests
// once and finishes.
class GameObjectIsChildOf final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmGameObject> parent;
  EventPtr trueEvent;
  EventPtr falseEvent;
  Var<FsmBool> result;

  void Reset() override;
  void OnEnter() override;
};

// Whether the variable's object is missing (none, or destroyed).
class GameObjectIsNull final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObject;
  EventPtr isNullEvent;
  EventPtr isNotNullEvent;
  Var<FsmBool> result;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoTest();
};

// Whether the object's Renderer is visible (seen by a camera). A missing object, or one
// without a Renderer (which the base reports as a warning), does nothing.
class GameObjectIsVisible final : public CachedComponentAction<engine::Renderer> {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  EventPtr trueEvent;
  EventPtr falseEvent;
  Var<FsmBool> result;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoTest();
};

// ---- switches: the first matching case sends its event ------------------------------------

class EnumSwitch final : public FsmStateAction {
 public:
  Var<FsmEnum> enumVariable;
  std::vector<Var<FsmEnum>> compareTo;
  std::vector<EventPtr> events;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSwitch();
};

// Case i matches when the value is strictly below lessThan[i].
class FloatSwitch final : public FsmStateAction {
 public:
  Var<FsmFloat> floatVariable;
  std::vector<Var<FsmFloat>> lessThan;
  std::vector<EventPtr> events;
  bool everyFrame = false;

  FloatSwitch();
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSwitch();
};

class IntSwitch final : public FsmStateAction {
 public:
  Var<FsmInt> intVariable;
  std::vector<Var<FsmInt>> compareTo;
  std::vector<EventPtr> events;
  bool everyFrame = false;

  IntSwitch();
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSwitch();
};

class StringSwitch final : public FsmStateAction {
 public:
  Var<FsmString> stringVariable;
  std::vector<Var<FsmString>> compareTo;
  std::vector<EventPtr> events;
  bool everyFrame = false;

  StringSwitch();
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSwitch();
};

// Case i matches when the object's tag is tags[i].
class GameObjectTagSwitch final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObject;
  std::vector<Var<FsmString>> tags;
  std::vector<EventPtr> events;
  bool everyFrame = false;

  GameObjectTagSwitch();
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSwitch();
};

// The host component that a machine-state test reads: looked up by machine name when the
// game object changes, kept otherwise (a change of the name alone is not noticed).
class CachedFsmLookup {
 public:
  // The host for the object; none for a missing object or host.
  LudomatFSM* Get(const engine::Ref<engine::GameObject>& gameObject, const std::string& fsmName);

 private:
  engine::Ref<engine::GameObject> gameObject_;
  // Does not own: the host may own the machine that holds this action.
  FsmHostRef fsm_;
};

// Case i matches when the other machine's active state is named stateNames[i] (the empty
// text when it has none).
class FsmStateSwitch final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObject;
  Var<FsmString> fsmName;
  std::vector<Var<FsmString>> stateNames;
  std::vector<EventPtr> events;
  bool everyFrame = false;

  FsmStateSwitch();
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSwitch();
  CachedFsmLookup lookup_;
};

// Whether the other machine's active state is named stateName: the event first, then the
// result.
class FsmStateTest final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObject;
  Var<FsmString> fsmName;
  Var<FsmString> stateName;
  EventPtr trueEvent;
  EventPtr falseEvent;
  Var<FsmBool> result;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoTest();
  CachedFsmLookup lookup_;
};

// Registers the family's actions (Ludomat.Actions.BoolAllTrue ...).
void RegisterLogicActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
