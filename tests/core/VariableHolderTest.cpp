// The any-kind variable holder: its value table over the fifteen kinds (boxed get and
// set, the private variable, copying into and out of variables, binding), the shared
// four-float storage, defaults, class filters, enumeration and object types, kind codes
// out of range, and the template override built on it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreTexts.h"
#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmObject.h"
#include "core/FsmVariable.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "core/VariableOverride.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/ReflectionUtil.h"
#include "hosting/SceneJson.h"
#include "tests/core/CoreTest.h"

namespace ludomat {
namespace {

namespace rt = engine::rt;
using rt::Box;
using VT = VariableType;

class VariableHolderTest : public testing::CoreTest {
 protected:
  static const rt::Type* T(const char* name) { return ReflectionUtil::GetGlobalType(name); }
  static const rt::Type* HideFlagsType() { return rt::TypeOf<engine::HideFlags>(); }

  // An object array of boxed ints (the form array variables hold their items in).
  static Box IntArray(std::vector<std::int32_t> items) {
    std::vector<Box> boxes;
    for (std::int32_t i : items) boxes.emplace_back(i);
    return Box(rt::Array::FromItems(*rt::TypeRegistry::Instance().Core().Object, std::move(boxes)));
  }

  // Arrays compare by their items (an array is a new object wherever it is read).
  static bool Same(const Box& a, const Box& b) {
    const auto* x = a.Kind() == rt::BoxKind::Object ? dynamic_cast<const rt::Array*>(a.AsObject().get()) : nullptr;
    const auto* y = b.Kind() == rt::BoxKind::Object ? dynamic_cast<const rt::Array*>(b.AsObject().get()) : nullptr;
    if (x == nullptr || y == nullptr) return a.Equals(b);
    if (x->Length() != y->Length()) return false;
    for (std::int32_t i = 0; i < x->Length(); ++i)
      if (!x->GetValue(i).Equals(y->GetValue(i))) return false;
    return true;
  }

