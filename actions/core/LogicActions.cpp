/*
 * Decides things about variables and game objects for a state: an action reads its parameters,
 * sends an event for the outcome and, where it has a result, writes that too. Apart from the
 * change watchers and GameObjectIsChildOf, OnEnter passes a private Do method and the everyFrame
 * flag to EveryFrame::Enter, and OnUpdate repeats that method without looking at the flag. The
 * change watchers store a value on entry and compare with it in OnUpdate, so OnEnter must come
 * first. The switches share SendFirstMatch, the machine state tests share CachedFsmLookup, and
 * RegisterLogicActions describes the actions to the type registry.
 */
#include "actions/core/LogicActions.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/EveryFrame.h"
#include "hosting/ActionUtil.h"
#include "core/Fsm.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"
#include "hosting/LudomatFSM.h"

namespace ludomat::actions {

namespace {

// The value of an enum parameter (none when it is not given).
engine::rt::Box EnumValueOf(const Var<FsmEnum>& parameter) {
  // The Given test comes before the dereference, so a parameter that is not given yields an empty
  // box and is never read through.
  return Given(parameter) ? parameter->Value() : engine::rt::Box();
}

// Sends the event of the first case that matches; nothing when none does or the matching
// case has no event entry.
template <class Case, class Match>
void SendFirstMatch(FsmStateAction& action, const std::vector<Case>& cases, const std::vector<EventPtr>& events,
                    Match matches) {
  // Cases and events are paired by index, and the order of the cases is their priority. With three
  // cases, two events and matches at 1 and 2, event 1 is sent and case 2 is not tried.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (!matches(cases[i])) continue;
    // The two lists may differ in length, so the index is checked before it is used. The return
    // below stands outside this check: a match at index 2 with two events ends the search silently
    // instead of falling through to a later case.
    if (i < events.size()) SendIfSet(action, events[i]);
    return;
  }
}

}  // namespace

// ---- bool tests -------------------------------------------------------------------------

void BoolAllTrue::Reset() {
  bools.clear();
  event.reset();
  // The result goes back to a none variable, not to a null pointer as the event does. The other
  // actions here that have a result reset it the same way.
  result = NoneVar<FsmBool>();
  everyFrame = false;
}

// The test runs through EveryFrame::Enter, which gets the flag and so decides between a single run
// and a repeated one. OnUpdate relies on that, as it tests again unconditionally.
void BoolAllTrue::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoTest(); });
}

void BoolAllTrue::OnUpdate() { DoTest(); }

void BoolAllTrue::DoTest() {
  // Without this return an empty list would pass the loop and count as all true. Instead it sends
  // nothing and leaves the result at its former value.
  if (bools.empty()) return;
  for (const auto& entry : bools) {
    // The first false entry settles the answer: for true, false, true the loop stops at the second
    // entry, writes false and sends no event.
    if (!ValueOf(entry)) {
      SetResult(result, false);
      return;
    }
  }
  // Reached only when the list has entries and none of them was false. The event is sent before
  // the result is written.
  SendIfSet(*this, event);
  SetResult(result, true);
}

void BoolAnyTrue::Reset() {
  bools.clear();
  event.reset();
  result = NoneVar<FsmBool>();
  everyFrame = false;
}

void BoolAnyTrue::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoTest(); });
}

void BoolAnyTrue::OnUpdate() { DoTest(); }

void BoolAnyTrue::DoTest() {
  // An empty list leaves the result untouched, which is not the same as the false written below
  // for a list without a true entry.
  if (bools.empty()) return;
  // Writing false up front covers the case where the loop ends without a hit. A true entry
  // overwrites it, so false, true gives false first and then true within one call.
  SetResult(result, false);
  for (const auto& entry : bools) {
    if (ValueOf(entry)) {
      SendIfSet(*this, event);
      SetResult(result, true);
      // One true entry is enough; leaving here also keeps the event to one per call, however many
      // entries are true.
      return;
    }
  }
}

void BoolNoneTrue::Reset() {
  bools.clear();
  event.reset();
  result = NoneVar<FsmBool>();
  everyFrame = false;
}

void BoolNoneTrue::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoTest(); });
}

void BoolNoneTrue::OnUpdate() { DoTest(); }

void BoolNoneTrue::DoTest() {
  // An empty list has no true entry either, but it is treated as no test at all: no event, and the
  // result keeps its value.
  if (bools.empty()) return;
  for (const auto& entry : bools) {
    // The mirror of BoolAllTrue: a true entry, not a false one, ends the test with false. For
    // false, false the loop runs out and the event is sent.
    if (ValueOf(entry)) {
      SetResult(result, false);
      return;
    }
  }
  SendIfSet(*this, event);
  SetResult(result, true);
}

void BoolTest::Reset() {
  boolVariable.reset();
  isTrueEvent.reset();
  isFalseEvent.reset();
  everyFrame = false;
}

void BoolTest::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoTest(); });
}

