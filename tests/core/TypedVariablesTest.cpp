// Typed variables: defaults, the none rules, raw values and safe assignment of every
// class, text forms, object types and the implicit conversion of parameters.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreTexts.h"
#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmObject.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/ReflectionUtil.h"
#include "tests/core/CoreTest.h"

namespace ludomat {
namespace {

namespace rt = engine::rt;
using testing::CoreTest;

// Adds nothing to CoreTest; the separate name groups these tests while each of them still runs
// with the base fixture's setup.
class TypedVariablesTest : public CoreTest {};

// Marks an empty box explicitly, so that it cannot be confused with a box holding the empty text.
// The string and object defaults differ in just this.
std::string BoxText(const rt::Box& b) { return b.IsNone() ? "<none>" : b.ToString(); }

// --- defaults ----------------------------------------------------------------------------

struct DefaultCase {
  const char* name;
  // A function and not a finished variable, so the cases can go through different constructors and
  // still share one loop.
  std::function<std::shared_ptr<NamedVariable>()> make;
  VariableType type;
  const char* rawValue;  // text of RawValue(), "<none>" for none
};

TEST_F(TypedVariablesTest, DefaultsOfEveryKindAndOfACopyOfNone) {
  // The casts on the null pointers select the constructor that copies from a variable of the same
  // class, which must then behave like the default constructor. Two defaults are easy to get
  // wrong: a color is opaque black with alpha 1, and a quaternion is all zeros, which is not a
  // valid rotation.
  const DefaultCase cases[] = {
      {"float", [] { return std::make_shared<FsmFloat>(); }, VariableType::Float, "0"},
      {"float copy of none", [] { return std::make_shared<FsmFloat>(static_cast<const FsmFloat*>(nullptr)); },
       VariableType::Float, "0"},
      {"int", [] { return std::make_shared<FsmInt>(); }, VariableType::Int, "0"},
      {"bool", [] { return std::make_shared<FsmBool>(); }, VariableType::Bool, "False"},
      {"string", [] { return std::make_shared<FsmString>(); }, VariableType::String, ""},
      {"string copy of none", [] { return std::make_shared<FsmString>(static_cast<const FsmString*>(nullptr)); },
       VariableType::String, ""},
      {"vector2", [] { return std::make_shared<FsmVector2>(); }, VariableType::Vector2, "(0.0, 0.0)"},
      {"vector3", [] { return std::make_shared<FsmVector3>(); }, VariableType::Vector3, "(0.0, 0.0, 0.0)"},
      {"color", [] { return std::make_shared<FsmColor>(); }, VariableType::Color, "RGBA(0.000, 0.000, 0.000, 1.000)"},
      {"color copy of none", [] { return std::make_shared<FsmColor>(static_cast<const FsmColor*>(nullptr)); },
       VariableType::Color, "RGBA(0.000, 0.000, 0.000, 1.000)"},
      {"rect", [] { return std::make_shared<FsmRect>(); }, VariableType::Rect,
       "(x:0.00, y:0.00, width:0.00, height:0.00)"},
      {"quaternion (not the identity)", [] { return std::make_shared<FsmQuaternion>(); }, VariableType::Quaternion,
       "(0.0, 0.0, 0.0, 0.0)"},
      {"game object", [] { return std::make_shared<FsmGameObject>(); }, VariableType::GameObject, "<none>"},
      {"object", [] { return std::make_shared<FsmObject>(); }, VariableType::Object, "<none>"},
      {"material", [] { return std::make_shared<FsmMaterial>(); }, VariableType::Material, "<none>"},
      {"texture", [] { return std::make_shared<FsmTexture>(); }, VariableType::Texture, "<none>"},
      {"array (never built)", [] { return std::make_shared<FsmArray>(); }, VariableType::Array, "<none>"},
      {"array copy of none", [] { return std::make_shared<FsmArray>(static_cast<const FsmArray*>(nullptr)); },
       VariableType::Array, "<none>"},
      {"enum", [] { return std::make_shared<FsmEnum>(); }, VariableType::Enum, texts::kPlaceholderEnumMember},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = c.make();
    // The common fields are checked for all kinds, including copies of null, so none of the
    // constructors may leave a flag on or a name behind.
    EXPECT_EQ(v->VariableType(), c.type);
    EXPECT_FALSE(v->UseVariable);
    EXPECT_EQ(v->Name, "");
    EXPECT_EQ(v->Tooltip, "");
    EXPECT_FALSE(v->ShowInInspector);
    EXPECT_FALSE(v->NetworkSync);
    EXPECT_EQ(BoxText(v->RawValue()), c.rawValue);
  }
  // The string default is the empty text, not none.
  EXPECT_TRUE(FsmString().Value.has_value());
  // The array's element type starts as Unknown and must be set before it can say what its items
  // are; until then the length is 0.
  FsmArray array;
  EXPECT_EQ(array.ElementType(), VariableType::Unknown);
  EXPECT_EQ(array.Length(), 0);
  // The stored name is empty and the number 0, although the raw value checked above already reads
  // as the placeholder enumeration's member. The fallback happens on reading and is not written
  // into these fields.
  FsmEnum e;
  EXPECT_EQ(e.IntValue, 0);
  EXPECT_EQ(e.EnumName, "");
}

TEST_F(TypedVariablesTest, NameConstructorAndNoneRules) {
  // The constructor turns UseVariable on just for a name with text in it. An empty name therefore
  // gives a literal, not a none variable.
  EXPECT_FALSE(FsmFloat("").UseVariable);
  EXPECT_TRUE(FsmFloat("speed").UseVariable);
  EXPECT_EQ(FsmFloat("speed").Name, "speed");

  struct Case {
    bool useVariable;
    const char* name;
    bool isNone, usesVariable;
  };
  // Of the four combinations, the flag without a name is none and the flag with a name is a
  // variable in use. With the flag off the variable is a literal, and a name left in it does not
  // matter.
  const Case cases[] = {
      {true, "", true, false},
      {true, "x", false, true},
      {false, "", false, false},
      {false, "x", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.useVariable ? " use" : " literal"));
    FsmInt v;
    // The fields are set directly because the name constructor cannot produce the first row, where
    // the flag is on and the name is empty.
    v.UseVariable = c.useVariable;
    v.Name = c.name;
    EXPECT_EQ(v.IsNone(), c.isNone);
    EXPECT_EQ(v.UsesVariable(), c.usesVariable);
    EXPECT_EQ(NamedVariable::IsNullOrNone(&v), c.isNone);
  }
  // A null pointer counts as none, so callers can test a parameter without checking the pointer
  // first.
  EXPECT_TRUE(NamedVariable::IsNullOrNone(static_cast<const NamedVariable*>(nullptr)));
  EXPECT_EQ(FsmFloat().ToString(), "0");
  // The qualified calls bypass the array's own text and reach the base version, which gives the
  // name, or the none text when there is no name.
  EXPECT_EQ(FsmArray("list").NamedVariable::ToString(), "list");
  EXPECT_EQ(FsmArray().NamedVariable::ToString(), texts::kNoneText);
}

TEST_F(TypedVariablesTest, CopiesTakeNameFlagsAndValue) {
  FsmVector3 source("pos");
  source.Tooltip = "where";
  source.ShowInInspector = true;
  source.NetworkSync = true;
  source.Value = engine::Vector3(1, 2, 3);
  // The copy is a separate variable with the same name, so a later change to the source does not
  // reach it. UseVariable comes across too; it is on because the source was built with a name.
  FsmVector3 copy(&source);
  EXPECT_TRUE(copy.UseVariable);
  EXPECT_EQ(copy.Name, "pos");
  EXPECT_EQ(copy.Tooltip, "where");
  EXPECT_TRUE(copy.ShowInInspector);
  EXPECT_TRUE(copy.NetworkSync);
  EXPECT_EQ(copy.Value, engine::Vector3(1, 2, 3));
  // Clone is declared to return the base class. The cast proves that the object behind it is still
  // a vector variable, and the pointer check that it is a new one.
  auto clone = std::dynamic_pointer_cast<FsmVector3>(source.Clone());
  ASSERT_TRUE(clone);
  EXPECT_NE(clone.get(), &source);
  EXPECT_EQ(clone->Value, source.Value);
}

// --- raw values and safe assignment ------------------------------------------------------

// Expected outcome of one operation: the variable's text afterwards, or an error.
constexpr const char* kCast = "!cast";
// Both markers begin with an exclamation mark so that they stand out from the value texts in the
// expected columns.
constexpr const char* kNotImpl = "!notimpl";

struct Inputs {
  std::vector<std::string> names;
  std::vector<rt::Box> values;
};

// Reduces an operation to one string, so that a result and an error can stand in the same table
// column. The two expected error types become markers; any other exception passes through and
// fails the test.
std::string Outcome(NamedVariable& v, const rt::Box& input, bool safe) {
  try {
    if (safe) v.SafeAssign(input);
    else v.setRawValue(input);
  } catch (const rt::InvalidCastException&) {
    return kCast;
  } catch (const engine::rt::NotImplementedException&) {
    return kNotImpl;
  }
  return v.ToString();
}

TEST_F(TypedVariablesTest, ConversionTableOfRawValuesAndSafeAssignment) {
  auto cube = engine::GameObject::Create("Cube");
  const rt::Box component(std::shared_ptr<rt::Object>(cube->transform().shared()));
  const rt::Box gameObject(std::shared_ptr<rt::Object>(cube.shared()));
  // The texts are taken from the objects themselves, so the table does not depend on how an engine
  // object words its description.
  const std::string goText = cube->ToString();
  const std::string componentText = cube->transform()->ToString();

  // Columns: boxed float 2.5, boxed int 7, bool, string, Vector3, enumeration, component,
  // game object, none.
  const rt::Box inputs[] = {rt::Box(2.5f),
                            rt::Box(7),
                            rt::Box(true),
                            rt::Box("s"),
                            rt::Box::From(engine::Vector3(1, 2, 3)),
                            rt::Box::From(VariableType::Rect),
                            component,
                            gameObject,
                            rt::Box()};
  // raw and safe hold one text per input, in the order of the columns above: raw for setRawValue,
  // safe for SafeAssign.
  struct Row {
    const char* name;
    std::function<std::shared_ptr<NamedVariable>()> make;
    std::vector<std::string> raw;
    std::vector<std::string> safe;
  };
  // The 9 is the number of inputs. The loop below indexes the expected lists by input without a
  // range check, so a new input needs this count raised here and a new text in every row that
  // lists its own.
  const std::vector<std::string> allCast(9, kCast);
  const std::vector<std::string> allNotImpl(9, kNotImpl);
  const std::string none = texts::kNoneText;
  // setRawValue wants the exact type: a float variable refuses the int 7, while SafeAssign takes
  // it as 7 and ignores what it cannot convert. The game object variable is the exception, storing
  // none for a misfit instead of throwing. Material and texture variables accept any engine
  // object, here even a component. For most classes SafeAssign is not implemented and throws
  // whatever the input is, even one of the right type.
  const Row rows[] = {
      {"FsmFloat", [] { return std::make_shared<FsmFloat>(); },
       {"2.5", kCast, kCast, kCast, kCast, kCast, kCast, kCast, kCast},
       {"2.5", "7", "0", "0", "0", "0", "0", "0", "0"}},
      {"FsmInt", [] { return std::make_shared<FsmInt>(); },
       {kCast, "7", kCast, kCast, kCast, kCast, kCast, kCast, kCast},
       {"2", "7", "0", "0", "0", "0", "0", "0", "0"}},
      {"FsmBool", [] { return std::make_shared<FsmBool>(); },
       {kCast, kCast, "True", kCast, kCast, kCast, kCast, kCast, kCast}, allNotImpl},
      {"FsmString", [] { return std::make_shared<FsmString>(); },
       {kCast, kCast, kCast, "s", kCast, kCast, kCast, kCast, ""}, allNotImpl},
      {"FsmVector2", [] { return std::make_shared<FsmVector2>(); }, allCast, allNotImpl},
      {"FsmVector3", [] { return std::make_shared<FsmVector3>(); },
       {kCast, kCast, kCast, kCast, "(1.0, 2.0, 3.0)", kCast, kCast, kCast, kCast}, allNotImpl},
      {"FsmColor", [] { return std::make_shared<FsmColor>(); }, allCast, allNotImpl},
      {"FsmRect", [] { return std::make_shared<FsmRect>(); }, allCast, allNotImpl},
      {"FsmQuaternion", [] { return std::make_shared<FsmQuaternion>(); }, allCast, allNotImpl},
      {"FsmGameObject", [] { return std::make_shared<FsmGameObject>(); },
       {none, none, none, none, none, none, none, "Cube", none},
       {none, none, none, none, none, none, none, "Cube", none}},
      {"FsmObject", [] { return std::make_shared<FsmObject>(); },
       {kCast, kCast, kCast, kCast, kCast, kCast, componentText, goText, none}, allNotImpl},
      {"FsmMaterial", [] { return std::make_shared<FsmMaterial>(); },
       {kCast, kCast, kCast, kCast, kCast, kCast, componentText, goText, none}, allNotImpl},
      {"FsmTexture", [] { return std::make_shared<FsmTexture>(); },
       {kCast, kCast, kCast, kCast, kCast, kCast, componentText, goText, none}, allNotImpl},
      {"FsmArray", [] { return std::make_shared<FsmArray>(); },
       {kCast, kCast, kCast, kCast, kCast, kCast, kCast, kCast, texts::kArrayEmpty}, allNotImpl},
      {"FsmEnum", [] { return std::make_shared<FsmEnum>(); },
       {kCast, kCast, kCast, kCast, kCast, "Rect", kCast, kCast, texts::kPlaceholderEnumMember}, allNotImpl},
  };
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
      SCOPED_TRACE(std::string(row.name) + " input " + std::to_string(i));
      // Each operation gets a new variable, so the text shows the effect of one input on the
      // default value and nothing left from the input before.
      auto raw = row.make();
      EXPECT_EQ(Outcome(*raw, inputs[i], false), row.raw[i]);
      auto safe = row.make();
      EXPECT_EQ(Outcome(*safe, inputs[i], true), row.safe[i]);
    }
  }
}

