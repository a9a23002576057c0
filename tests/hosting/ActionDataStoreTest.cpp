// The action-parameter store: a new and a cleared store, which lists make a store use
// the version-2 forms, checked reads by stored position, the classification of field
// types, the layout hash, and copies that are independent of their source.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Member.h"
#include "hosting/FsmByteConvert.h"
#include "hosting/ParamDataType.h"
#include "hosting/StableHash.h"
#include "tests/hosting/ActionDataTest.h"

namespace ludomat::testing::store {
namespace {

namespace rt = engine::rt;
using P = ParamDataType;

// Every optional list of the store, by name, with whether it exists.
std::vector<std::pair<std::string, bool>> OptionalLists(const ActionParamData& s) {
  // The order here is the order in which PresentLists returns its names, so comparisons of two
  // stores or with a literal list depend on it. An entry tells whether the list exists, not
  // whether it holds anything: a list created empty still counts as present. BytesCache is left
  // out because it is working state, and the tests check it by itself.
  return {{"EngineObjects", s.EngineObjects.has_value()}, {"GameObjectVars", s.GameObjectVars.has_value()},
          {"OwnerRefs", s.OwnerRefs.has_value()},         {"Curves", s.Curves.has_value()},
          {"CallParams", s.CallParams.has_value()},       {"TemplateControls", s.TemplateControls.has_value()},
          {"EventTargets", s.EventTargets.has_value()},   {"PropertyPaths", s.PropertyPaths.has_value()},
          {"LayoutOptions", s.LayoutOptions.has_value()}, {"StringVars", s.StringVars.has_value()},
          {"ObjectVars", s.ObjectVars.has_value()},       {"AnyVars", s.AnyVars.has_value()},
          {"ArrayVars", s.ArrayVars.has_value()},         {"EnumVars", s.EnumVars.has_value()},
          {"FloatVars", s.FloatVars.has_value()},         {"IntVars", s.IntVars.has_value()},
          {"BoolVars", s.BoolVars.has_value()},           {"Vector2Vars", s.Vector2Vars.has_value()},
          {"Vector3Vars", s.Vector3Vars.has_value()},     {"ColorVars", s.ColorVars.has_value()},
          {"RectVars", s.RectVars.has_value()},           {"QuaternionVars", s.QuaternionVars.has_value()},
          {"Texts", s.Texts.has_value()},                 {"ArrayLengths", s.ArrayLengths.has_value()},
          {"ArrayElementTypes", s.ArrayElementTypes.has_value()},
          {"ClassFieldCounts", s.ClassFieldCounts.has_value()},
          {"ClassTypeNames", s.ClassTypeNames.has_value()}};
}

// Keeps only the names flagged present, so an expectation that fails prints the lists by name
// instead of a row of booleans.
std::vector<std::string> PresentLists(const ActionParamData& s) {
  std::vector<std::string> out;
  for (const auto& [name, present] : OptionalLists(s))
    if (present) out.push_back(name);
  return out;
}

// An action with a value in every field, stored with a machine of data version 2.
class FilledStore : public ActionDataTest {
 protected:
  // The base set-up has to run first: it installs the type registry that T() searches below and
  // resets the core and machine statics.
  void SetUp() override {
    ActionDataTest::SetUp();
    cube = engine::GameObject::Create("Cube");
    action = std::make_shared<EveryKindAction>();
    auto& a = *action;
    a.count = 3;
    a.name = std::string("hello");
    a.gameObject = cube;
    a.owner = std::make_shared<FsmOwnerRef>();
    a.call = std::make_shared<FunctionCallParams>();
    a.call->FunctionName = "Jump";
    a.curve = std::make_shared<FsmAnimationCurve>();
    a.curve->curve = engine::AnimationCurve::Linear(0, 0, 1, 2);
    a.object = FsmObject::FromRaw(cube);
    // The material variable gets a name, a declared object type and a value, so that the copy test
    // can check each of them after the variable has turned into a plain object variable. The value
    // is simply the cube, because the test only compares references.
    auto material = std::make_shared<FsmMaterial>("shiny");
    material->setObjectType(&T("UnityEngine.Material"));
    material->Value = engine::Ref<engine::Object>(cube);
    a.material = material;
    a.texture = std::make_shared<FsmTexture>();
    a.eventTarget = std::make_shared<FsmEventTarget>(EventTargetKind::BroadcastAll);
    a.layout = std::make_shared<GuiLayoutOptionParam>();
    a.property = std::make_shared<FsmProperty>();
    a.any = std::make_shared<FsmVariable>();
    a.array = std::make_shared<FsmArray>("list");
    a.enumVar = std::make_shared<FsmEnum>("mode", &T("Fixtures.Mode"), 5);
    // The second element is missing on purpose, so FloatVars holds a null entry between real ones
    // even before a test adds its own.
    a.floats = {FsmFloat::FromRaw(1.5f), nullptr};
    // With data version 2 the typed variables go into their own lists instead of the byte data,
    // and those lists are what the copy tests look into.
    state = MakeState(2);
    // The second action adds the kinds that the first lacks, such as the bool, vector, rect,
    // quaternion and color variables and a text. Tests rely on the resulting counts: one entry in
    // StringVars, from name, and three in ObjectVars, from object, material and texture.
    store.SaveActions(*state, {action, std::make_shared<VersionedAction>()});
  }