  // Writes a raw kind code, as stored data can hold one.
  static void SetRawKind(const std::shared_ptr<FsmVariable>& holder, std::int32_t code) {
    const rt::FieldInfo* field = rt::TypeOf<FsmVariable>()->GetField("Type");
    ASSERT_NE(field, nullptr);
    Box target{std::shared_ptr<rt::Object>(holder)};
    field->SetValue(target, Box(code));
    ASSERT_EQ(static_cast<std::int32_t>(holder->Type()), code);
  }
};

// One row per kind: the system type the holder is made from, two values of the kind and
// a fresh variable of the kind's class.
struct KindRow {
  const char* name;
  std::function<const rt::Type*()> type;
  VT kind;
  std::function<Box()> value;
  std::function<Box()> other;
  std::function<std::shared_ptr<NamedVariable>(const char* name)> variable;
  const char* className;
};

TEST_F(VariableHolderTest, EveryKindGetsSetsAppliesAndBindsItsValue) {
  auto cube = engine::GameObject::Create("Cube");
  auto ball = engine::GameObject::Create("Ball");
  auto material = engine::Ref<engine::Object>(std::make_shared<testing::TestMaterial>());
  auto material2 = engine::Ref<engine::Object>(std::make_shared<testing::TestMaterial>());
  auto texture = engine::Ref<engine::Object>(std::make_shared<testing::TestTexture>());
  auto texture2 = engine::Ref<engine::Object>(std::make_shared<testing::TestTexture>());
  const auto& core = rt::TypeRegistry::Instance().Core();

  const std::vector<KindRow> rows = {
      {"float", [&] { return core.Single; }, VT::Float, [] { return Box(2.5f); }, [] { return Box(-1.0f); },
       [](const char* n) { return std::make_shared<FsmFloat>(n); }, "Ludomat.FsmFloat"},
      {"int", [&] { return core.Int32; }, VT::Int, [] { return Box(7); }, [] { return Box(-3); },
       [](const char* n) { return std::make_shared<FsmInt>(n); }, "Ludomat.FsmInt"},
      {"bool", [&] { return core.Boolean; }, VT::Bool, [] { return Box(true); }, [] { return Box(false); },
       [](const char* n) { return std::make_shared<FsmBool>(n); }, "Ludomat.FsmBool"},
      {"game object", [] { return rt::TypeOf<engine::GameObject>(); }, VT::GameObject,
       [&] { return Box::From(cube); }, [&] { return Box::From(ball); },
       [](const char* n) { return std::make_shared<FsmGameObject>(n); }, "Ludomat.FsmGameObject"},
      {"string", [&] { return core.String; }, VT::String, [] { return Box("text"); }, [] { return Box(""); },
       [](const char* n) { return std::make_shared<FsmString>(n); }, "Ludomat.FsmString"},
      {"vector2", [] { return rt::TypeOf<engine::Vector2>(); }, VT::Vector2,
       [] { return Box::From(engine::Vector2(1, 2)); }, [] { return Box::From(engine::Vector2(-5, 6)); },
       [](const char* n) { return std::make_shared<FsmVector2>(n); }, "Ludomat.FsmVector2"},
      {"vector3", [] { return rt::TypeOf<engine::Vector3>(); }, VT::Vector3,
       [] { return Box::From(engine::Vector3(1, 2, 3)); }, [] { return Box::From(engine::Vector3(4, 5, 6)); },
       [](const char* n) { return std::make_shared<FsmVector3>(n); }, "Ludomat.FsmVector3"},
      {"color", [] { return rt::TypeOf<engine::Color>(); }, VT::Color,
       [] { return Box::From(engine::Color(0.1f, 0.2f, 0.3f, 0.4f)); },
       [] { return Box::From(engine::Color(1, 0, 0, 1)); },
       [](const char* n) { return std::make_shared<FsmColor>(n); }, "Ludomat.FsmColor"},
      {"rect", [] { return rt::TypeOf<engine::Rect>(); }, VT::Rect, [] { return Box::From(engine::Rect(1, 2, 3, 4)); },
       [] { return Box::From(engine::Rect(5, 6, 7, 8)); },
       [](const char* n) { return std::make_shared<FsmRect>(n); }, "Ludomat.FsmRect"},
      {"material", [] { return T("UnityEngine.Material"); }, VT::Material, [&] { return Box::From(material); },
       [&] { return Box::From(material2); }, [](const char* n) { return std::make_shared<FsmMaterial>(n); },
       "Ludomat.FsmMaterial"},
      {"texture", [] { return T("UnityEngine.Texture"); }, VT::Texture, [&] { return Box::From(texture); },
       [&] { return Box::From(texture2); }, [](const char* n) { return std::make_shared<FsmTexture>(n); },
       "Ludomat.FsmTexture"},
      {"quaternion", [] { return rt::TypeOf<engine::Quaternion>(); }, VT::Quaternion,
       [] { return Box::From(engine::Quaternion(0, 0.6f, 0, 0.8f)); },
       [] { return Box::From(engine::Quaternion(0, 0, 0, 1)); },
       [](const char* n) { return std::make_shared<FsmQuaternion>(n); }, "Ludomat.FsmQuaternion"},
      {"object", [] { return rt::TypeOf<engine::Transform>(); }, VT::Object,
       [&] { return Box::From(cube->transform()); }, [&] { return Box::From(ball->transform()); },
       [](const char* n) {
         auto v = std::make_shared<FsmObject>(n);
         v->setObjectType(rt::TypeOf<engine::Transform>());
         return v;
       },
       "Ludomat.FsmObject"},
      {"array", [] { return &rt::TypeOf<std::int32_t>()->MakeArrayType(); }, VT::Array,
       [] { return IntArray({1, 2, 3}); }, [] { return IntArray({9}); },
       [](const char* n) {
         auto v = std::make_shared<FsmArray>(n);
         v->SetType(VT::Int);
         return v;
       },
       "Ludomat.FsmArray"},
      {"enum", [] { return HideFlagsType(); }, VT::Enum, [] { return Box::Enum(*HideFlagsType(), 2); },
       [] { return Box::Enum(*HideFlagsType(), 8); },
       [](const char* n) { return std::make_shared<FsmEnum>(n, HideFlagsType(), 0); }, "Ludomat.FsmEnum"},
  };
  ASSERT_EQ(rows.size(), 15u);

  for (const KindRow& row : rows) {
    SCOPED_TRACE(row.name);
    const rt::Type* type = row.type();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(FsmVariable::GetVariableType(type), row.kind);

    // Made from the system type: the kind, and that type back as the real type.
    auto holder = std::make_shared<FsmVariable>(type);
    EXPECT_EQ(holder->Type(), row.kind);
    EXPECT_EQ(holder->RealType(), type);

    // Boxed set and get; the private variable is of the kind's class and holds the value.
    holder->SetValue(row.value());
    EXPECT_TRUE(Same(holder->GetValue(), row.value()));
    const auto own = holder->NamedVar();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetType().FullName(), row.className);
    EXPECT_EQ(holder->NamedVarType(), &own->GetType());
    EXPECT_TRUE(Same(own->RawValue(), row.value()));

    // Into and out of a variable of the kind's class.
    auto target = row.variable("target");
    holder->ApplyValueTo(target.get());
    EXPECT_TRUE(Same(target->RawValue(), row.value()));
    auto source = row.variable("source");
    source->setRawValue(row.other());
    holder->GetValueFrom(source.get());
    EXPECT_TRUE(Same(holder->GetValue(), row.other()));

    // A variable of another class is an invalid cast, and nothing changes.
    FsmInt wrongForFloat("x");
    FsmFloat wrong("x");
    NamedVariable& mismatch = row.kind == VT::Float ? static_cast<NamedVariable&>(wrongForFloat) : wrong;
    EXPECT_THROW(holder->GetValueFrom(&mismatch), rt::InvalidCastException);
    EXPECT_THROW(holder->ApplyValueTo(&mismatch), rt::InvalidCastException);
    EXPECT_TRUE(Same(holder->GetValue(), row.other()));

    // Binding a machine variable: an Unknown holder takes its kind, name and value, and a
    // boxed write reaches it.
    FsmVariable bound;
    auto machineVariable = row.variable("speed");
    machineVariable->setRawValue(row.other());
    bound.BindVariable(machineVariable);
    EXPECT_EQ(bound.Type(), row.kind);
    EXPECT_EQ(bound.VariableName, "speed");
    EXPECT_TRUE(bound.UseVariable);
    EXPECT_EQ(bound.NamedVar(), machineVariable);
    EXPECT_TRUE(Same(bound.GetValue(), row.other()));
    bound.SetValue(row.value());
    EXPECT_TRUE(Same(machineVariable->RawValue(), row.value()));
  }
}

TEST_F(VariableHolderTest, KindCodesOutsideTheKnownRangeRaiseArgumentErrors) {
  for (std::int32_t code : {-2, 15, 42}) {
    SCOPED_TRACE(code);
    auto holder = std::make_shared<FsmVariable>();
    SetRawKind(holder, code);
    FsmFloat variable("v");
    EXPECT_THROW(holder->InitNamedVar(), rt::ArgumentOutOfRangeException);
    EXPECT_THROW(holder->NamedVar(), rt::ArgumentOutOfRangeException);
    EXPECT_THROW(holder->GetValue(), rt::ArgumentOutOfRangeException);
    EXPECT_THROW(holder->SetValue(Box(1.0f)), rt::ArgumentOutOfRangeException);
    EXPECT_THROW(holder->RealType(), rt::ArgumentOutOfRangeException);
    EXPECT_THROW(holder->GetValueFrom(&variable), rt::ArgumentOutOfRangeException);
    EXPECT_THROW(holder->ApplyValueTo(&variable), rt::ArgumentOutOfRangeException);
    EXPECT_EQ(variable.Value, 0.0f);
    // No variable given: nothing to do, whatever the kind.
    EXPECT_NO_THROW(holder->GetValueFrom(nullptr));
    EXPECT_NO_THROW(holder->ApplyValueTo(nullptr));
    // The kind setter refuses such a code and keeps the holder as it was.
    FsmVariable fresh;
    EXPECT_THROW(fresh.setType(static_cast<VT>(code)), rt::ArgumentOutOfRangeException);
    EXPECT_EQ(fresh.Type(), VT::Unknown);
  }
}

TEST_F(VariableHolderTest, AnUnknownHolderHoldsNothingAndLogsAWrite) {
  auto log = engine::Debug::Record();
  FsmVariable holder;
  EXPECT_EQ(holder.Type(), VT::Unknown);
  EXPECT_EQ(holder.NamedVar(), nullptr);
  EXPECT_TRUE(holder.GetValue().IsNone());
  EXPECT_EQ(holder.RealType(), nullptr);
  EXPECT_EQ(holder.ToString(), texts::kNoneText);
  FsmFloat target("t");
  target.Value = 4.0f;
  holder.ApplyValueTo(&target);
  EXPECT_EQ(target.Value, 4.0f);

  holder.SetValue(Box(1.5f));
  holder.SetValue(Box());
  EXPECT_EQ(log->messages(engine::LogType::Error),
            (std::vector<std::string>{std::string(texts::kHolderUnknownKind) + "System.Single",
                                      std::string(texts::kHolderUnknownKind) + texts::kHolderNoneValue}));
  EXPECT_TRUE(holder.GetValue().IsNone());
}

TEST_F(VariableHolderTest, VectorLikeKindsShareTheFourFloats) {
  FsmVariable holder(rt::TypeOf<engine::Vector2>());
  holder.SetValue(Box::From(engine::Vector2(1, 2)));
  EXPECT_EQ(holder.vector4Value, engine::Vector4(1, 2, 0, 0));

  holder.setType(VT::Vector3);
  EXPECT_EQ(holder.GetValue(), Box::From(engine::Vector3(1, 2, 0)));
  // The new private variable is made from the same floats.
  EXPECT_EQ(holder.NamedVar()->RawValue(), Box::From(engine::Vector3(1, 2, 0)));
  holder.setType(VT::Color);
  EXPECT_EQ(holder.GetValue(), Box::From(engine::Color(1, 2, 0, 0)));
  holder.setType(VT::Rect);
  EXPECT_EQ(holder.rectValue(), engine::Rect(1, 2, 0, 0));

  // The accessors touch the stored floats only, not the private variable.
  holder.setRectValue(engine::Rect(5, 6, 7, 8));
  EXPECT_EQ(holder.vector4Value, engine::Vector4(5, 6, 7, 8));
  EXPECT_EQ(holder.NamedVar()->RawValue(), Box::From(engine::Rect(1, 2, 0, 0)));
}

TEST_F(VariableHolderTest, NoneWritesTheKindsDefaultAndOtherValueTypesAreInvalidCasts) {
  struct Row {
    VT kind;
    Box expected;
  };
  const std::vector<Row> rows = {
      {VT::Float, Box(0.0f)},
      {VT::Int, Box(0)},
      {VT::Bool, Box(false)},
      {VT::String, Box()},
      {VT::Vector2, Box::From(engine::Vector2())},
      {VT::Vector3, Box::From(engine::Vector3())},
      {VT::Color, Box::From(engine::Color(1, 1, 1, 1))},
      {VT::Rect, Box::From(engine::Rect())},
      {VT::Quaternion, Box::From(engine::Quaternion(0, 0, 0, 1))},
      {VT::GameObject, Box()},
      {VT::Object, Box()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.kind));
    FsmVariable holder;
    holder.setType(row.kind);
    holder.vector4Value = engine::Vector4(3, 3, 3, 3);
    holder.floatValue = 3;
    holder.intValue = 3;
    holder.boolValue = true;
    holder.stringValue = "x";
    holder.SetValue(Box());
    EXPECT_EQ(holder.GetValue(), row.expected);
  }

