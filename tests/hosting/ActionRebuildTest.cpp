// Rebuilding a state's actions from its store: classes by stored name, the placeholder for
// classes that cannot be made, the per-field error catch, the rewrite of stores that need
// it, display names and flags, and the round trip store -> rebuild -> store.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ActionIssueReport.h"
#include "core/CoreTexts.h"
#include "core/LudomatGlobals.h"
#include "core/FsmHost.h"
#include "hosting/RebuildTexts.h"
#include "tests/hosting/ActionRebuildTest.h"

namespace ludomat::testing::rebuild {
namespace {

using Texts = std::vector<std::string>;

// Gives this suite its own test names. RebuildTest does the work: before a test runs it installs
// the type registry and the action loader and starts recording the log, and afterwards it clears
// the loader.
class ActionRebuildTest : public RebuildTest {};

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The lists of two stores agree; unnamed variable and record entries are the same objects.
template <class T>
void ExpectSameEntries(const ActionParamData::Vars<T>& a, const ActionParamData::Vars<T>& b, const char* list) {
  // An absent list and a present but empty one count as different. A failed ASSERT returns from
  // this helper only, so ExpectSameStore still goes on to compare the remaining lists.
  ASSERT_EQ(a.has_value(), b.has_value()) << list;
  if (!a.has_value()) return;
  ASSERT_EQ(a->size(), b->size()) << list;
  for (std::size_t i = 0; i < a->size(); ++i) {
    const T* x = (*a)[i].get();
    const T* y = (*b)[i].get();
    // Name exists only on types derived from NamedVariable, so this branch must be discarded at
    // compile time for the record types. Named entries are matched by name because a rebuild may
    // bind them to the machine's variable, which is a different object from the stored one.
    if constexpr (std::is_base_of_v<NamedVariable, T>) {
      if (x != nullptr && !x->Name.empty()) {
        // Must be fatal, since the next line reads through y.
        ASSERT_NE(y, nullptr) << list << i;
        EXPECT_EQ(x->Name, y->Name) << list << i;
        continue;
      }
    }
    // A null in the first store accepts whatever the second holds, so the order of arguments
    // matters: the store that was read goes first, the one written from the rebuilt actions
    // second.
    if (x != nullptr) {
      EXPECT_EQ(x, y) << list << i;
    }
  }
}

// Value lists are compared by content, variable and record lists entry by entry through
// ExpectSameEntries. A list newly added to ActionParamData needs a line here, or the round trip
// will not notice its loss.
void ExpectSameStore(const ActionParamData& a, const ActionParamData& b) {
  EXPECT_EQ(a.TypeNames, b.TypeNames);
  EXPECT_EQ(a.DisplayNames, b.DisplayNames);
  EXPECT_EQ(a.EnabledFlags, b.EnabledFlags);
  EXPECT_EQ(a.OpenFlags, b.OpenFlags);
  EXPECT_EQ(a.FirstParam, b.FirstParam);
  EXPECT_EQ(a.LayoutHashes, b.LayoutHashes);
  EXPECT_EQ(a.ParamCodes, b.ParamCodes);
  EXPECT_EQ(a.ParamNames, b.ParamNames);
  EXPECT_EQ(a.ParamPositions, b.ParamPositions);
  EXPECT_EQ(a.ParamByteCounts, b.ParamByteCounts);
  EXPECT_EQ(a.Bytes, b.Bytes);
  EXPECT_EQ(a.Texts, b.Texts);
  EXPECT_EQ(a.ArrayLengths, b.ArrayLengths);
  EXPECT_EQ(a.ArrayElementTypes, b.ArrayElementTypes);
  EXPECT_EQ(a.ClassFieldCounts, b.ClassFieldCounts);
  EXPECT_EQ(a.ClassTypeNames, b.ClassTypeNames);
  EXPECT_EQ(a.EngineObjects, b.EngineObjects);
  ExpectSameEntries(a.GameObjectVars, b.GameObjectVars, "GameObjectVars");
  ExpectSameEntries(a.OwnerRefs, b.OwnerRefs, "OwnerRefs");
  ExpectSameEntries(a.CallParams, b.CallParams, "CallParams");
  ExpectSameEntries(a.EventTargets, b.EventTargets, "EventTargets");
  ExpectSameEntries(a.PropertyPaths, b.PropertyPaths, "PropertyPaths");
  ExpectSameEntries(a.LayoutOptions, b.LayoutOptions, "LayoutOptions");
  ExpectSameEntries(a.StringVars, b.StringVars, "StringVars");
  ExpectSameEntries(a.AnyVars, b.AnyVars, "AnyVars");
  ExpectSameEntries(a.ArrayVars, b.ArrayVars, "ArrayVars");
  ExpectSameEntries(a.FloatVars, b.FloatVars, "FloatVars");
  ExpectSameEntries(a.IntVars, b.IntVars, "IntVars");
  ExpectSameEntries(a.BoolVars, b.BoolVars, "BoolVars");
  ExpectSameEntries(a.Vector2Vars, b.Vector2Vars, "Vector2Vars");
  ExpectSameEntries(a.Vector3Vars, b.Vector3Vars, "Vector3Vars");
  ExpectSameEntries(a.ColorVars, b.ColorVars, "ColorVars");
  ExpectSameEntries(a.RectVars, b.RectVars, "RectVars");
  ExpectSameEntries(a.QuaternionVars, b.QuaternionVars, "QuaternionVars");
}

// Every registered test action with values in its fields. A class holding a value of its
// own class (NestingAction's node) is left out: the writer stores the end of such a chain
// without fields, which reads back as one more default link.
std::vector<std::shared_ptr<FsmStateAction>> FilledActions() {
  auto cube = engine::GameObject::Create("Cube");
  auto every = std::make_shared<EveryKindAction>();
  every->count = 4;
  every->amount = 0.5f;
  every->mode = Mode::On;
  every->name = std::string("hello");
  every->gameObject = cube;
  every->owner = std::make_shared<FsmOwnerRef>();
  every->call = std::make_shared<FunctionCallParams>();
  every->call->FunctionName = "Jump";
  every->curve = std::make_shared<FsmAnimationCurve>();
  every->object = FsmObject::FromRaw(cube);
  every->eventTarget = std::make_shared<FsmEventTarget>(EventTargetKind::BroadcastAll);
  every->layout = std::make_shared<GuiLayoutOptionParam>();
  every->property = std::make_shared<FsmProperty>();
  every->any = std::make_shared<FsmVariable>();
  every->array = std::make_shared<FsmArray>();
  // A raw value beside a variable named "speed", so that one list goes through both ways of
  // matching entries. The round-trip test declares "speed" on the machine as well.
  every->floats = {FsmFloat::FromRaw(1.5f), std::make_shared<FsmFloat>("speed")};
  auto versioned = std::make_shared<VersionedAction>();
  versioned->floatVar = 2.0f;
  versioned->intVar = std::make_shared<FsmInt>("lives");
  versioned->sendEvent = FsmEvent::GetFsmEvent("GO");
  versioned->text = "words";
  auto layout = std::make_shared<LayoutAction>();
  layout->f = 1.0f;
  layout->t = "t";
  layout->r = {1, 2, 3};
  // The name and both flags differ from what the rebuild gives when nothing is stored for an
  // action, so a lost entry in the per-action lists shows up.
  layout->Name = "Custom name";
  layout->Enabled = false;
  layout->IsOpen = false;
  auto objects = std::make_shared<ObjectsAction>();
  objects->target = cube;
  objects->transform = cube->transform();
  auto numbering = std::make_shared<NumberingAction>();
  numbering->values = {5, 6};
  // The order is relied on: the round-trip test expects six actions and looks for the custom name
  // and the cleared flags at index 2.
  return {every, versioned, layout, objects, numbering, std::make_shared<EmptyAction>()};
}

TEST_F(ActionRebuildTest, StoreRebuildStoreGivesTheSameLists) {
  for (const int version : {2, 1}) {
    SCOPED_TRACE(version);
    auto state = StoredState(version, FilledActions());
    // New objects with the names that FilledActions uses, declared after storing and before
    // rebuilding. The stored "speed" and "lives" are therefore other objects than the machine's.
    fsm->Variables->FloatVariables = {std::make_shared<FsmFloat>("speed")};
    fsm->Variables->IntVariables = {std::make_shared<FsmInt>("lives")};
    auto rebuilt = Rebuild(*state);
    ASSERT_EQ(rebuilt.size(), 6u);
    // The store was written from the same classes that now read it, so nothing has changed that
    // would call for a rewrite.
    EXPECT_FALSE(fsm->DataUpdatePending);
    // The readers' copy of the bytes is not kept once the actions are built.
    EXPECT_FALSE(state->ActionData->BytesCache.has_value());
    ActionParamData again;
    // Saving into a fresh store turns a value lost or altered by the rebuild into a difference
    // between lists, without a check for each field.
    again.SaveActions(*state, rebuilt);
    ExpectSameStore(*state->ActionData, again);
    EXPECT_EQ(rebuilt[2]->Name, "Custom name");
    EXPECT_FALSE(rebuilt[2]->Enabled);
    EXPECT_FALSE(rebuilt[2]->IsOpen);
  }
}

TEST_F(ActionRebuildTest, EmptyStoreGivesNoActionsAndNoRewrite) {
  // Here a store is present and holds no actions, unlike the next test, where the state has no
  // store.
  auto state = StoredState(2, {});
  EXPECT_TRUE(Rebuild(*state).empty());
  EXPECT_FALSE(fsm->DataUpdatePending);
  EXPECT_EQ(Errors(), Texts{});
}

TEST_F(ActionRebuildTest, StateWithoutStoreKeepsItsActions) {
  // MakeState is called directly because StoredState would attach a store, and the rebuild would
  // then replace the actions.
  auto state = MakeState(2);
  auto placed = std::make_shared<EmptyAction>();
  state->Actions = {placed};
  // Shared pointers compare by address, so this asks for the very object that was placed, not for
  // another EmptyAction.
  EXPECT_EQ(Rebuild(*state), (std::vector<std::shared_ptr<FsmStateAction>>{placed}));
}

TEST_F(ActionRebuildTest, ClassesThatCannotBeMadeBecomePlaceholders) {
  struct Case {
    const char* storedName;
    const char* shortName;
  };
  // The short name is the part after the last dot. A stored name without a dot is its own short
  // name.
  for (const Case c : {Case{"Ludomat.Actions.GoneAction", "GoneAction"}, Case{"Fixtures.Thing", "Thing"},
                       Case{"NoNamespaceAtAll", "NoNamespaceAtAll"}, Case{"Fixtures.Shape", "Shape"}}) {
    SCOPED_TRACE(c.storedName);
    // The log runs through the whole test, so without this the second pass would count two errors
    // where one is expected.
    log->Clear();
    auto layout = std::make_shared<LayoutAction>();
    layout->t = "after";
    auto state = StoredState(2, {std::make_shared<LayoutAction>(), layout});
    ActionParamData& s = *state->ActionData;
    s.TypeNames[0] = c.storedName;
    // A stored name and a cleared flag, both of which the placeholder must ignore: it is expected
    // below with an empty name and enabled.
    s.DisplayNames[0] = "Shown";
    s.EnabledFlags[0] = false;
    auto rebuilt = Rebuild(*state);
    ASSERT_EQ(rebuilt.size(), 2u);
    auto missing = As<MissingAction>(rebuilt[0]);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->ActionName, c.shortName);
    EXPECT_TRUE(missing->Enabled);
    EXPECT_TRUE(missing->IsOpen);
    EXPECT_EQ(missing->Name, "");
    const Texts errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], c.shortName)) << errors[0];
    EXPECT_TRUE(Contains(errors[0], "Idle")) << errors[0];
    // One separator between the state's label and the class.
    EXPECT_TRUE(Contains(errors[0], "Idle : " + std::string(c.shortName))) << errors[0];
    // The next action reads its own entries.
    EXPECT_EQ(As<LayoutAction>(rebuilt[1])->t, "after");
  }
}

