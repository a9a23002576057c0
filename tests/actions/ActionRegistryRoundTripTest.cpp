// Every action of the library survives the store: each concrete class registered under
// Ludomat.Actions is made by the type service, reset, given a value in every stored field
// that differs from its default, stored with the writer into a state's store and rebuilt,
// and the rebuilt action's fields hold the same values. Variables compare by value, name
// and use-variable flag; events by name; nested records field by field.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/NamedVariable.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "hosting/ActionParamData.h"
#include "hosting/ActionRebuild.h"
#include "hosting/FsmTemplate.h"
#include "hosting/SceneFile.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {
namespace {

namespace rt = engine::rt;

template <class T>
const rt::Type& TypeOf() {
  const rt::Type* type = rt::TypeRegistry::Instance().FindByCppType(typeid(T));
  if (type == nullptr) throw std::runtime_error(std::string("no type registered for ") + typeid(T).name());
  return *type;
}

// The type is T's registered type or derives from it.
template <class T>
bool Is(const rt::Type& type) {
  const rt::Type& base = TypeOf<T>();
  return &type == &base || type.IsSubclassOf(base);
}

// Values for the fields of an action, each differing from what the field held, by the
// field's declared type. `none` makes every variable a parameter that names no variable.
class ValueMaker {
 public:
  ValueMaker(bool none, engine::Ref<engine::GameObject> object) : none_(none), object_(std::move(object)) {}

