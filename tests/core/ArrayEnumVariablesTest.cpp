// Array and enum variables: storage and items, resizing, saving changes (a bad item
// no longer costs the items after it), object types and the enum type fallback.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreTexts.h"
#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/VariableType.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/ReflectionUtil.h"
#include "tests/core/CoreTest.h"

namespace ludomat {
namespace {

namespace rt = engine::rt;
using testing::CoreTest;
using VT = VariableType;

class ArrayEnumVariablesTest : public CoreTest {};

std::vector<std::string> Items(const FsmArray& array) {
  std::vector<std::string> out;
  for (std::int32_t i = 0; i < array.Length(); ++i) {
    const rt::Box item = array.Get(i);
    out.push_back(item.IsNone() ? "<none>" : item.ToString());
  }
  return out;
}

// SetType has to come first, because changing the kind empties the array and would throw away
// items set earlier. The closing SaveChanges converts the items into storage, so the array starts
// with both in agreement. It also means a misfit item can throw right here, which is why tests
// about bad items put them in afterwards with Set.
std::shared_ptr<FsmArray> ArrayOf(VT kind, std::vector<rt::Box> items) {
  auto array = std::make_shared<FsmArray>("list");
  array->SetType(kind);
  array->Resize(static_cast<std::int32_t>(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) array->Set(static_cast<std::int32_t>(i), items[i]);
  array->SaveChanges();
  return array;
}

TEST_F(ArrayEnumVariablesTest, NewArrayIsEmptyOfUnknownKind) {
  FsmArray array;
  EXPECT_EQ(array.ElementType(), VT::Unknown);
  EXPECT_EQ(array.TypeConstraint(), VT::Unknown);
  EXPECT_EQ(array.Length(), 0);
  EXPECT_EQ(array.RealType(), nullptr);
  EXPECT_EQ(array.ToString(), texts::kArrayEmpty);
  // Items of an Unknown-kind array have nowhere to be stored: saving turns them into none.
  array.setValues(rt::Array::FromItems(*rt::TypeRegistry::Instance().Core().Object, {rt::Box(1), rt::Box("x")}));
  array.SaveChanges();
  EXPECT_EQ(Items(array), (std::vector<std::string>{"<none>", "<none>"}));
}

// Each case starts from a saved array, so a none in the list has already taken its stored form
// before the resize. In the colour case the second item is white from that save, and growing from
// 2 to 4 adds two more whites after it. A length of -3 leaves the array empty instead of raising.
TEST_F(ArrayEnumVariablesTest, ResizeKeepsItemsAndAddsTheKindsStorageDefault) {
  struct Case {
    const char* name;
    VT kind;
    std::vector<rt::Box> items;
    std::int32_t newLength;
    std::vector<std::string> expected;
  };
  const std::string white = "RGBA(1.000, 1.000, 1.000, 1.000)";
  const std::string red = "RGBA(1.000, 0.000, 0.000, 1.000)";
  const Case cases[] = {
      {"colour grows white", VT::Color, {rt::Box::From(engine::Color(1, 0, 0, 1)), rt::Box()}, 4,
       {red, white, white, white}},
      {"int grows zeros", VT::Int, {rt::Box(5)}, 3, {"5", "0", "0"}},
      {"float shrinks", VT::Float, {rt::Box(1.5f), rt::Box(2.5f), rt::Box(3.5f)}, 2, {"1.5", "2.5"}},
      {"bool grows false", VT::Bool, {rt::Box(true)}, 2, {"True", "False"}},
      {"string grows none", VT::String, {rt::Box("a")}, 2, {"a", "<none>"}},
      {"quaternion grows identity", VT::Quaternion, {}, 1, {"(0.0, 0.0, 0.0, 1.0)"}},
      {"vector3 grows zero", VT::Vector3, {}, 1, {"(0.0, 0.0, 0.0)"}},
      {"game object grows none", VT::GameObject, {}, 1, {"<none>"}},
      {"enum grows member 0", VT::Enum, {}, 1, {texts::kPlaceholderEnumMember}},
      {"below zero counts as zero", VT::Int, {rt::Box(1), rt::Box(2)}, -3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto array = ArrayOf(c.kind, c.items);
    array->Resize(c.newLength);
    EXPECT_EQ(Items(*array), c.expected);
  }
}

// The misfit item works as a probe: a Resize that saved first would throw on the int, and one that
// rebuilt the items from storage would bring back the float.
TEST_F(ArrayEnumVariablesTest, ResizeToTheSameLengthChangesNothing) {
  auto array = ArrayOf(VT::Float, {rt::Box(1.0f)});
  array->Set(0, rt::Box(3));  // not a float: saving would fail
  EXPECT_NO_THROW(array->Resize(1));
  // The item is still the boxed int while storage still holds 1.0, so neither side was copied over
  // the other.
  EXPECT_EQ(array->Get(0).Kind(), rt::BoxKind::Int32);
  EXPECT_EQ(array->floatValues, std::vector<float>{1.0f});
}

// An array keeps its values twice: as boxed items, and as typed storage such as intValues. Set
// changes just the items, SaveChanges carries items to storage, and InitArray rebuilds items from
// storage, so whatever was not saved before InitArray is gone.
TEST_F(ArrayEnumVariablesTest, UnsavedChangesAreLostWhenItemsAreRebuilt) {
  auto array = ArrayOf(VT::Int, {rt::Box(1), rt::Box(2)});
  array->Set(0, rt::Box(9));
  EXPECT_EQ(array->intValues, (std::vector<std::int32_t>{1, 2}));  // storage still old
  array->InitArray();
  EXPECT_EQ(Items(*array), (std::vector<std::string>{"1", "2"}));

  // The same steps with a save in between: the 9 reaches storage first, so the rebuild reads it
  // back.
  array->Set(0, rt::Box(9));
  array->SaveChanges();
  array->InitArray();
  EXPECT_EQ(Items(*array), (std::vector<std::string>{"9", "2"}));

  // The 7 is left unsaved on purpose. Had SetType rebuilt the items for an unchanged kind, the
  // second item would read 9, 2 again instead of 9, 7.
  array->Set(1, rt::Box(7));
  array->SetType(VT::Int);  // the same kind keeps the items
  EXPECT_EQ(Items(*array), (std::vector<std::string>{"9", "7"}));
  array->SetType(VT::Float);  // another kind empties the array
  EXPECT_EQ(array->Length(), 0);
  EXPECT_TRUE(array->intValues.empty());

  // Reset drops the items but leaves the element kind, so the array can be filled again without
  // another SetType.
  auto reset = ArrayOf(VT::String, {rt::Box("a")});
  reset->Reset();
  EXPECT_EQ(reset->Length(), 0);
  EXPECT_EQ(reset->ElementType(), VT::String);

  // The switch to Float left this array empty, so even index 0 is out of range. A negative index
  // raises the same exception and is not counted from the end.
  EXPECT_THROW(array->Get(0), rt::IndexOutOfRangeException);
  EXPECT_THROW(array->Set(-1, rt::Box(1.0f)), rt::IndexOutOfRangeException);
}

// Saving also rewrites the items, so Get after a save returns what the kind can hold and not what
// was passed in. For reference kinds and strings a misfit becomes none without an exception,
// unlike the value kinds in the next test.
TEST_F(ArrayEnumVariablesTest, SaveChangesTakesEachItemsCanonicalForm) {
  auto cube = engine::GameObject::Create("Cube");
  // The first two items are boxed through the same base pointer type, so the object's runtime
  // class has to decide which one stays. The text "Cube" is not looked up as an object name.
  auto array = ArrayOf(VT::GameObject, {rt::Box(std::shared_ptr<rt::Object>(cube.shared())),
                                        rt::Box(std::shared_ptr<rt::Object>(cube->transform().shared())),
                                        rt::Box("Cube")});
  // Only a game object itself stays; a component and a text become none.
  EXPECT_EQ(array->Get(0).AsObject().get(), cube.ptr());
  EXPECT_TRUE(array->Get(1).IsNone());
  EXPECT_TRUE(array->Get(2).IsNone());
  EXPECT_EQ(array->ToString(), std::string("Cube, ") + texts::kArrayNoneItem + ", " + texts::kArrayNoneItem);

  // The int 1 is not turned into the text "1"; it becomes none, just like the empty box.
  auto strings = ArrayOf(VT::String, {rt::Box("a"), rt::Box(1), rt::Box()});
  EXPECT_EQ(Items(*strings), (std::vector<std::string>{"a", "<none>", "<none>"}));
  EXPECT_EQ(strings->stringValues[0], "a");
  // String storage is optional per item, which lets none and an empty string remain different
  // after a save.
  EXPECT_FALSE(strings->stringValues[1].has_value());
}

// SaveChanges goes through the whole array before it raises. Good items are stored, each bad one
// is replaced by the kind's default, and a single exception then names the bad ones.
TEST_F(ArrayEnumVariablesTest, ABadItemIsReportedWithoutLosingTheItemsAfterIt) {
  auto array = ArrayOf(VT::Float, {rt::Box(0.0f), rt::Box(0.0f), rt::Box(0.0f), rt::Box(0.0f)});
  array->Set(0, rt::Box(1.5f));
  array->Set(1, rt::Box(2));  // a boxed int is not a float
  array->Set(2, rt::Box(3.5f));
  array->Set(3, rt::Box("x"));
  // A plain try block is used because the message has to be examined. FAIL covers the case where
  // the save does not throw.
  try {
    array->SaveChanges();
    FAIL() << "no error";
  } catch (const rt::InvalidCastException& e) {
    const std::string message = e.what();
    // The leading number is the item's index, not its value: item 1 holds the int 2, and item 3
    // holds a string.
    EXPECT_NE(message.find("1 (System.Int32)"), std::string::npos) << message;
    EXPECT_NE(message.find("3 (System.String)"), std::string::npos) << message;
  }
  // The 3.5 at index 2 is stored although index 1 failed before it, and both bad slots hold 0.
  EXPECT_EQ(array->floatValues, (std::vector<float>{1.5f, 0.0f, 3.5f, 0.0f}));
  // The items were rebuilt from storage even though the save threw, so item 1 now reads 0 and no
  // longer the boxed 2.
  EXPECT_EQ(Items(*array), (std::vector<std::string>{"1.5", "0", "3.5", "0"}));

  // The same for a value kind whose none form is not zero.
  auto colours = ArrayOf(VT::Color, {rt::Box(), rt::Box()});
  // A float is no colour, so this slot falls back to white, and the blue after it must still be
  // stored.
  colours->Set(0, rt::Box(1.0f));
  colours->Set(1, rt::Box::From(engine::Color(0, 0, 1, 1)));
  EXPECT_THROW(colours->SaveChanges(), rt::InvalidCastException);
  EXPECT_EQ(Items(*colours), (std::vector<std::string>{"RGBA(1.000, 1.000, 1.000, 1.000)",
                                                       "RGBA(0.000, 0.000, 1.000, 1.000)"}));

  // Enum items take numbers: a text that is no number is reported the same way.
  auto enums = ArrayOf(VT::Enum, {rt::Box(), rt::Box(), rt::Box()});
  // Only this item causes the exception: member names are not looked up, so "Rect" is stored as 0.
  enums->Set(0, rt::Box("Rect"));
  enums->Set(1, rt::Box("2"));
  // A float is accepted and rounded, not truncated: 3.5 is stored as 4.
  enums->Set(2, rt::Box(3.5f));
  EXPECT_THROW(enums->SaveChanges(), rt::InvalidCastException);
  EXPECT_EQ(enums->intValues, (std::vector<std::int32_t>{0, 2, 4}));
}

// CopyValues takes over items from an array of the same kind, while the copy constructor and Clone
// yield a new array with equal items.
TEST_F(ArrayEnumVariablesTest, CopyValuesAndCopyConstructor) {
  auto source = ArrayOf(VT::Vector3, {rt::Box::From(engine::Vector3(1, 2, 3)), rt::Box()});
  FsmArray target;
  target.SetType(VT::Vector3);
  target.CopyValues(source.get());
  EXPECT_EQ(Items(target), Items(*source));
  // A null source is ignored: the two items copied before are still there.
  target.CopyValues(nullptr);
  EXPECT_EQ(target.Length(), 2);

  FsmArray copy(*source);
  EXPECT_EQ(copy.Name, "list");
  EXPECT_EQ(copy.ElementType(), VT::Vector3);
  EXPECT_EQ(Items(copy), Items(*source));
  // Setting and saving writes both the copy's items and its storage, so sharing either one with
  // the source would be a risk this step exercises.
  copy.Set(0, rt::Box::From(engine::Vector3(9, 9, 9)));
  copy.SaveChanges();
  EXPECT_EQ(source->Get(0).ToString(), "(1.0, 2.0, 3.0)");  // nothing shared

  // Clone returns a base variable pointer, so the cast also proves that the result really is an
  // array. The ASSERT stops the test before a null is dereferenced.
  auto clone = std::dynamic_pointer_cast<FsmArray>(source->Clone());
  ASSERT_TRUE(clone);
  EXPECT_EQ(Items(*clone), Items(*source));
}

// The types are compared by pointer, which works because the registry hands out one type object
// per name. An object array without a usable type falls back to the engine's base object, an enum
// array to the placeholder enumeration.
TEST_F(ArrayEnumVariablesTest, ObjectTypesOfObjectAndEnumArrays) {
  const rt::Type* base = ReflectionUtil::GetGlobalType("UnityEngine.Object");
  const rt::Type* texture = ReflectionUtil::GetGlobalType("UnityEngine.Texture");
  const rt::Type* plainClass = ReflectionUtil::GetGlobalType("Ludomat.FsmFloat");
  const rt::Type* placeholder = ReflectionUtil::GetGlobalType("Ludomat.EnumPlaceholder");
  const rt::Type* kinds = ReflectionUtil::GetGlobalType("Ludomat.VariableType");

  FsmArray objects;
  objects.SetType(VT::Object);
  EXPECT_EQ(objects.ObjectType(), base);  // resolved on first read
  EXPECT_EQ(objects.ObjectTypeName(), "UnityEngine.Object");
  // One item is stored first, so that the type change below has something to empty.
  auto material = engine::Ref<engine::Object>(std::make_shared<testing::TestMaterial>());
  objects.Resize(1);
  objects.Set(0, rt::Box(std::shared_ptr<rt::Object>(material.shared())));
  objects.SaveChanges();
  objects.setObjectType(texture);  // any change empties the array
  EXPECT_EQ(objects.ObjectType(), texture);
  EXPECT_EQ(objects.Length(), 0);
  // A class that is not an engine object is refused, and the type becomes the enum placeholder
  // even though this is an object array. Passing null goes back to the base object instead.
  objects.setObjectType(plainClass);
  EXPECT_EQ(objects.ObjectType(), placeholder);
  objects.setObjectType(nullptr);
  EXPECT_EQ(objects.ObjectType(), base);

  FsmArray enums;
  enums.SetType(VT::Enum);
  EXPECT_EQ(enums.ObjectType(), placeholder);
  // A type that is no enumeration leaves an enum array at the placeholder.
  enums.setObjectType(plainClass);
  EXPECT_EQ(enums.ObjectType(), placeholder);
  enums.setObjectType(kinds);
  EXPECT_EQ(enums.ObjectTypeName(), "Ludomat.VariableType");
  // Items are stored as numbers and read back as members of the object type.
  enums.Resize(3);
  // The three items arrive as a member, a plain number and a none. They are stored as 8, 3 and 0,
  // and read back as Rect, GameObject and Float.
  enums.Set(0, rt::Box::From(VT::Rect));
  enums.Set(1, rt::Box(3));
  enums.Set(2, rt::Box());
  enums.SaveChanges();
  EXPECT_EQ(enums.intValues, (std::vector<std::int32_t>{8, 3, 0}));
  EXPECT_EQ(Items(enums), (std::vector<std::string>{"Rect", "GameObject", "Float"}));
  // This item went in as a plain int, so its enum type comes from the array's object type and was
  // added on saving.
  EXPECT_EQ(enums.Get(1).GetType(), kinds);
  // Comparing addresses requires MakeArrayType to give the same type object for the same element
  // type on each call.
  EXPECT_EQ(enums.RealType(), &kinds->MakeArrayType());

  // For a matching kind, a null object type accepts the array and a different one refuses it. A
  // different kind is refused before the object type can matter, while Unknown accepts the array
  // even with an object type that does not match.
  EXPECT_TRUE(enums.TestTypeConstraint(VT::Enum, kinds));
  EXPECT_TRUE(enums.TestTypeConstraint(VT::Enum, nullptr));
  EXPECT_FALSE(enums.TestTypeConstraint(VT::Enum, placeholder));
  EXPECT_FALSE(enums.TestTypeConstraint(VT::Int, nullptr));
  EXPECT_TRUE(enums.TestTypeConstraint(VT::Unknown, placeholder));
}

// Three outcomes are kept apart: known kinds yield an array type, an array of arrays logs an error
// and yields nothing, and an unknown code logs and throws.
TEST_F(ArrayEnumVariablesTest, RealTypesAndArraysOfArrays) {
  // Recording starts before the table runs, so the error count checked later also shows that none
  // of the known kinds logged anything.
  auto log = engine::Debug::Record();
  const struct {
    VT kind;
    const char* name;
  } cases[] = {
      {VT::Float, "System.Single[]"},         {VT::Int, "System.Int32[]"},
      {VT::Bool, "System.Boolean[]"},         {VT::String, "System.String[]"},
      {VT::GameObject, "UnityEngine.GameObject[]"}, {VT::Vector2, "UnityEngine.Vector2[]"},
      {VT::Color, "UnityEngine.Color[]"},     {VT::Rect, "UnityEngine.Rect[]"},
      {VT::Quaternion, "UnityEngine.Quaternion[]"}, {VT::Texture, "UnityEngine.Texture[]"},
      {VT::Object, "UnityEngine.Object[]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FsmArray array;
    array.SetType(c.kind);
    ASSERT_NE(array.RealType(), nullptr);
    EXPECT_EQ(array.RealType()->FullName(), c.name);
  }
  FsmArray nested;
  nested.SetType(VT::Array);
  EXPECT_EQ(nested.RealType(), nullptr);
  // Save and Load on an array of arrays do not throw. Together with RealType above, that makes
  // three calls with one error each, hence the count of 3.
  nested.Save(0, rt::Box(1));
  EXPECT_TRUE(nested.Load(0).IsNone());
  EXPECT_EQ(log->count(engine::LogType::Error), 3u);
  EXPECT_EQ(log->messages(engine::LogType::Error).front(), texts::kArrayOfArrays);

  // A kind outside the known codes: the storage operations log the code and raise.
  log->Clear();
  FsmArray bad;
  // The setter throws, yet the code 15 has been stored by then. That is why Save and RealType
  // below throw as well, where an array still of Unknown kind would give a null RealType.
  EXPECT_THROW(bad.setElementType(static_cast<VT>(15)), rt::ArgumentOutOfRangeException);
  // The log is read before the other two calls, since each storage operation on this kind may add
  // a message of its own.
  EXPECT_EQ(log->messages(engine::LogType::Error),
            std::vector<std::string>{std::string(texts::kUnknownElementType) + "15"});
  EXPECT_THROW(bad.Save(0, rt::Box(1)), rt::ArgumentOutOfRangeException);
  EXPECT_THROW(bad.RealType(), rt::ArgumentOutOfRangeException);
}

// The raw value is compared by pointer: setting it adopts the given array without copying, and
// reading it hands out that same array.
TEST_F(ArrayEnumVariablesTest, RawValueIsTheItemArrayItself) {
  FsmArray array;
  // A new array reports length 0, but its raw value is none and not an empty array.
  EXPECT_TRUE(array.RawValue().IsNone());  // never built
  auto items = rt::Array::FromItems(*rt::TypeRegistry::Instance().Core().Object, {rt::Box(1), rt::Box(2)});
  array.setRawValue(rt::Box(items));
  EXPECT_EQ(array.Values().get(), items.get());
  EXPECT_EQ(array.RawValue().AsObject().get(), items.get());
  // Arrays of references stand in for object arrays; arrays of values do not.
  auto strings = rt::Array::FromItems(*rt::TypeRegistry::Instance().Core().String, {rt::Box("a")});
  EXPECT_NO_THROW(array.setRawValue(rt::Box(strings)));
  auto ints = rt::Array::FromItems(*rt::TypeRegistry::Instance().Core().Int32, {rt::Box(1)});
  EXPECT_THROW(array.setRawValue(rt::Box(ints)), rt::InvalidCastException);
  // A none is accepted and drops the item array, which brings back the state of a new variable.
  array.setRawValue(rt::Box());
  EXPECT_TRUE(array.RawValue().IsNone());
}

TEST_F(ArrayEnumVariablesTest, TextForm) {
  EXPECT_EQ(ArrayOf(VT::Int, {})->ToString(), texts::kArrayEmpty);
  EXPECT_EQ(ArrayOf(VT::Int, {rt::Box(1), rt::Box(2), rt::Box(3)})->ToString(), "1, 2, 3");
  auto cube = engine::GameObject::Create("Cube");
  auto objects = ArrayOf(VT::Object, {rt::Box(std::shared_ptr<rt::Object>(cube.shared()))});
  EXPECT_EQ(objects->ToString(), "Cube");
  // The array keeps pointing at the destroyed object, and its text is worked out again on each
  // call. It therefore changes from "Cube" to the object's own text without a save or a rebuild.
  engine::Object::DestroyImmediate(cube);
  EXPECT_EQ(objects->ToString(), cube.ptr()->ToString());  // destroyed: its own text
}

// --- enum variables ----------------------------------------------------------------------

TEST_F(ArrayEnumVariablesTest, EnumTypeFallsBackToThePlaceholder) {
  const rt::Type* placeholder = ReflectionUtil::GetGlobalType("Ludomat.EnumPlaceholder");
  const rt::Type* kinds = ReflectionUtil::GetGlobalType("Ludomat.VariableType");
  const rt::Type* enumBase = rt::TypeRegistry::Instance().Core().Enum;
  const rt::Type* plainClass = ReflectionUtil::GetGlobalType("Ludomat.FsmFloat");
  // Without this check, a failed lookup would leave both sides of the comparisons below null and
  // let them pass for nothing.
  ASSERT_NE(placeholder, nullptr);

  // The prepare step is a function so that one table can cover both routes to a type: setEnumType
  // and writing EnumName directly.
  struct Case {
    const char* name;
    std::function<void(FsmEnum&)> prepare;
    const rt::Type* type;
    std::string enumName;
  };
  const Case cases[] = {
      {"no type", [](FsmEnum&) {}, placeholder, "Ludomat.EnumPlaceholder"},
      {"a valid type", [&](FsmEnum& e) { e.setEnumType(kinds); }, kinds, "Ludomat.VariableType"},
      {"not an enumeration", [&](FsmEnum& e) { e.setEnumType(plainClass); }, placeholder, "Ludomat.EnumPlaceholder"},
      {"the abstract base", [&](FsmEnum& e) { e.setEnumType(enumBase); }, placeholder, "Ludomat.EnumPlaceholder"},
      {"an unknown stored name", [](FsmEnum& e) { e.EnumName = "Game.NoSuchEnum"; }, placeholder,
       "Ludomat.EnumPlaceholder"},
      {"a stored name", [](FsmEnum& e) { e.EnumName = "Ludomat.VariableType"; }, kinds, "Ludomat.VariableType"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FsmEnum e;
    e.IntValue = 5;
    c.prepare(e);
    // EnumType has to be read before the name is checked, because reading it resolves the stored
    // name and writes back the result. "Game.NoSuchEnum", for instance, is replaced by the
    // placeholder's name here.
    EXPECT_EQ(e.EnumType(), c.type);
    EXPECT_EQ(e.EnumName, c.enumName);
  }
  // Setting a type starts its value at the member numbered 0.
  FsmEnum e;
  // Even a refused type resets the number: the 4 becomes 0 although the type ends up as the
  // placeholder.
  e.IntValue = 4;
  e.setEnumType(plainClass);
  EXPECT_EQ(e.IntValue, 0);

  FsmEnum named("mode");
  EXPECT_EQ(named.EnumName, "System.Enum");
  // This check must run before EnumType is read. The read swaps the stored base name for the
  // placeholder, as the "no type" case shows, and the constraint would no longer be tested against
  // the base type.
  EXPECT_TRUE(named.TestTypeConstraint(VT::Enum, kinds));  // stored base type accepts any
  EXPECT_EQ(named.EnumType(), placeholder);
}

// The number 6 is Vector3 in this enumeration. setValue updates the number along with the value,
// but a direct write to IntValue does not reach a value that has already been built.
TEST_F(ArrayEnumVariablesTest, EnumValueAndNumberFollowEachOther) {
  const rt::Type* kinds = ReflectionUtil::GetGlobalType("Ludomat.VariableType");
  FsmEnum e("kind", kinds, 6);
  EXPECT_EQ(e.ToString(), "Vector3");
  e.setValue(rt::Box::From(VT::GameObject));
  EXPECT_EQ(e.IntValue, 3);
  // A number that names no member still gives a value of that number.
  FsmEnum stored;
  stored.EnumName = "Ludomat.VariableType";
  stored.IntValue = 70;
  EXPECT_EQ(stored.Value().EnumValue(), 70);
  EXPECT_EQ(stored.Value().GetType(), kinds);
  EXPECT_EQ(stored.ToString(), "70");
  // Writing the field alone leaves the value of 70 in place. ResetValue discards it, so the next
  // read builds a new one from 2, which is Bool.
  stored.IntValue = 2;
  EXPECT_EQ(stored.ToString(), "70");  // cached
  stored.ResetValue();
  EXPECT_EQ(stored.ToString(), "Bool");

  // The implicit conversion keeps the given member although its type reads as the placeholder.
  auto converted = FsmEnum::FromRaw(rt::Box::From(VT::Rect));
  EXPECT_EQ(converted->EnumType(), ReflectionUtil::GetGlobalType("Ludomat.EnumPlaceholder"));
  EXPECT_EQ(converted->Value().GetType(), kinds);
  EXPECT_EQ(converted->IntValue, 8);

  // By now e holds GameObject, so the copy shows that the current value is taken over and not the
  // 6 from construction.
  FsmEnum copy(e);
  EXPECT_EQ(copy.EnumType(), kinds);
  EXPECT_EQ(copy.ToString(), "GameObject");
  EXPECT_EQ(copy.Name, "kind");

  EXPECT_TRUE(e.TestTypeConstraint(VT::Enum, kinds));
  EXPECT_TRUE(e.TestTypeConstraint(VT::Enum, nullptr));
  // With a concrete type stored, another enumeration is refused, unlike the base type in the
  // previous test, which let any through.
  EXPECT_FALSE(e.TestTypeConstraint(VT::Enum, ReflectionUtil::GetGlobalType("Ludomat.EnumPlaceholder")));
  EXPECT_FALSE(e.TestTypeConstraint(VT::Int, nullptr));
}

}  // namespace
}  // namespace ludomat