  // A boxed value of another type changes nothing.
  FsmVariable floats(rt::TypeOf<float>());
  floats.SetValue(Box(2.0f));
  EXPECT_THROW(floats.SetValue(Box(1)), rt::InvalidCastException);
  EXPECT_THROW(floats.SetValue(Box(1.0)), rt::InvalidCastException);
  EXPECT_EQ(floats.floatValue, 2.0f);
  FsmVariable colors(rt::TypeOf<engine::Color>());
  EXPECT_THROW(colors.SetValue(Box::From(engine::Vector4(1, 1, 1, 1))), rt::InvalidCastException);
  // A string holder takes only text.
  FsmVariable texts(rt::TypeOf<std::string>());
  texts.SetValue(Box(5));
  EXPECT_FALSE(texts.stringValue.has_value());
}

TEST_F(VariableHolderTest, ObjectKindsFilterByClass) {
  auto cube = engine::GameObject::Create("Cube");
  auto material = engine::Ref<engine::Object>(std::make_shared<testing::TestMaterial>());
  auto texture = engine::Ref<engine::Object>(std::make_shared<testing::TestTexture>());

  FsmVariable gameObjects(rt::TypeOf<engine::GameObject>());
  gameObjects.SetValue(Box::From(cube->transform()));  // a component is not a game object
  EXPECT_FALSE(gameObjects.objectReference.isSet());
  gameObjects.SetValue(Box::From(cube));
  EXPECT_EQ(gameObjects.gameObjectValue(), cube);

  FsmVariable materials(T("UnityEngine.Material"));
  materials.SetValue(Box::From(texture));
  EXPECT_FALSE(materials.objectReference.isSet());

  // A texture stored in a material holder reads as none and is written as none.
  materials.objectReference = texture;
  EXPECT_FALSE(materials.materialValue().isSet());
  FsmMaterial variable("m");
  variable.Value = material;
  materials.ApplyValueTo(&variable);
  EXPECT_FALSE(variable.Value.isSet());
  EXPECT_TRUE(materials.GetValue().IsNone());

  // An object holder takes any engine object, and reads material and texture variables.
  FsmVariable objects(rt::TypeOf<engine::Object>());
  FsmTexture textureVariable("t");
  textureVariable.Value = texture;
  EXPECT_NO_THROW(objects.GetValueFrom(&textureVariable));
  EXPECT_EQ(objects.objectReference, texture);
  objects.SetValue(Box(3));
  EXPECT_FALSE(objects.objectReference.isSet());
}