TEST_F(ActionRebuildTest, StoreWithAPlaceholderIsNotRewritten) {
  auto state = StoredState(2, {std::make_shared<LayoutAction>(), std::make_shared<LayoutAction>()});
  ActionParamData& s = *state->ActionData;
  s.TypeNames[0] = "Ludomat.Actions.GoneAction";
  s.LayoutHashes[1] += 1;  // would ask for a rewrite
  Rebuild(*state);
  // A rewrite saves the actions that were built, here with the placeholder among them, so the
  // stored class name and its entries could be lost. One placeholder therefore holds back the
  // rewrite that the second action's changed hash asks for.
  EXPECT_EQ(s.TypeNames[0], "Ludomat.Actions.GoneAction");
  EXPECT_FALSE(fsm->DataUpdatePending);
}

TEST_F(ActionRebuildTest, CorrectedClassNameRebuildsAndRewritesTheStore) {
  auto renamed = std::make_shared<RenamedAction>();
  renamed->amount = 4.5f;
  auto state = StoredState(2, {std::make_shared<EmptyAction>(), renamed});
  ActionParamData& s = *state->ActionData;
  // The fixture registers the class under its new name and the writer stored that name. Putting
  // the old one back imitates a store written before the renaming.
  s.TypeNames[1] = std::string(texts::kRenamedActionOldName);
  auto rebuilt = Rebuild(*state);
  ASSERT_NE(As<RenamedAction>(rebuilt.at(1)), nullptr);
  EXPECT_EQ(As<RenamedAction>(rebuilt[1])->amount, 4.5f);
  // The reference s was taken before the rebuild, so this reads the new name only because the
  // rewrite fills the same store object.
  EXPECT_EQ(s.TypeNames[1], std::string(texts::kRenamedActionNewName));
  EXPECT_TRUE(fsm->DataUpdatePending);
  EXPECT_EQ(Errors(), Texts{});
  // A bare name without a namespace comes back with the prefix in front.
  EXPECT_EQ(ActionRebuild::FixActionName("Foo"), std::string(texts::kActionNamePrefix) + "Foo");
}