  engine::Ref<engine::GameObject> cube;
  std::shared_ptr<EveryKindAction> action;
  std::shared_ptr<FsmState> state;
  ActionParamData store;
};

// A store without actions reports version 0, which is distinct from 1 (actions, but no version-2
// list in use) and 2 (at least one such list with an entry).
TEST_F(ActionDataTest, NewStoreHasEmptyListsAndNoOptionalOnes) {
  const ActionParamData store;
  EXPECT_EQ(store.GetActionCount(), 0);
  EXPECT_EQ(store.GetParamCount(), 0);
  EXPECT_FALSE(store.UsesVersion2Lists());
  EXPECT_EQ(store.StoreVersion(), 0);
  EXPECT_EQ(PresentLists(store), std::vector<std::string>{});
  EXPECT_FALSE(store.BytesCache.has_value());
  EXPECT_EQ(store.ParamCursor, 0);
}

TEST_F(ActionDataTest, RegisteredUnderItsListNamesInOrder) {
  const rt::Type& type = T("Ludomat.ActionData");
  std::vector<std::string> names;
  for (const rt::FieldInfo* field : type.GetFields()) names.push_back(field->Name());
  // These are the 27 optional lists plus the 11 that always exist. The comparison is ordered, so
  // moving a registration fails the test just as renaming one does. BytesCache and ParamCursor are
  // absent because they are not registered as fields.
  const std::vector<std::string> expected = {
      "TypeNames",      "DisplayNames",      "EnabledFlags",     "OpenFlags",      "FirstParam",
      "LayoutHashes",   "EngineObjects",     "GameObjectVars",   "OwnerRefs",      "Curves",
      "CallParams",     "TemplateControls",  "EventTargets",     "PropertyPaths",  "LayoutOptions",
      "StringVars",     "ObjectVars",        "AnyVars",          "ArrayVars",      "EnumVars",
      "FloatVars",      "IntVars",           "BoolVars",         "Vector2Vars",    "Vector3Vars",
      "ColorVars",      "RectVars",          "QuaternionVars",   "Texts",          "Bytes",
      "ArrayLengths",   "ArrayElementTypes", "ClassFieldCounts", "ClassTypeNames", "ParamCodes",
      "ParamNames",     "ParamPositions",    "ParamByteCounts"};
  EXPECT_EQ(names, expected);
  // Problems() belongs to the whole registry, so a fault in registering one of the fixture types
  // would show up here as well.
  EXPECT_EQ(reg().Problems(), std::vector<std::string>{});

  // Through the type service an absent list is none, an empty one an empty array.
  auto store = std::make_shared<ActionParamData>();
  // emplace() without arguments creates the list with no entries, which gives the "present but
  // empty" case next to FloatVars, which stays absent.
  store->Texts.emplace();
  // The box holds a shared pointer to the store and not a copy of it, so what SetValue does
  // through a box can be seen in store afterwards.
  const rt::Box boxed(std::static_pointer_cast<rt::Object>(store));
  EXPECT_TRUE(type.GetField("FloatVars")->GetValue(boxed).IsNone());
  EXPECT_FALSE(type.GetField("Texts")->GetValue(boxed).IsNone());
  rt::Box target = boxed;
  // Setting an empty box removes the list altogether rather than leaving it empty, the reverse of
  // what GetValue reports for an absent list.
  type.GetField("Texts")->SetValue(target, rt::Box());
  EXPECT_FALSE(store->Texts.has_value());
}

// UsesVersion2Lists goes by entries and not by existence. An entry counts even when it is null or
// an empty text, while an empty list does not count. Lists used under both data versions, such as
// StringVars and ObjectVars, do not count either.
TEST_F(ActionDataTest, Version2ListsAreThoseWithEntries) {
  struct Case {
    const char* what;
    void (*fill)(ActionParamData&);
    bool version2;
  };
  // In emplace(1, x) the arguments are a count and a value, so each such list gets exactly one
  // entry. The lambdas capture nothing, which is what lets them convert to the plain function
  // pointer in Case.
  const Case cases[] = {
      {"one FsmArray", [](ActionParamData& s) { s.ArrayVars.emplace(1, std::make_shared<FsmArray>()); }, true},
      {"one FsmEnum", [](ActionParamData& s) { s.EnumVars.emplace(1, nullptr); }, true},
      {"one text", [](ActionParamData& s) { s.Texts.emplace(1, ""); }, true},
      {"one FsmQuaternion", [](ActionParamData& s) { s.QuaternionVars.emplace(1, nullptr); }, true},
      {"empty FloatVars", [](ActionParamData& s) { s.FloatVars.emplace(); }, false},
      {"a string variable", [](ActionParamData& s) { s.StringVars.emplace(1, std::make_shared<FsmString>()); }, false},
      {"byte data and an object", [](ActionParamData& s) {
         s.Bytes = {1, 2, 3};
         s.ObjectVars.emplace(1, std::make_shared<FsmObject>());
       }, false},
  };
  for (const Case& c : cases) {
    ActionParamData store;
    c.fill(store);
    EXPECT_EQ(store.UsesVersion2Lists(), c.version2) << c.what;
  }

  // What a state's store tells its machine about the data version.
  ASSERT_NE(FsmState::StoreVersionProbe, nullptr);
  // The probe is asked three times about the same state, while its store grows from nothing to
  // version 1 and then to version 2. The machine's own data version is 0 throughout, so the
  // answers 1 and 2 can only come from the store.
  auto state = MakeState(0);
  EXPECT_EQ(FsmState::StoreVersionProbe(*state), 0);
  state->ActionData = std::make_shared<ActionParamData>();
  // One type name is enough to make the store count as holding an action. No parameter lists are
  // needed for the answer 1.
  state->ActionData->TypeNames = {"Ludomat.Actions.EmptyAction"};
  EXPECT_EQ(FsmState::StoreVersionProbe(*state), 1);
  // One entry in a version-2 list raises the answer from 1 to 2, with the byte data still empty.
  state->ActionData->FloatVars.emplace(1, std::make_shared<FsmFloat>());
  EXPECT_EQ(FsmState::StoreVersionProbe(*state), 2);
}

// At() is the checked access for positions that come out of stored data. It takes both plain and
// optional lists, and a bad index or an absent list ends in ArgumentOutOfRangeException instead of
// an invalid read.
TEST_F(ActionDataTest, ReadsByStoredPositionAreChecked) {
  ActionParamData store;
  store.ParamPositions = {4, 5};
  store.ArrayLengths.emplace(std::vector<std::int32_t>{2});
  EXPECT_EQ(ActionParamData::At(store.ParamPositions, 1, "ParamPositions"), 5);
  EXPECT_EQ(ActionParamData::At(store.ArrayLengths, 0, "ArrayLengths"), 2);
  struct Case {
    std::int64_t index;
    bool absent;
  };
  // The list has two entries, so 2 is the first index past its end, and -1 and INT64_MAX cover
  // both far sides. The last case uses index 0 on a list that does not exist, where no index is
  // valid.
  for (const Case c : {Case{-1, false}, Case{2, false}, Case{INT64_MAX, false}, Case{0, true}}) {
    try {
      if (c.absent) ActionParamData::At(store.FloatVars, c.index, "FloatVars");
      else ActionParamData::At(store.ParamPositions, c.index, "ParamPositions");
      // Reached only when At() returned without throwing. An exception of another type is not
      // caught here and fails the test as well.
      ADD_FAILURE() << "no error for " << c.index;
    } catch (const rt::ArgumentOutOfRangeException& e) {
      // The message has to name the list and the index. For the absent list the whole
      // "FloatVars[0]" is expected, for the others only the part up to the bracket, because the
      // index differs from case to case.
      const std::string where = c.absent ? "FloatVars[0]" : "ParamPositions[";
      EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
    }
  }
}

// GetParamDataType sorts by type alone, without an instance. A class with its own code must win
// over the more general answer: GameObject is an engine object and FsmMaterial is an FsmObject,
// yet both keep their own kinds. A class without a special code, such as Settings or FsmState,
// falls through to NestedObject.
TEST_F(ActionDataTest, ClassificationOfFieldTypes) {
  struct Case {
    const char* type;
    P kind;
  };
  // A kind of its own does not mean that the store can hold the type. Quaternion and Bounds are
  // classified as PlainQuaternion and PlainBounds here, yet the writer tests show a plain
  // quaternion stored as Unhandled and Bounds reported as unstorable.
  const Case cases[] = {
      {"UnityEngine.GameObject", P::PlainGameObject},
      {"UnityEngine.Camera", P::EngineObject},
      {"UnityEngine.Transform", P::EngineObject},
      {"UnityEngine.Object", P::NestedObject},  // the base class itself is not a subclass
      {"Fixtures.Mode", P::PlainEnum},
      {"System.Int32[]", P::PlainArray},
      {"Ludomat.FsmFloat[]", P::PlainArray},
      {"System.Double", P::Unhandled},
      {"Fixtures.Settings", P::NestedObject},
      {"Fixtures.IThing", P::Unhandled},
      {"UnityEngine.Quaternion", P::PlainQuaternion},
      {"Ludomat.FsmMaterial", P::FsmMaterial},
      {"Ludomat.FsmObject", P::FsmObject},
      {"Ludomat.FsmFloat", P::FsmFloat},
      {"Ludomat.FsmEvent", P::FsmEvent},
      {"Ludomat.FsmOwnerRef", P::FsmOwnerRef},
      {"Ludomat.FsmEventTarget", P::FsmEventTarget},
      {"Ludomat.FunctionCallParams", P::FunctionCallParams},
      {"Ludomat.FsmProperty", P::FsmProperty},
      {"Ludomat.FsmVariable", P::FsmVariable},
      {"Ludomat.GuiLayoutOptionParam", P::GuiLayoutOptionParam},
      {"Ludomat.FsmArray", P::FsmArray},
      {"Ludomat.FsmEnum", P::FsmEnum},
      {"System.String", P::PlainString},
      {"System.Single", P::PlainFloat},
      {"UnityEngine.Color", P::PlainColor},
      {"UnityEngine.Color32", P::PlainColor32},
      {"UnityEngine.Rect", P::PlainRect},
      {"UnityEngine.Bounds", P::PlainBounds},
      {"UnityEngine.Vector4", P::PlainVector4},
      {"Ludomat.FsmState", P::NestedObject},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ActionParamData::GetParamDataType(T(c.type)), c.kind) << c.type;
}

// Layout hashes are kept inside stores, in LayoutHashes, so the results are pinned as numbers. A
// change in the hash function would make hashes already stored disagree with newly computed ones.
TEST_F(ActionDataTest, StableHashAndLayoutHash) {
  struct Case {
    const char* text;
    std::int32_t hash;
  };
  // Besides the empty text and plain ASCII, the cases hold one character of two UTF-8 bytes and
  // one of four, so that the treatment of text beyond ASCII is pinned too.
  const Case cases[] = {{"", 0}, {"abc", 61564978}, {"\xC3\xA9", 2676163}, {"\xF0\x9F\x98\x80", 13134015}};
  for (const Case& c : cases) EXPECT_EQ(GetStableHash(c.text), c.hash) << c.text;

  // The full names of the field types, each followed by the separator; names play no part.
  const rt::Type& layout = T("Ludomat.Actions.LayoutAction");
  EXPECT_EQ(ActionParamData::GetActionTypeHashCode(layout), 36787770);
  // Builds the hashed text by hand to show its form: the separator follows the last type name as
  // well, so three fields give three separators.
  EXPECT_EQ(ActionParamData::GetActionTypeHashCode(layout),
            GetStableHash(std::string("Ludomat.FsmFloat") + std::string(texts::kLayoutHashSeparator) + "System.String" +
                          std::string(texts::kLayoutHashSeparator) + "System.Int32[]" +
                          std::string(texts::kLayoutHashSeparator)));
  // Without fields the hashed text is empty, and the empty text hashes to 0 as in the first case
  // above.
  EXPECT_EQ(ActionParamData::GetActionTypeHashCode(T("Ludomat.Actions.EmptyAction")), 0);
  // Computing the hash also leaves it in the lookup, keyed by the address of the type. at() throws
  // if the entry was not made.
  EXPECT_EQ(ActionParamData::LayoutHashLookup().at(&layout), 36787770);
  // A layout with the same types in the same order hashes the same, whatever the names.
  EXPECT_EQ(ActionParamData::GetActionTypeHashCode(T("Ludomat.Actions.NumberingAction")),
            GetStableHash("Ludomat.FsmFloat;System.Int32[];"));
}

TEST_F(ActionDataTest, ClearingEmptiesEverythingButTheLoadCopy) {
  auto state = MakeState(2);
  ActionParamData store;
  // The action is left at its defaults. Fields without a value still take entries in their lists,
  // so this is enough to create most of the optional lists.
  auto a = std::make_shared<EveryKindAction>();
  store.SaveActions(*state, {a, std::make_shared<NestingAction>(), std::make_shared<VersionedAction>()});
  // Filled by hand with bytes unlike the stored ones, so the last check can tell that the clearing
  // left this member alone.
  store.BytesCache.emplace(std::vector<std::uint8_t>{9, 9});
  // Guards the test itself: if saving had created only a few lists, finding none after the
  // clearing would prove little.
  ASSERT_GT(PresentLists(store).size(), 20u);
  store.ClearActionData();
  EXPECT_EQ(PresentLists(store), std::vector<std::string>{});
  EXPECT_EQ(store.GetActionCount(), 0);
  EXPECT_TRUE(store.DisplayNames.empty() && store.EnabledFlags.empty() && store.OpenFlags.empty() &&
              store.FirstParam.empty() && store.LayoutHashes.empty() && store.Bytes.empty());
  EXPECT_TRUE(store.ParamCodes.empty() && store.ParamNames.empty() && store.ParamPositions.empty() &&
              store.ParamByteCounts.empty());
  // The cursor has to go back together with the lists, since it counts the parameters stored so
  // far and the next save numbers from it.
  EXPECT_EQ(store.ParamCursor, 0);
  EXPECT_EQ(store.BytesCache, (std::vector<std::uint8_t>{9, 9}));
}

// Copy() must not turn an absent list into an empty one, because the two are told apart elsewhere,
// for example through the type service.
TEST_F(ActionDataTest, CopyOfAStoreWithoutOptionalListsHasNoneEither) {
  ActionParamData store;
  store.TypeNames = {"Ludomat.Actions.EmptyAction"};
  store.DisplayNames = {"Empty"};
  store.EnabledFlags = {true};
  store.OpenFlags = {false};
  store.FirstParam = {0};
  store.LayoutHashes = {0};
  // The cache and the cursor get values that a new store does not have. If Copy() took them over,
  // the last two checks would see it.
  store.BytesCache.emplace(std::vector<std::uint8_t>{1});
  store.ParamCursor = 7;
  const auto copy = store.Copy();
  EXPECT_EQ(PresentLists(*copy), std::vector<std::string>{});
  EXPECT_EQ(copy->TypeNames, store.TypeNames);
  EXPECT_EQ(copy->OpenFlags, store.OpenFlags);
  // The working state stays behind.
  EXPECT_FALSE(copy->BytesCache.has_value());
  EXPECT_EQ(copy->ParamCursor, 0);
}

// Checks the copy in three groups: the plain lists are equal by value, the variables and records
// are different objects with equal content, and engine objects are the same references.
TEST_F(FilledStore, CopyIsIndependentOfItsSource) {
  const auto copy = store.Copy();
  EXPECT_EQ(PresentLists(*copy), PresentLists(store));
  EXPECT_EQ(copy->ParamCodes, store.ParamCodes);
  EXPECT_EQ(copy->ParamPositions, store.ParamPositions);
  EXPECT_EQ(copy->Bytes, store.Bytes);
  EXPECT_EQ(copy->Texts, store.Texts);
  EXPECT_EQ(copy->ArrayElementTypes, store.ArrayElementTypes);

  // Variables and records are new objects with the same values.
  ASSERT_EQ(copy->StringVars->size(), 1u);
  // Comparing shared pointers compares addresses, so this asks for a different object, while the
  // next check asks for the same value.
  EXPECT_NE(copy->StringVars->at(0), store.StringVars->at(0));
  EXPECT_EQ(copy->StringVars->at(0)->Value, "hello");
  // A write through the copy that left the source at "hello" shows that the two variables share no
  // value.
  copy->StringVars->at(0)->Value = "changed";
  EXPECT_EQ(store.StringVars->at(0)->Value, "hello");
  EXPECT_NE(copy->CallParams->at(0), store.CallParams->at(0));
  EXPECT_EQ(copy->CallParams->at(0)->FunctionName, "Jump");
  EXPECT_NE(copy->EventTargets->at(0), store.EventTargets->at(0));
  EXPECT_EQ(copy->EventTargets->at(0)->target, EventTargetKind::BroadcastAll);
  EXPECT_NE(copy->Curves->at(0), store.Curves->at(0));
  EXPECT_EQ(copy->Curves->at(0)->curve, store.Curves->at(0)->curve);
  EXPECT_EQ(copy->EnumVars->at(0)->IntValue, 5);
  EXPECT_EQ(copy->EnumVars->at(0)->Name, "mode");
  EXPECT_EQ(copy->ArrayVars->at(0)->Name, "list");
  EXPECT_NE(copy->GameObjectVars->at(0), store.GameObjectVars->at(0));
  // Only the variable is new. The game object it refers to is still the same cube.
  EXPECT_EQ(copy->GameObjectVars->at(0)->Value, cube);
  // Engine objects are the engine's: shared.
  EXPECT_EQ(copy->EngineObjects, store.EngineObjects);

  // Material and texture variables become plain object variables of the same data.
  ASSERT_EQ(store.ObjectVars->size(), 3u);
  // ObjectVars is filled in field order: object at 0, material at 1 and texture at 2.
  const auto& material = store.ObjectVars->at(1);
  // typeid on a reference to a polymorphic class gives the type of the actual object. That is how
  // an FsmMaterial is told from the plain FsmObject that takes its place in the copy, although
  // both sit in a list of FsmObject.
  const FsmObject& materialObject = *material;
  ASSERT_EQ(typeid(materialObject), typeid(FsmMaterial));
  const auto& copied = copy->ObjectVars->at(1);
  const FsmObject& copiedObject = *copied;
  EXPECT_EQ(typeid(copiedObject), typeid(FsmObject));
  EXPECT_NE(copied, material);
  EXPECT_EQ(copied->Name, "shiny");
  EXPECT_EQ(copied->TypeName, "UnityEngine.Material");
  EXPECT_EQ(copied->ObjectType(), &T("UnityEngine.Material"));
  EXPECT_EQ(copied->Value, material->Value);
  const FsmObject& third = *copy->ObjectVars->at(2);
  EXPECT_EQ(typeid(third), typeid(FsmObject));
}

// Null entries must keep their place in a copy, because parameters refer to entries by position.
// What stands there afterwards depends on the class: null again, or a default object.
TEST_F(FilledStore, CopyKeepsMissingEntriesOrMakesDefaults) {
  store.Curves->push_back(nullptr);
  store.CallParams->push_back(nullptr);
  store.EventTargets->push_back(nullptr);
  store.ObjectVars->push_back(nullptr);
  store.EnumVars->push_back(nullptr);
  store.OwnerRefs->push_back(nullptr);
  store.FloatVars->push_back(nullptr);
  store.StringVars->push_back(nullptr);
  // The lists can be extended without a check because the fixture's two actions created all of
  // them. Each back() below is therefore the null entry just added.
  const auto copy = store.Copy();
  // Records that cannot be made from nothing stay missing (a missing curve included).
  EXPECT_EQ(copy->Curves->back(), nullptr);
  EXPECT_EQ(copy->CallParams->back(), nullptr);
  EXPECT_EQ(copy->EventTargets->back(), nullptr);
  EXPECT_EQ(copy->ObjectVars->back(), nullptr);
  EXPECT_EQ(copy->EnumVars->back(), nullptr);
  // Classes whose copy takes no source make what that copy makes.
  ASSERT_NE(copy->OwnerRefs->back(), nullptr);
  EXPECT_EQ(copy->OwnerRefs->back()->OwnerOption, 0);
  EXPECT_EQ(copy->OwnerRefs->back()->GameObject, nullptr);
  // A missing variable thus comes back as a real one with the value 0, so null entries in
  // FloatVars and StringVars cannot be recognised in a copy.
  ASSERT_NE(copy->FloatVars->back(), nullptr);
  EXPECT_EQ(copy->FloatVars->back()->Value, 0.0f);
  ASSERT_NE(copy->StringVars->back(), nullptr);
  EXPECT_EQ(copy->StringVars->back()->Value, "");
}

}  // namespace
}  // namespace ludomat::testing::store
