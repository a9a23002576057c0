// Variable sets: lookups by kind and name, the global fallback and its warning seam,
// the kind orders, deep copies and the value copies between sets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreTexts.h"
#include "core/FsmVariableSet.h"
#include "core/LudomatGlobals.h"
#include "core/VariableWarning.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/Resources.h"
#include "hosting/ReflectionUtil.h"
#include "tests/core/CoreTest.h"

namespace ludomat {
namespace {

namespace rt = engine::rt;
using testing::CoreTest;
using VT = VariableType;

// Builds a shared variable of class T from its name alone, so every other field keeps what that
// constructor gives it and a test sets only the fields it is about.
template <class T>
std::shared_ptr<T> Named(const char* name) {
  return std::make_shared<T>(name);
}

std::shared_ptr<FsmFloat> FloatNamed(const char* name, float value) {
  auto v = Named<FsmFloat>(name);
  v->Value = value;
  return v;
}

// Reduces a list to its names in list order, so comparing two results also compares the order of
// the variables.
std::vector<std::string> Names(const std::vector<std::shared_ptr<NamedVariable>>& list) {
  std::vector<std::string> out;
  for (const auto& v : list) out.push_back(v->Name);
  return out;
}

// Records what reaches the warning hook.
std::vector<std::string>& Warnings() {
  // Built on first use and kept for the whole process, so entries outlive the test that caused
  // them; SetUp has to clear the list.
  static std::vector<std::string> warnings;
  return warnings;
}
// A plain function, so its address can be assigned to the warning hook. It stores a copy of the
// text because a view says nothing about how long the characters behind it last.
void RecordWarning(std::string_view message) { Warnings().emplace_back(message); }

class VariableSetTest : public CoreTest {
 protected:
  // The base fixture is set up first; the recorded warnings are then emptied so that each test
  // compares only its own.
  void SetUp() override {
    CoreTest::SetUp();
    Warnings().clear();
  }
  // The globals instance, made from no asset.
  FsmVariableSet& Globals() { return *LudomatGlobals::Instance()->Variables; }
};

TEST_F(VariableSetTest, NewSetIsEmpty) {
  FsmVariableSet set;
  EXPECT_TRUE(set.GetAllNamedVariables().empty());
  // Every code from -1 to 14 is accepted on an empty set and gives an empty list. Code 15 is the
  // first one the other tests expect to throw.
  for (int code = -1; code <= 14; ++code) EXPECT_TRUE(set.GetVariables(static_cast<VT>(code)).empty());
  // A new set starts with one category entry, while its list of category ids has none.
  EXPECT_EQ(set.Categories, std::vector<std::string>{""});
  EXPECT_TRUE(set.CategoryIDs.empty());
}

TEST_F(VariableSetTest, TypedLookupsByKindAndNameTakeTheFirstMatch) {
  FsmVariableSet set;
  auto first = FloatNamed("speed", 1);
  // Two floats share the name, at positions 1 and 2. The lookups must give the very object at
  // position 1, which is why pointers are compared and not values.
  set.FloatVariables = {FloatNamed("other", 0), first, FloatNamed("speed", 2)};
  auto count = Named<FsmInt>("speed");
  set.IntVariables = {count};
  EXPECT_EQ(set.GetFsmFloat("speed"), first);
  EXPECT_EQ(set.FindFsmFloat("speed"), first);
  EXPECT_EQ(set.GetFsmInt("speed"), count);
  // Only the kind asked for is searched; names are case-sensitive.
  EXPECT_EQ(set.FindFsmBool("speed"), nullptr);
  EXPECT_EQ(set.FindFsmFloat("Speed"), nullptr);
  // Across kinds the float wins (Float comes first).
  EXPECT_EQ(set.FindVariable("speed"), first);
  EXPECT_EQ(set.FindVariableOfType(VT::Int, "speed"), count);
  // The unknown kind is a legal question with no answer and gives null; a number outside the
  // enumeration throws instead.
  EXPECT_EQ(set.FindVariableOfType(VT::Unknown, "speed"), nullptr);
  EXPECT_THROW(set.FindVariableOfType(static_cast<VT>(15), "speed"), rt::ArgumentOutOfRangeException);
  EXPECT_TRUE(set.ContainsName("other"));
  EXPECT_FALSE(set.ContainsName("nothing"));
  EXPECT_TRUE(set.ContainsVariable(count.get()));
  // Membership goes by object, not by name: a different FsmInt also called "speed" is not
  // contained. The temporary lives until the end of the statement, so its raw pointer is valid
  // during the call.
  EXPECT_FALSE(set.ContainsVariable(Named<FsmInt>("speed").get()));
}

// The lists are filled from the kind searched last towards the one searched first. Each added kind
// therefore has to take the result over from the previous one, and moving an assignment above an
// earlier check would change what that check proves.
TEST_F(VariableSetTest, FindVariableKindOrderDecidesAcrossKinds) {
  // One variable per kind, all named "x", each telling its kind by its tooltip.
  FsmVariableSet set;
  // Returns the variable with its concrete pointer type, so the result still fits the typed list
  // it is put into.
  auto tag = [](auto v, const char* kind) {
    v->Tooltip = kind;
    return v;
  };
  set.ArrayVariables = {tag(Named<FsmArray>("x"), "Array")};
  set.EnumVariables = {tag(Named<FsmEnum>("x"), "Enum")};
  EXPECT_EQ(set.FindVariable("x")->Tooltip, "Enum");
  set.QuaternionVariables = {tag(Named<FsmQuaternion>("x"), "Quaternion")};
  EXPECT_EQ(set.FindVariable("x")->Tooltip, "Quaternion");
  set.GameObjectVariables = {tag(Named<FsmGameObject>("x"), "GameObject")};
  EXPECT_EQ(set.FindVariable("x")->Tooltip, "GameObject");
  set.ObjectVariables = {tag(Named<FsmObject>("x"), "Object")};
  set.TextureVariables = {tag(Named<FsmTexture>("x"), "Texture")};
  set.MaterialVariables = {tag(Named<FsmMaterial>("x"), "Material")};
  // Three kinds were added together since the last check, so this shows Material ahead of Object
  // and Texture but not how those two rank against each other.
  EXPECT_EQ(set.FindVariable("x")->Tooltip, "Material");
  set.ColorVariables = {tag(Named<FsmColor>("x"), "Color")};
  set.RectVariables = {tag(Named<FsmRect>("x"), "Rect")};
  EXPECT_EQ(set.FindVariable("x")->Tooltip, "Rect");
  set.StringVariables = {tag(Named<FsmString>("x"), "String")};
  set.Vector3Variables = {tag(Named<FsmVector3>("x"), "Vector3")};
  set.Vector2Variables = {tag(Named<FsmVector2>("x"), "Vector2")};
  EXPECT_EQ(set.FindVariable("x")->Tooltip, "Vector2");
  set.BoolVariables = {tag(Named<FsmBool>("x"), "Bool")};
  EXPECT_EQ(set.FindVariable("x")->Tooltip, "Bool");

  // All variables, in their own kind order.
  std::vector<std::string> kinds;
  for (const auto& v : set.GetAllNamedVariables()) kinds.push_back(v->Tooltip);
  // This order is not the search order above: String precedes Vector2 and Array precedes Enum
  // here, while the search prefers Vector2 to String and Enum to Array. Code that relies on one
  // order must not be switched to the other.
  EXPECT_EQ(kinds, (std::vector<std::string>{"Bool", "String", "Vector2", "Vector3", "Rect", "Quaternion",
                                              "GameObject", "Object", "Material", "Texture", "Color", "Array",
                                              "Enum"}));
  EXPECT_EQ(Names(set.GetVariables(VT::Unknown)), Names(set.GetAllNamedVariables()));
  EXPECT_THROW(set.GetVariables(static_cast<VT>(15)), rt::ArgumentOutOfRangeException);
  EXPECT_EQ(set.GetVariables(VT::Material).front()->Tooltip, "Material");

  const auto ofClass = set.GetVariablesOfClass(ReflectionUtil::GetGlobalType("Ludomat.FsmTexture"));
  ASSERT_EQ(ofClass.size(), 1u);
  EXPECT_EQ(ofClass.front()->Tooltip, "Texture");
  // Asking for the general class gives nothing although the set is full, so the class has to be
  // the variable's own and not one it derives from.
  EXPECT_TRUE(set.GetVariablesOfClass(ReflectionUtil::GetGlobalType("Ludomat.NamedVariable")).empty());
}

// Long lists are looked up through an index of names: it follows lists that grow, shrink
// or are replaced, and variables renamed or swapped in place, and keeps the first match.
TEST_F(VariableSetTest, LookupsInLongListsFollowEveryChangeOfTheList) {
  FsmVariableSet set;
  // Each value equals the position at which the variable was added, so a wrong hit shows which
  // entry was returned.
  for (int i = 0; i < 40; ++i) set.FloatVariables.push_back(FloatNamed(("v" + std::to_string(i)).c_str(), i));
  set.FloatVariables.push_back(FloatNamed("v7", 99.0f));  // a second of that name
  EXPECT_EQ(set.FindFsmFloat("v7")->Value, 7.0f);
  EXPECT_EQ(set.GetFsmFloat("v39")->Value, 39.0f);
  // This miss comes just before "v40" is added, so the next lookup also proves that a failed
  // search is not remembered.
  EXPECT_EQ(set.FindFsmFloat("v40"), nullptr);

  set.FloatVariables.push_back(FloatNamed("v40", 40.0f));
  EXPECT_EQ(set.FindFsmFloat("v40")->Value, 40.0f);
  // Removes the first "v7", so the later one with 99 becomes the first match. Everything behind it
  // moves down one place: "v8" is now at position 7, and a remembered position 8 would give "v9".
  set.FloatVariables.erase(set.FloatVariables.begin() + 7);
  EXPECT_EQ(set.FindFsmFloat("v7")->Value, 99.0f);
  EXPECT_EQ(set.FindFsmFloat("v8")->Value, 8.0f);

  // A rename leaves the list's size and pointers as they were, so the index cannot rely on those
  // to notice it. The new name must be found and the old one must miss.
  set.FloatVariables[3]->Name = "renamed";
  EXPECT_EQ(set.FindFsmFloat("renamed")->Value, 3.0f);
  EXPECT_EQ(set.FindFsmFloat("v3"), nullptr);
  // The size stays the same here too; only the object in slot 4 differs.
  set.FloatVariables[4] = FloatNamed("swapped", -4.0f);
  EXPECT_EQ(set.FindFsmFloat("swapped")->Value, -4.0f);
  EXPECT_EQ(set.FindFsmFloat("v4"), nullptr);
  EXPECT_EQ(set.FindVariable("v5")->VariableType(), VT::Float);
  // Position 6 lies before the erased entry, so "v6" has kept its original place.
  EXPECT_EQ(set.FindVariableOfType(VT::Float, "v6").get(), set.FloatVariables[6].get());

  std::vector<std::shared_ptr<FsmFloat>> other;
  for (int i = 0; i < 20; ++i) other.push_back(FloatNamed(("w" + std::to_string(i)).c_str(), -i));
  // Replaces the whole list by a shorter one of 20 entries. Names of the old list must miss, even
  // those at positions that still exist.
  set.FloatVariables = other;
  EXPECT_EQ(set.FindFsmFloat("w19")->Value, -19.0f);
  EXPECT_EQ(set.FindFsmFloat("v8"), nullptr);
  // A copy has its own index.
  const FsmVariableSet copy(set);
  EXPECT_EQ(copy.FindFsmFloat("w3")->Value, -3.0f);
  // The values agree but the objects differ: an index carried over from the source would hand out
  // the source's variables.
  EXPECT_NE(copy.FindFsmFloat("w3").get(), set.FindFsmFloat("w3").get());
}

// The get methods and FindVariable look in the set first and then in the globals, and return the
// global object itself, not a copy. The typed finds and FindOwnVariable stop at the set.
TEST_F(VariableSetTest, GlobalFallback) {
  auto globalSpeed = FloatNamed("speed", 10);
  auto globalOnly = FloatNamed("gravity", 9.8f);
  Globals().FloatVariables = {globalSpeed, globalOnly};
  FsmVariableSet machine;
  auto ownSpeed = FloatNamed("speed", 1);
  machine.FloatVariables = {ownSpeed};

  // Both sets have a "speed", 1 here and 10 in the globals; the set's own one hides the global
  // one.
  EXPECT_EQ(machine.GetFsmFloat("speed"), ownSpeed);
  EXPECT_EQ(machine.FindVariable("speed"), ownSpeed);
  EXPECT_EQ(machine.GetFsmFloat("gravity"), globalOnly);
  EXPECT_EQ(machine.FindVariable("gravity"), globalOnly);
  EXPECT_EQ(machine.FindFsmFloat("gravity"), nullptr);
  EXPECT_EQ(machine.FindOwnVariable("gravity"), nullptr);
  // The fallback is by kind too.
  EXPECT_NE(machine.GetFsmInt("gravity").get(), static_cast<NamedVariable*>(globalOnly.get()));
}

// A get never answers null: on a miss it makes a variable with the requested name and UseVariable
// set, but does not add it to the set. A caller that writes to the result changes nothing that a
// later lookup can see.
TEST_F(VariableSetTest, MissingNameGivesANewUnattachedVariableEachTime) {
  FsmVariableSet set;
  set.FloatVariables = {FloatNamed("speed", 1)};
  auto a = set.GetFsmFloat("missing");
  auto b = set.GetFsmFloat("missing");
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Name, "missing");
  EXPECT_TRUE(a->UseVariable);
  // Writing 5 to the first result must not show in the next one, which starts at 0 again.
  a->Value = 5;
  EXPECT_EQ(set.GetFsmFloat("missing")->Value, 0.0f);
  EXPECT_EQ(set.FloatVariables.size(), 1u);
  auto array = set.GetFsmArray("missing");
  EXPECT_EQ(array->ElementType(), VT::Unknown);
  EXPECT_EQ(set.GetFsmEnum("missing")->VariableType(), VT::Enum);
}

TEST_F(VariableSetTest, MissWarningGoesThroughTheHookOnlyWhenOneIsInstalled) {
  FsmVariableSet set;
  set.IntVariables = {Named<FsmInt>("own")};
  Globals().IntVariables = {Named<FsmInt>("global")};

  // No hook: as when no machine is executing, nothing is reported.
  set.GetFsmInt("missing");
  EXPECT_TRUE(Warnings().empty());

  detail::VariableWarningHook = &RecordWarning;
  set.GetFsmInt("own");
  // Found through the fallback, which counts as a hit and so is not reported.
  set.GetFsmInt("global");
  set.FindFsmInt("missing");  // finds do not report
  EXPECT_TRUE(Warnings().empty());
  set.GetFsmInt("missing");
  set.GetFsmVector3("own");  // another kind misses too
  // One message for each missed get, in call order, made of the fixed text followed by the name
  // asked for.
  EXPECT_EQ(Warnings(), (std::vector<std::string>{std::string(texts::kVariableNotFound) + "missing",
                                                   std::string(texts::kVariableNotFound) + "own"}));
}

TEST_F(VariableSetTest, CopyIsDeep) {
  FsmVariableSet source;
  source.FloatVariables = {FloatNamed("a", 1)};
  auto array = Named<FsmArray>("list");
  array->SetType(VT::Int);
  array->Resize(2);
  // Only the second element is set; the first keeps 0, so the copy has to show {0, 4}.
  array->Set(1, rt::Box(4));
  array->SaveChanges();
  source.ArrayVariables = {array};
  auto e = std::make_shared<FsmEnum>("kind", ReflectionUtil::GetGlobalType("Ludomat.VariableType"), 5);
  source.EnumVariables = {e};
  auto s = Named<FsmString>("s");
  // A string variable can hold no value at all, which is not the same as an empty text; the copy
  // must keep that difference.
  s->Value.reset();
  source.StringVariables = {s};
  source.Categories = {"", "Movement"};
  source.CategoryIDs = {1, 0, 0, 0};

  FsmVariableSet copy(&source);
  ASSERT_EQ(copy.FloatVariables.size(), 1u);
  EXPECT_NE(copy.FloatVariables[0], source.FloatVariables[0]);
  EXPECT_EQ(copy.FloatVariables[0]->Value, 1.0f);
  EXPECT_EQ(copy.ArrayVariables[0]->intValues, (std::vector<std::int32_t>{0, 4}));
  EXPECT_NE(copy.ArrayVariables[0], array);
  // The number 5 prints as "Vector2" only if the copy kept the enum type along with the number.
  EXPECT_EQ(copy.EnumVariables[0]->ToString(), "Vector2");
  EXPECT_FALSE(copy.StringVariables[0]->Value.has_value());
  EXPECT_EQ(copy.Categories, source.Categories);
  EXPECT_EQ(copy.CategoryIDs, source.CategoryIDs);
  EXPECT_TRUE(copy.IntVariables.empty());
  for (const auto& v : copy.GetAllNamedVariables()) EXPECT_FALSE(source.ContainsVariable(v.get()));

  // The cast selects the constructor taking a pointer. A null source is allowed and gives a set
  // without variables.
  FsmVariableSet fromNone(static_cast<const FsmVariableSet*>(nullptr));
  EXPECT_TRUE(fromNone.GetAllNamedVariables().empty());
}

TEST_F(VariableSetTest, OverrideCopiesIntoEveryShownVariableOfTheName) {
  FsmVariableSet target;
  auto shown1 = FloatNamed("speed", 0);
  auto shown2 = FloatNamed("speed", 0);
  auto hidden = FloatNamed("speed", 0);
  shown1->ShowInInspector = shown2->ShowInInspector = true;
  // The hidden variable stands between the two shown ones, so a search that ended at the first
  // match or at the first hidden one would leave shown2 at 0.
  target.FloatVariables = {shown1, hidden, shown2};
  auto material = std::make_shared<testing::TestMaterial>();
  auto texture = std::make_shared<testing::TestTexture>();
  auto shownMaterial = Named<FsmMaterial>("look");
  shownMaterial->ShowInInspector = true;
  target.MaterialVariables = {shownMaterial};
  auto shownArray = Named<FsmArray>("list");
  shownArray->ShowInInspector = true;
  shownArray->SetType(VT::Int);
  target.ArrayVariables = {shownArray};

  FsmVariableSet overrides;
  overrides.FloatVariables = {FloatNamed("speed", 7)};
  auto look = Named<FsmMaterial>("look");
  look->Value = engine::Ref<engine::Object>(texture);  // not a material: copied as none
  overrides.MaterialVariables = {look};
  auto list = Named<FsmArray>("list");
  list->SetType(VT::Int);
  list->Resize(3);
  overrides.ArrayVariables = {list};

  // Given a value first, so that finding it unset afterwards proves the override wrote to it.
  shownMaterial->Value = engine::Ref<engine::Object>(material);
  target.OverrideVariableValues(&overrides);
  EXPECT_EQ(shown1->Value, 7.0f);
  EXPECT_EQ(shown2->Value, 7.0f);
  EXPECT_EQ(hidden->Value, 0.0f);
  EXPECT_FALSE(shownMaterial->Value.isSet());
  // The target array had no resize of its own; its length of 3 comes from the override.
  EXPECT_EQ(shownArray->Length(), 3);
  // Null overrides are accepted; the call only has to return without throwing.
  target.OverrideVariableValues(nullptr);
}

TEST_F(VariableSetTest, ApplyValuesByPositionAndByName) {
  FsmVariableSet target;
  target.FloatVariables = {FloatNamed("a", 0), FloatNamed("b", 0), FloatNamed("b", 0)};
  target.EnumVariables = {std::make_shared<FsmEnum>("e", ReflectionUtil::GetGlobalType("Ludomat.VariableType"), 0)};
  FsmVariableSet source;
  source.FloatVariables = {FloatNamed("x", 1), FloatNamed("b", 2)};
  source.EnumVariables = {std::make_shared<FsmEnum>("e", ReflectionUtil::GetGlobalType("Ludomat.VariableType"), 4)};

  target.ApplyVariableValues(&source);  // by position: names are not compared
  EXPECT_EQ(target.FloatVariables[0]->Value, 1.0f);
  // The second pair happens to share a name, but the first pair, "a" and "x", shows that position
  // alone decides. The third target has no counterpart and keeps 0.
  EXPECT_EQ(target.FloatVariables[1]->Value, 2.0f);
  EXPECT_EQ(target.FloatVariables[2]->Value, 0.0f);
  EXPECT_EQ(target.EnumVariables[0]->IntValue, 4);

  FsmVariableSet byName;
  byName.FloatVariables = {FloatNamed("b", 0), FloatNamed("b", 0)};
  byName.ApplyVariableValuesByName(&source);  // only the first of the name; "x" is skipped
  EXPECT_EQ(byName.FloatVariables[0]->Value, 2.0f);
  EXPECT_EQ(byName.FloatVariables[1]->Value, 0.0f);

  FsmVariableSet shorter;
  shorter.FloatVariables = {FloatNamed("a", 0)};
  // The lengths are not treated alike: spare targets are left alone, but a source with two floats
  // against a target with one runs past the end and throws.
  EXPECT_THROW(shorter.ApplyVariableValues(&source), rt::IndexOutOfRangeException);
}

}  // namespace
}  // namespace ludomat