TEST_F(ActionRebuildTest, RenamedClassesAreReportedInTheEditorExceptAsFirstAction) {
  LudomatGlobals::setIsEditor(true);
  // The report is static and may still hold issues from earlier tests. It has to be empty for the
  // count below to mean anything.
  ActionIssueReport::Clear();
  auto state = StoredState(2, {std::make_shared<RenamedAction>(), std::make_shared<RenamedAction>()});
  for (auto& name : state->ActionData->TypeNames) name = std::string(texts::kRenamedActionOldName);
  Rebuild(*state);
  // Taken into a local so that the editor flag, which is global, is back to false before the check
  // and does not reach later tests.
  const std::size_t issues = ActionIssueReport::ActionIssues().size();
  LudomatGlobals::setIsEditor(false);
  // The report goes to the action made before the renamed one: the first has none.
  EXPECT_EQ(issues, 1u);
}

TEST_F(ActionRebuildTest, ABadFieldIsReportedOnceAndTheNextFieldLoads) {
  auto action = std::make_shared<LayoutAction>();
  action->f = 2.0f;
  action->t = "lost";
  action->r = {7, 8};
  auto state = StoredState(2, {action});
  ActionParamData& s = *state->ActionData;
  // The parameters are stored in field order f, t, r, so index 1 is the text. Only its position is
  // spoilt: f before it and r after it must still load, and t keeps its empty default.
  s.ParamPositions[1] = 99;  // the text's position is outside the text list
  auto r = As<LayoutAction>(Rebuild(*state).at(0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->f->Value, 2.0f);
  EXPECT_EQ(r->t, "");
  EXPECT_EQ(r->r, (std::vector<std::int32_t>{7, 8}));
  const Texts errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  for (const char* part : {"Idle", "Ludomat.Actions.LayoutAction", ".t:"})
    EXPECT_TRUE(Contains(errors[0], part)) << errors[0];
}

TEST_F(ActionRebuildTest, AFirstEntryOutsideTheListsIsReportedNotFollowed) {
  // The start index has to be checked before use: two values are negative, 4 is small but already
  // past this single action's entries, and INT32_MAX would overflow if one were added to it.
  for (const std::int32_t first : {INT32_MAX, -1, INT32_MIN, 4}) {
    SCOPED_TRACE(first);
    log->Clear();
    auto action = std::make_shared<LayoutAction>();
    action->t = "kept?";
    auto state = StoredState(2, {action});
    state->ActionData->FirstParam[0] = first;
    auto r = As<LayoutAction>(Rebuild(*state).at(0));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->t, "");
    const Texts errors = Errors();
    // One error for the whole action, not one for each field that could not be read.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], "Idle") && Contains(errors[0], "LayoutAction")) << errors[0];
  }
}