void BoolTest::OnUpdate() { DoTest(); }

// There is no early return, so a run always picks one of the two events. Leaving one of them unset
// makes the action react to the other value alone.
void BoolTest::DoTest() { SendIfSet(*this, ValueOf(boolVariable) ? isTrueEvent : isFalseEvent); }

// ---- change watchers --------------------------------------------------------------------

void BoolChanged::Reset() {
  boolVariable.reset();
  changedEvent.reset();
  result = NoneVar<FsmBool>();
}

void BoolChanged::OnEnter() {
  // The value is read through the pointer below, so a variable that is not given must end the
  // action here. Finishing also means that no value was stored for OnUpdate to compare with.
  if (!Given(boolVariable)) {
    Finish();
    return;
  }
  entryValue_.Remember(boolVariable->Value);
}

void BoolChanged::OnUpdate() {
  // The result is cleared at the start of each update and raised again below, so it describes this
  // update and not an earlier one.
  SetResult(result, false);
  // The comparison is with the value held on entry, which is stored in OnEnter alone. If the
  // variable was true on entry and then reads true, false, false, true, the results are false,
  // true, true, false, and the event is sent on both middle updates.
  if (!entryValue_.Differs(ValueOf(boolVariable))) return;
  SetResult(result, true);
  // The result is written before the event is sent, the opposite order to the bool tests above, so
  // whatever reacts to the event can already read true.
  SendIfSet(*this, changedEvent);
}

void FloatChanged::Reset() {
  floatVariable.reset();
  changedEvent.reset();
  result = NoneVar<FsmBool>();
}

void FloatChanged::OnEnter() {
  if (!Given(floatVariable)) {
    Finish();
    return;
  }
  // Gives the first update something to compare with; without it the first comparison would have
  // no value from this entry to start from.
  lastValue_.Remember(floatVariable->Value);
}

void FloatChanged::OnUpdate() {
  SetResult(result, false);
  // After OnEnter, Follow is the one call that touches lastValue_, so moving the stored value on
  // to the newest one is its task. Differs, as BoolChanged uses it, would keep comparing with the
  // value at entry.
  if (!lastValue_.Follow(ValueOf(floatVariable))) return;
  SetResult(result, true);
  SendIfSet(*this, changedEvent);
}

void IntChanged::Reset() {
  intVariable.reset();
  changedEvent.reset();
  result = NoneVar<FsmBool>();
}

void IntChanged::OnEnter() {
  // As in FloatChanged, the action ends before the variable is dereferenced, and nothing is
  // remembered.
  if (!Given(intVariable)) {
    Finish();
    return;
  }
  lastValue_.Remember(intVariable->Value);
}

void IntChanged::OnUpdate() {
  SetResult(result, false);
  // Uses Follow like FloatChanged, so the two number watchers work from a running last value,
  // while the bool, string and game object watchers compare with the value at entry.
  if (!lastValue_.Follow(ValueOf(intVariable))) return;
  SetResult(result, true);
  SendIfSet(*this, changedEvent);
}

void StringChanged::Reset() {
  stringVariable.reset();
  changedEvent.reset();
  result = NoneVar<FsmBool>();
}

void StringChanged::OnEnter() {
  if (!Given(stringVariable)) {
    Finish();
    return;
  }
  // This stored text is the reference for the whole stay in the state; OnUpdate does not store a
  // newer one.
  entryValue_.Remember(stringVariable->Value);
}

void StringChanged::OnUpdate() {
  // A text equal to the one at entry returns before the result is touched, so result is written
  // here only with true and otherwise keeps what it held.
  if (!entryValue_.Differs(ValueOf(stringVariable))) return;
  SetResult(result, true);
  SendIfSet(*this, changedEvent);
}

void GameObjectChanged::Reset() {
  gameObject.reset();
  changedEvent.reset();
  result = NoneVar<FsmBool>();
}

void GameObjectChanged::OnEnter() {
  if (!Given(gameObject)) {
    Finish();
    return;
  }
  entryValue_.Remember(gameObject->Value);
}

void GameObjectChanged::OnUpdate() {
  SetResult(result, false);
  // Compares with the object held on entry. If the variable goes from object A to B and back to A,
  // the updates that see B report a change and those that see A again do not.
  if (!entryValue_.Differs(ValueOf(gameObject))) return;
  SetResult(result, true);
  SendIfSet(*this, changedEvent);
}

// ---- comparisons ------------------------------------------------------------------------

void FloatCompare::Reset() {
  // The operands are reset to literal zeros, not to missing parameters, so a freshly reset action
  // compares 0 with 0 at a tolerance of 0.
  firstFloat = 0.0f;
  secondFloat = 0.0f;
  tolerance = 0.0f;
  equalEvent.reset();
  lessThanEvent.reset();
  greaterThanEvent.reset();
  everyFrame = false;
}

void FloatCompare::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoCompare(); });
}

void FloatCompare::OnUpdate() { DoCompare(); }