TEST_F(VariableHolderTest, BindingTakesTheKindAndUnbindingKeepsIt) {
  auto speed = std::make_shared<FsmInt>("speed");
  speed->Value = 12;
  FsmVariable holder;
  holder.setNamedVar(speed);
  EXPECT_EQ(holder.Type(), VT::Int);
  EXPECT_EQ(holder.intValue, 12);
  EXPECT_EQ(holder.VariableName, "speed");
  // The object type of a variable without one is the engine's base object type.
  EXPECT_EQ(holder.TypeName, "UnityEngine.Object");

  // A bound holder follows the variable only when asked to.
  speed->Value = 20;
  EXPECT_EQ(holder.GetValue(), Box(12));
  holder.UpdateValue();
  EXPECT_EQ(holder.GetValue(), Box(20));

  holder.setNamedVar(nullptr);
  EXPECT_EQ(holder.Type(), VT::Int);
  EXPECT_EQ(holder.intValue, 20);
  EXPECT_TRUE(holder.VariableName.empty());
  EXPECT_TRUE(holder.UseVariable);
  EXPECT_TRUE(holder.IsNone());
  // The new private variable is not the machine's.
  ASSERT_NE(holder.NamedVar(), nullptr);
  EXPECT_NE(holder.NamedVar(), speed);
  holder.SetValue(Box(5));
  EXPECT_EQ(speed->Value, 20);

  // Unbinding reads the value back in the kind's canonical form.
  FsmVariable vectors;
  auto position = std::make_shared<FsmVector2>("p");
  position->Value = engine::Vector2(1, 2);
  vectors.BindVariable(position);
  vectors.vector4Value.z = 9;
  vectors.BindVariable(nullptr);
  EXPECT_EQ(vectors.vector4Value, engine::Vector4(1, 2, 0, 0));
}