TEST_F(TypedVariablesTest, FailedRawSetChangesNothingAndNoneStringIsNone) {
  FsmFloat f;
  // 4 differs from the default, so the check after the throw can tell an untouched value from a
  // reset one. The type is tested before anything is stored.
  f.Value = 4.0f;
  EXPECT_THROW(f.setRawValue(rt::Box(1)), rt::InvalidCastException);
  EXPECT_EQ(f.Value, 4.0f);

  FsmString s;
  // The string variable accepts an empty box and then holds no text at all, which is a different
  // state from the empty text. ToString hides the difference by giving an empty string for both;
  // RawValue keeps it.
  s.setRawValue(rt::Box());
  EXPECT_FALSE(s.Value.has_value());
  EXPECT_TRUE(s.RawValue().IsNone());
  EXPECT_EQ(s.ToString(), "");
  EXPECT_TRUE(FsmString::IsNullOrEmpty(&s));
  s.Value = "x";
  EXPECT_FALSE(FsmString::IsNullOrEmpty(&s));
  s.UseVariable = true;  // a none parameter counts as empty whatever it holds
  EXPECT_TRUE(FsmString::IsNullOrEmpty(&s));
  EXPECT_TRUE(FsmString::IsNullOrEmpty(static_cast<const FsmString*>(nullptr)));
}

