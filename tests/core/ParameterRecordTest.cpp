// The action parameter records: owner references and their resolution by the machine,
// method-call parameters, layout options and animation curves; and the stored field
// lists of every record the action store keeps by field name.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreTypes.h"
#include "core/Fsm.h"
#include "core/FsmAnimationCurve.h"
#include "core/FsmHost.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmProperty.h"
#include "core/FsmVariable.h"
#include "core/FunctionCallParams.h"
#include "core/GuiLayoutOptionParam.h"
#include "engine/gui/GUILayout.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/ReflectionUtil.h"
#include "tests/core/CoreTest.h"

namespace ludomat {
namespace {

namespace rt = engine::rt;
using rt::Box;

// The tests look at a record from two sides: built, copied and reset directly in C++, and read,
// written or created by name through the type service. A field added to a class therefore touches
// both its registration and the lists expected here.
class ParameterRecordTest : public testing::CoreTest {
 protected:
  // Gives the names in the order GetFields returns them, so callers check order as well as
  // content. An unregistered type name yields an empty list, which makes the comparison in the
  // test fail instead of dereferencing null.
  static std::vector<std::string> StoredFields(const char* typeName) {
    const rt::Type* type = ReflectionUtil::GetGlobalType(typeName);
    std::vector<std::string> names;
    if (type == nullptr) return names;
    for (const rt::FieldInfo* f : type->GetFields()) names.push_back(f->Name());
    return names;
  }
};

// Adds nothing to FsmHost; the owner test attaches it to the player so that SetOwner has a
// component that leads back to that object.
class OwnerHost : public FsmHost {};

// The owner is the player and the variable holds the enemy, so each result shows which of the two
// sources the machine used.
TEST_F(ParameterRecordTest, OwnerReferencesResolveToTheOwnerOrTheVariable) {
  auto player = engine::GameObject::Create("Player");
  auto enemy = engine::GameObject::Create("Enemy");
  auto host = player->AddComponent<OwnerHost>();
  auto fsm = std::make_shared<Fsm>();
  fsm->SetOwner(host);

  FsmOwnerRef owner;
  EXPECT_EQ(owner.OwnerOption, 0);
  ASSERT_TRUE(owner.GameObject);
  EXPECT_FALSE(owner.GameObject->UseVariable);
  EXPECT_TRUE(owner.GameObject->Name.empty());
  // The variable is filled while the option is still 0. Getting the player back proves that option
  // 0 ignores the variable, even one that holds an object.
  owner.GameObject->Value = enemy;
  EXPECT_EQ(fsm->GetOwnerDefaultTarget(&owner), player);

  // Any option but 0 uses the variable's current value.
  for (int option : {1, 2, -1}) {
    SCOPED_TRACE(option);
    owner.OwnerOption = option;
    EXPECT_EQ(fsm->GetOwnerDefaultTarget(&owner), enemy);
  }
  // The loop leaves the option at -1, so the variable is still what is read. An empty variable
  // gives an unset reference and does not fall back to the owner.
  owner.GameObject->Value = nullptr;
  EXPECT_FALSE(fsm->GetOwnerDefaultTarget(&owner).isSet());
  // A null owner reference is accepted and also resolves to an unset object.
  EXPECT_FALSE(fsm->GetOwnerDefaultTarget(nullptr).isSet());

  // A machine without an owner resolves the owner option to nothing.
  Fsm unowned;
  EXPECT_FALSE(unowned.GetOwnerDefaultTarget(&owner).isSet());
}

TEST_F(ParameterRecordTest, OwnerReferenceCopies) {
  // The cast selects the constructor that takes a pointer to copy from. Given null, it leaves
  // GameObject null, whereas the default constructor creates an empty variable there.
  FsmOwnerRef none(static_cast<const FsmOwnerRef*>(nullptr));
  EXPECT_EQ(none.OwnerOption, 0);
  EXPECT_FALSE(none.GameObject);

  auto go = engine::GameObject::Create("Go");
  FsmOwnerRef source;
  source.OwnerOption = 1;
  // Constructing the variable with a name is what turns UseVariable on; nothing else here sets it,
  // and the copy is expected to carry it over.
  source.GameObject = std::make_shared<FsmGameObject>("target");
  source.GameObject->Value = go;
  source.GameObject->Tooltip = "tip";
  FsmOwnerRef copy(source);
  EXPECT_EQ(copy.OwnerOption, 1);
  ASSERT_TRUE(copy.GameObject);
  // The copy goes one level deep: the variable is a new object with the same name, tooltip and
  // flag, but its Value still refers to the same scene object.
  EXPECT_NE(copy.GameObject, source.GameObject);
  EXPECT_EQ(copy.GameObject->Name, "target");
  EXPECT_TRUE(copy.GameObject->UseVariable);
  EXPECT_EQ(copy.GameObject->Tooltip, "tip");
  EXPECT_EQ(copy.GameObject->Value, go);
}

TEST_F(ParameterRecordTest, CallParametersResetAndCopy) {
  FunctionCallParams params;
  EXPECT_TRUE(params.FunctionName.empty());
  EXPECT_FALSE(params.ObjectParameter);
  // The default colour is opaque black, so alpha starts at 1 and not at 0 like the other
  // components.
  EXPECT_EQ(params.ColorParameter->Value, engine::Color(0, 0, 0, 1));
  EXPECT_EQ(params.ArrayParameter->ElementType(), VariableType::Unknown);

  params.FunctionName = "Jump";
  params.ParameterType = "float";
  params.FloatParameter->Value = 4.0f;
  params.FloatParameter->Name = "height";
  // Reset replaces the parameters but keeps which function is called and with what type: the float
  // goes from 4 to 0 and loses the name "height", while "Jump" and "float" stay.
  params.ResetParameters();
  EXPECT_EQ(params.FunctionName, "Jump");
  EXPECT_EQ(params.ParameterType, "float");
  EXPECT_EQ(params.FloatParameter->Value, 0.0f);
  EXPECT_TRUE(params.FloatParameter->Name.empty());

  // Every parameter is a fresh unnamed variable, except the object parameter, which is none.
  const rt::Type* type = rt::TypeOf<FunctionCallParams>();
  // Reading fields by reflection takes a box around a shared object, so a new record is made here
  // in place of the one on the stack.
  const Box boxed{std::shared_ptr<rt::Object>(std::make_shared<FunctionCallParams>())};
  // Walking the registered fields covers a parameter added later without editing this loop. Of the
  // 17 fields now registered, two are plain strings, one is expected to be none and 14 must be
  // variables.
  for (const rt::FieldInfo* field : type->GetFields()) {
    if (field->Name() == "FunctionName" || field->Name() == "ParameterType") continue;
    SCOPED_TRACE(field->Name());
    const Box value = field->GetValue(boxed);
    if (field->Name() == "ObjectParameter") {
      EXPECT_TRUE(value.IsNone());
      continue;
    }
    const auto variable = std::dynamic_pointer_cast<NamedVariable>(value.AsObject());
    // The cast gives null for an empty field as well as for a value that is not a variable, so
    // this has to stop the test before the dereferences below.
    ASSERT_NE(variable, nullptr);
    EXPECT_TRUE(variable->Name.empty());
    EXPECT_FALSE(variable->UseVariable);
  }

  // A copy shares the object parameter with its source and owns every other one.
  auto source = std::make_shared<FunctionCallParams>();
  source->FunctionName = "Throw";
  // The object parameter starts out null, and two nulls would compare equal without any sharing. A
  // real variable makes the identity check below meaningful and gives the later write something to
  // go through.
  source->ObjectParameter = std::make_shared<FsmObject>("thing");
  source->IntParameter->Value = 3;
  source->StringParameter->Value = "x";
  source->EnumParameter = std::make_shared<FsmEnum>("mode", rt::TypeOf<engine::HideFlags>(), 2);
  auto copy = std::make_shared<FunctionCallParams>(*source);
  EXPECT_EQ(copy->FunctionName, "Throw");
  EXPECT_EQ(copy->IntParameter->Value, 3);
  EXPECT_EQ(copy->StringParameter->Value, "x");
  EXPECT_EQ(copy->EnumParameter->Name, "mode");
  // The boxed enum carries its type along with the number, so the comparison checks that the copy
  // kept both HideFlags and 2.
  EXPECT_EQ(copy->EnumParameter->Value(), Box::Enum(*rt::TypeOf<engine::HideFlags>(), 2));
  const Box sourceBox{std::shared_ptr<rt::Object>(source)};
  const Box copyBox{std::shared_ptr<rt::Object>(copy)};
  for (const rt::FieldInfo* field : type->GetFields()) {
    if (field->Name() == "FunctionName" || field->Name() == "ParameterType") continue;
    SCOPED_TRACE(field->Name());
    // Equality here tells the variable objects apart, not their contents: IntParameter holds 3 on
    // both sides and must still compare unequal.
    const bool same = field->GetValue(sourceBox).Equals(field->GetValue(copyBox));
    EXPECT_EQ(same, field->Name() == "ObjectParameter");
  }
  auto shared = engine::Ref<engine::Object>(std::make_shared<testing::TestMaterial>());
  // Writing through the copy shows the sharing at work: the source sees the new object, while
  // changing the copy's integer to 8 leaves the source at 3.
  copy->ObjectParameter->Value = shared;
  EXPECT_EQ(source->ObjectParameter->Value, shared);
  copy->IntParameter->Value = 8;
  EXPECT_EQ(source->IntParameter->Value, 3);
}

TEST_F(ParameterRecordTest, LayoutOptionsOfEveryKind) {
  using Kind = engine::GUILayoutOption::Type;
  struct Row {
    std::int32_t option;
    Kind kind;
    float value;
  };
  // Options 0 to 5 take their value from FloatParam, here 120. Options 6 and 7 take it from
  // BoolParam, with true becoming 1.
  const std::vector<Row> rows = {
      {0, Kind::FixedWidth, 120.0f}, {1, Kind::FixedHeight, 120.0f},  {2, Kind::MinWidth, 120.0f},
      {3, Kind::MaxWidth, 120.0f},   {4, Kind::MinHeight, 120.0f},    {5, Kind::MaxHeight, 120.0f},
      {6, Kind::StretchWidth, 1.0f}, {7, Kind::StretchHeight, 1.0f},
  };
  GuiLayoutOptionParam param;
  EXPECT_EQ(param.Option, 0);
  EXPECT_EQ(param.FloatParam->Value, 0.0f);
  EXPECT_FALSE(param.BoolParam->Value);
  // Both variables are set once with values that cannot be confused, so the number returned in
  // each row reveals which one was read.
  param.FloatParam->Value = 120.0f;
  param.BoolParam->Value = true;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.option);
    param.Option = row.option;
    const auto option = param.GetGUILayoutOption();
    ASSERT_TRUE(option.has_value());
    EXPECT_EQ(option->type(), row.kind);
    EXPECT_EQ(option->value(), row.value);
  }
  // A false stretch still produces an option, with value 0; it is not the same as having no
  // option.
  param.BoolParam->Value = false;
  param.Option = 7;
  EXPECT_EQ(param.GetGUILayoutOption()->value(), 0.0f);
  // These are the nearest values outside the valid range 0 to 7. They give an empty result, not an
  // exception.
  for (std::int32_t option : {8, -1}) {
    param.Option = option;
    EXPECT_FALSE(param.GetGUILayoutOption().has_value());
  }