TEST_F(VariableHolderTest, EnumerationTypeAndValueCaches) {
  const rt::Type* flags = HideFlagsType();
  const rt::Type* space = rt::TypeOf<VariableType>();
  FsmVariable holder(flags);
  ASSERT_NE(holder.NamedVar(), nullptr);
  holder.SetValue(Box::Enum(*flags, 4));
  EXPECT_EQ(holder.intValue, 4);
  EXPECT_EQ(holder.TypeName, "UnityEngine.HideFlags");

  // Another enumeration type drops the value; the private variable follows the type.
  holder.setEnumType(space);
  EXPECT_EQ(holder.intValue, 0);
  EXPECT_TRUE(holder.GetValue().IsNone());
  EXPECT_EQ(holder.TypeName, "Ludomat.VariableType");
  EXPECT_EQ(static_cast<FsmEnum&>(*holder.NamedVar()).EnumType(), space);
  EXPECT_EQ(holder.EnumValue(), Box::Enum(*space, 0));
  EXPECT_EQ(holder.GetValue(), Box::Enum(*space, 0));

  // None gives the zero member and keeps the number.
  holder.intValue = 6;
  holder.setEnumValue(Box());
  EXPECT_EQ(holder.EnumValue(), Box::Enum(*space, 0));
  EXPECT_EQ(holder.intValue, 6);

  // A stored name of an abstract or non-enumeration type falls back to the placeholder,
  // whose name replaces the stored one.
  for (const char* name : {"System.Enum", "UnityEngine.Vector3", "No.Such.Type"}) {
    SCOPED_TRACE(name);
    FsmVariable loaded;
    loaded.TypeName = name;
    EXPECT_EQ(loaded.EnumType(), rt::TypeOf<EnumPlaceholder>());
    EXPECT_EQ(loaded.TypeName, "Ludomat.EnumPlaceholder");
  }
  // An object type that does not resolve falls back to the engine's base object type.
  FsmVariable objects;
  objects.TypeName = "No.Such.Type";
  EXPECT_EQ(objects.ObjectType(), rt::TypeOf<engine::Object>());
  EXPECT_EQ(objects.TypeName, "UnityEngine.Object");
}

