// Reflective property paths: moving a transform through a path, value-type write-back,
// enumeration members from text, the choice of value variable by member type, path
// clearing, a late target, re-resolution on a new target, and members typed object.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/FsmProperty.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Transform.h"
#include "hosting/ReflectionUtil.h"
#include "hosting/SceneJson.h"
#include "tests/core/CoreTest.h"

namespace ludomat {
namespace {

namespace rt = engine::rt;
using rt::Box;
using engine::Vector3;

// A component with members of the types paths meet.
class PathProbe : public engine::MonoBehaviour {
 public:
  // Starts as an empty box. Since the declared type says nothing about the content, GetVariable
  // offers the bool variable for it, a write takes the first variable that is not none, and a read
  // goes by the value held at that moment.
  Box payload;  // typed object
  std::vector<std::int32_t> numbers;
  engine::Ref<testing::TestMaterial> skin;
  engine::Ref<engine::Texture> picture;
  engine::Color tint;
  engine::Rect area;
  // A path to this member resolves like the others, but no value variable exists for a
  // four-component vector, so GetVariable returns null for it.
  engine::Vector4 spot;
};

// The strings given to field() are the names a path segment is compared with, so renaming one
// breaks the paths in the tests below. The base entry is what lets inherited members such as
// enabled, gameObject, transform and hideFlags be found on a PathProbe.
void RegisterProbeModule(rt::TypeRegistry& reg) {
  reg.BeginModule("PathTests", "PathTests, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  reg.type<PathProbe>("Ludomat.Tests", "PathProbe")
      .base<engine::MonoBehaviour>()
      .field("payload", &PathProbe::payload)
      .field("numbers", &PathProbe::numbers)
      .field("skin", &PathProbe::skin)
      .field("picture", &PathProbe::picture)
      .field("tint", &PathProbe::tint)
      .field("area", &PathProbe::area)
      .field("spot", &PathProbe::spot);
}

// Gives the tests a registry that knows PathProbe, and two ways to build a property: on a literal
// target, where the path is looked up on the class of the object, or on an object variable, where
// it is looked up on the variable's declared type.
class PropertyPathTest : public testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The probe module names engine classes as its base and as field types, so it is listed after
    // the engine module.
    rt::TypeRegistry::InstallModules(
        {&rt::RegisterEngineModule, &testing::RegisterCoreTestModule, &RegisterProbeModule});
  }

  // A path on a literal target.
  static std::shared_ptr<FsmProperty> PathOn(const engine::Ref<engine::Object>& target, std::string path) {
    // PropertyName is assigned directly instead of through SetPropertyName. Nothing is resolved at
    // this point, and values put into the parameters afterwards survive until the first Init,
    // SetValue, GetValue or GetVariable resolves the path.
    auto property = std::make_shared<FsmProperty>();
    property->TargetObject->Value = target;
    property->PropertyName = std::move(path);
    return property;
  }

  // A path on an object variable of the given object type.
  static std::shared_ptr<FsmProperty> PathOnVariable(const rt::Type* objectType,
                                                     const engine::Ref<engine::Object>& target, std::string path) {
    // The variable gets a name, which turns UseVariable on and makes it a real variable instead of
    // a literal. The object type is set before the value because setObjectType clears a held value
    // that does not fit the new type.
    auto property = std::make_shared<FsmProperty>();
    property->TargetObject = std::make_shared<FsmObject>("target");
    property->TargetObject->setObjectType(objectType);
    property->TargetObject->Value = target;
    property->PropertyName = std::move(path);
    return property;
  }