TEST_F(TypedVariablesTest, SafeAssignOfFloatsIntoIntRoundsDownAndSaturates) {
  struct Case {
    float input;
    std::int32_t expected;
  };
  // Rounding goes down, not toward zero: -2.5 becomes -3 and -0.5 becomes -1, where a plain cast
  // would give -2 and 0. Not-a-number becomes 0. 3e9 is above the largest 32-bit value,
  // 2147483647, and is held there; -3e9 is held at the smallest. A plain cast of such values is
  // undefined in C++, so the limits must be tested before converting.
  const Case cases[] = {
      {-2.5f, -3},
      {2.9f, 2},
      {-0.5f, -1},
      {7.0f, 7},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {3e9f, std::numeric_limits<std::int32_t>::max()},
      {-3e9f, std::numeric_limits<std::int32_t>::min()},
      {std::numeric_limits<float>::infinity(), std::numeric_limits<std::int32_t>::max()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    FsmInt v;
    v.SafeAssign(rt::Box(c.input));
    EXPECT_EQ(v.Value, c.expected);
  }
}

// --- text forms --------------------------------------------------------------------------

TEST_F(TypedVariablesTest, TextForms) {
  // The text of a quaternion variable is its Euler angles in degrees. The raw value prints the
  // four components instead, so the two texts of the same variable do not agree.
  FsmQuaternion q;
  q.Value = engine::Quaternion::Euler(0, 90, 0);
  EXPECT_EQ(q.ToString(), rt::Box::From(q.Value.eulerAngles()).ToString());
  EXPECT_EQ(q.ToString(), "(0.0, 90.0, 0.0)");

  FsmFloat f;
  // A float cannot hold 0.1 exactly; the text must be the short form and not the digits of the
  // stored value.
  f.Value = 0.1f;
  EXPECT_EQ(f.ToString(), "0.1");
  FsmBool b;
  b.Value = true;
  EXPECT_EQ(b.ToString(), "True");

  // A destroyed object reads as none, not as its stale name.
  auto cube = engine::GameObject::Create("Cube");
  FsmGameObject go;
  go.Value = cube;
  FsmObject object;
  object.Value = cube;
  EXPECT_EQ(go.ToString(), "Cube");
  // Both variables keep their reference to the destroyed cube, as nobody clears them. Their text
  // must therefore depend on whether the object is still alive and not just on whether a reference
  // is set.
  engine::Object::DestroyImmediate(cube);
  EXPECT_EQ(go.ToString(), texts::kNoneText);
  EXPECT_EQ(object.ToString(), texts::kNoneText);
}

TEST_F(TypedVariablesTest, CompareToOrdersByOrdinalName) {
  // In character codes B is 66 and a is 97, so the capital comes first; a comparison by dictionary
  // order would put a first. The two variables are of different kinds, which shows that the name
  // alone counts.
  FsmFloat upper("B");
  FsmInt lower("a");
  EXPECT_LT(upper.CompareTo(&lower), 0);
  EXPECT_GT(lower.CompareTo(&upper), 0);
  // Null and objects that are not variables give 0 instead of an error. A result of 0 is therefore
  // no proof that two things are equal.
  EXPECT_EQ(upper.CompareTo(nullptr), 0);
  const auto notAVariable = std::make_shared<rt::Object>();
  EXPECT_EQ(upper.CompareTo(notAVariable.get()), 0);
}

TEST_F(TypedVariablesTest, BaseVariableHasNoKind) {
  NamedVariable v;
  try {
    (void)v.VariableType();
    // Reached when the call above does not throw. The test uses a try block because it also
    // compares the message, which ends with the full name of the variable's class.
    FAIL() << "no error";
  } catch (const rt::InvalidOperationException& e) {
    EXPECT_EQ(std::string(e.what()), std::string(texts::kVariableTypeNotImplemented) + "Ludomat.NamedVariable");
  }
  // Reading and copying need a concrete class as well. The base can be constructed, but these
  // operations throw until a derived class supplies them.
  EXPECT_THROW(v.RawValue(), engine::rt::NotImplementedException);
  EXPECT_THROW(v.Clone(), engine::rt::NotImplementedException);
}

// --- object types ------------------------------------------------------------------------

TEST_F(TypedVariablesTest, ObjectTypeResolvesAndClearsValuesThatDoNotFit) {
  const rt::Type* base = ReflectionUtil::GetGlobalType("UnityEngine.Object");
  const rt::Type* texture = ReflectionUtil::GetGlobalType("UnityEngine.Texture");
  const rt::Type* material = ReflectionUtil::GetGlobalType("UnityEngine.Material");
  ASSERT_NE(base, nullptr);

  // Made by the implicit conversion: no type name until the first read.
  auto m = engine::Ref<engine::Object>(std::make_shared<testing::TestMaterial>());
  // The conversion leaves the type name empty. Reading ObjectType fills it in with the base object
  // type, so a getter changes a field here and the order of these checks matters.
  auto converted = FsmObject::FromRaw(m);
  EXPECT_EQ(converted->TypeName, "");
  EXPECT_EQ(converted->ObjectType(), base);
  EXPECT_EQ(converted->TypeName, "UnityEngine.Object");

  // The name constructor sets the type name at once, unlike the conversion above.
  FsmObject named("thing");
  EXPECT_EQ(named.TypeName, "UnityEngine.Object");

  FsmObject v;
  // The held material is taken through three types. It fits the base type and the material type,
  // so it stays; it does not fit the texture type, so that call clears the value and still changes
  // the type.
  v.Value = m;
  v.setObjectType(base);
  EXPECT_EQ(v.Value, m);
  v.setObjectType(material);
  EXPECT_EQ(v.Value, m);
  EXPECT_EQ(v.TypeName, "UnityEngine.Material");
  v.setObjectType(texture);
  EXPECT_FALSE(v.Value.isSet());
  EXPECT_EQ(v.TypeName, "UnityEngine.Texture");
  // Null is not stored as a missing type but stands for the base object type.
  v.setObjectType(nullptr);
  EXPECT_EQ(v.ObjectType(), base);

  // A name that does not resolve gives none, and is tried again on the next read.
  FsmObject unknown;
  // The name is written straight into the field, because setObjectType takes a type and so could
  // not set one that does not exist.
  unknown.TypeName = "UnityEngine.NoSuchThing";
  EXPECT_EQ(unknown.ObjectType(), nullptr);
}

TEST_F(TypedVariablesTest, ObjectTypeConstraints) {
  const rt::Type* base = ReflectionUtil::GetGlobalType("UnityEngine.Object");
  const rt::Type* texture = ReflectionUtil::GetGlobalType("UnityEngine.Texture");
  const rt::Type* material = ReflectionUtil::GetGlobalType("UnityEngine.Material");
  FsmObject textureVariable;
  textureVariable.setObjectType(texture);
  FsmObject baseVariable;
  baseVariable.setObjectType(base);
  struct Case {
    const FsmObject* variable;
    VariableType kind;
    const rt::Type* objectType;
    bool expected;
  };
  // A kind of Unknown accepts the variable whatever the object type is, and a null object type
  // accepts any object variable. Otherwise the variable's type must be the requested type or
  // derive from it: a texture variable serves where the base is wanted, but a base variable does
  // not serve where a texture is wanted.
  const Case cases[] = {
      {&textureVariable, VariableType::Unknown, material, true},
      {&textureVariable, VariableType::Float, nullptr, false},
      {&textureVariable, VariableType::Object, nullptr, true},
      {&textureVariable, VariableType::Object, base, true},
      {&textureVariable, VariableType::Object, texture, true},
      {&textureVariable, VariableType::Object, material, false},
      {&baseVariable, VariableType::Object, texture, false},
  };
  for (const auto& c : cases) {
    // The difference of the two addresses is the index of the case. This works because the loop
    // takes c by reference; with a copy the subtraction would be meaningless.
    SCOPED_TRACE(static_cast<int>(&c - cases));
    EXPECT_EQ(c.variable->TestTypeConstraint(c.kind, c.objectType), c.expected);
  }
  FsmMaterial mat;
  // The material variable looks at the kind and ignores the object type, so even the texture type
  // passes. It reports its own kind and does not pass as Object, although it can be used where an
  // object variable is expected.
  EXPECT_TRUE(mat.TestTypeConstraint(VariableType::Material, texture));
  EXPECT_FALSE(mat.TestTypeConstraint(VariableType::Object, nullptr));
  EXPECT_TRUE(FsmTexture().TestTypeConstraint(VariableType::Texture, nullptr));
  EXPECT_FALSE(FsmFloat().TestTypeConstraint(VariableType::Int));
  EXPECT_TRUE(FsmFloat().TestTypeConstraint(VariableType::Unknown));
}

TEST_F(TypedVariablesTest, MaterialAndTextureReadTheirValueByClass) {
  auto material = engine::Ref<engine::Object>(std::make_shared<testing::TestMaterial>());
  auto texture = engine::Ref<engine::Object>(std::make_shared<testing::TestTexture>());
  FsmMaterial m;
  // Reading through ValueAsMaterial checks the class, so a wrong object comes back as an unset
  // reference and not as an error.
  m.Value = texture;  // stored without a test
  EXPECT_FALSE(m.ValueAsMaterial().isSet());
  m.Value = material;
  EXPECT_EQ(m.ValueAsMaterial(), material);
  FsmTexture t;
  t.Value = texture;
  EXPECT_EQ(t.ValueAsTexture(), texture);
  // The cast succeeds only if Clone made a material variable; a clone of the base object class
  // would hold the same value but lose the typed reading.
  auto clone = std::dynamic_pointer_cast<FsmMaterial>(m.Clone());
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->ValueAsMaterial(), material);
}