void FloatCompare::DoCompare() {
  // The order of the operands fixes the meaning of the events: with 2 first, 5 second and a
  // tolerance of 0, the less-than event is chosen. Swapping them would exchange the less-than and
  // greater-than events.
  const Order order = CompareWithTolerance(ValueOf(firstFloat), ValueOf(secondFloat), ValueOf(tolerance));
  SendOrder(*this, order, equalEvent, lessThanEvent, greaterThanEvent);
}

void IntCompare::Reset() {
  firstInt = 0;
  secondInt = 0;
  equalEvent.reset();
  lessThanEvent.reset();
  greaterThanEvent.reset();
  everyFrame = false;
}

void IntCompare::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoCompare(); });
}

void IntCompare::OnUpdate() { DoCompare(); }

void IntCompare::DoCompare() {
  // Integers need no tolerance. 3 against 5 takes the less-than event, 5 against 5 the equal
  // event; an event that is left unset sends nothing for its order.
  SendOrder(*this, Compare(ValueOf(firstInt), ValueOf(secondInt)), equalEvent, lessThanEvent, greaterThanEvent);
}

void FloatSignTest::Reset() {
  // Because the reset value is a literal zero, the check for a missing variable in DoTest passes
  // after a reset and the test then sees 0.
  floatVariable = 0.0f;
  isPositiveEvent.reset();
  isNegativeEvent.reset();
  everyFrame = false;
}

void FloatSignTest::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoTest(); });
}

void FloatSignTest::OnUpdate() { DoTest(); }

void FloatSignTest::DoTest() {
  if (!floatVariable) return;
  // Only values below zero are negative. Zero takes the positive event, and so does negative zero
  // or a value that is not a number, since the comparison is false for them.
  SendIfSet(*this, ValueOf(floatVariable) < 0.0f ? isNegativeEvent : isPositiveEvent);
}

void EnumCompare::Reset() {
  enumVariable.reset();
  compareToEnum.reset();
  equalEvent.reset();
  notEqualEvent.reset();
  result = NoneVar<FsmBool>();
  everyFrame = false;
}

void EnumCompare::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoCompare(); });
}

void EnumCompare::OnUpdate() { DoCompare(); }

void EnumCompare::DoCompare() {
  // Both parameters must be present, or neither an event nor a result comes out. This check is
  // looser than Given: a parameter that passes it but is not given is compared as the empty box
  // from EnumValueOf.
  if (!enumVariable || !compareToEnum) return;
  SendOutcome(*this, EnumValueOf(enumVariable) == EnumValueOf(compareToEnum), equalEvent, notEqualEvent, result);
}

void StringCompare::Reset() {
  stringVariable.reset();
  compareToString = std::string();
  equalEvent.reset();
  notEqualEvent.reset();
  result = NoneVar<FsmBool>();
  everyFrame = false;
}

void StringCompare::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoCompare(); });
}

void StringCompare::OnUpdate() { DoCompare(); }

void StringCompare::DoCompare() {
  // A missing parameter skips the comparison entirely, so it does not count as unequal and result
  // keeps its former value.
  if (!stringVariable || !compareToString) return;
  SendOutcome(*this, ValueOf(stringVariable) == ValueOf(compareToString), equalEvent, notEqualEvent, result);
}

void StringContains::Reset() {
  stringVariable.reset();
  // The empty text is found at position 0 of any text, so until a search text is set the test
  // answers true for a given stringVariable.
  containedString = std::string();
  trueEvent.reset();
  falseEvent.reset();
  result = NoneVar<FsmBool>();
  everyFrame = false;
}

void StringContains::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoTest(); });
}

void StringContains::OnUpdate() { DoTest(); }

void StringContains::DoTest() {
  // Both parameters must be given; otherwise nothing is sent or written. This differs from a given
  // variable whose text is none, which does go on to the search.
  if (!Given(stringVariable) || !Given(containedString)) return;
  // A text that is none reads as the empty text.
  const bool contains = TextOf(stringVariable).find(TextOf(containedString)) != std::string::npos;
  // The search is plain and respects case: "Door" is found in "FrontDoor" at position 5 and gives
  // true, while "door" is not found and gives false.
  SendOutcome(*this, contains, trueEvent, falseEvent, result);
}

void ObjectCompare::Reset() {
  objectVariable.reset();
  compareToObject.reset();
  equalEvent.reset();
  notEqualEvent.reset();
  result = NoneVar<FsmBool>();
  everyFrame = false;
}

void ObjectCompare::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoCompare(); });
}

void ObjectCompare::OnUpdate() { DoCompare(); }

void ObjectCompare::DoCompare() {
  // There is no check for missing parameters, unlike in EnumCompare and StringCompare, so each run
  // reports equal or not equal.
  SendOutcome(*this, ValueOf(objectVariable) == ValueOf(compareToObject), equalEvent, notEqualEvent, result);
}