  // Kinds that read a missing variable are a caller error.
  GuiLayoutOptionParam broken;
  // The option is still its default 0, a fixed width, which needs FloatParam.
  broken.FloatParam.reset();
  EXPECT_THROW(broken.GetGUILayoutOption(), rt::NullReferenceException);
  // Stretch width reads only BoolParam, so the missing float variable does no harm.
  broken.Option = 6;
  EXPECT_NO_THROW(broken.GetGUILayoutOption());

  // Copies own their variables; a reset keeps the option.
  param.Option = 3;
  param.FloatParam->Name = "width";
  GuiLayoutOptionParam copy(param);
  EXPECT_EQ(copy.Option, 3);
  EXPECT_NE(copy.FloatParam, param.FloatParam);
  EXPECT_EQ(copy.FloatParam->Name, "width");
  EXPECT_EQ(copy.FloatParam->Value, 120.0f);
  EXPECT_EQ(copy.BoolParam->Value, false);
  // Resetting the copy clears its own width and name; the last check finds the original still at
  // 120, so the two records share no variable.
  copy.ResetParameters();
  EXPECT_EQ(copy.Option, 3);
  EXPECT_EQ(copy.FloatParam->Value, 0.0f);
  EXPECT_TRUE(copy.FloatParam->Name.empty());
  EXPECT_EQ(param.FloatParam->Value, 120.0f);
}