  // None means UseVariable with an empty name; both halves are needed, because the flag with a
  // name is a variable in use and an empty name without the flag is a literal. The held Value
  // stays as it was, so tests can prove that it is ignored.
  static void MakeNone(NamedVariable& variable) {
    variable.UseVariable = true;
    variable.Name.clear();
  }
};

TEST_F(PropertyPathTest, ASetPropertyMovesATransformThroughItsPath) {
  auto cube = engine::GameObject::Create("Cube");
  auto transform = cube->transform();

  auto position = PathOn(transform, "position");
  // A whole vector is written in one step. The resolved state, the target type name and the
  // property type checked below are all filled in by this first SetValue, as Init was not called.
  position->Vector3Parameter->Value = Vector3(1, 2, 3);
  position->SetValue();
  EXPECT_EQ(transform->position(), Vector3(1, 2, 3));
  EXPECT_TRUE(position->IsResolved());
  EXPECT_EQ(position->TargetTypeName, "UnityEngine.Transform");
  EXPECT_EQ(position->PropertyType, rt::TypeOf<Vector3>());

  // A field of the vector the property returns: the changed vector is written back, one
  // step per frame.
  auto x = PathOn(transform, "position.x");
  // The same property object is used for three writes, so the later ones run on an already
  // resolved path. x goes 2, 3, 4 while y and z must stay 2 and 3, which shows that the vector is
  // read afresh before one field of it is changed.
  for (int frame = 1; frame <= 3; ++frame) {
    x->FloatParameter->Value = 1.0f + static_cast<float>(frame);
    x->SetValue();
    EXPECT_EQ(transform->position(), Vector3(1.0f + static_cast<float>(frame), 2, 3));
  }
  auto scaleY = PathOn(transform, "localScale.y");
  scaleY->FloatParameter->Value = 3;
  scaleY->SetValue();
  EXPECT_EQ(transform->localScale(), Vector3(1, 3, 1));

  // Reading goes the same way.
  auto readY = PathOn(transform, "localPosition.y");
  // The cube has no parent, so its local position equals its world position and y is still the 2
  // written at the start.
  readY->GetValue();
  EXPECT_EQ(readY->FloatParameter->Value, 2.0f);
  // The variable is emptied first; it would otherwise still hold (1, 2, 3) and not show clearly
  // where the result came from. The expected x of 4 is the last step of the loop above.
  position->Vector3Parameter->Value = Vector3();
  position->GetValue();
  EXPECT_EQ(position->Vector3Parameter->Value, Vector3(4, 2, 3));

  // A path that starts on a game object: the transform is a reference, so the vector is
  // written back into it.
  auto throughObject = PathOn(cube, "transform.position.z");
  throughObject->FloatParameter->Value = 9;
  throughObject->SetValue();
  EXPECT_EQ(transform->position(), Vector3(4, 2, 9));
}

TEST_F(PropertyPathTest, AThreeLevelValueTypePathReadsThroughButWritesBackOneLevelOnly) {
  auto cube = engine::GameObject::Create("Cube");
  auto transform = cube->transform();
  transform->setRotation(engine::Quaternion::Euler(0, 90, 0));

  // Both rotation and eulerAngles are value types, so this path passes through two copies before
  // it reaches y. A path such as transform.position.z has as many segments but just one copy, as
  // its first member is a reference, and there the write arrives.
  auto yaw = PathOn(transform, "rotation.eulerAngles.y");
  yaw->GetValue();
  // The angle is computed back from a quaternion, so it is compared with a tolerance instead of
  // exactly.
  EXPECT_NEAR(yaw->FloatParameter->Value, 90.0f, 1e-3f);
  EXPECT_EQ(yaw->PropertyType, rt::TypeOf<float>());

  // The angle is written into the rotation's copy, which is not written into the transform.
  yaw->FloatParameter->Value = 45;
  yaw->SetValue();
  // The write raises no error and the object keeps its 90 degrees. Code that wants to turn a
  // transform must set a path with a single value-type step, such as rotation or eulerAngles.
  EXPECT_NEAR(transform->eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(PropertyPathTest, AnEnumerationMemberIsSetFromText) {
  auto cube = engine::GameObject::Create("Cube");
  const rt::Type* flags = rt::TypeOf<engine::HideFlags>();

  auto property = PathOn(cube, "hideFlags");
  property->StringParameter->Value = "HideInHierarchy";
  // Init turns the text into an enum value: it looks up the member's enumeration type, parses the
  // string parameter, stores the result in the enum parameter and then sets the string to none.
  // The write that follows takes the enum parameter.
  property->Init();
  EXPECT_EQ(property->EnumParameter->EnumType(), flags);
  EXPECT_EQ(property->EnumParameter->Value(), Box::Enum(*flags, 1));
  EXPECT_FALSE(property->StringParameter->Value.has_value());
  property->SetValue();
  EXPECT_EQ(cube->hideFlags(), engine::HideFlags::HideInHierarchy);

  // A none enum variable is not written; reading stores the member into it.
  MakeNone(*property->EnumParameter);
  // The enum parameter still holds 1, HideInHierarchy. The object is given a different value so
  // that a write from the none variable would be noticed.
  cube->setHideFlags(engine::HideFlags::NotEditable);
  property->SetValue();
  EXPECT_EQ(cube->hideFlags(), engine::HideFlags::NotEditable);
  // None blocks the write direction alone. The read replaces the 1 left in the variable with 8,
  // the number of NotEditable.
  property->GetValue();
  EXPECT_EQ(property->EnumParameter->Value(), Box::Enum(*flags, 8));

  // Numbers parse too; a text that names no member is an error that changes nothing.
  auto numbered = PathOn(cube, "hideFlags");
  // No Init here: the first SetValue does the parsing itself. The text 2 becomes the member with
  // that number, HideInInspector.
  numbered->StringParameter->Value = "2";
  numbered->SetValue();
  EXPECT_EQ(cube->hideFlags(), engine::HideFlags::HideInInspector);
  auto misnamed = PathOn(cube, "hideFlags");
  // Member names are matched with their case, so the small h is enough to make the text unknown.
  misnamed->StringParameter->Value = "hideInHierarchy";
  // The pointer is kept to show that a failed Init does not swap the enum variable for another
  // one. The text must survive as well, whereas a successful parse would have cleared it.
  const auto enumBefore = misnamed->EnumParameter;
  EXPECT_THROW(misnamed->Init(), rt::ArgumentException);
  EXPECT_EQ(misnamed->EnumParameter, enumBefore);
  EXPECT_EQ(misnamed->StringParameter->Value, "hideInHierarchy");
}

TEST_F(PropertyPathTest, TheMembersTypePicksTheValueVariable) {
  auto cube = engine::GameObject::Create("Cube");
  auto probe = cube->AddComponent<PathProbe>();
  using Pick = std::function<std::shared_ptr<NamedVariable>(FsmProperty&)>;
  // A row holds a function instead of a variable because the variables belong to the property
  // built inside the loop and do not exist while the table is made.
  struct Row {
    const char* path;
    Pick expected;
  };
  // Members with a dedicated variable pick that one; a component such as transform falls to the
  // general object variable, and the vector of integers to the array variable.
  const std::vector<Row> rows = {
      {"enabled", [](FsmProperty& p) { return p.BoolParameter.shared(); }},
      {"gameObject.layer", [](FsmProperty& p) { return p.IntParameter.shared(); }},
      {"transform.position.x", [](FsmProperty& p) { return p.FloatParameter.shared(); }},
      {"name", [](FsmProperty& p) { return p.StringParameter.shared(); }},
      {"area.position", [](FsmProperty& p) { return p.Vector2Parameter.shared(); }},
      {"transform.position", [](FsmProperty& p) { return p.Vector3Parameter.shared(); }},
      {"area", [](FsmProperty& p) { return p.RectParameter.shared(); }},
      {"transform.rotation", [](FsmProperty& p) { return p.QuaternionParameter.shared(); }},
      {"gameObject", [](FsmProperty& p) { return p.GameObjectParameter.shared(); }},
      {"skin", [](FsmProperty& p) { return p.MaterialParameter.shared(); }},
      {"picture", [](FsmProperty& p) { return p.TextureParameter.shared(); }},
      {"tint", [](FsmProperty& p) { return p.ColorParameter.shared(); }},
      {"transform", [](FsmProperty& p) { return p.ObjectParameter.shared(); }},
      {"numbers", [](FsmProperty& p) { return p.ArrayParameter.shared(); }},
      {"hideFlags", [](FsmProperty& p) { return p.EnumParameter.shared(); }},
      // A member typed object takes a bool first.
      {"payload", [](FsmProperty& p) { return p.BoolParameter.shared(); }},
      // A type no variable holds.
      {"spot", [](FsmProperty&) { return nullptr; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    auto property = PathOn(probe, row.path);
    // The expected variable is fetched after this call and compared by identity, so it is the one
    // the property holds once resolving is done. An equal but separate variable would fail.
    const auto picked = property->GetVariable();
    // This holds for the spot row too: null from GetVariable means that no variable fits the type,
    // not that the path failed to resolve.
    EXPECT_TRUE(property->IsResolved());
    EXPECT_EQ(picked, row.expected(*property));
  }
}

TEST_F(PropertyPathTest, SettingAPathPreparesTheVariablesForTheMember) {
  auto cube = engine::GameObject::Create("Cube");
  auto probe = cube->AddComponent<PathProbe>();
  auto property = PathOn(probe, "");
  // With an empty path there is no member to find, but Init still works out the target's type.
  property->Init();
  ASSERT_EQ(property->TargetType, rt::TypeOf<PathProbe>());

  // A value other than the default is needed here to make the reset by SetPropertyName visible.
  property->IntParameter->Value = 5;
  property->SetPropertyName("transform");
  EXPECT_EQ(property->IntParameter->Value, 0);  // the variables are reset
  EXPECT_EQ(property->ObjectParameter->ObjectType(), rt::TypeOf<engine::Transform>());
  // The target is known, so SetPropertyName resolves at once: element type and property type are
  // already set before any SetValue or GetValue.
  property->SetPropertyName("numbers");
  EXPECT_EQ(property->ArrayParameter->ElementType(), VariableType::Int);
  EXPECT_EQ(property->PropertyType, &rt::TypeOf<std::int32_t>()->MakeArrayType());

  // Arrays go both ways as their items.
  property->ArrayParameter->Resize(3);
  for (std::int32_t i = 0; i < 3; ++i) property->ArrayParameter->Set(i, Box(i + 1));
  property->SetValue();
  EXPECT_EQ(probe->numbers, (std::vector<std::int32_t>{1, 2, 3}));
  // The new list is shorter than the variable's three items, so the read has to shrink the
  // variable to two and not merely overwrite its first entries.
  probe->numbers = {7, 8};
  property->GetValue();
  ASSERT_EQ(property->ArrayParameter->Length(), 2);
  EXPECT_EQ(property->ArrayParameter->Get(1), Box(8));

  property->SetPropertyName("");
  EXPECT_EQ(property->PropertyType, nullptr);
  EXPECT_TRUE(property->PropertyName.empty());
}

TEST_F(PropertyPathTest, AnUnresolvablePathIsClearedAtFirstUse) {
  auto cube = engine::GameObject::Create("Cube");
  auto ball = engine::GameObject::Create("Ball");
  // In order: wrong case in the first name, wrong case in the second, an empty segment in the
  // middle, an empty segment at the end, and a misspelt name. One bad segment spoils the whole
  // path, even when those before it resolve.
  for (const char* path : {"Position", "position.X", "position..x", "position.", "localPositon"}) {
    SCOPED_TRACE(path);
    auto property = PathOn(cube->transform(), path);
    // Both a vector and a float are prepared, so a write would show whether the path was taken as
    // far as position or as far as x. The fresh variables checked below prove that these values
    // are dropped along with the path.
    property->Vector3Parameter->Value = Vector3(1, 2, 3);
    property->FloatParameter->Value = 1;
    property->SetValue();
    EXPECT_TRUE(property->PropertyName.empty());
    EXPECT_EQ(property->PropertyType, nullptr);
    EXPECT_FALSE(property->IsResolved());
    // The value variables are fresh ones.
    EXPECT_EQ(property->Vector3Parameter->Value, Vector3());
    EXPECT_EQ(property->FloatParameter->Value, 0.0f);

    // Gone for good: another target changes nothing.
    property->TargetObject->Value = ball->transform();
    property->Vector3Parameter->Value = Vector3(1, 2, 3);
    property->SetValue();
    property->GetValue();
    EXPECT_EQ(ball->transform()->position(), Vector3());
  }
  // Checked after all the bad paths have run, so none of them may have moved the cube, not even by
  // writing the part that did resolve.
  EXPECT_EQ(cube->transform()->position(), Vector3());
}

TEST_F(PropertyPathTest, APathUsedBeforeItsTargetExistsIsKeptUntilATargetComes) {
  auto cube = engine::GameObject::Create("Cube");
  auto property = std::make_shared<FsmProperty>();  // as loaded: no target yet
  property->PropertyName = "position";
  property->Vector3Parameter->Value = Vector3(4, 5, 6);

  // A missing target is treated differently from a missing member: the path and the values stay,
  // because nothing could be looked up yet. The read must not overwrite (4, 5, 6) either.
  property->SetValue();
  property->GetValue();
  // Initialized and resolved are separate states. First use sets the former, while the latter
  // waits for a target.
  EXPECT_TRUE(property->IsInitialized());
  EXPECT_FALSE(property->IsResolved());
  EXPECT_EQ(property->PropertyName, "position");
  EXPECT_EQ(property->Vector3Parameter->Value, Vector3(4, 5, 6));

  // No second Init is called. SetValue itself notices the target and resolves the kept path.
  property->TargetObject->Value = cube->transform();
  property->SetValue();
  EXPECT_EQ(cube->transform()->position(), Vector3(4, 5, 6));
  EXPECT_TRUE(property->IsResolved());

  // The same through a target variable that holds nothing yet.
  auto viaVariable = PathOnVariable(rt::TypeOf<engine::Transform>(), nullptr, "localScale.x");
  viaVariable->FloatParameter->Value = 2;
  viaVariable->SetValue();
  EXPECT_EQ(viaVariable->PropertyName, "localScale.x");
  viaVariable->TargetObject->Value = cube->transform();
  viaVariable->SetValue();
  EXPECT_EQ(cube->transform()->localScale(), Vector3(2, 1, 1));
}

TEST_F(PropertyPathTest, AFreshlyLoadedPathWithoutTargetKeepsItsPathAndValues) {
  const SceneJsonReader reader("path.json");
  // The text gives no target, so the property must come out of loading with a usable TargetObject
  // of its own; the test assigns to its Value further down.
  const Box loaded = reader.ReadAsset(R"({"$type": "Ludomat.FsmProperty", "PropertyName": "position.x",
      "FloatParameter": 6.5, "setProperty": true})");
  auto property = std::dynamic_pointer_cast<FsmProperty>(loaded.AsObject());
  ASSERT_NE(property, nullptr);
  // Loading does not resolve anything. If it did, the path would be judged before the target is
  // assigned.
  EXPECT_FALSE(property->IsInitialized());

  property->SetValue();
  EXPECT_EQ(property->PropertyName, "position.x");
  EXPECT_EQ(property->FloatParameter->Value, 6.5f);

  auto cube = engine::GameObject::Create("Cube");
  property->TargetObject->Value = cube->transform();
  property->SetValue();
  EXPECT_EQ(cube->transform()->position(), Vector3(6.5f, 0, 0));
}

TEST_F(PropertyPathTest, ATargetVariableResolvesOnItsObjectType) {
  auto cube = engine::GameObject::Create("Cube");
  auto probe = cube->AddComponent<PathProbe>();

  // Declared as the engine's base object type: only the base type's members exist.
  auto onBase = PathOnVariable(rt::TypeOf<engine::Object>(), probe, "enabled");
  // The probe starts enabled and the write would disable it, so the check below can tell that
  // nothing was written. The held object has the member, but the declared type decides, and the
  // failed lookup clears the path.
  onBase->BoolParameter->Value = false;
  onBase->SetValue();
  EXPECT_TRUE(onBase->PropertyName.empty());
  EXPECT_TRUE(probe->enabled());
  auto nameOnBase = PathOnVariable(rt::TypeOf<engine::Object>(), probe, "name");
  nameOnBase->GetValue();
  EXPECT_EQ(nameOnBase->StringParameter->Value, "Cube");

  // Behaviour is the class that brings enabled, so the same object and the same path now work.
  // TargetTypeName gives the declared type, not PathProbe.
  auto onBehaviour = PathOnVariable(rt::TypeOf<engine::Behaviour>(), probe, "enabled");
  onBehaviour->BoolParameter->Value = false;
  onBehaviour->SetValue();
  EXPECT_FALSE(probe->enabled());
  EXPECT_EQ(onBehaviour->TargetTypeName, "UnityEngine.Behaviour");

  // A new object type of the variable re-resolves on the new class.
  auto retyped = PathOnVariable(rt::TypeOf<engine::Behaviour>(), probe, "tint.g");
  // tint exists on PathProbe and not on Behaviour, so this first attempt fails on purpose and
  // leaves the property with an empty path.
  retyped->FloatParameter->Value = 0.5f;
  retyped->SetValue();
  EXPECT_TRUE(retyped->PropertyName.empty());
  // The path has to be given again because the failed lookup cleared it, and the float again
  // because the value variables were replaced with fresh ones.
  retyped->PropertyName = "tint.g";
  retyped->TargetObject->setObjectType(rt::TypeOf<PathProbe>());
  retyped->TargetObject->Value = probe;
  retyped->FloatParameter->Value = 0.5f;
  retyped->SetValue();
  EXPECT_EQ(probe->tint.g, 0.5f);
}

TEST_F(PropertyPathTest, ANewTargetReResolvesAndAMissingOneDoesNothing) {
  auto a = engine::GameObject::Create("A");
  auto b = engine::GameObject::Create("B");
  auto property = PathOn(a, "layer");
  property->IntParameter->Value = 4;
  property->SetValue();
  EXPECT_EQ(a->layer(), 4);

  // The target changes to another object of the same class. The write must follow it to b, and the
  // earlier target must keep its 4.
  property->TargetObject->Value = b;
  property->IntParameter->Value = 7;
  property->SetValue();
  EXPECT_EQ(b->layer(), 7);
  EXPECT_EQ(a->layer(), 4);
  EXPECT_EQ(property->CachedTarget(), b);

  // Another class: the same path is looked up on it.
  auto probe = a->AddComponent<PathProbe>();
  property->TargetObject->Value = probe;
  // The old path would mean nothing on a component, so a new one is assigned directly and Init is
  // called to drop what was resolved for the game object.
  property->PropertyName = "gameObject.layer";
  property->IntParameter->Value = 9;
  property->Init();
  property->SetValue();
  EXPECT_EQ(a->layer(), 9);

  // Destroying the game object takes its probe with it, so the variable now refers to a dead
  // target. Both directions must do nothing, and the read must leave the 1 in place.
  engine::Object::DestroyImmediate(a);
  property->IntParameter->Value = 1;
  EXPECT_NO_THROW(property->SetValue());
  EXPECT_NO_THROW(property->GetValue());
  EXPECT_EQ(property->IntParameter->Value, 1);

  // Here the target variable itself is gone, not just its value. GetVariable still answers from
  // the member type resolved earlier, which is an integer.
  property->TargetObject.reset();
  EXPECT_NO_THROW(property->SetValue());
  EXPECT_EQ(property->GetVariable(), property->IntParameter.shared());
}

TEST_F(PropertyPathTest, WritingAnObjectMemberTakesTheFirstGivenVariable) {
  auto cube = engine::GameObject::Create("Cube");
  auto probe = cube->AddComponent<PathProbe>();
  auto property = PathOn(probe, "payload");
  // The four values differ in type, and a box compares by type and content, so the payload shows
  // which variable was taken. Making one variable none hands the turn to the next: bool, int,
  // float, then string. An untouched literal is not none and would still block those after it.
  property->BoolParameter->Value = true;
  property->IntParameter->Value = 3;
  property->FloatParameter->Value = 1.5f;
  property->StringParameter->Value = "text";

  property->SetValue();
  EXPECT_EQ(probe->payload, Box(true));
  MakeNone(*property->BoolParameter);
  property->SetValue();
  EXPECT_EQ(probe->payload, Box(3));
  MakeNone(*property->IntParameter);
  property->SetValue();
  EXPECT_EQ(probe->payload, Box(1.5f));
  MakeNone(*property->FloatParameter);
  property->SetValue();
  EXPECT_EQ(probe->payload, Box("text"));
}

TEST_F(PropertyPathTest, ReadingAnObjectMemberStoresEveryKindOfValue) {
  auto cube = engine::GameObject::Create("Cube");
  auto probe = cube->AddComponent<PathProbe>();
  auto material = engine::Ref<testing::TestMaterial>(std::make_shared<testing::TestMaterial>());
  const rt::Type* flags = rt::TypeOf<engine::HideFlags>();
  using Read = std::function<Box(FsmProperty&)>;
  // The read function names the variable in which a value of this kind should arrive.
  struct Row {
    const char* name;
    Box held;
    Read read;
  };
  const std::vector<Row> rows = {
      {"bool", Box(true), [](FsmProperty& p) { return Box(p.BoolParameter->Value); }},
      {"int", Box(12), [](FsmProperty& p) { return Box(p.IntParameter->Value); }},
      {"float", Box(2.5f), [](FsmProperty& p) { return Box(p.FloatParameter->Value); }},
      {"string", Box("hello"), [](FsmProperty& p) { return p.StringParameter->RawValue(); }},
      {"vector3", Box::From(Vector3(1, 2, 3)), [](FsmProperty& p) { return Box::From(p.Vector3Parameter->Value); }},
      {"color", Box::From(engine::Color(1, 0, 0, 1)), [](FsmProperty& p) { return Box::From(p.ColorParameter->Value); }},
      {"game object", Box::From(cube), [](FsmProperty& p) { return Box::From(p.GameObjectParameter->Value); }},
      {"material", Box::From(material), [](FsmProperty& p) { return p.MaterialParameter->RawValue(); }},
      {"component", Box::From(cube->transform()), [](FsmProperty& p) { return p.ObjectParameter->RawValue(); }},
      {"enum", Box::Enum(*flags, 2), [](FsmProperty& p) { return p.EnumParameter->Value(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    probe->payload = row.held;
    // A fresh property is used for each row, so a value left by an earlier row cannot satisfy the
    // check.
    auto property = PathOn(probe, "payload");
    EXPECT_NO_THROW(property->GetValue());
    EXPECT_EQ(row.read(*property), row.held);
  }

  // An array of any element type becomes the array variable's items.
  probe->payload = Box(rt::Array::FromItems(*rt::TypeOf<float>(), {Box(1.0f), Box(2.0f)}));
  auto arrays = PathOn(probe, "payload");
  arrays->GetValue();
  ASSERT_EQ(arrays->ArrayParameter->Length(), 2);
  EXPECT_EQ(arrays->ArrayParameter->Get(1), Box(2.0f));

  // Nothing held: nothing changes.
  probe->payload = Box();
  auto empty = PathOn(probe, "payload");
  // The string is filled with a marker because an empty payload has no type to choose a variable
  // by; the marker must still be there after the read.
  empty->StringParameter->Value = "kept";
  empty->GetValue();
  EXPECT_EQ(empty->StringParameter->Value, "kept");
}

TEST_F(PropertyPathTest, CopiesKeepThePathAndResolveOnFirstUse) {
  auto cube = engine::GameObject::Create("Cube");
  auto original = PathOn(cube->transform(), "position.y");
  original->FloatParameter->Value = 3;
  original->setProperty = true;
  original->SetValue();

  // The copy takes over the path, the property type and the setProperty flag, but not the
  // initialized state, so it looks its path up again on first use.
  FsmProperty copy(*original);
  EXPECT_FALSE(copy.IsInitialized());
  EXPECT_EQ(copy.PropertyName, "position.y");
  EXPECT_EQ(copy.PropertyType, rt::TypeOf<float>());
  EXPECT_TRUE(copy.setProperty);
  // The variables are duplicated, not shared, so a new value in the copy leaves the original at 3.
  // The object they point to is the same one, which is why the copy's write moves the original's
  // cube from y 3 to y 8.
  EXPECT_NE(copy.TargetObject, original->TargetObject);
  EXPECT_NE(copy.FloatParameter, original->FloatParameter);
  copy.FloatParameter->Value = 8;
  copy.SetValue();
  EXPECT_EQ(cube->transform()->position(), Vector3(0, 8, 0));
  EXPECT_EQ(original->FloatParameter->Value, 3.0f);
}

TEST_F(PropertyPathTest, SetVariableTakesAVariableByItsKind) {
  FsmProperty property;
  auto speed = std::make_shared<FsmFloat>("speed");
  auto tint = std::make_shared<FsmColor>("tint");
  auto things = std::make_shared<FsmArray>("things");
  // The class of the variable decides which parameter it replaces. The property keeps the very
  // variable it is given, not a copy, so later changes to speed are seen through it.
  property.SetVariable(speed);
  property.SetVariable(tint);
  property.SetVariable(things);
  EXPECT_EQ(property.FloatParameter.shared(), speed);
  EXPECT_EQ(property.ColorParameter.shared(), tint);
  EXPECT_EQ(property.ArrayParameter.shared(), things);
  // Null does not leave an empty parameter behind: the float parameter can still be read and now
  // holds an unnamed variable in place of speed.
  property.SetVariable(nullptr);
  EXPECT_NE(property.FloatParameter.shared(), speed);
  EXPECT_TRUE(property.FloatParameter->Name.empty());
}

}  // namespace
}  // namespace ludomat