void GameObjectCompare::Reset() {
  // A new owner reference replaces the old one, so the action does not keep a reference that
  // something else may also hold, and the pointer passed on in DoCompare is not null.
  gameObject = std::make_shared<FsmOwnerRef>();
  compareToGameObject.reset();
  equalEvent.reset();
  notEqualEvent.reset();
  result = NoneVar<FsmBool>();
  everyFrame = false;
}

void GameObjectCompare::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoCompare(); });
}

void GameObjectCompare::OnUpdate() { DoCompare(); }

void GameObjectCompare::DoCompare() {
  // The left side is resolved by the owning machine and the right side is a plain variable. Fsm is
  // used without a check, so the action must belong to a machine before it is entered.
  const bool equal = Fsm->GetOwnerDefaultTarget(gameObject.get()) == ValueOf(compareToGameObject);
  SendOutcome(*this, equal, equalEvent, notEqualEvent, result);
}

// ---- game object tests ------------------------------------------------------------------

GameObjectCompareTag::GameObjectCompareTag() : tag(std::string(texts::kDefaultTag)) {}

void GameObjectCompareTag::Reset() {
  gameObject.reset();
  // Must stay the same default as in the constructor, so that a new action and a reset one test
  // for the same tag.
  tag = std::string(texts::kDefaultTag);
  trueEvent.reset();
  falseEvent.reset();
  result = NoneVar<FsmBool>();
  everyFrame = false;
}

void GameObjectCompareTag::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoTest(); });
}

void GameObjectCompareTag::OnUpdate() { DoTest(); }

void GameObjectCompareTag::DoTest() {
  const engine::Ref<engine::GameObject> go = ValueOf(gameObject);
  // The object is checked before its tag is asked for. With no object the answer is false, so the
  // false event is sent and false is written; the call does not pass in silence.
  const bool has = go && go->CompareTag(TextOf(tag));
  SendOutcome(*this, has, trueEvent, falseEvent, result);
}

void GameObjectHasChildren::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  trueEvent.reset();
  falseEvent.reset();
  result = NoneVar<FsmBool>();
  everyFrame = false;
}

void GameObjectHasChildren::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoTest(); });
}

void GameObjectHasChildren::OnUpdate() { DoTest(); }

void GameObjectHasChildren::DoTest() {
  const engine::Ref<engine::GameObject> go = Fsm->GetOwnerDefaultTarget(gameObject.get());
  // No object means no answer: neither event is sent and result stays as it was.
  // GameObjectCompareTag, in contrast, reports false in this situation.
  if (!go) return;
  SendOutcome(*this, go->transform()->childCount() > 0, trueEvent, falseEvent, result);
}

void GameObjectIsChildOf::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  parent.reset();
  trueEvent.reset();
  falseEvent.reset();
  result = NoneVar<FsmBool>();
}

void GameObjectIsChildOf::OnEnter() {
  const engine::Ref<engine::GameObject> go = Fsm->GetOwnerDefaultTarget(gameObject.get());
  // This tests whether the parent parameter is there at all; whether it holds an object is settled
  // below. Without the parameter or the child object there is no outcome.
  if (go && parent) {
    // A missing parent has no children: the object is not its child.
    const engine::Ref<engine::GameObject> parentObject = ValueOf(parent);
    const bool child = parentObject && go->transform()->IsChildOf(parentObject->transform());
    SendOutcome(*this, child, trueEvent, falseEvent, result);
  }
  // Outside the condition, so the action also ends when the object or the parent parameter is
  // missing. It has no everyFrame flag and no OnUpdate, so the relation is tested once per entry.
  Finish();
}

void GameObjectIsNull::Reset() {
  gameObject.reset();
  isNullEvent.reset();
  isNotNullEvent.reset();
  result = NoneVar<FsmBool>();
  everyFrame = false;
}

void GameObjectIsNull::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoTest(); });
}

void GameObjectIsNull::OnUpdate() { DoTest(); }

void GameObjectIsNull::DoTest() {
  // A missing object is the thing being tested for, so there is no early return; an empty value
  // takes the null event and writes true.
  SendOutcome(*this, !ValueOf(gameObject), isNullEvent, isNotNullEvent, result);
}

void GameObjectIsVisible::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  trueEvent.reset();
  falseEvent.reset();
  result = NoneVar<FsmBool>();
  everyFrame = false;
}

void GameObjectIsVisible::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoTest(); });
}

void GameObjectIsVisible::OnUpdate() { DoTest(); }

void GameObjectIsVisible::DoTest() {
  // GetRenderer below relies on this call having succeeded for the current target. When it fails
  // there is no outcome, so a missing renderer is not reported as invisible.
  if (!UpdateCache(Fsm->GetOwnerDefaultTarget(gameObject.get()))) return;
  SendOutcome(*this, GetRenderer()->isVisible(), trueEvent, falseEvent, result);
}

// ---- switches ---------------------------------------------------------------------------