TEST_F(VariableHolderTest, CopiesAndHoldersMadeFromTypesAndVariables) {
  const rt::Type* transform = rt::TypeOf<engine::Transform>();
  auto cube = engine::GameObject::Create("Cube");

  // An object holder's copy resolves its type afresh: the type name is not copied.
  FsmVariable objects(transform);
  objects.VariableName = "target";
  objects.SetValue(Box::From(cube->transform()));
  EXPECT_EQ(objects.TypeName, "UnityEngine.Transform");
  FsmVariable objectsCopy(objects);
  EXPECT_EQ(objectsCopy.Type(), VT::Object);
  EXPECT_EQ(objectsCopy.VariableName, "target");
  EXPECT_EQ(objectsCopy.objectReference, cube->transform());
  EXPECT_EQ(objectsCopy.ObjectType(), rt::TypeOf<engine::Object>());

  // An enum copy takes its type from the copied value.
  FsmVariable flags(HideFlagsType());
  flags.SetValue(Box::Enum(*HideFlagsType(), 8));
  FsmVariable flagsCopy(flags);
  EXPECT_EQ(flagsCopy.EnumType(), HideFlagsType());
  EXPECT_EQ(flagsCopy.GetValue(), Box::Enum(*HideFlagsType(), 8));

  // An array copy owns a new array of the same items.
  FsmVariable numbers(&rt::TypeOf<std::int32_t>()->MakeArrayType());
  ASSERT_TRUE(numbers.arrayValue);
  EXPECT_EQ(numbers.arrayValue->ElementType(), VT::Int);
  numbers.SetValue(IntArray({4, 5}));
  FsmVariable numbersCopy(numbers);
  ASSERT_TRUE(numbersCopy.arrayValue);
  EXPECT_NE(numbersCopy.arrayValue, numbers.arrayValue);
  EXPECT_TRUE(Same(numbersCopy.GetValue(), IntArray({4, 5})));
  numbers.SetValue(IntArray({1}));
  EXPECT_TRUE(Same(numbersCopy.GetValue(), IntArray({4, 5})));

  // An array of an engine class keeps the element type as its object type.
  FsmVariable transforms(&transform->MakeArrayType());
  EXPECT_EQ(transforms.arrayValue->ElementType(), VT::Object);
  EXPECT_EQ(transforms.arrayValue->ObjectType(), transform);
  EXPECT_EQ(transforms.RealType(), &transform->MakeArrayType());

  // Made from a variable: its kind, name, object type and value; nothing bound.
  auto variable = std::make_shared<FsmObject>("thing");
  variable->setObjectType(transform);
  variable->Value = cube->transform();
  FsmVariable fromVariable(*variable);
  EXPECT_EQ(fromVariable.Type(), VT::Object);
  EXPECT_EQ(fromVariable.VariableName, "thing");
  EXPECT_FALSE(fromVariable.UseVariable);
  EXPECT_EQ(fromVariable.ObjectType(), transform);
  EXPECT_EQ(fromVariable.objectReference, cube->transform());
  EXPECT_NE(fromVariable.NamedVar(), variable);
}