// Field names are scene-file keys and enter stored layouts: they and their order are fixed.
TEST_F(ParameterRecordTest, RecordsRegisterTheirStoredFieldsInOrder) {
  using Names = std::vector<std::string>;
  // This order belongs to FsmProperty alone. FunctionCallParams places its object parameter before
  // the string one, so the two lists cannot be built from the same table.
  const std::vector<std::string> kinds = {"Bool",   "Float", "Int",    "GameObject", "String",
                                          "Vector2", "Vector3", "Rect", "Quaternion", "Object",
                                          "Material", "Texture", "Color", "Enum",       "Array"};
  // Three target fields, fifteen parameters and the closing flag make 19 names. "Bool" becomes
  // "BoolParameter", and so on down the table.
  Names property = {"TargetObject", "TargetTypeName", "PropertyName"};
  for (const auto& k : kinds) property.push_back(k + "Parameter");
  property.push_back("setProperty");

  EXPECT_EQ(StoredFields("Ludomat.FsmVariable"),
            (Names{"VariableName", "TypeName", "UseVariable", "Type", "floatValue", "intValue", "boolValue",
                   "stringValue", "vector4Value", "objectReference", "arrayValue"}));
  EXPECT_EQ(StoredFields("Ludomat.VariableOverride"), (Names{"Variable", "FsmVar", "OverrideFlag"}));
  EXPECT_EQ(StoredFields("Ludomat.FunctionCallParams"),
            (Names{"FunctionName", "ParameterType", "BoolParameter", "FloatParameter", "IntParameter",
                   "GameObjectParameter", "ObjectParameter", "StringParameter", "Vector2Parameter",
                   "Vector3Parameter", "RectParameter", "QuaternionParameter", "MaterialParameter",
                   "TextureParameter", "ColorParameter", "EnumParameter", "ArrayParameter"}));
  EXPECT_EQ(StoredFields("Ludomat.GuiLayoutOptionParam"), (Names{"Option", "FloatParam", "BoolParam"}));
  EXPECT_EQ(StoredFields("Ludomat.FsmProperty"), property);

  // The rebuilt state is there, hidden from the stored list.
  const auto hidden = rt::BindingFlags::NonPublic | rt::BindingFlags::Instance;
  for (const char* name : {"NamedVar", "NamedVarType", "EnumType", "EnumValue", "ObjectType"})
    EXPECT_NE(rt::TypeOf<FsmVariable>()->GetField(name, hidden), nullptr) << name;
  for (const char* name : {"TargetType", "PropertyType", "initialized", "cachedTarget", "memberChain"})
    EXPECT_NE(rt::TypeOf<FsmProperty>()->GetField(name, hidden), nullptr) << name;

  // New instances come from the type service.
  for (const char* name : {"Ludomat.FsmVariable", "Ludomat.VariableOverride", "Ludomat.FunctionCallParams",
                           "Ludomat.GuiLayoutOptionParam", "Ludomat.FsmProperty"}) {
    SCOPED_TRACE(name);
    const Box made = ReflectionUtil::GetGlobalType(name)->CreateInstance();
    // The instance must report the very type it was requested by, so a factory registered under
    // the wrong name is caught.
    EXPECT_EQ(made.GetType(), ReflectionUtil::GetGlobalType(name));
  }
}

