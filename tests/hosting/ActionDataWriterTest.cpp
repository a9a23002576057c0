// The writer of the action store: the worked layout of a small version-1 store byte for
// byte, the numbering of nested parameters, the kind each field type is stored as, the
// byte and list forms of the two data versions, and the types the store cannot hold.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreTexts.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/FsmByteConvert.h"
#include "hosting/StableHash.h"
#include "tests/hosting/ActionDataTest.h"

namespace ludomat::testing::store {
namespace {

namespace rt = engine::rt;
using P = ParamDataType;
using Ints = std::vector<std::int32_t>;
using Texts = std::vector<std::string>;
using Codes = std::vector<P>;

// Every optional list that exists, by name.
Texts Present(const ActionParamData& s) {
  // The names come out in the order of the calls below, which is neither the order of an action's
  // fields nor alphabetical. Expected lists must follow it: ColorVars stands before RectVars,
  // although VersionedAction declares its rect first.
  Texts out;
  const auto add = [&out](const char* name, bool present) {
    if (present) out.push_back(name);
  };
  add("EngineObjects", s.EngineObjects.has_value());
  add("GameObjectVars", s.GameObjectVars.has_value());
  add("OwnerRefs", s.OwnerRefs.has_value());
  add("Curves", s.Curves.has_value());
  add("CallParams", s.CallParams.has_value());
  add("TemplateControls", s.TemplateControls.has_value());
  add("EventTargets", s.EventTargets.has_value());
  add("PropertyPaths", s.PropertyPaths.has_value());
  add("LayoutOptions", s.LayoutOptions.has_value());
  add("StringVars", s.StringVars.has_value());
  add("ObjectVars", s.ObjectVars.has_value());
  add("AnyVars", s.AnyVars.has_value());
  add("ArrayVars", s.ArrayVars.has_value());
  add("EnumVars", s.EnumVars.has_value());
  add("FloatVars", s.FloatVars.has_value());
  add("IntVars", s.IntVars.has_value());
  add("BoolVars", s.BoolVars.has_value());
  add("Vector2Vars", s.Vector2Vars.has_value());
  add("Vector3Vars", s.Vector3Vars.has_value());
  add("ColorVars", s.ColorVars.has_value());
  add("RectVars", s.RectVars.has_value());
  add("QuaternionVars", s.QuaternionVars.has_value());
  add("Texts", s.Texts.has_value());
  add("ArrayLengths", s.ArrayLengths.has_value());
  add("ArrayElementTypes", s.ArrayElementTypes.has_value());
  add("ClassFieldCounts", s.ClassFieldCounts.has_value());
  add("ClassTypeNames", s.ClassTypeNames.has_value());
  return out;
}

// The four per-parameter lists have one entry per parameter and the cursor counts them.
void ExpectConsistent(const ActionParamData& s) {
  // Parameter i is described by entry i of all four lists together, so a writer path that appends
  // to three of them would shift every later parameter. EXPECT is used rather than ASSERT so that
  // one run reports each list that is off.
  EXPECT_EQ(s.ParamCodes.size(), s.ParamPositions.size());
  EXPECT_EQ(s.ParamNames.size(), s.ParamPositions.size());
  EXPECT_EQ(s.ParamByteCounts.size(), s.ParamPositions.size());
  EXPECT_EQ(s.ParamCursor, s.GetParamCount());
  for (const auto* list : {&s.DisplayNames})
    EXPECT_EQ(list->size(), s.TypeNames.size());
  // The same rule holds per action: one entry in each list for every type name. FirstParam has its
  // entry even for an action without parameters.
  EXPECT_EQ(s.EnabledFlags.size(), s.TypeNames.size());
  EXPECT_EQ(s.OpenFlags.size(), s.TypeNames.size());
  EXPECT_EQ(s.FirstParam.size(), s.TypeNames.size());
  EXPECT_EQ(s.LayoutHashes.size(), s.TypeNames.size());
}

using WriterTest = ActionDataTest;

// Follows two actions through a version-1 save. The first gives four parameters, its three fields
// and the one array element, and the second gives none.
TEST_F(WriterTest, WorkedLayoutOfASmallVersion1Store) {
  auto state = MakeState(1);
  auto a = std::make_shared<LayoutAction>();
  a->Name = "Move";
  a->IsOpen = false;
  a->f = 2.5f;
  a->t = "ab";
  a->r = {7};
  auto b = std::make_shared<EmptyAction>();
  b->Name = "whatever it shows now";
  // An automatically named action is stored under a placeholder, so the name it shows at the
  // moment must not turn up in DisplayNames.
  b->IsAutoNamed = true;
  b->Enabled = false;

  ActionParamData s;
  s.SaveActions(*state, {a, b});
  EXPECT_EQ(s.TypeNames, (Texts{"Ludomat.Actions.LayoutAction", "Ludomat.Actions.EmptyAction"}));
  EXPECT_EQ(s.DisplayNames, (Texts{"Move", texts::kAutoNamePlaceholder}));
  EXPECT_EQ(s.EnabledFlags, (std::vector<bool>{true, false}));
  EXPECT_EQ(s.OpenFlags, (std::vector<bool>{false, true}));
  // The second action starts at 4, the number of parameters already stored. It has none itself, so
  // its start equals the end of the list.
  EXPECT_EQ(s.FirstParam, (Ints{0, 4}));
  EXPECT_EQ(s.LayoutHashes, (Ints{GetStableHash("Ludomat.FsmFloat;System.String;System.Int32[];"), 0}));
  EXPECT_EQ(s.ParamCodes, (Codes{P::FsmFloat, P::PlainString, P::PlainArray, P::PlainInt}));
  EXPECT_EQ(s.ParamNames, (Texts{"f", "t", "r", ""}));
  // A position means different things by kind. The float is at byte 0 and takes 5 bytes, the text
  // follows at 5 with 2 bytes, and the array element lies at 5 + 2 = 7. The array's own 0 is no
  // byte offset but its index in ArrayLengths.
  EXPECT_EQ(s.ParamPositions, (Ints{0, 5, 0, 7}));
  EXPECT_EQ(s.ParamByteCounts, (Ints{5, 2, 0, 4}));
  // The float 2.5 is 0x40200000, stored with the lowest byte first, and one more byte follows it.
  // Then come the two letters without a terminator, since ParamByteCounts holds their length, and
  // the int 7 in four bytes, 11 bytes in all.
  EXPECT_EQ(s.Bytes, (std::vector<std::uint8_t>{0x00, 0x00, 0x20, 0x40, 0x00, 'a', 'b', 0x07, 0x00, 0x00, 0x00}));
  EXPECT_EQ(s.ArrayLengths, (Ints{1}));
  EXPECT_EQ(s.ArrayElementTypes, (Texts{"System.Int32"}));
  // Under version 1 the float variable makes no FloatVars list. Only the array needs lists beside
  // the byte data, and these do not count as version-2 lists.
  EXPECT_EQ(Present(s), (Texts{"ArrayLengths", "ArrayElementTypes"}));
  EXPECT_EQ(s.ParamCursor, 4);
  EXPECT_FALSE(s.UsesVersion2Lists());
  EXPECT_EQ(s.StoreVersion(), 1);
}

TEST_F(WriterTest, NestedParametersFollowTheirContainer) {
  // An FsmFloat and an int array of two, first in a cleared store of a version-2 machine.
  auto state = MakeState(2);
  // The same action is saved twice, with a missing and an empty one between, so the second round
  // shows how each numbering goes on.
  auto action = std::make_shared<NumberingAction>();
  action->f = 1.0f;
  action->values = {10, 20};
  ActionParamData s;
  s.SaveActions(*state, {action, nullptr, std::make_shared<EmptyAction>(), action});
  // The missing action leaves no record; an action without fields takes no parameters.
  EXPECT_EQ(s.GetActionCount(), 3);
  // Each full action takes four parameters: f, values and two elements. The empty one starts at 4
  // and adds nothing, so the last one starts at 4 too.
  EXPECT_EQ(s.FirstParam, (Ints{0, 4, 4}));
  EXPECT_EQ(s.ParamCodes,
            (Codes{P::FsmFloat, P::PlainArray, P::PlainInt, P::PlainInt, P::FsmFloat, P::PlainArray, P::PlainInt,
                   P::PlainInt}));
  EXPECT_EQ(s.ParamNames, (Texts{"f", "values", "", "", "f", "values", "", ""}));
  // Three numberings run side by side: f counts entries of FloatVars (0, then 1), values counts
  // entries of ArrayLengths (0, then 1), and the ints are byte offsets that go up by four (0, 4,
  // 8, 12).
  EXPECT_EQ(s.ParamPositions, (Ints{0, 0, 0, 4, 1, 1, 8, 12}));
  // A count of 0 marks data that is not in the byte data: the variable sits in its list, and an
  // array only has its length recorded.
  EXPECT_EQ(s.ParamByteCounts, (Ints{0, 0, 4, 4, 0, 0, 4, 4}));
  EXPECT_EQ(s.ArrayLengths, (Ints{2, 2}));
  ASSERT_TRUE(s.FloatVars.has_value());
  // The store keeps the action's own variable.
  EXPECT_EQ(s.FloatVars->at(0), action->f.shared());
  EXPECT_EQ(s.ParamCursor, 8);
  EXPECT_TRUE(s.UsesVersion2Lists());
  ExpectConsistent(s);
}

// The first save fills the store so that the second, with no actions, has something to remove.
// SaveActions replaces what was stored and does not add to it.
TEST_F(WriterTest, EmptyActionListLeavesAClearedStore) {
  auto state = MakeState(1);
  ActionParamData s;
  s.SaveActions(*state, {std::make_shared<LayoutAction>()});
  s.SaveActions(*state, {});
  EXPECT_EQ(s.GetActionCount(), 0);
  EXPECT_EQ(s.GetParamCount(), 0);
  EXPECT_TRUE(s.Bytes.empty());
  EXPECT_EQ(Present(s), Texts{});
  EXPECT_EQ(s.ParamCursor, 0);
}

TEST_F(WriterTest, EngineObjectFieldsShareOneList) {
  auto state = MakeState(2);
  auto action = std::make_shared<ObjectsAction>();
  const auto cube = engine::GameObject::Create("Cube");
  action->target = cube;
  action->transform = cube->transform();
  ActionParamData s;
  s.SaveActions(*state, {action});
  // GameObject 27; a component and the base class itself (which the classification calls
  // a class) 5.
  EXPECT_EQ(s.ParamCodes, (Codes{P::PlainGameObject, P::EngineObject, P::EngineObject}));
  // All three fields draw their positions from EngineObjects, whatever their code, so the numbers
  // go on from one kind to the next.
  EXPECT_EQ(s.ParamPositions, (Ints{0, 1, 2}));
  ASSERT_EQ(s.EngineObjects->size(), 3u);
  EXPECT_EQ(s.EngineObjects->at(0), cube);
  EXPECT_EQ(s.EngineObjects->at(1).ptr(), cube->transform().ptr());
  // The field that was never set still takes an entry, which keeps the positions in step with the
  // list.
  EXPECT_FALSE(s.EngineObjects->at(2).isSet());
}

TEST_F(WriterTest, TypesWithoutAFormAreLoggedAndStoredWithoutData) {
  auto state = MakeState(1);
  auto action = std::make_shared<UnhandledAction>();
  ActionParamData s;
  s.Bytes = {};
  s.SaveActions(*state, {action});
  // A plain quaternion and a double are values: logged; a missing interface is not.
  EXPECT_EQ(s.ParamCodes, (Codes{P::Unhandled, P::Unhandled, P::Unhandled}));
  // Nothing is written for these fields, so the byte data does not grow. They still get their
  // parameter entries, which keeps one parameter for each field.
  EXPECT_EQ(s.ParamPositions, (Ints{0, 0, 0}));
  EXPECT_EQ(s.ParamByteCounts, (Ints{0, 0, 0}));
  EXPECT_TRUE(s.Bytes.empty());
  // One message per value that is dropped, in field order, each made of the fixed text and the
  // full name of the type.
  EXPECT_EQ(log->messages(engine::LogType::Error),
            (Texts{std::string(texts::kUnhandledFieldType) + "UnityEngine.Quaternion",
                   std::string(texts::kUnhandledFieldType) + "System.Double"}));
  // Emptying the log makes the next count cover the second save alone. The interface field now
  // holds an object, so it is reported together with the quaternion and the double, which makes
  // three.
  log->Clear();
  action->thing = std::make_shared<Thing>();
  s.SaveActions(*state, {action});
  EXPECT_EQ(log->count(engine::LogType::Error), 3u);
  ExpectConsistent(s);
}

// UnstorableFields works on the type without an instance. It therefore lists the interface field
// as well, which the writer does not report as long as it is null.
TEST_F(WriterTest, UnstorableFieldsAreFoundBeforeAnythingIsStored) {
  EXPECT_EQ(ActionParamData::UnstorableFields(T("Ludomat.Actions.UnhandledAction")),
            (Texts{"rotation (UnityEngine.Quaternion)", "precise (System.Double)", "thing (Fixtures.IThing)"}));
  // NestingAction is among them, so the walk also has to come to an end on Node, whose field next
  // is a Node again.
  for (const char* action : {"Ludomat.Actions.EveryKindAction", "Ludomat.Actions.VersionedAction",
                             "Ludomat.Actions.NestingAction", "Ludomat.Actions.ObjectsAction"})
    EXPECT_EQ(ActionParamData::UnstorableFields(T(action)), Texts{}) << action;
  // Followed into nested classes and array elements.
  EXPECT_EQ(ActionParamData::UnstorableFields(T("UnityEngine.Bounds").MakeArrayType()),
            (Texts{"[] (UnityEngine.Bounds)"}));
}

// One action is saved under both data versions. The codes are the same in form, but the place of
// the data changes: version 1 puts the values, names and texts into the bytes, version 2 uses one
// list per kind.
TEST_F(WriterTest, TypedVariablesTextsAndEventsByDataVersion) {
  auto action = std::make_shared<VersionedAction>();
  action->floatVar = 2.5f;
  auto speed = std::make_shared<FsmInt>("speed");
  action->intVar = speed;
  action->text = "hi";
  action->sendEvent = FsmEvent::GetFsmEvent("GO");

  // Version 1: everything in the byte data.
  {
    auto state = MakeState(1);
    ActionParamData s;
    s.SaveActions(*state, {action});
    EXPECT_EQ(s.ParamCodes, (Codes{P::FsmFloat, P::FsmInt, P::FsmBool, P::FsmVector2, P::FsmVector3, P::FsmRect,
                                   P::FsmQuaternion, P::FsmColor, P::FsmEvent, P::PlainString}));
    // A typed variable takes its value, one more byte and its name. The named int needs 4 + 1 + 5
    // = 10 bytes, an unnamed bool 1 + 1 = 2 and an unnamed color 16 + 1 = 17. The event and the
    // text are bare characters.
    EXPECT_EQ(s.ParamByteCounts, (Ints{5, 10, 2, 9, 13, 17, 17, 17, 2, 2}));
    // Each position is the sum of the counts before it: 0 + 5 = 5, 5 + 10 = 15, 15 + 2 = 17, and
    // so on up to 92. The last text of 2 bytes brings the total to 94.
    EXPECT_EQ(s.ParamPositions, (Ints{0, 5, 15, 17, 26, 39, 56, 73, 90, 92}));
    EXPECT_EQ(Present(s), Texts{});
    EXPECT_EQ(s.Bytes.size(), 94u);
    // The int variable starts at 5. Four bytes of value and one more byte come before the name,
    // which puts it at 10.
    EXPECT_EQ(FsmByteConvert::ReadText(s.Bytes, 10, 5), "speed");
    EXPECT_EQ(FsmByteConvert::ReadText(s.Bytes, 90, 2), "GO");
    // A missing event and a missing variable.
    action->sendEvent = nullptr;
    // Both fields stay null for the version-2 part further down, which counts on it.
    action->colorVar = nullptr;
    s.SaveActions(*state, {action});
    EXPECT_EQ(s.ParamByteCounts[7], 17);
    // A missing variable is written at full width as a default one, so a reader cannot tell it
    // from an unnamed color that is opaque black.
    EXPECT_EQ(FsmByteConvert::ReadColor(s.Bytes, s.ParamPositions[7]), (engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(s.ParamByteCounts[8], 0);
    // The missing event takes no bytes, so the text begins where the event does, at 73 + 17 = 90.
    EXPECT_EQ(s.ParamPositions[8], s.ParamPositions[9]);
  }
  // Version 2: the kinds' lists and the texts.
  {
    auto state = MakeState(2);
    ActionParamData s;
    s.SaveActions(*state, {action});
    EXPECT_TRUE(s.Bytes.empty());
    // Eight kinds have one entry each and so sit at 0 of their own lists. The event and the text
    // share Texts, which puts the text at 1.
    EXPECT_EQ(s.ParamPositions, (Ints{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    // The round brackets matter: this is ten zeros, while braces would make a list of the two
    // numbers 10 and 0.
    EXPECT_EQ(s.ParamByteCounts, Ints(10, 0));
    // The list holds the action's own variable, not a copy of it.
    EXPECT_EQ(s.IntVars->at(0), speed);
    EXPECT_EQ(s.ColorVars->at(0), nullptr);
    // The event was set to null above. In the list form that becomes an empty text, which keeps
    // its place.
    EXPECT_EQ(s.Texts, (Texts{"", "hi"}));
    EXPECT_EQ(Present(s), (Texts{"FloatVars", "IntVars", "BoolVars", "Vector2Vars", "Vector3Vars", "ColorVars",
                                 "RectVars", "QuaternionVars", "Texts"}));
  }
  // Without a machine the form cannot be chosen.
  ActionParamData s;
  // The data version is read from the machine, so a null machine has to fail with an exception
  // rather than fall back to one of the two forms.
  EXPECT_THROW(s.SaveAction(nullptr, action), rt::NullReferenceException);
}

TEST_F(WriterTest, EveryOtherKindGoesToItsList) {
  auto state = MakeState(2);
  auto action = std::make_shared<EveryKindAction>();
  action->mode = Mode::On;
  // The gap in the middle checks that a null element neither ends the array nor moves the element
  // after it.
  action->floats = {FsmFloat::FromRaw(1.0f), nullptr, FsmFloat::FromRaw(3.0f)};
  ActionParamData s;
  s.SaveActions(*state, {action});
  // There are 27 parameters: the 24 fields in the order of registration, then the three elements
  // of floats.
  EXPECT_EQ(s.ParamCodes,
            (Codes{P::PlainInt, P::PlainBool, P::PlainFloat, P::PlainColor, P::PlainEnum, P::PlainVector2,
                   P::PlainVector3, P::PlainVector4, P::PlainRect, P::FsmString, P::FsmGameObject, P::FsmOwnerRef,
                   P::FunctionCallParams, P::FsmAnimationCurve, P::FsmObject, P::FsmMaterial, P::FsmTexture,
                   P::FsmEventTarget, P::GuiLayoutOptionParam, P::FsmProperty, P::FsmVariable, P::FsmArray,
                   P::FsmEnum, P::PlainArray, P::FsmFloat, P::FsmFloat, P::FsmFloat}));
  // Plain values lie in the byte data even under version 2. Their sizes 4, 1, 4, 16, 4, 8, 12, 16
  // and 16 give the first nine offsets and the total of 81. After that the positions are list
  // indices. The object, material and texture variables share ObjectVars and so get 0, 1 and 2.
  EXPECT_EQ(s.ParamPositions,
            (Ints{0, 4, 5, 9, 25, 29, 37, 49, 65, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}));
  // The enum is stored as an int behind the color, at 9 + 16 = 25, and Mode::On is 5.
  EXPECT_EQ(FsmByteConvert::ReadInt(s.Bytes, 25), 5);
  EXPECT_EQ(s.Bytes.size(), 81u);
  // Missing records are missing entries; the elements of a variable array are stored by
  // the declared element type.
  EXPECT_EQ(s.OwnerRefs->at(0), nullptr);
  EXPECT_EQ(s.Curves->at(0), nullptr);
  EXPECT_EQ(s.ObjectVars->size(), 3u);
  EXPECT_EQ(s.FloatVars->at(1), nullptr);
  EXPECT_EQ(s.ArrayElementTypes, (Texts{"Ludomat.FsmFloat"}));
  ExpectConsistent(s);
}

// A container's parameter comes first and its content directly after it, before the next field of
// the outer object. A reader can therefore walk the flat lists with only the array lengths and
// class field counts to tell where each container ends.
TEST_F(WriterTest, NestedObjectsAndArraysOfArraysFlattenDepthFirst) {
  auto state = MakeState(2);
  auto action = std::make_shared<NestingAction>();
  action->grid = {{1, 2}, {}, {3}};
  ActionParamData s;
  s.SaveActions(*state, {action});
  EXPECT_EQ(s.ParamCodes, (Codes{
                              P::NestedObject, P::PlainInt, P::FsmFloat,                   // settings (missing)
                              P::PlainArray, P::PlainArray, P::PlainInt, P::PlainInt,       // grid, [0]
                              P::PlainArray, P::PlainArray, P::PlainInt,                    // [1], [2]
                              P::NestedObject, P::PlainInt, P::NestedObject,                // node (missing)
                              P::NestedObject,                                              // shape (missing)
                          }));
  EXPECT_EQ(s.ParamNames, (Texts{"settings", "level", "weight", "grid", "", "", "", "", "", "", "node", "value",
                                 "next", "shape"}));
  // A missing value is stored as a default instance's fields.
  EXPECT_EQ(FsmByteConvert::ReadInt(s.Bytes, s.ParamPositions[1]), 3);
  EXPECT_EQ(s.FloatVars->at(0)->Value, 0.5f);
  // The outer array is numbered before its elements, so its length 3 comes first, followed by the
  // lengths 2, 0 and 1 of the rows. The empty row keeps its record although no elements follow.
  EXPECT_EQ(s.ArrayLengths, (Ints{3, 2, 0, 1}));
  EXPECT_EQ(s.ArrayElementTypes, (Texts{"System.Int32[]", "System.Int32", "System.Int32", "System.Int32"}));
  EXPECT_EQ(s.ParamPositions[3], 0);
  // Parameter 8 is the third row. With the outer array at 0 and the rows at 1, 2 and 3, it refers
  // to the last entry of ArrayLengths.
  EXPECT_EQ(s.ParamPositions[8], 3);
  // A class holding its own class stops where a default instance would nest again; a
  // class that cannot be made is stored without fields.
  EXPECT_EQ(s.ClassTypeNames, (Texts{"Fixtures.Settings", "Fixtures.Node", "Fixtures.Node", "Fixtures.Shape"}));
  // Settings and the first Node have two fields each. The Node inside next is recorded with 0
  // fields, which ends the nesting, and so is Shape, which is abstract.
  EXPECT_EQ(s.ClassFieldCounts, (Ints{2, 2, 0, 0}));
  ExpectConsistent(s);
}

// The missing node above stops at the first nested default. Here both objects exist, so the writer
// goes on until it meets an object that it is already storing.
TEST_F(WriterTest, ObjectsThatHoldThemselvesAreStoredOnce) {
  auto state = MakeState(2);
  auto action = std::make_shared<NestingAction>();
  auto first = std::make_shared<Node>();
  auto second = std::make_shared<Node>();
  first->value = 1;
  second->value = 2;
  first->next = second;
  second->next = first;
  action->node = first;
  ActionParamData s;
  s.SaveActions(*state, {action});
  // node: first (value, next: second (value, next: first again, without fields)).
  const Texts expected = {"Fixtures.Settings", "Fixtures.Node", "Fixtures.Node", "Fixtures.Node", "Fixtures.Shape"};
  EXPECT_EQ(s.ClassTypeNames, expected);
  // The third Node entry is first again, and its count of 0 closes the loop. Without that stop the
  // writer would never come to an end.
  EXPECT_EQ(s.ClassFieldCounts, (Ints{2, 2, 2, 0, 0}));
  ExpectConsistent(s);
  // The two nodes own each other through shared pointers, so neither would be freed if this link
  // stayed.
  second->next = nullptr;  // the test's own cycle
}

// The writer takes a class's hash from LayoutHashLookup when it is there. The test plants a wrong
// number in the lookup, which makes it visible whether a save read the cache or computed the hash.
TEST_F(WriterTest, CachedLayoutHashLastsUntilTheRegistryChanges) {
  auto state = MakeState(1);
  const rt::Type& type = T("Ludomat.Actions.LayoutAction");
  const Ints fresh{GetStableHash("Ludomat.FsmFloat;System.String;System.Int32[];")};
  ActionParamData first;
  // This save computes the hash and gives the correct value to compare with later. SaveAction is
  // called directly with the machine that MakeState left in the fixture.
  first.SaveAction(fsm.get(), std::make_shared<LayoutAction>());
  EXPECT_EQ(first.LayoutHashes, fresh);
  // Stored again, the class's hash comes from the cache.
  ActionParamData::LayoutHashLookup()[&type] = 12345;
  // The planted number reaches the store unchanged, so the writer does not check a cached hash
  // against the class.
  ActionParamData cached;
  cached.SaveAction(fsm.get(), std::make_shared<LayoutAction>());
  EXPECT_EQ(cached.LayoutHashes, (Ints{12345}));
  // A type or member added may have changed the class: the hash is computed afresh.
  rt::TypeRegistry::Instance().Touch();
  // Touch() only marks the registry as changed. The type object stays the same, so the lookup is
  // asked with the same key and the planted entry must no longer be used.
  ActionParamData changed;
  changed.SaveAction(fsm.get(), std::make_shared<LayoutAction>());
  EXPECT_EQ(changed.LayoutHashes, fresh);
  // The new hash has also replaced the planted one in the lookup, so later saves can use the cache
  // again.
  EXPECT_EQ(ActionParamData::LayoutHashLookup().at(&type), fresh[0]);
}

}  // namespace
}  // namespace ludomat::testing::store