TEST_F(ActionRebuildTest, ArrayOfAMissingElementTypeFailsThatFieldOnly) {
  auto action = std::make_shared<NumberingAction>();
  action->values = {1, 2};
  auto next = std::make_shared<LayoutAction>();
  next->t = "next";
  auto state = StoredState(2, {action, next});
  // Index 0 is the element type of values, the first array stored. The array in the LayoutAction
  // comes later and keeps its type.
  state->ActionData->ArrayElementTypes->at(0) = "System.Gone";
  auto rebuilt = Rebuild(*state);
  EXPECT_TRUE(As<NumberingAction>(rebuilt.at(0))->values.empty());
  EXPECT_EQ(As<LayoutAction>(rebuilt.at(1))->t, "next");
  EXPECT_EQ(log->count(engine::LogType::Error), 1u);
}

// Per-parameter lists of unequal length cannot be placed: the action keeps its defaults
// (its Reset values) with one error, and the store is left as it is,
// so a later, mended class can still read what it holds.
TEST_F(ActionRebuildTest, InconsistentListsKeepTheDefaultsAndTheStore) {
  struct Case {
    const char* name;
    bool classChanged;
    bool shortNames;  // else the codes are short
  };
  for (const Case c : {Case{"names short, class unchanged", false, true},
                       Case{"codes short, class unchanged", false, false},
                       Case{"names short, class changed", true, true},
                       Case{"codes short, class changed", true, false}}) {
    SCOPED_TRACE(c.name);
    log->Clear();
    auto action = std::make_shared<NewListAction>();
    action->after = 5;
    auto state = StoredState(2, {action});
    ActionParamData& s = *state->ActionData;
    // Starts from false so that the check after the rebuild can only see a request made by this
    // rebuild.
    fsm->DataUpdatePending = false;
    // A differing hash marks the class as changed since storing, which would normally lead to a
    // rewrite. Both paths must leave inconsistent lists alone.
    if (c.classChanged) s.LayoutHashes[0] += 1;
    if (c.shortNames) s.ParamNames.pop_back();
    else s.ParamCodes.pop_back();
    // Copies, because s refers to the live store and would show the new values after a rewrite.
    const std::int32_t hash = s.LayoutHashes[0];
    const std::size_t names = s.ParamNames.size(), codes = s.ParamCodes.size();

    auto r = As<NewListAction>(Rebuild(*state).at(0));
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->after == nullptr || r->after->Value == 0);
    // The counter is 0 in a new object and each Reset adds one, so 1 means that Reset ran exactly
    // once on the action returned.
    EXPECT_EQ(r->resets, 1);  // made at its Reset values, changed class or not
    const Texts errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], "Idle : NewListAction")) << errors[0];
    // Nothing rewritten: the stored 5 is still there.
    EXPECT_FALSE(fsm->DataUpdatePending);
    EXPECT_EQ(s.LayoutHashes[0], hash);
    EXPECT_EQ(s.ParamNames.size(), names);
    EXPECT_EQ(s.ParamCodes.size(), codes);
    ASSERT_TRUE(s.IntVars.has_value() && !s.IntVars->empty());
    EXPECT_EQ(s.IntVars->back()->Value, 5);
  }
}