TEST_F(ParameterRecordTest, AnimationCurveRecordStoresTheEnginesCurve) {
  FsmAnimationCurve record;
  EXPECT_EQ(record.curve.length(), 0);
  // A curve without keys evaluates to 0 and does not fail.
  EXPECT_EQ(record.curve.Evaluate(1.0f), 0.0f);

  EXPECT_EQ(StoredFields("Ludomat.FsmAnimationCurve"), (std::vector<std::string>{"curve"}));
  // The problem list belongs to the whole registry, so a faulty registration of another type fails
  // this check too.
  EXPECT_EQ(rt::TypeRegistry::Instance().Problems(), std::vector<std::string>{});

  // The stored curve goes through the type service as the engine's value.
  auto stored = std::make_shared<FsmAnimationCurve>();
  // The line runs from value 0 at time 0 to value 2 at time 1, so halfway, at 0.5, it gives 1.
  stored->curve = engine::AnimationCurve::Linear(0, 0, 1, 2);
  const Box boxed{std::shared_ptr<rt::Object>(stored)};
  const rt::FieldInfo* field = rt::TypeOf<FsmAnimationCurve>()->GetField("curve");
  ASSERT_NE(field, nullptr);
  auto other = std::make_shared<FsmAnimationCurve>();
  Box otherBox{std::shared_ptr<rt::Object>(other)};
  // The second record starts with an empty curve, so the equality below can only come from this
  // read and write through the boxed value.
  field->SetValue(otherBox, field->GetValue(boxed));
  EXPECT_EQ(other->curve, stored->curve);
  EXPECT_EQ(other->curve.Evaluate(0.5f), 1.0f);
}

}  // namespace
}  // namespace ludomat
