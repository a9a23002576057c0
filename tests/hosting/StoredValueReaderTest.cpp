// Reading stored values back into action fields: which object a field gets for each kind
// (the store's own object, a copy, the machine's variable of the stored name, a new
// default), the byte and list forms of the two data versions, arrays and class values read
// from the entries that follow, and the types no stored form covers.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/FsmVariableSet.h"
#include "engine/math/Color.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/TypeBuilder.h"
#include "hosting/RebuildTexts.h"
#include "hosting/ReflectionUtil.h"
#include "hosting/StoredValueReader.h"
#include "tests/hosting/ActionRebuildTest.h"

namespace ludomat::testing::rebuild {
namespace {

using Texts = std::vector<std::string>;

// Each test builds actions in memory, saves them with StoredState under data version 1 or 2, and
// compares the fields of the rebuilt actions with the store's entries and the machine's variables.
// Pointer comparisons tell a shared object from a copy, value comparisons show that the right
// entry was read, and Errors() gives the texts logged on the way. Machine variables are put in
// place after saving and before Rebuild, as names are resolved during the rebuild. Several tests
// change names, lengths or class names in the saved store first, to see how far a mismatch
// spreads. The last part registers action classes of its own with a second base class, to cover
// inherited fields and fields at shifted offsets.
class StoredValueTest : public RebuildTest {};

// Sets nearly every field to something recognisable and leaves curve and enumVar null on purpose,
// so that one rebuild passes through shared, resolved, copied and missing entries.
TEST_F(StoredValueTest, Version2SharesUnnamedEntriesAndResolvesNamedOnes) {
  auto cube = engine::GameObject::Create("Cube");
  auto action = std::make_shared<EveryKindAction>();
  auto& a = *action;
  a.count = 7;
  a.flag = true;
  a.amount = 1.25f;
  a.tint = engine::Color(0.1f, 0.2f, 0.3f, 0.4f);
  a.mode = static_cast<Mode>(7);  // no member has that number
  a.point = engine::Vector2(1, 2);
  a.position = engine::Vector3(3, 4, 5);
  a.plane = engine::Vector4(6, 7, 8, 9);
  a.area = engine::Rect(1, 2, 3, 4);
  a.name = std::make_shared<FsmString>("greeting");
  a.gameObject = cube;
  a.owner = std::make_shared<FsmOwnerRef>();
  a.owner->GameObject = std::make_shared<FsmGameObject>("player");  // option 0: kept as stored
  a.call = std::make_shared<FunctionCallParams>();
  a.call->ColorParameter = std::make_shared<FsmColor>("shade");
  a.call->IntParameter = std::make_shared<FsmInt>("lives");
  a.curve = nullptr;
  a.object = FsmObject::FromRaw(cube);
  // The object field and the material both land in ObjectVars, as entries 0 and 1; the checks
  // below rely on that order.
  auto material = std::make_shared<FsmMaterial>();
  material->Value = engine::Ref<engine::Object>(cube);
  a.material = material;
  a.eventTarget = std::make_shared<FsmEventTarget>();
  a.eventTarget->fsmName = std::make_shared<FsmString>("greeting");
  a.layout = std::make_shared<GuiLayoutOptionParam>();
  a.any = std::make_shared<FsmVariable>();
  // Only the name is given, no type: the rebuild has to find the machine's int variable "lives"
  // from it.
  a.any->VariableName = "lives";
  a.enumVar = nullptr;
  // One unnamed and one named element, because every element follows the rule for its own kind of
  // entry: the first keeps its stored 1.5, the second becomes the machine's "speed".
  a.floats = {FsmFloat::FromRaw(1.5f), std::make_shared<FsmFloat>("speed")};

  auto state = StoredState(2, {action});
  // These are new objects with the same names as the action's variables. A field that points at
  // one of them can only have got it by name lookup, not by keeping what was stored. No "player"
  // is added, so the owner's variable has nothing to resolve to either way.
  auto greeting = std::make_shared<FsmString>("greeting");
  auto lives = std::make_shared<FsmInt>("lives");
  auto shade = std::make_shared<FsmColor>("shade");
  auto speed = std::make_shared<FsmFloat>("speed");
  fsm->Variables->StringVariables = {greeting};
  fsm->Variables->IntVariables = {lives};
  fsm->Variables->ColorVariables = {shade};
  fsm->Variables->FloatVariables = {speed};

  const ActionParamData& s = *state->ActionData;
  auto r = As<EveryKindAction>(Rebuild(*state).at(0));
  ASSERT_NE(r, nullptr);
  // Null fields and the unknown enum number are ordinary input: neither logs an error.
  EXPECT_EQ(Errors(), Texts{});
  EXPECT_EQ(r->count, 7);
  EXPECT_TRUE(r->flag);
  EXPECT_EQ(r->amount, 1.25f);
  EXPECT_EQ(r->tint, engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
  // The number comes back as it was stored, without being matched against the enum's members.
  EXPECT_EQ(static_cast<int>(r->mode), 7);
  EXPECT_EQ(r->point, engine::Vector2(1, 2));
  EXPECT_EQ(r->position, engine::Vector3(3, 4, 5));
  EXPECT_EQ(r->plane, engine::Vector4(6, 7, 8, 9));
  EXPECT_EQ(r->area, engine::Rect(1, 2, 3, 4));
  // Named variables are the machine's own.
  EXPECT_EQ(r->name.get(), greeting.get());
  EXPECT_EQ(r->eventTarget->fsmName.get(), greeting.get());
  EXPECT_EQ(r->call->ColorParameter.get(), shade.get());
  EXPECT_EQ(r->call->IntParameter.get(), lives.get());
  EXPECT_EQ(r->any->NamedVar().get(), lives.get());
  EXPECT_EQ(r->floats.at(1).get(), speed.get());
  // Unnamed entries are the store's own objects, the same on every rebuild.
  EXPECT_EQ(r->gameObject.get(), s.GameObjectVars->at(0).get());
  EXPECT_EQ(r->gameObject->Value, cube);
  EXPECT_EQ(r->floats.at(0)->Value, 1.5f);
  EXPECT_EQ(r->object.get(), s.ObjectVars->at(0).get());
  EXPECT_EQ(r->owner.get(), s.OwnerRefs->at(0).get());
  EXPECT_EQ(r->owner->GameObject->Name, "player");  // option 0 resolves nothing
  // Materials and textures are copies of their plain object entries.
  ASSERT_NE(r->material, nullptr);
  // Both pointers are cast to const void* so that plain addresses are compared, whatever the two
  // static types are.
  EXPECT_NE(static_cast<const void*>(r->material.get()), static_cast<const void*>(s.ObjectVars->at(1).get()));
  EXPECT_EQ(r->material->Value, engine::Ref<engine::Object>(cube));
  // Missing entries give new defaults.
  ASSERT_NE(r->curve, nullptr);
  ASSERT_NE(r->enumVar, nullptr);
  EXPECT_EQ(r->enumVar->Name, "");

  // A second rebuild of the same store hands out the same unnamed objects, so a value changed
  // through one rebuilt action is seen by the other.
  auto again = As<EveryKindAction>(Rebuild(*state).at(0));
  EXPECT_EQ(again->gameObject.get(), r->gameObject.get());
  EXPECT_EQ(again->owner.get(), r->owner.get());
}

TEST_F(StoredValueTest, OwnerReferenceWithOptionResolvesItsVariable) {
  auto action = std::make_shared<EveryKindAction>();
  action->owner = std::make_shared<FsmOwnerRef>();
  // The only difference from the owner in the test above, where option 0 keeps the stored
  // "player". With option 1 the nested variable is looked up by name and replaced by the
  // machine's.
  action->owner->OwnerOption = 1;
  action->owner->GameObject = std::make_shared<FsmGameObject>("player");
  auto state = StoredState(2, {action});
  auto player = std::make_shared<FsmGameObject>("player");
  fsm->Variables->GameObjectVariables = {player};
  auto r = As<EveryKindAction>(Rebuild(*state).at(0));
  EXPECT_EQ(r->owner->GameObject.get(), player.get());
}

// Once an action has the machine's variable, a named entry that only its store holds is
// swapped for an alike one another store holds; entries that differ in what is stored,
// literals (the action's own object) and entries held elsewhere stay each store's own.
TEST_F(StoredValueTest, AlikeNamedEntriesOnlyTheirStoresHoldAreShared) {
  // Keeps each round's machine reachable after the lambda returns, in the order a, b, c, d. The
  // last rebuild needs the machine of b, which is machines[1].
  std::vector<std::shared_ptr<Fsm>> machines;
  // Runs one full round: save an action with a named float and a literal int, give the machine its
  // own "speed", rebuild. A non-null held receives a second owner of the stored float, which makes
  // that entry one that is not held by its store alone.
  const auto rebuilt = [&](float storedValue, std::shared_ptr<FsmFloat>* held = nullptr) {
    auto action = std::make_shared<VersionedAction>();
    action->floatVar = std::make_shared<FsmFloat>("speed");
    action->floatVar->Value = storedValue;
    action->intVar = FsmInt::FromRaw(3);
    if (held != nullptr) *held = action->floatVar.shared();
    auto state = StoredState(2, {action});
    // The original action still owns the FsmFloat it was saved with. Without this reset the store
    // would not be the only holder, and the entry could not be swapped for a shared one.
    action.reset();
    auto speed = std::make_shared<FsmFloat>("speed");
    fsm->Variables->FloatVariables = {speed};
    machines.push_back(fsm);
    auto loaded = std::dynamic_pointer_cast<VersionedAction>(Rebuild(*state).at(0));
    EXPECT_EQ(loaded->floatVar.get(), speed.get());
    // The literal has no name to resolve, so the loaded action works directly on the store's
    // object.
    EXPECT_EQ(loaded->intVar.get(), state->ActionData->IntVars->at(0).get());
    return std::make_pair(state, loaded);
  };
  // a and b are alike and end up with one entry; c differs by its value 9; d equals a in name and
  // value but is also held by the test, so it keeps its own.
  auto [a, actionA] = rebuilt(2.0f);
  auto [b, actionB] = rebuilt(2.0f);
  auto [c, actionC] = rebuilt(9.0f);
  std::shared_ptr<FsmFloat> held;
  auto [d, actionD] = rebuilt(2.0f, &held);

  // Reads the store anew at each call, so the checks see the entries as they are after all four
  // rounds.
  const auto entry = [](const std::shared_ptr<FsmState>& state) { return state->ActionData->FloatVars->at(0); };
  EXPECT_EQ(entry(a), entry(b));
  EXPECT_NE(entry(c), entry(a));
  EXPECT_EQ(entry(c)->Value, 9.0f);
  // Still the very object the action was saved with: a swap would have left the outside holder
  // with a variable the store no longer uses.
  EXPECT_EQ(entry(d), held);
  // Both ints are an unnamed 3, yet they stay apart. They are the live variables of two actions,
  // and sharing them would let one action's writes change the other.
  EXPECT_NE(actionA->intVar.get(), actionB->intVar.get());
  EXPECT_EQ(entry(b)->Name, "speed");
  EXPECT_EQ(entry(b)->Value, 2.0f);
  // A rebuild of a store holding a shared entry reads it as before.
  auto again = std::dynamic_pointer_cast<VersionedAction>(Rebuild(*b).at(0));
  // The shared entry supplies only the name; the variable comes from the machine of the state
  // being rebuilt, so sharing across stores does not mix machines.
  EXPECT_EQ(again->floatVar.get(), machines[1]->Variables->FloatVariables.at(0).get());
  EXPECT_EQ(Errors(), Texts{});
}

// Literals are checked by value and the named int by identity, since its name has to survive the
// byte form for the lookup among the machine's IntVariables to work. The fields left unset go
// through the same path, and rectVar shows that they still get a variable.
TEST_F(StoredValueTest, Version1ReadsVariablesTextsAndEventsFromBytes) {
  auto action = std::make_shared<VersionedAction>();
  action->floatVar = 2.5f;
  action->intVar = std::make_shared<FsmInt>("speed");
  action->boolVar = true;
  action->vector3Var = engine::Vector3(1, 2, 3);
  action->colorVar = engine::Color(1, 0, 0, 1);
  action->sendEvent = FsmEvent::GetFsmEvent("GO");
  action->text = "hi";
  auto state = StoredState(1, {action});
  auto speed = std::make_shared<FsmInt>("speed");
  fsm->Variables->IntVariables = {speed};
  auto r = As<VersionedAction>(Rebuild(*state).at(0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Errors(), Texts{});
  EXPECT_EQ(r->floatVar->Value, 2.5f);
  EXPECT_EQ(r->intVar.get(), speed.get());
  EXPECT_TRUE(r->boolVar->Value);
  EXPECT_EQ(r->vector3Var->Value, engine::Vector3(1, 2, 3));
  EXPECT_EQ(r->colorVar->Value, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(r->sendEvent.get(), FsmEvent::GetFsmEvent("GO").get());
  EXPECT_EQ(r->text, "hi");
  ASSERT_NE(r->rectVar, nullptr);
}

// A variable set to use a variable but naming none reads as its kind's empty value,
// whatever value was stored with it: in both data versions, for every kind, inside the
// records too.
template <class V, class R>
std::shared_ptr<V> NoneHolding(const R& value) {
  auto variable = std::make_shared<V>();
  // The flag without a name is what makes a variable none. The value set next should differ from
  // the kind's empty value, or a reader that wrongly kept it would go unnoticed.
  variable->UseVariable = true;
  variable->Value = value;
  return variable;
}

TEST_F(StoredValueTest, ANoneVariableReadsAsItsKindsEmptyValue) {
  // The two versions take their values from different places, bytes in version 1 and typed lists
  // in version 2, so the rule has to hold in both.
  for (const std::int32_t version : {1, 2}) {
    SCOPED_TRACE(version);
    auto action = std::make_shared<VersionedAction>();
    action->floatVar = NoneHolding<FsmFloat>(2.5f);
    action->intVar = NoneHolding<FsmInt>(3);
    action->boolVar = NoneHolding<FsmBool>(true);
    action->vector2Var = NoneHolding<FsmVector2>(engine::Vector2(1, 2));
    action->vector3Var = NoneHolding<FsmVector3>(engine::Vector3(1, 2, 3));
    action->rectVar = NoneHolding<FsmRect>(engine::Rect(1, 2, 3, 4));
    action->quaternionVar = NoneHolding<FsmQuaternion>(engine::Quaternion(0, 0, 0, 1));
    action->colorVar = NoneHolding<FsmColor>(engine::Color(1, 0, 0, 0.5f));
    auto state = StoredState(version, {action});
    auto r = As<VersionedAction>(Rebuild(*state).at(0));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Errors(), Texts{});
    // Only the value is dropped: the variable is still marked as none after the rebuild.
    EXPECT_TRUE(r->floatVar->IsNone());
    EXPECT_EQ(r->floatVar->Value, 0.0f);
    EXPECT_EQ(r->intVar->Value, 0);
    EXPECT_FALSE(r->boolVar->Value);
    EXPECT_EQ(r->vector2Var->Value, engine::Vector2());
    EXPECT_EQ(r->vector3Var->Value, engine::Vector3());
    EXPECT_EQ(r->rectVar->Value, engine::Rect());
    const engine::Quaternion q = r->quaternionVar->Value;
    // The empty quaternion is all zeros, not the identity. The stored value was (0, 0, 0, 1), so a
    // kept value would show up in w.
    EXPECT_TRUE(q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0);
    // Compared with a new FsmColor instead of a written-out colour, so that the check follows that
    // class's own default.
    EXPECT_EQ(r->colorVar->Value, FsmColor().Value);
  }

  // The kinds below belong to another action class and are checked in version 2 only, among them
  // array elements and variables nested in records.
  auto cube = engine::GameObject::Create("Cube");
  auto action = std::make_shared<EveryKindAction>();
  action->name = NoneHolding<FsmString>(std::optional<std::string>("text"));
  action->gameObject = NoneHolding<FsmGameObject>(cube);
  action->object = NoneHolding<FsmObject>(engine::Ref<engine::Object>(cube));
  action->material = NoneHolding<FsmMaterial>(engine::Ref<engine::Object>(cube));
  auto items = std::make_shared<FsmArray>();
  items->setElementType(VariableType::Int);
  // Two elements are stored so that the length 0 expected below can only come from the none rule.
  items->Resize(2);
  items->UseVariable = true;
  action->array = items;
  auto level = std::make_shared<FsmEnum>("", ReflectionUtil::GetGlobalType("Fixtures.Mode"), 5);
  level->UseVariable = true;
  action->enumVar = level;
  action->floats = {NoneHolding<FsmFloat>(1.5f)};
  action->owner = std::make_shared<FsmOwnerRef>();
  // The owner's option is left at its default, so this variable is not looked up by name; its
  // value is emptied all the same.
  action->owner->GameObject = NoneHolding<FsmGameObject>(cube);
  action->eventTarget = std::make_shared<FsmEventTarget>();
  action->eventTarget->excludeSelf = NoneHolding<FsmBool>(true);
  action->any = std::make_shared<FsmVariable>();
  action->any->setType(VariableType::Float);
  // An FsmVariable keeps its value in a field per type, so the stored 2.5 sits in floatValue and
  // has to read as 0 through GetValue().
  action->any->floatValue = 2.5f;
  action->any->UseVariable = true;
  auto state = StoredState(2, {action});
  auto r = As<EveryKindAction>(Rebuild(*state).at(0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Errors(), Texts{});
  // A none string holds an empty text, which is not the same as holding no text at all.
  EXPECT_EQ(r->name->Value, std::optional<std::string>(""));
  EXPECT_FALSE(r->gameObject->Value.isSet());
  EXPECT_FALSE(r->object->Value.isSet());
  EXPECT_FALSE(r->material->Value.isSet());
  EXPECT_EQ(r->array->Length(), 0);
  EXPECT_EQ(r->enumVar->IntValue, 0);
  ASSERT_EQ(r->floats.size(), 1u);
  EXPECT_EQ(r->floats[0]->Value, 0.0f);
  EXPECT_FALSE(r->owner->GameObject->Value.isSet());
  EXPECT_FALSE(r->eventTarget->excludeSelf->Value);
  EXPECT_TRUE(r->any->GetValue().Equals(engine::rt::Box(0.0f)));
}

TEST_F(StoredValueTest, EventNamesAndTexts) {
  // Version 2 with an empty text list reads texts and event names from the byte data.
  auto action = std::make_shared<VersionedAction>();
  action->sendEvent = FsmEvent::GetFsmEvent("Stored");
  action->text = "from bytes";
  auto state = StoredState(1, {action});
  // The store was written in the version 1 form. Raising the machine's version afterwards makes
  // the reader apply the version 2 rules to data that has only bytes.
  fsm->DataVersion = 2;
  // Creates a list that is present but has no entries; this is the case that sends the reader back
  // to the bytes.
  state->ActionData->Texts.emplace();
  auto r = As<VersionedAction>(Rebuild(*state).at(0));
  EXPECT_EQ(r->text, "from bytes");
  EXPECT_EQ(r->sendEvent->Name(), "Stored");
  // Typed variables of version 2 read the (absent) lists: new defaults.
  ASSERT_NE(r->floatVar, nullptr);
  EXPECT_EQ(r->floatVar->Value, 0.0f);

  // An empty event name gives no event; a name not registered yet is registered.
  auto named = std::make_shared<VersionedAction>();
  auto unnamed = std::make_shared<VersionedAction>();
  auto state2 = StoredState(2, {named, unnamed});
  // Entry 0 is the event name of the first action. The second action's name stays empty, which
  // gives the two cases checked below from one store.
  state2->ActionData->Texts->at(0) = "BrandNew";
  auto rebuilt = Rebuild(*state2);
  // The lookup comes after the rebuild and returns the same object, so the reader's event is the
  // registered one and not a private event of equal name.
  EXPECT_EQ(As<VersionedAction>(rebuilt.at(0))->sendEvent.get(), FsmEvent::GetFsmEvent("BrandNew").get());
  EXPECT_EQ(As<VersionedAction>(rebuilt.at(1))->sendEvent, nullptr);
}

// Settings, a chain of two nodes and a nested array put several levels of entries behind one
// another, so a field that consumed the wrong number of entries would spoil the ones after it.
TEST_F(StoredValueTest, ArraysAndClassValuesReadTheEntriesThatFollow) {
  auto action = std::make_shared<NestingAction>();
  action->settings = std::make_shared<Settings>();
  action->settings->level = 8;
  action->settings->weight = 0.25f;
  action->node = std::make_shared<Node>();
  action->node->value = 4;
  action->node->next = std::make_shared<Node>();
  action->node->next->value = 5;
  action->grid = {{1, 2}, {3}};
  auto state = StoredState(2, {action});
  ActionParamData& s = *state->ActionData;
  // A stored sub-field name that the class no longer has: skipped, the default stays.
  for (std::size_t i = 0; i < s.ParamNames.size(); ++i)
    if (s.ParamNames[i] == "level") s.ParamNames[i] = "oldLevel";

  auto r = As<NestingAction>(Rebuild(*state).at(0));
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->settings, nullptr);
  // The stored 8 is lost with its name, and 3 is what a new Settings holds.
  EXPECT_EQ(r->settings->level, 3);
  // Passing over the renamed entry must not disturb its neighbour: weight still finds its own
  // value.
  EXPECT_EQ(r->settings->weight->Value, 0.25f);
  ASSERT_NE(r->node, nullptr) << ::testing::PrintToString(log->lines());
  EXPECT_EQ(r->node->value, 4);
  ASSERT_NE(r->node->next, nullptr);
  EXPECT_EQ(r->node->next->value, 5);
  // Arrays of arrays: one error per element, the elements unset, their entries passed over.
  ASSERT_EQ(r->grid.size(), 2u);
  EXPECT_TRUE(r->grid[0].empty());
  // An abstract class: no instance, the field fails alone.
  EXPECT_EQ(r->shape, nullptr);
  const Texts errors = Errors();
  // Two come from grid, one for {1, 2} and one for {3}, and one from shape. The renamed level adds
  // none: an unknown sub-field is skipped silently.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], texts::kNestedArrayElement);
  EXPECT_EQ(errors[1], texts::kNestedArrayElement);
  EXPECT_NE(errors[2].find("NestingAction.shape"), std::string::npos);
}

// A stored sub-field whose name the class no longer has passes over its own nested
// entries (array elements, a class value's fields): the sub-fields and fields after it
// read their own entries.
TEST_F(StoredValueTest, AnUnknownSubFieldPassesOverItsNestedEntries) {
  // Each name stands for one form of nesting: items brings three element entries, node brings the
  // fields of a class value that contains another node.
  for (const char* renamed : {"items", "node"}) {
    SCOPED_TRACE(renamed);
    // Both passes write to one log, so it is emptied to let the error check at the end speak for
    // its own pass.
    log->Clear();
    auto action = std::make_shared<BagAction>();
    action->bag = std::make_shared<Bag>();
    action->bag->items = {1, 2, 3};
    action->bag->node = std::make_shared<Node>();
    action->bag->node->value = 4;
    action->bag->node->next = std::make_shared<Node>();
    action->bag->count = 9;
    action->after = "after";
    auto state = StoredState(2, {action});
    ActionParamData& s = *state->ActionData;
    for (std::size_t i = 0; i < s.ParamNames.size(); ++i)
      if (s.ParamNames[i] == renamed) s.ParamNames[i] = std::string("old_") + renamed;

    auto r = As<BagAction>(Rebuild(*state).at(0));
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->bag, nullptr);
    // Each flag is compared with the pass: when "items" is renamed the list stays empty and node
    // is read, and when "node" is renamed it is the other way round.
    EXPECT_EQ(r->bag->items.empty(), std::string(renamed) == "items");
    EXPECT_EQ(r->bag->node == nullptr, std::string(renamed) == "node");
    // The sensitive checks: skipping too few or too many nested entries would make count or after
    // read something that is not theirs.
    EXPECT_EQ(r->bag->count, 9);
    EXPECT_EQ(r->after, "after");
    EXPECT_EQ(Errors(), Texts{});
  }
}

// The size of the result follows the stored length, not the entries present: two floats are saved,
// the length is lowered to 1, and one element with the value 1 comes back.
TEST_F(StoredValueTest, ArrayUsesTheStoredElementTypeAndLength) {
  auto action = std::make_shared<EveryKindAction>();
  action->floats = {FsmFloat::FromRaw(1.0f), FsmFloat::FromRaw(2.0f)};
  auto state = StoredState(2, {action});
  // The field is the last one: a shorter stored length leaves the last entry unread.
  state->ActionData->ArrayLengths->back() = 1;
  auto r = As<EveryKindAction>(Rebuild(*state).at(0));
  ASSERT_EQ(r->floats.size(), 1u);
  EXPECT_EQ(r->floats[0]->Value, 1.0f);
}

TEST_F(StoredValueTest, ClassValueOfAClassThatDoesNotFitTheFieldIsNotMade) {
  auto action = std::make_shared<NestingAction>();
  action->settings = std::make_shared<Settings>();
  action->settings->level = 8;
  action->node = std::make_shared<Node>();
  action->node->value = 6;
  auto state = StoredState(2, {action});
  // The settings entry names another class (an action, even).
  state->ActionData->ClassTypeNames->at(0) = "Ludomat.Actions.EmptyAction";
  auto r = As<NestingAction>(Rebuild(*state).at(0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->settings, nullptr);
  ASSERT_NE(r->node, nullptr);
  // The refused settings value still has its sub-field entries passed over, so node reads its own
  // 6.
  EXPECT_EQ(r->node->value, 6);
  // The settings field and the abstract shape fail, nothing else.
  ASSERT_EQ(log->count(engine::LogType::Error), 2u);
  EXPECT_NE(Errors()[0].find("NestingAction.settings"), std::string::npos);
}

TEST_F(StoredValueTest, TypesWithoutAStoredFormAreReportedAndCleared) {
  auto action = std::make_shared<UnhandledAction>();
  auto state = StoredState(2, {action});
  // Drops whatever was logged while saving, so that the exact list below holds the rebuild's
  // errors alone.
  log->Clear();
  auto r = As<UnhandledAction>(Rebuild(*state).at(0));
  ASSERT_NE(r, nullptr);
  // One error per field, in field order, each naming the field's registered type in full. The
  // whole list is compared, so an extra or missing report fails the test.
  EXPECT_EQ(Errors(), (Texts{std::string(texts::kUnreadableFieldType) + "UnityEngine.Quaternion",
                             std::string(texts::kUnreadableFieldType) + "System.Double",
                             std::string(texts::kUnreadableFieldType) + "Fixtures.IThing"}));
  // The field is set to zeros, not to the identity rotation, whose w would be 1.
  EXPECT_EQ(r->rotation.w, 0.0f);
}

TEST_F(StoredValueTest, CountsBeyondTheStoredEntriesFailTheFieldOnly) {
  auto action = std::make_shared<LayoutAction>();
  action->f = 3.0f;
  action->t = "kept";
  action->r = {1, 2};
  auto state = StoredState(2, {action});
  // Claims 1,073,741,824 elements where two were saved. The field has to end empty with a single
  // error, not with one for each missing element.
  state->ActionData->ArrayLengths->at(0) = 1 << 30;
  auto r = As<LayoutAction>(Rebuild(*state).at(0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->f->Value, 3.0f);
  EXPECT_EQ(r->t, "kept");
  EXPECT_TRUE(r->r.empty());
  EXPECT_EQ(log->count(engine::LogType::Error), 1u);
}

TEST_F(StoredValueTest, StateWithoutMachineFailsPerField) {
  auto action = std::make_shared<LayoutAction>();
  action->t = "text";
  auto state = StoredState(2, {action});
  // Cleared after saving, so the store itself is complete and only the rebuild has to do without a
  // machine.
  state->Fsm = nullptr;
  auto r = As<LayoutAction>(Rebuild(*state).at(0));
  ASSERT_NE(r, nullptr);
  // The float reader reports the missing machine itself and gives a new variable.
  ASSERT_NE(r->f, nullptr);
  const Texts errors = Errors();
  // The texts are searched for, not compared as a whole list, which leaves the number and order of
  // the errors open.
  EXPECT_NE(std::find(errors.begin(), errors.end(), std::string(texts::kFloatWithoutFsm)), errors.end());
  EXPECT_NE(std::find(errors.begin(), errors.end(), std::string(texts::kStateWithoutMachine)), errors.end());
  EXPECT_EQ(r->r, (std::vector<std::int32_t>{}));
}

// A first base that is not a runtime object, so that in the class below the action part
// and the fields of each class sit at offsets of their own.
class Mixin {
 public:
  virtual ~Mixin() = default;
  // Expected to be 0 after a rebuild: a field written at an offset taken from the wrong base could
  // land here.
  std::int64_t padding = 0;
};

class BaseStepAction : public FsmStateAction {
 public:
  Var<FsmFloat> speed;
  bool loop = false;
};

// Mixin has to stay the first base. With BaseStepAction first, the action part would normally
// start at the object's own address and a mistake in the offsets would not show.
class MixedStepAction final : public Mixin, public BaseStepAction {
 public:
  std::string label;
  // A System.String field that is not a std::string: written through the type service.
  std::optional<std::string> note;
  Mode mode = Mode::Off;
  std::shared_ptr<FsmEvent> done;
};

// Has to run before an action of these classes is saved or its type is looked up; both tests that
// use them call it first.
void RegisterMixedFixtures() {
  auto& reg = engine::rt::TypeRegistry::Instance();
  reg.BeginModule("MixedFixtures", "MixedFixtures");
  reg.type<BaseStepAction>("Ludomat.Actions", "BaseStepAction")
      .base<FsmStateAction>()
      .field("speed", &BaseStepAction::speed)
      .field("loop", &BaseStepAction::loop);
  // Names BaseStepAction as the only base. Mixin and its padding are unknown to the registry,
  // while speed and loop are reached through the registered base.
  reg.type<MixedStepAction>("Ludomat.Actions", "MixedStepAction")
      .base<BaseStepAction>()
      .field("label", &MixedStepAction::label)
      .field("note", &MixedStepAction::note)
      .field("mode", &MixedStepAction::mode)
      .field("done", &MixedStepAction::done);
}

// Pins the form chosen for each field. The C++ type counts as well as the registered one: text is
// a std::string and gets Text, while note is an optional string and is Boxed.
TEST_F(StoredValueTest, FieldsOfKnownFormsAreWrittenInPlaceOthersThroughTheTypeService) {
  RegisterMixedFixtures();
  using F = StoredValueReader::FieldForm;
  const auto& reg = engine::rt::TypeRegistry::Instance();
  const struct {
    // A reference is enough here, as the objects typeid yields live until the program ends.
    const std::type_info& type;
    const char* field;
    F form;
  } cases[] = {
      {typeid(EveryKindAction), "count", F::Int},
      {typeid(EveryKindAction), "flag", F::Bool},
      {typeid(EveryKindAction), "amount", F::Float},
      {typeid(EveryKindAction), "mode", F::Enum},
      {typeid(EveryKindAction), "name", F::StringVar},
      {typeid(EveryKindAction), "gameObject", F::GameObjectVar},
      {typeid(EveryKindAction), "owner", F::OwnerRef},
      {typeid(EveryKindAction), "curve", F::Curve},
      {typeid(EveryKindAction), "material", F::MaterialVar},
      {typeid(EveryKindAction), "eventTarget", F::EventTarget},
      {typeid(EveryKindAction), "any", F::AnyVariable},
      {typeid(EveryKindAction), "array", F::ArrayVar},
      {typeid(EveryKindAction), "enumVar", F::EnumVar},
      {typeid(VersionedAction), "floatVar", F::FloatVar},
      {typeid(VersionedAction), "quaternionVar", F::QuaternionVar},
      {typeid(VersionedAction), "sendEvent", F::Event},
      {typeid(VersionedAction), "text", F::Text},
      // Plain structs, records with their own resolving, arrays and engine objects.
      {typeid(EveryKindAction), "tint", F::Boxed},
      {typeid(EveryKindAction), "call", F::Boxed},
      {typeid(EveryKindAction), "layout", F::Boxed},
      {typeid(EveryKindAction), "floats", F::Boxed},
      {typeid(ObjectsAction), "target", F::Boxed},
      {typeid(MixedStepAction), "note", F::Boxed},
  };
  for (const auto& c : cases) {
    const engine::rt::Type* type = reg.FindByCppType(c.type);
    // Stops at an unregistered type or a misspelt field, naming the field, before the pointer is
    // used.
    ASSERT_NE(type, nullptr) << c.field;
    const engine::rt::FieldInfo* field = type->GetField(c.field, engine::rt::kPublicInstance);
    ASSERT_NE(field, nullptr) << c.field;
    EXPECT_EQ(StoredValueReader::FormOf(*field), c.form) << type->Name() << "." << c.field;
  }
}

TEST_F(StoredValueTest, InheritedFieldsAndABaseBeforeTheActionLoadInBothVersions) {
  RegisterMixedFixtures();
  for (const std::int32_t version : {1, 2}) {
    SCOPED_TRACE(version);
    auto action = std::make_shared<MixedStepAction>();
    action->speed = std::make_shared<FsmFloat>("speed");
    action->loop = true;
    action->label = "walk";
    action->note = "slow";
    action->mode = Mode::On;
    action->done = FsmEvent::GetFsmEvent("DONE");
    // A second action in the same store with only speed set. It shows that defaults survive, and
    // that reading starts at its own entries once the first action has consumed its share.
    auto unset = std::make_shared<MixedStepAction>();
    unset->speed = 4.0f;
    auto state = StoredState(version, {action, unset});
    auto speed = std::make_shared<FsmFloat>("speed");
    fsm->Variables->FloatVariables = {speed};

    const auto rebuilt = Rebuild(*state);
    ASSERT_EQ(rebuilt.size(), 2u);
    auto r = As<MixedStepAction>(rebuilt[0]);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Errors(), Texts{});
    // An inherited field that is resolved by name in both versions, although the shifted action
    // part separates the object's address from that of its base.
    EXPECT_EQ(r->speed.get(), speed.get());
    EXPECT_TRUE(r->loop);
    EXPECT_EQ(r->label, "walk");
    EXPECT_EQ(r->note, std::optional<std::string>("slow"));
    EXPECT_EQ(r->mode, Mode::On);
    EXPECT_EQ(r->done.get(), FsmEvent::GetFsmEvent("DONE").get());
    EXPECT_EQ(r->padding, 0);
    auto u = As<MixedStepAction>(rebuilt[1]);
    ASSERT_NE(u, nullptr);
    ASSERT_NE(u->speed, nullptr);
    // An unnamed value stays a literal even though the machine has a variable for the other
    // action's speed.
    EXPECT_EQ(u->speed->Value, 4.0f);
    EXPECT_FALSE(u->loop);
    EXPECT_EQ(u->done, nullptr);
  }
}

}  // namespace
}  // namespace ludomat::testing::rebuild