TEST_F(VariableHolderTest, ALoadedHolderRebuildsItsCachesFromTheStoredFields) {
  const SceneJsonReader reader("holder.json");
  const auto load = [&](const char* json) {
    return std::dynamic_pointer_cast<FsmVariable>(reader.ReadAsset(json).AsObject());
  };
  auto vector = load(R"({"$type": "Ludomat.FsmVariable", "VariableName": "offset", "Type": "Vector3",
                         "vector4Value": [1, 2, 3, 4]})");
  ASSERT_NE(vector, nullptr);
  EXPECT_EQ(vector->GetValue(), Box::From(engine::Vector3(1, 2, 3)));
  EXPECT_EQ(vector->NamedVar()->Name, "offset");

  auto flags = load(R"({"$type": "Ludomat.FsmVariable", "TypeName": "UnityEngine.HideFlags", "Type": "Enum",
                        "intValue": 8})");
  ASSERT_NE(flags, nullptr);
  EXPECT_EQ(flags->GetValue(), Box::Enum(*HideFlagsType(), 8));
  EXPECT_EQ(flags->RealType(), HideFlagsType());

  // The caches are not stored: a file cannot name them.
  EXPECT_THROW(load(R"({"$type": "Ludomat.FsmVariable", "NamedVar": null})"), SceneJsonError);
}

TEST_F(VariableHolderTest, KindOfASystemType) {
  struct Row {
    const char* typeName;
    VT kind;
  };
  const std::vector<Row> rows = {
      {"UnityEngine.Texture", VT::Texture},     {"UnityEngine.Material", VT::Material},
      {"System.Single", VT::Float},             {"System.Int32", VT::Int},
      {"System.Boolean", VT::Bool},             {"System.String", VT::String},
      {"UnityEngine.GameObject", VT::GameObject}, {"UnityEngine.Vector2", VT::Vector2},
      {"UnityEngine.Vector3", VT::Vector3},     {"UnityEngine.Rect", VT::Rect},
      {"UnityEngine.Quaternion", VT::Quaternion}, {"UnityEngine.Color", VT::Color},
      {"UnityEngine.Transform", VT::Object},    {"UnityEngine.Object", VT::Object},
      {"UnityEngine.HideFlags", VT::Enum},      {"System.Int32[]", VT::Array},
      {"UnityEngine.Vector4", VT::Unknown},     {"System.Double", VT::Unknown},
      {"Ludomat.FsmFloat", VT::Unknown},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typeName);
    const rt::Type* type = T(row.typeName);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(FsmVariable::GetVariableType(type), row.kind);
  }
}

