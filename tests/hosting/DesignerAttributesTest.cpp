// The designer attributes: their data, the few rules they have, how registration attaches
// them, and the kit module's registration as a whole.

#include "hosting/DesignerAttributes.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/math/WrapMode.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Module.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeLayoutCheck.h"
#include "hosting/ReflectionUtil.h"
#include "tests/hosting/KitTest.h"

namespace ludomat::testing {
namespace {

namespace rt = engine::rt;
using rt::Box;

class DesignerAttributesTest : public KitTest {};

TEST_F(DesignerAttributesTest, CategoryFromACodeIsTheMembersName) {
  struct Case {
    ActionCategory code;
    const char* name;
  };
  const Case cases[] = {{ActionCategory::Animation, "Animation"},
                        {ActionCategory::Math, "Math"},
                        {ActionCategory::Miscellaneous, "Miscellaneous"},
                        {static_cast<ActionCategory>(54), "54"}};
  for (const Case& c : cases) EXPECT_EQ(ActionCategoryAttribute(c.code).Category(), c.name);
  EXPECT_EQ(ActionCategoryAttribute("Logic/Compare").Category(), "Logic/Compare");
  // The registered enumeration names its members the same way.
  const rt::Type& category = T("Ludomat.ActionCategory");
  ASSERT_EQ(category.GetEnumMembers().size(), 54u);
  for (const auto& m : category.GetEnumMembers())
    EXPECT_EQ(m.name, ActionCategoryAttribute(static_cast<ActionCategory>(m.value)).Category());
}

TEST_F(DesignerAttributesTest, ArrayElementKindFollowsTheObjectType) {
  const ParamArrayElementAttribute fromEnum(TypeRef::Of<engine::WrapMode>(), "", 0, 0, 65536);
  EXPECT_EQ(fromEnum.ElementType(), VariableType::Enum);
  const ParamArrayElementAttribute fromClass(&T("UnityEngine.Vector3"), "", 0, 0, 65536);
  EXPECT_EQ(fromClass.ElementType(), VariableType::Object);
  const ParamArrayElementAttribute fromKind(VariableType::Float, "", 3, 1, 8);
  EXPECT_EQ(fromKind.ElementType(), VariableType::Float);
  EXPECT_EQ(fromKind.ObjectType(), nullptr);
  EXPECT_EQ(fromKind.FixedSize(), 3);
  EXPECT_EQ(fromKind.MinSize(), 1);
  EXPECT_EQ(fromKind.MaxSize(), 8);
  EXPECT_FALSE(fromKind.Resizable());
  EXPECT_TRUE(fromEnum.Resizable());
}

TEST_F(DesignerAttributesTest, ActionTargetEqualityAndText) {
  const rt::Type* vector3 = &T("UnityEngine.Vector3");
  const ActionTargetAttribute a(vector3, "gameObject,fsmName");
  const ActionTargetAttribute same(TypeRef::Of<engine::Vector3>(), "gameObject,fsmName", true);
  const ActionTargetAttribute otherFields(vector3, "gameObject");
  const ActionTargetAttribute otherType(&T("UnityEngine.Quaternion"), "gameObject,fsmName");
  EXPECT_TRUE(a.Equals(same)) << "the flag is not compared";
  EXPECT_EQ(a.GetHashCode(), same.GetHashCode());
  EXPECT_FALSE(a.Equals(otherFields));
  EXPECT_FALSE(a.Equals(otherType));
  EXPECT_FALSE(a.Equals(ParamTooltipAttribute("gameObject,fsmName")));
  EXPECT_TRUE(Box::From(std::make_shared<ActionTargetAttribute>(a)).Equals(Box::From(std::make_shared<ActionTargetAttribute>(same))))
      << "boxed attributes use their class's equality";
  EXPECT_EQ(a.ToString(), "Vector3: gameObject,fsmName");
  EXPECT_EQ(ActionTargetAttribute(nullptr, "").ToString(), "(any object): (no fields)");
}

TEST_F(DesignerAttributesTest, DataIsKeptAsGiven) {
  const ParamRequiredComponentAttribute components(&T("UnityEngine.Vector3"), TypeRef::Of<engine::Rect>());
  EXPECT_EQ(components.Type1(), &T("UnityEngine.Vector3"));
  EXPECT_EQ(components.Type2(), &T("UnityEngine.Rect"));
  EXPECT_EQ(components.Type3(), nullptr);
  const ParamFloatRangeAttribute range(-360.0f, 360.0f);
  EXPECT_EQ(range.Min(), -360.0f);
  EXPECT_EQ(range.Max(), 360.0f);
  const ParamArrayGroupAttribute group("Pairs", "Key", "Value");
  EXPECT_EQ(group.ElementLabel2(), "Value");
  EXPECT_EQ(ParamEditorHintAttribute(ParamEditorHint::Variable).Hint(), 10);
  EXPECT_EQ(ParamMatchElementTypeAttribute("array").ArrayField(), "array");
  EXPECT_EQ(ParamMatchTypeAttribute("enumVariable").Field(), "enumVariable");
}

// An action-like class whose registration attaches attributes; its object type names an
// enumeration that is registered after it.
class Decorated final : public rt::Object {
 public:
  std::int32_t mode = 0;
  float amount = 0.0f;
};
enum class LateEnum : std::int32_t { Zero = 0, One = 1 };

TEST_F(DesignerAttributesTest, RegisteredAttributesAreReadInOrderAtRunTime) {
  reg().type<Decorated>("Ludomat.Actions", "Decorated")
      .attributes(ActionCategoryAttribute(ActionCategory::Math), ParamTooltipAttribute("Adds."))
      .field("mode", &Decorated::mode, ParamRequiredAttribute(), ParamObjectTypeAttribute(TypeRef::Of<LateEnum>()))
      .field("amount", &Decorated::amount)
      .with(ParamFloatRangeAttribute(0.0f, 1.0f), ParamTitleAttribute("Amount"));
  reg().type<LateEnum>("Ludomat", "LateEnum").value("Zero", LateEnum::Zero).value("One", LateEnum::One);

  const rt::Type* type = ReflectionUtil::GetGlobalType("Decorated");
  ASSERT_NE(type, nullptr);
  ASSERT_EQ(type->GetCustomAttributes().size(), 2u);
  EXPECT_EQ(type->GetCustomAttribute<ActionCategoryAttribute>()->Category(), "Math");
  EXPECT_EQ(type->GetCustomAttribute<ParamTooltipAttribute>()->Text(), "Adds.");

  const rt::FieldInfo* mode = type->GetField("mode");
  ASSERT_EQ(mode->GetCustomAttributes().size(), 2u);
  EXPECT_NE(dynamic_cast<const ParamRequiredAttribute*>(mode->GetCustomAttributes()[0].get()), nullptr);
  const auto* objectType = mode->GetCustomAttribute<ParamObjectTypeAttribute>();
  ASSERT_NE(objectType, nullptr);
  EXPECT_EQ(objectType->ObjectType(), &T("Ludomat.LateEnum"));

  const rt::FieldInfo* amount = type->GetField("amount");
  ASSERT_EQ(amount->GetCustomAttributes().size(), 2u);
  EXPECT_EQ(amount->GetCustomAttribute<ParamFloatRangeAttribute>()->Max(), 1.0f);
  EXPECT_EQ(amount->GetCustomAttribute<ParamTitleAttribute>()->Title(), "Amount");
  EXPECT_EQ(amount->GetCustomAttribute<ParamTooltipAttribute>(), nullptr);

  // The designer reads the data through the attributes' registered getters.
  const auto& category = *type->GetCustomAttributes()[0];
  EXPECT_EQ(&category.GetType(), &T("Ludomat.ActionCategoryAttribute"));
  const rt::PropertyInfo* getter = category.GetType().GetProperty("Category");
  ASSERT_NE(getter, nullptr);
  const Box boxed(std::const_pointer_cast<rt::Object>(category.shared_from_this()));
  EXPECT_EQ(getter->GetValue(boxed).AsString(), "Math");
  EXPECT_TRUE(T("Ludomat.ActionCategoryAttribute").IsSubclassOf(*reg().Core().Attribute));
}

TEST_F(DesignerAttributesTest, TheKitModuleRegistersWithoutProblems) {
  InstallKitModules();
  EXPECT_EQ(reg().Problems(), std::vector<std::string>{});
  EXPECT_EQ(reg().EntryModule()->FullName(), "Ludomat, Version=1.6.0.0, Culture=neutral, PublicKeyToken=null");
}

// Every kit-module type with a C++ class registers all its data (public fields, and the
// fields it keeps without showing them as not public), except what is listed here: data
// a class keeps without reflecting it, and classes whose stored field order differs from
// their C++ declaration order on purpose.
struct Expectation {
  std::size_t unreflectedBytes = 0;
  bool checkOrder = true;
};

TEST_F(DesignerAttributesTest, EveryKitTypeRegistersAllItsData) {
  const std::map<std::string, Expectation, std::less<>> expectations = {
      {"Ludomat.FsmObject", {8}},        // the object type resolved from TypeName on first read
      {"Ludomat.FsmEnum", {48}},         // the enumeration value and type resolved on first read
      {"Ludomat.FsmArray", {24, false}},  // the object type and the boxed items built on first use
      {"Ludomat.FsmTransition", {24}},    // the target state resolved last
      // These three keep what the frame passes read first in their C++ layout.
      {"Ludomat.FsmStateAction", {20, false}},  // back-pointers to the state and the machine, link stamp, hooks
      {"Ludomat.FsmState", {68, false}},        // the machine back-pointer, the action passes' lists and marks
      {"Ludomat.Fsm", {141, false}},            // caches and back-pointers of the running machine
      {"Ludomat.FsmHost", {24}},          // the machine and the listed flag
      {"Ludomat.FsmEventData", {24}},     // the sending machine, state and action
      {"Ludomat.FsmAnimationCurve", {8}},  // the no-curve mark, which the stored forms do not keep
      {"Ludomat.FsmVariableSet", {8}},     // the index of its long lists' names, made on lookups
  };
  InstallKitModules();
  const rt::Module* kit = reg().FindModule("Ludomat");
  ASSERT_NE(kit, nullptr);
  for (const rt::Type* type : kit->GetTypes()) {
    if (!rt::CanCheckLayout(*type)) continue;
    const auto found = expectations.find(type->FullName());
    const Expectation e = found != expectations.end() ? found->second : Expectation{};
    EXPECT_EQ(rt::DescribeLayoutGaps(*type, e.unreflectedBytes, e.checkOrder), "");
  }
}

}  // namespace
}  // namespace ludomat::testing