// --- parameters --------------------------------------------------------------------------

struct ParameterHolder : rt::Object {
  // The initial value goes through the implicit conversion, which builds an unnamed literal
  // variable holding 2.5.
  Var<FsmFloat> speed = 2.5f;
  Var<FsmString> label = "hello";
  // Without an initial value the parameter points to no variable at all, which is not the same as
  // a variable with an unset value. Code must test it before reading through it.
  Var<FsmObject> target;
};

TEST_F(TypedVariablesTest, ParametersConvertFromRawValuesOnlyWhereAllowed) {
  ParameterHolder holder;
  ASSERT_TRUE(holder.speed);
  // Converted values are literals: the flag is off and the name is empty, so they are not none.
  EXPECT_FALSE(holder.speed->UseVariable);
  EXPECT_EQ(holder.speed->Name, "");
  EXPECT_EQ(holder.speed->Value, 2.5f);
  EXPECT_EQ(holder.label->ValueOrEmpty(), "hello");
  EXPECT_FALSE(holder.target);

  Var<FsmInt> count = 3;
  Var<FsmBool> flag = true;
  Var<FsmColor> tint = engine::Color(1, 0, 0, 1);
  // A null reference still produces a variable, just one with nothing in it, in contrast to the
  // target parameter above, which has no variable.
  Var<FsmGameObject> nothing = engine::Ref<engine::GameObject>();
  // The enumeration value travels in a box, which carries its type along with the number; Rect has
  // the number 8.
  Var<FsmEnum> kind = rt::Box::From(VariableType::Rect);
  EXPECT_EQ(count->Value, 3);
  EXPECT_TRUE(flag->Value);
  EXPECT_EQ(tint->Value, engine::Color(1, 0, 0, 1));
  EXPECT_FALSE(nothing->Value.isSet());
  EXPECT_EQ(kind->IntValue, 8);

  // These checks run at compile time, so a conversion added or removed by mistake stops the build.
  // An int may become a float parameter, but not the reverse, since the fraction would be lost. An
  // object reference converts to an object parameter and not to a material or texture one, whose
  // class it might not have. A material parameter may stand in for an object parameter.
  static_assert(std::is_convertible_v<float, Var<FsmFloat>>);
  static_assert(std::is_convertible_v<int, Var<FsmFloat>>);
  static_assert(!std::is_convertible_v<float, Var<FsmInt>>);
  static_assert(!std::is_convertible_v<int, Var<FsmBool>>);
  static_assert(std::is_convertible_v<engine::Ref<engine::Object>, Var<FsmObject>>);
  static_assert(!std::is_convertible_v<engine::Ref<engine::Object>, Var<FsmMaterial>>);
  static_assert(!std::is_convertible_v<engine::Ref<engine::Object>, Var<FsmTexture>>);
  static_assert(!std::is_convertible_v<rt::Box, Var<FsmArray>>);
  static_assert(std::is_convertible_v<Var<FsmMaterial>, Var<FsmObject>>);
}