TEST_F(VariableHolderTest, TextForms) {
  FsmVariable unnamed(rt::TypeOf<float>());
  unnamed.SetValue(Box(1.5f));
  EXPECT_EQ(unnamed.DebugString(), texts::kNoneText);
  EXPECT_EQ(unnamed.ToString(), "1.5");

  FsmVariable named(rt::TypeOf<float>());
  named.VariableName = "speed";
  named.SetValue(Box(2.5f));
  EXPECT_EQ(named.DebugString(), std::string("speed") + texts::kHolderDebugSeparator + "2.5");

  auto log = engine::Debug::Record();
  named.DebugLog();
  EXPECT_EQ(log->messages(engine::LogType::Log),
            (std::vector<std::string>{std::string(texts::kHolderDebugLogType) + "Float",
                                      std::string(texts::kHolderDebugLogUseVariable) + "False"}));
}

TEST_F(VariableHolderTest, OverridesCopyOnlyTheNameAndApplyToTheSetsOwnVariables) {
  auto templateSpeed = std::make_shared<FsmFloat>("speed");
  templateSpeed->Value = 3.0f;
  VariableOverride original(templateSpeed);
  EXPECT_EQ(original.Variable, templateSpeed);
  ASSERT_NE(original.FsmVar, nullptr);
  EXPECT_EQ(original.FsmVar->Type(), VT::Float);
  EXPECT_EQ(original.FsmVar->floatValue, 3.0f);
  EXPECT_FALSE(original.OverrideFlag);
  original.FsmVar->SetValue(Box(9.0f));
  original.OverrideFlag = true;

  VariableOverride copy(original);
  ASSERT_NE(copy.Variable, nullptr);
  EXPECT_NE(copy.Variable, templateSpeed);
  EXPECT_EQ(copy.Variable->Name, "speed");
  EXPECT_EQ(&copy.Variable->GetType(), rt::TypeOf<NamedVariable>());
  EXPECT_NE(copy.FsmVar, original.FsmVar);
  EXPECT_EQ(copy.FsmVar->floatValue, 9.0f);
  EXPECT_TRUE(copy.OverrideFlag);

  // A set with the name receives the value and becomes the override's variable.
  FsmVariableSet machine;
  auto speed = std::make_shared<FsmFloat>("speed");
  machine.FloatVariables.push_back(speed);
  copy.ApplyTo(&machine);
  EXPECT_EQ(copy.Variable, speed);
  EXPECT_EQ(speed->Value, 9.0f);

  // A set without it: nothing written, no variable left.
  FsmVariableSet other;
  auto speedAsInt = std::make_shared<FsmInt>("Speed");
  other.IntVariables.push_back(speedAsInt);
  copy.ApplyTo(&other);
  EXPECT_EQ(copy.Variable, nullptr);
  EXPECT_EQ(speedAsInt->Value, 0);

  // A machine's override never reaches a global variable of the same name.
  WriteResource("LudomatGlobals", R"({"$type": "Ludomat.LudomatGlobals",
      "Variables": {"FloatVariables": [{"Name": "speed", "UseVariable": true, "Value": 1.0}]}})");
  ASSERT_NE(FsmVariableSet::GetGlobalVariables(), nullptr);
  ASSERT_NE(FsmVariableSet::GetGlobalVariables()->FindOwnVariable("speed"), nullptr);
  original.ApplyTo(&other);
  EXPECT_EQ(original.Variable, nullptr);
  EXPECT_EQ(FsmVariableSet::GetGlobalVariables()->FindFsmFloat("speed")->Value, 1.0f);
}

}  // namespace
}  // namespace ludomat