void EnumSwitch::Reset() {
  enumVariable.reset();
  // Both lists become empty here, while the other switches go back to one case with one unset
  // event. An action in this state matches nothing.
  compareTo.clear();
  events.clear();
  everyFrame = false;
}

void EnumSwitch::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoSwitch(); });
}

void EnumSwitch::OnUpdate() { DoSwitch(); }

void EnumSwitch::DoSwitch() {
  if (!Given(enumVariable)) return;
  const engine::rt::Box value = enumVariable->Value();
  // A case that is not given is skipped. Without that test it would read as an empty box, which
  // could then be compared equal to an empty value of the variable.
  SendFirstMatch(*this, compareTo, events, [&](const Var<FsmEnum>& c) { return Given(c) && EnumValueOf(c) == value; });
}

// Starts with one case and one empty event slot, so that the two lists line up by index from the
// beginning. Reset restores the same shape.
FloatSwitch::FloatSwitch() : lessThan{std::make_shared<FsmFloat>()}, events(1) {}

void FloatSwitch::Reset() {
  floatVariable.reset();
  // Creates a new case variable instead of clearing the old one, so a holder of the old variable
  // is not affected by the reset.
  lessThan = {std::make_shared<FsmFloat>()};
  events.assign(1, nullptr);
  everyFrame = false;
}

void FloatSwitch::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoSwitch(); });
}

void FloatSwitch::OnUpdate() { DoSwitch(); }

void FloatSwitch::DoSwitch() {
  if (!Given(floatVariable)) return;
  const float value = floatVariable->Value;
  // The limits are exclusive and tried in list order, so they should rise. With 10 and 20, the
  // value 5 takes case 0, 10 and 15 take case 1, and 20 takes none. With 20 before 10, the second
  // case could never be reached.
  SendFirstMatch(*this, lessThan, events, [&](const Var<FsmFloat>& c) { return value < ValueOf(c); });
}

IntSwitch::IntSwitch() : compareTo{std::make_shared<FsmInt>()}, events(1) {}

void IntSwitch::Reset() {
  intVariable.reset();
  compareTo = {std::make_shared<FsmInt>()};
  // One unset event, matching the one case above. If that case matches, the search ends without
  // sending anything.
  events.assign(1, nullptr);
  everyFrame = false;
}

void IntSwitch::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoSwitch(); });
}

void IntSwitch::OnUpdate() { DoSwitch(); }

void IntSwitch::DoSwitch() {
  if (!Given(intVariable)) return;
  const std::int32_t value = intVariable->Value;
  // For duplicate cases the first one wins: with 1, 2, 2 and the value 2, the event at index 1 is
  // sent and the one at index 2 is not.
  SendFirstMatch(*this, compareTo, events, [&](const Var<FsmInt>& c) { return value == ValueOf(c); });
}

StringSwitch::StringSwitch() : compareTo{std::make_shared<FsmString>()}, events(1) {}

void StringSwitch::Reset() {
  stringVariable.reset();
  compareTo = {std::make_shared<FsmString>()};
  events.assign(1, nullptr);
  everyFrame = false;
}

void StringSwitch::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoSwitch(); });
}

void StringSwitch::OnUpdate() { DoSwitch(); }

void StringSwitch::DoSwitch() {
  if (!Given(stringVariable)) return;
  // Kept as an optional so that a text that is none stays different from the empty text. TextOf
  // would merge the two, as it does in StringContains.
  const std::optional<std::string> value = stringVariable->Value;
  SendFirstMatch(*this, compareTo, events, [&](const Var<FsmString>& c) { return value == ValueOf(c); });
}

GameObjectTagSwitch::GameObjectTagSwitch() : tags{std::make_shared<FsmString>()}, events(1) {}

void GameObjectTagSwitch::Reset() {
  gameObject.reset();
  tags = {std::make_shared<FsmString>()};
  events.assign(1, nullptr);
  everyFrame = false;
}

void GameObjectTagSwitch::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoSwitch(); });
}

void GameObjectTagSwitch::OnUpdate() { DoSwitch(); }

void GameObjectTagSwitch::DoSwitch() {
  const engine::Ref<engine::GameObject> go = ValueOf(gameObject);
  // Needed before the tag is read. With no object no case is tried, so even a case with an empty
  // text does not match.
  if (!go) return;
  const std::string& objectTag = go->tag();
  // Compares the tag's text with each case in turn and does not call CompareTag as
  // GameObjectCompareTag does. The match is exact, and the first equal case decides.
  SendFirstMatch(*this, tags, events, [&](const Var<FsmString>& c) { return ValueOf(c) == objectTag; });
}

// ---- machine state tests ----------------------------------------------------------------