TEST_F(TypedVariablesTest, ParameterFieldsHoldSharedVariablesThroughTheTypeService) {
  auto& reg = rt::TypeRegistry::Instance();
  // The holder is registered by the test itself, and label is left out because the test does not
  // look it up.
  reg.type<ParameterHolder>("Ludomat.Tests", "ParameterHolder")
      .field("speed", &ParameterHolder::speed)
      .field("target", &ParameterHolder::target);
  const rt::Type* type = reg.GetType("Ludomat.Tests.ParameterHolder, Ludomat");
  ASSERT_NE(type, nullptr);
  const rt::FieldInfo* speed = type->GetField("speed");
  ASSERT_NE(speed, nullptr);
  // The field reports the variable class and not the Var wrapper, so code working through
  // reflection sees what kind of variable belongs there.
  EXPECT_EQ(speed->FieldType().FullName(), "Ludomat.FsmFloat");

  rt::Box holder = type->CreateInstance();
  auto machineVariable = std::make_shared<FsmFloat>("speed");
  speed->SetValue(holder, rt::Box(machineVariable));
  // The static cast is valid because the instance was created from this very type. It gives direct
  // access to the fields that reflection has just written.
  auto* object = static_cast<ParameterHolder*>(holder.AsObject().get());
  // The same pointer must come back, not an equal copy: an action parameter sees later changes of
  // the machine's variable because both share one object.
  EXPECT_EQ(object->speed.get(), machineVariable.get());
  EXPECT_EQ(speed->GetValue(holder).AsObject().get(), machineVariable.get());
  // Another variable class does not fit; none clears.
  EXPECT_FALSE(speed->TrySetValue(holder, rt::Box(std::make_shared<FsmInt>())));
  speed->SetValue(holder, rt::Box());
  EXPECT_FALSE(object->speed);
  // A material variable is an object variable.
  auto material = std::make_shared<FsmMaterial>();
  // The field is declared for an object variable and takes the derived class as it is, without
  // converting it.
  type->GetField("target")->SetValue(holder, rt::Box(material));
  EXPECT_EQ(object->target.get(), material.get());
}