TEST_F(ActionRebuildTest, DisplayNamesFlagsAndTheAutoNamePlaceholder) {
  auto a = std::make_shared<EmptyAction>();
  a->IsAutoNamed = true;
  auto state = StoredState(2, {a, std::make_shared<EmptyAction>()});
  ActionParamData& s = *state->ActionData;
  // The three lists are cut to one entry while two class names remain, so the second action looks
  // past their ends and must get defaults.
  s.EnabledFlags.resize(1);
  s.OpenFlags.resize(1);
  s.OpenFlags[0] = false;
  s.DisplayNames.resize(1);
  auto rebuilt = Rebuild(*state);
  EXPECT_EQ(rebuilt[0]->Name, "");  // the hook's result: none for this class
  EXPECT_TRUE(rebuilt[0]->IsAutoNamed);
  EXPECT_FALSE(rebuilt[0]->IsOpen);
  // Beyond the lists: the class's enabled default, open.
  EXPECT_TRUE(rebuilt[1]->Enabled);
  EXPECT_TRUE(rebuilt[1]->IsOpen);

  // While this flag is set the hook's result is not used: the stored placeholder stays as the name
  // and the action does not count as auto-named. The same store serves both rebuilds, so the first
  // must leave its display name as it was.
  FsmHost::Deserializing = true;
  rebuilt = Rebuild(*state);
  // The flag is static, so it is cleared before the checks to keep it from changing how later
  // tests rebuild.
  FsmHost::Deserializing = false;
  EXPECT_EQ(rebuilt[0]->Name, texts::kAutoNamePlaceholder);
  EXPECT_FALSE(rebuilt[0]->IsAutoNamed);
}

}  // namespace
}  // namespace ludomat::testing::rebuild