  // A value of `type` unlike `current`; `current` itself when the type has no other value
  // that the store can hold.
  rt::Box Make(const rt::Type& type, const rt::Box& current, const std::string& path, int depth = 0) {
    const std::string& name = type.FullName();
    if (name == "System.Boolean") return rt::Box(!(current.IsNone() ? false : current.AsBoolean()));
    if (name == "System.Int32") return rt::Box((current.IsNone() ? 0 : current.AsInt32()) + 3);
    if (name == "System.Single") return rt::Box((current.IsNone() ? 0.0f : current.AsSingle()) + 1.5f);
    if (name == "System.String") return rt::Box(std::string("text of ") + path);
    if (type.IsEnum()) {
      for (const auto& member : type.GetEnumMembers())
        if (current.IsNone() || member.value != current.EnumValue()) return type.ToEnumValue(member.value);
      return current;
    }
    if (name == "UnityEngine.Vector2") return rt::Box::From(engine::Vector2(1.5f, -2.0f));
    if (name == "UnityEngine.Vector3") return rt::Box::From(engine::Vector3(1.5f, -2.0f, 3.0f));
    if (name == "UnityEngine.Vector4") return rt::Box::From(engine::Vector4(1.5f, -2.0f, 3.0f, 4.0f));
    if (name == "UnityEngine.Quaternion") return rt::Box::From(engine::Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
    if (name == "UnityEngine.Color") return rt::Box::From(engine::Color(0.25f, 0.5f, 0.75f, 1.0f));
    if (name == "UnityEngine.Rect") return rt::Box::From(engine::Rect(1.0f, 2.0f, 3.0f, 4.0f));
    if (type.IsArray()) {
      std::vector<rt::Box> items;
      for (int i = 0; i < 2; ++i) items.push_back(Make(*type.GetElementType(), rt::Box(), path + "[]", depth + 1));
      return rt::Box(std::static_pointer_cast<rt::Object>(rt::Array::FromItems(*type.GetElementType(), items)));
    }
    if (Is<FsmEvent>(type)) return rt::Box(std::static_pointer_cast<rt::Object>(FsmEvent::GetFsmEvent("EVENT OF " + path)));
    if (Is<engine::Object>(type)) {
      if (type.IsAssignableFrom(TypeOf<engine::GameObject>()))
        return rt::Box(std::static_pointer_cast<rt::Object>(object_.shared()));
      return current;  // other engine objects: left as they are
    }
    if (Is<NamedVariable>(type)) return MakeVariable(type, current, path);
    if (type.IsClass() && !type.IsAbstract() && type.HasDefaultConstructor() && depth < 3) {
      rt::Box record = current.IsNone() ? type.CreateInstance() : current;
      for (const rt::FieldInfo* field : type.GetFields()) {
        const rt::Box value = Make(field->FieldType(), field->GetValue(record), path + "." + field->Name(), depth + 1);
        field->SetValue(record, value);
      }
      return record;
    }
    return current;
  }

 private:
  rt::Box MakeVariable(const rt::Type& type, const rt::Box& current, const std::string& path) {
    rt::Box box = current.IsNone() ? type.CreateInstance() : current;
    if (box.IsNone()) return current;
    auto* variable = dynamic_cast<NamedVariable*>(box.AsObject().get());
    if (variable == nullptr) return current;
    variable->UseVariable = none_;
    variable->Name.clear();
    if (!none_) {
      // The value of the variable's own kind, where it can be set from a box.
      try {
        const rt::Box raw = variable->RawValue();
        const rt::Type* rawType = raw.GetType();
        if (rawType != nullptr) variable->setRawValue(Make(*rawType, raw, path + ".Value", 3));
      } catch (const std::exception&) {
        // kinds without a boxed value keep theirs
      }
    }
    return box;
  }

  bool none_;
  engine::Ref<engine::GameObject> object_;
};

// Equal for the store's purpose; a mismatch is reported under the field's path. With
// `objectsByClass`, engine objects compare by their class (a reset that makes a new asset
// object makes another one each time).
void ExpectSame(const rt::Type& type, const rt::Box& a, const rt::Box& b, const std::string& path, int depth = 0,
                bool objectsByClass = false) {
  if (a.IsNone() || b.IsNone()) {
    // The rebuild makes every parameter object: an absent one may come back present.
    if (!a.IsNone()) ADD_FAILURE() << path << ": lost its value";
    return;
  }
  if (type.IsArray() || (a.Kind() == rt::BoxKind::Object && dynamic_cast<rt::Array*>(a.AsObject().get()) != nullptr)) {
    const auto* x = dynamic_cast<rt::Array*>(a.AsObject().get());
    const auto* y = dynamic_cast<rt::Array*>(b.AsObject().get());
    ASSERT_TRUE(x != nullptr && y != nullptr) << path;
    ASSERT_EQ(x->Length(), y->Length()) << path;
    for (std::int32_t i = 0; i < x->Length(); ++i)
      ExpectSame(x->GetElementType(), x->GetValue(i), y->GetValue(i), path + "[" + std::to_string(i) + "]", depth + 1,
                 objectsByClass);
    return;
  }
  if (Is<FsmEvent>(type)) {
    EXPECT_EQ(a.ToString(), b.ToString()) << path;
    return;
  }
  if (Is<NamedVariable>(type)) {
    const auto* x = dynamic_cast<NamedVariable*>(a.AsObject().get());
    const auto* y = dynamic_cast<NamedVariable*>(b.AsObject().get());
    ASSERT_TRUE(x != nullptr && y != nullptr) << path;
    EXPECT_EQ(x->UseVariable, y->UseVariable) << path;
    EXPECT_EQ(x->Name, y->Name) << path;
    rt::Box xv, yv;
    try {
      // A variable naming none comes back holding its kind's empty value.
      std::shared_ptr<NamedVariable> empty;
      if (x->IsNone()) {
        empty = x->Clone();
        empty->SetEmptyValue();
      }
      xv = empty ? empty->RawValue() : x->RawValue();
      yv = y->RawValue();
    } catch (const std::exception&) {
      return;  // no boxed value to compare
    }
    if (!xv.IsNone() && xv.GetType() != nullptr)
      ExpectSame(*xv.GetType(), xv, yv, path + ".Value", depth + 1, objectsByClass);
    else EXPECT_TRUE(yv.IsNone()) << path;
    return;
  }
  if (type.IsClass() && !Is<engine::Object>(type) && depth < 4 && !type.GetFields().empty()) {
    for (const rt::FieldInfo* field : type.GetFields())
      ExpectSame(field->FieldType(), field->GetValue(a), field->GetValue(b), path + "." + field->Name(), depth + 1,
                 objectsByClass);
    return;
  }
  if (objectsByClass && a.Kind() == rt::BoxKind::Object && b.Kind() == rt::BoxKind::Object &&
      dynamic_cast<engine::Object*>(a.AsObject().get()) != nullptr) {
    EXPECT_EQ(a.GetType(), b.GetType()) << path;
    return;
  }
  EXPECT_TRUE(a.Equals(b)) << path << ": " << a.ToString() << " became " << b.ToString();
}

class ActionRegistryRoundTripTest : public ActionTest {};

TEST_F(ActionRegistryRoundTripTest, EveryActionKeepsItsFieldValuesThroughTheStore) {
  const rt::Module* kit = rt::TypeRegistry::Instance().FindModule("Ludomat");
  ASSERT_NE(kit, nullptr);
  const rt::Type& actionBase = TypeOf<FsmStateAction>();
  auto object = engine::GameObject::Create("Target");
  int checked = 0;
  for (const rt::Type* type : kit->GetTypes()) {
    if (type->Namespace() != "Ludomat.Actions" || !type->IsSubclassOf(actionBase) || type->IsAbstract()) continue;
    for (const bool none : {false, true}) {
      for (const std::int32_t version : {2, 1}) {
        SCOPED_TRACE(type->FullName() + (none ? " (variables naming none)" : " (values)") + " version " +
                     std::to_string(version));
        rt::Box original = type->CreateInstance();
        auto action = std::dynamic_pointer_cast<FsmStateAction>(original.AsObject());
        ASSERT_NE(action, nullptr);
        action->Reset();
        ValueMaker maker(none, object);
        const auto& fields = ActionParamData::GetFields(*type);
        for (const rt::FieldInfo* field : fields)
          field->SetValue(original, maker.Make(field->FieldType(), field->GetValue(original), field->Name()));

        auto fsm = std::make_shared<Fsm>();
        fsm->DataVersion = version;
        auto state = std::make_shared<FsmState>(fsm.get());
        state->Name = "Stored";
        fsm->States = {state};
        state->ActionData = std::make_shared<ActionParamData>();
        state->ActionData->SaveActions(*state, {action});
        const auto rebuilt = ActionRebuild::LoadActions(*state);
        ASSERT_EQ(rebuilt.size(), 1u);
        ASSERT_NE(rebuilt[0], nullptr);
        ASSERT_EQ(&rt::TypeRegistry::Instance().TypeOfObject(*rebuilt[0]), type) << "rebuilt as another class";
        const rt::Box copy(std::static_pointer_cast<rt::Object>(rebuilt[0]));
        for (const rt::FieldInfo* field : fields)
          ExpectSame(field->FieldType(), field->GetValue(original), field->GetValue(copy), field->Name());
      }
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
  EXPECT_TRUE(EngineLog().empty()) << EngineLog().front();
}

// An action that a scene names without parameters starts from its Reset values, as the
// reference (`ludomat actions`) prints them: every action class, read in readable form
// by the loader, stored and rebuilt as a machine gets it, equals a new instance after
// Reset, field by field.
TEST_F(ActionRegistryRoundTripTest, EveryActionReadFromASceneStartsFromItsResetValues) {
  const rt::Module* kit = rt::TypeRegistry::Instance().FindModule("Ludomat");
  ASSERT_NE(kit, nullptr);
  const rt::Type& actionBase = TypeOf<FsmStateAction>();
  std::vector<const rt::Type*> types;
  std::string actions;
  for (const rt::Type* type : kit->GetTypes()) {
    if (type->Namespace() != "Ludomat.Actions" || !type->IsSubclassOf(actionBase) || type->IsAbstract()) continue;
    types.push_back(type);
    actions += std::string(actions.empty() ? "" : ", ") + R"({"$type": ")" + type->FullName() + R"("})";
  }
  ASSERT_FALSE(types.empty());
  const auto asset = SceneFile::LoadTemplateText(
      R"({"$type": "Ludomat.FsmTemplate", "fsm": {"Name": "T", "States": [{"Name": "S", "Actions": [)" + actions +
          "]}]}}",
      "Defaults.json");
  ASSERT_TRUE(asset.exists());
  FsmState& state = *asset->fsm->States.at(0);
  const auto rebuilt = ActionRebuild::LoadActions(state);
  ASSERT_EQ(rebuilt.size(), types.size());
  for (std::size_t i = 0; i < types.size(); ++i) {
    const rt::Type& type = *types[i];
    SCOPED_TRACE(type.FullName());
    ASSERT_EQ(&rt::TypeRegistry::Instance().TypeOfObject(*rebuilt[i]), &type);
    rt::Box reference = type.CreateInstance();
    std::dynamic_pointer_cast<FsmStateAction>(reference.AsObject())->Reset();
    const rt::Box loaded(std::static_pointer_cast<rt::Object>(rebuilt[i]));
    for (const rt::FieldInfo* field : ActionParamData::GetFields(type))
      ExpectSame(field->FieldType(), field->GetValue(reference), field->GetValue(loaded), field->Name(), 0, true);
  }
  EXPECT_TRUE(EngineLog().empty()) << EngineLog().front();
}

}  // namespace
}  // namespace ludomat::testing