TEST_F(TypedVariablesTest, RegisteredFieldsInDeclarationOrder) {
  const auto names = [](const char* typeName) {
    std::vector<std::string> out;
    const rt::Type* type = rt::TypeRegistry::Instance().GetType(std::string(typeName) + ", Ludomat");
    // An unknown type gives an empty list, so a missing registration shows up as a failed
    // comparison with the expected names instead of a crash.
    if (type == nullptr) return out;
    for (const auto* f : type->GetFields()) out.push_back(f->Name());
    return out;
  };
  // These five common fields are compared with their order, so registering a new one in
  // NamedVariable means changing this list, and with it the expectation for all variable classes
  // below.
  const std::vector<std::string> base = {"UseVariable", "Name", "Tooltip", "ShowInInspector", "NetworkSync"};
  // Appends the common names after the given ones, as a derived class lists its own fields before
  // the inherited ones.
  auto with = [&](std::vector<std::string> own) {
    own.insert(own.end(), base.begin(), base.end());
    return own;
  };
  EXPECT_EQ(names("Ludomat.NamedVariable"), base);
  for (const char* simple : {"Ludomat.FsmFloat", "Ludomat.FsmInt", "Ludomat.FsmBool", "Ludomat.FsmString",
                             "Ludomat.FsmVector2", "Ludomat.FsmVector3", "Ludomat.FsmColor", "Ludomat.FsmRect",
                             "Ludomat.FsmQuaternion", "Ludomat.FsmGameObject"}) {
    SCOPED_TRACE(simple);
    EXPECT_EQ(names(simple), with({"Value"}));
  }
  EXPECT_EQ(names("Ludomat.FsmObject"), with({"TypeName", "Value"}));
  // Own fields first, then the inherited ones.
  std::vector<std::string> material = {"TypeName", "Value"};
  // The expected list equals that of the object variable, so the material class contributes no
  // registered field of its own.
  material.insert(material.end(), base.begin(), base.end());
  EXPECT_EQ(names("Ludomat.FsmMaterial"), material);
  EXPECT_EQ(names("Ludomat.FsmArray"), with({"ElementType", "ObjectTypeName", "floatValues", "intValues",
                                             "boolValues", "stringValues", "vector4Values", "objectReferences"}));
  EXPECT_EQ(names("Ludomat.FsmEnum"), with({"EnumName", "IntValue"}));
  // Events and variable sets are not variables, so their lists are complete as written and do not
  // end with the common fields.
  EXPECT_EQ(names("Ludomat.FsmEvent"), (std::vector<std::string>{"Name", "IsSystemEvent", "IsGlobal", "Path"}));
  EXPECT_EQ(names("Ludomat.FsmVariableSet"),
            (std::vector<std::string>{"FloatVariables", "IntVariables", "BoolVariables", "StringVariables",
                                      "Vector2Variables", "Vector3Variables", "ColorVariables", "RectVariables",
                                      "QuaternionVariables", "GameObjectVariables", "ObjectVariables",
                                      "MaterialVariables", "TextureVariables", "ArrayVariables", "EnumVariables",
                                      "Categories", "CategoryIDs"}));
  // Registration faults are collected in a list instead of being thrown, so they have to be asked
  // for. The first one is added to the failure text; the condition guards front(), which must not
  // be called on an empty list.
  const auto problems = rt::TypeRegistry::Instance().Problems();
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? std::string() : problems.front());
}

}  // namespace
}  // namespace ludomat