LudomatFSM* CachedFsmLookup::Get(const engine::Ref<engine::GameObject>& gameObject, const std::string& fsmName) {
  // Returns before the stored object is touched. If the variable becomes empty for a while and
  // then holds the same object again, the earlier search result is used without a new search.
  if (!gameObject) return nullptr;
  // A search takes place only when the object differs from the last one. Its outcome is kept even
  // if nothing was found, and a new fsmName on the same object does not start another search.
  if (gameObject != gameObject_) {
    gameObject_ = gameObject;
    fsm_ = ActionUtil::FindFsmOnGameObject(gameObject, fsmName);
  }
  // The cast gives null for a null pointer and for a component that is not a LudomatFSM, so
  // callers have one value to check for all failures.
  return dynamic_cast<LudomatFSM*>(fsm_.existing());
}

FsmStateSwitch::FsmStateSwitch() : stateNames{std::make_shared<FsmString>()}, events(1) {}

void FsmStateSwitch::Reset() {
  // Only the parameters are reset; lookup_ keeps its object and host, and is renewed when another
  // object is passed in.
  gameObject.reset();
  fsmName.reset();
  stateNames = {std::make_shared<FsmString>()};
  events.assign(1, nullptr);
  everyFrame = false;
}

void FsmStateSwitch::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoSwitch(); });
}

void FsmStateSwitch::OnUpdate() { DoSwitch(); }

void FsmStateSwitch::DoSwitch() {
  LudomatFSM* host = lookup_.Get(ValueOf(gameObject), TextOf(fsmName));
  // Without a host there is no state to compare, so no case is tried, not even one with an empty
  // name.
  if (host == nullptr) return;
  // The active state is read once, so the cases are all compared with the same name.
  const std::string active = host->ActiveStateName();
  // A case that names no variable reads as the empty text, the name of no active state.
  SendFirstMatch(*this, stateNames, events, [&](const Var<FsmString>& c) { return ValueOf(c) == active; });
}

void FsmStateTest::Reset() {
  gameObject.reset();
  fsmName.reset();
  stateName.reset();
  trueEvent.reset();
  falseEvent.reset();
  result = NoneVar<FsmBool>();
  everyFrame = false;
}

void FsmStateTest::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoTest(); });
}

void FsmStateTest::OnUpdate() { DoTest(); }

void FsmStateTest::DoTest() {
  LudomatFSM* host = lookup_.Get(ValueOf(gameObject), TextOf(fsmName));
  // A missing machine is not the same as a machine in another state: the false event is not sent
  // and result keeps its value.
  if (host == nullptr) return;
  // The answer is taken before the event goes out, so the result written afterwards describes the
  // state as it was at the test, even if the event leads to a change of state.
  const bool in = host->ActiveStateName() == TextOf(stateName);
  SendIfSet(*this, in ? trueEvent : falseEvent);
  SetResult(result, in);
}

// ---- registration -----------------------------------------------------------------------

void RegisterLogicActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  // The category and hint attributes are built once and passed to many registrations below, so a
  // change to one of them affects every action or field that uses it.
  const auto logic = ActionCategoryAttribute(ActionCategory::Logic);
  const auto required = ParamRequiredAttribute();
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);
  const auto tagHint = ParamEditorHintAttribute(ParamEditorHint::Tag);
  const auto fsmNameHint = ParamEditorHintAttribute(ParamEditorHint::FsmName);

  // The text names belong to the registry and are not tied to the C++ members by the compiler, so
  // renaming a member does not rename its field. The base given here is the class's real base
  // type.
  reg.type<BoolAllTrue>(ns, "BoolAllTrue")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("bools", &BoolAllTrue::bools, required)
      .field("event", &BoolAllTrue::event)
      .field("result", &BoolAllTrue::result, store)
      .field("everyFrame", &BoolAllTrue::everyFrame);
  reg.type<BoolAnyTrue>(ns, "BoolAnyTrue")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("bools", &BoolAnyTrue::bools, required)
      .field("event", &BoolAnyTrue::event)
      .field("result", &BoolAnyTrue::result, store)
      .field("everyFrame", &BoolAnyTrue::everyFrame);
  reg.type<BoolNoneTrue>(ns, "BoolNoneTrue")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("bools", &BoolNoneTrue::bools, required)
      .field("event", &BoolNoneTrue::event)
      .field("result", &BoolNoneTrue::result, store)
      .field("everyFrame", &BoolNoneTrue::everyFrame);
  reg.type<BoolTest>(ns, "BoolTest")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("boolVariable", &BoolTest::boolVariable, required)
      .field("isTrueEvent", &BoolTest::isTrueEvent)
      .field("isFalseEvent", &BoolTest::isFalseEvent)
      .field("everyFrame", &BoolTest::everyFrame);

  // The five change watchers register no everyFrame field, because they have none: watching from
  // update to update is how they work.
  reg.type<BoolChanged>(ns, "BoolChanged")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("boolVariable", &BoolChanged::boolVariable, required)
      .field("changedEvent", &BoolChanged::changedEvent)
      .field("result", &BoolChanged::result, store);
  reg.type<FloatChanged>(ns, "FloatChanged")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("floatVariable", &FloatChanged::floatVariable, required)
      .field("changedEvent", &FloatChanged::changedEvent)
      .field("result", &FloatChanged::result, store);
  reg.type<IntChanged>(ns, "IntChanged")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("intVariable", &IntChanged::intVariable, required)
      .field("changedEvent", &IntChanged::changedEvent)
      .field("result", &IntChanged::result, store);
  reg.type<StringChanged>(ns, "StringChanged")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("stringVariable", &StringChanged::stringVariable, required)
      .field("changedEvent", &StringChanged::changedEvent)
      .field("result", &StringChanged::result, store);
  reg.type<GameObjectChanged>(ns, "GameObjectChanged")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("gameObject", &GameObjectChanged::gameObject, required)
      .field("changedEvent", &GameObjectChanged::changedEvent)
      .field("result", &GameObjectChanged::result, store);

  reg.type<FloatCompare>(ns, "FloatCompare")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("firstFloat", &FloatCompare::firstFloat, required)
      .field("secondFloat", &FloatCompare::secondFloat, required)
      .field("tolerance", &FloatCompare::tolerance, required)
      .field("equalEvent", &FloatCompare::equalEvent)
      .field("lessThanEvent", &FloatCompare::lessThanEvent)
      .field("greaterThanEvent", &FloatCompare::greaterThanEvent)
      .field("everyFrame", &FloatCompare::everyFrame);
  reg.type<IntCompare>(ns, "IntCompare")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("firstInt", &IntCompare::firstInt, required)
      .field("secondInt", &IntCompare::secondInt, required)
      .field("equalEvent", &IntCompare::equalEvent)
      .field("lessThanEvent", &IntCompare::lessThanEvent)
      .field("greaterThanEvent", &IntCompare::greaterThanEvent)
      .field("everyFrame", &IntCompare::everyFrame);
  reg.type<FloatSignTest>(ns, "FloatSignTest")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("floatVariable", &FloatSignTest::floatVariable, required)
      .field("isPositiveEvent", &FloatSignTest::isPositiveEvent)
      .field("isNegativeEvent", &FloatSignTest::isNegativeEvent)
      .field("everyFrame", &FloatSignTest::everyFrame);
  // compareToEnum is not marked as required, in line with DoCompare, which does nothing while that
  // parameter is missing.
  reg.type<EnumCompare>(ns, "EnumCompare")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("enumVariable", &EnumCompare::enumVariable, required)
      .field("compareToEnum", &EnumCompare::compareToEnum)
      .field("equalEvent", &EnumCompare::equalEvent)
      .field("notEqualEvent", &EnumCompare::notEqualEvent)
      .field("result", &EnumCompare::result, store)
      .field("everyFrame", &EnumCompare::everyFrame);
  reg.type<StringCompare>(ns, "StringCompare")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("stringVariable", &StringCompare::stringVariable, required)
      .field("compareToString", &StringCompare::compareToString)
      .field("equalEvent", &StringCompare::equalEvent)
      .field("notEqualEvent", &StringCompare::notEqualEvent)
      .field("result", &StringCompare::result, store)
      .field("everyFrame", &StringCompare::everyFrame);
  reg.type<StringContains>(ns, "StringContains")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("stringVariable", &StringContains::stringVariable, required)
      .field("containedString", &StringContains::containedString, required)
      .field("trueEvent", &StringContains::trueEvent)
      .field("falseEvent", &StringContains::falseEvent)
      .field("result", &StringContains::result, store)
      .field("everyFrame", &StringContains::everyFrame);
  reg.type<ObjectCompare>(ns, "ObjectCompare")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("objectVariable", &ObjectCompare::objectVariable, required)
      .field("compareToObject", &ObjectCompare::compareToObject, required)
      .field("equalEvent", &ObjectCompare::equalEvent)
      .field("notEqualEvent", &ObjectCompare::notEqualEvent)
      .field("result", &ObjectCompare::result, store)
      .field("everyFrame", &ObjectCompare::everyFrame);
  reg.type<GameObjectCompare>(ns, "GameObjectCompare")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("gameObject", &GameObjectCompare::gameObject, required)
      .field("compareToGameObject", &GameObjectCompare::compareToGameObject, required)
      .field("equalEvent", &GameObjectCompare::equalEvent)
      .field("notEqualEvent", &GameObjectCompare::notEqualEvent)
      .field("result", &GameObjectCompare::result, store)
      .field("everyFrame", &GameObjectCompare::everyFrame);

  reg.type<GameObjectCompareTag>(ns, "GameObjectCompareTag")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("gameObject", &GameObjectCompareTag::gameObject, required)
      .field("tag", &GameObjectCompareTag::tag, required, tagHint)
      .field("trueEvent", &GameObjectCompareTag::trueEvent)
      .field("falseEvent", &GameObjectCompareTag::falseEvent)
      .field("result", &GameObjectCompareTag::result, store)
      .field("everyFrame", &GameObjectCompareTag::everyFrame);
  reg.type<GameObjectHasChildren>(ns, "GameObjectHasChildren")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("gameObject", &GameObjectHasChildren::gameObject, required)
      .field("trueEvent", &GameObjectHasChildren::trueEvent)
      .field("falseEvent", &GameObjectHasChildren::falseEvent)
      .field("result", &GameObjectHasChildren::result, store)
      .field("everyFrame", &GameObjectHasChildren::everyFrame);
  // There is no everyFrame field here, since the action finishes in OnEnter.
  reg.type<GameObjectIsChildOf>(ns, "GameObjectIsChildOf")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("gameObject", &GameObjectIsChildOf::gameObject, required)
      .field("parent", &GameObjectIsChildOf::parent, required)
      .field("trueEvent", &GameObjectIsChildOf::trueEvent)
      .field("falseEvent", &GameObjectIsChildOf::falseEvent)
      .field("result", &GameObjectIsChildOf::result, store);
  reg.type<GameObjectIsNull>(ns, "GameObjectIsNull")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("gameObject", &GameObjectIsNull::gameObject, required)
      .field("isNullEvent", &GameObjectIsNull::isNullEvent)
      .field("isNotNullEvent", &GameObjectIsNull::isNotNullEvent)
      .field("result", &GameObjectIsNull::result, store)
      .field("everyFrame", &GameObjectIsNull::everyFrame);

  // The base differs from that of the other actions: UpdateCache and GetRenderer come from the
  // cached component class for renderers, and it is registered as the base accordingly.
  reg.type<GameObjectIsVisible>(ns, "GameObjectIsVisible")
      .base<CachedComponentAction<engine::Renderer>>()
      .attributes(logic)
      .field("gameObject", &GameObjectIsVisible::gameObject, required)
      .field("trueEvent", &GameObjectIsVisible::trueEvent)
      .field("falseEvent", &GameObjectIsVisible::falseEvent)
      .field("result", &GameObjectIsVisible::result, store)
      .field("everyFrame", &GameObjectIsVisible::everyFrame);

  reg.type<EnumSwitch>(ns, "EnumSwitch")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("enumVariable", &EnumSwitch::enumVariable, required)
      .field("compareTo", &EnumSwitch::compareTo)
      .field("events", &EnumSwitch::events)
      .field("everyFrame", &EnumSwitch::everyFrame);
  // lessThan and events are two separate lists in the registry, with nothing here to keep them
  // equally long. That is why SendFirstMatch checks the index against the events.
  reg.type<FloatSwitch>(ns, "FloatSwitch")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("floatVariable", &FloatSwitch::floatVariable, required)
      .field("lessThan", &FloatSwitch::lessThan)
      .field("events", &FloatSwitch::events)
      .field("everyFrame", &FloatSwitch::everyFrame);
  reg.type<IntSwitch>(ns, "IntSwitch")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("intVariable", &IntSwitch::intVariable, required)
      .field("compareTo", &IntSwitch::compareTo)
      .field("events", &IntSwitch::events)
      .field("everyFrame", &IntSwitch::everyFrame);
  reg.type<StringSwitch>(ns, "StringSwitch")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("stringVariable", &StringSwitch::stringVariable, required)
      .field("compareTo", &StringSwitch::compareTo)
      .field("events", &StringSwitch::events)
      .field("everyFrame", &StringSwitch::everyFrame);
  // The tag hint is placed on the whole list of tags, whereas GameObjectCompareTag has it on a
  // single value.
  reg.type<GameObjectTagSwitch>(ns, "GameObjectTagSwitch")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("gameObject", &GameObjectTagSwitch::gameObject, required)
      .field("tags", &GameObjectTagSwitch::tags, tagHint)
      .field("events", &GameObjectTagSwitch::events)
      .field("everyFrame", &GameObjectTagSwitch::everyFrame);
  // Only the parameters are registered; the lookup_ member that remembers the host is working
  // state and stays out of the registry.
  reg.type<FsmStateSwitch>(ns, "FsmStateSwitch")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("gameObject", &FsmStateSwitch::gameObject, required)
      .field("fsmName", &FsmStateSwitch::fsmName, fsmNameHint)
      .field("stateNames", &FsmStateSwitch::stateNames)
      .field("events", &FsmStateSwitch::events)
      .field("everyFrame", &FsmStateSwitch::everyFrame);
  reg.type<FsmStateTest>(ns, "FsmStateTest")
      .base<FsmStateAction>()
      .attributes(logic)
      .field("gameObject", &FsmStateTest::gameObject, required)
      .field("fsmName", &FsmStateTest::fsmName, fsmNameHint)
      .field("stateName", &FsmStateTest::stateName)
      .field("trueEvent", &FsmStateTest::trueEvent)
      .field("falseEvent", &FsmStateTest::falseEvent)
      .field("result", &FsmStateTest::result, store)
      .field("everyFrame", &FsmStateTest::everyFrame);
}

}  // namespace ludomat::actions
