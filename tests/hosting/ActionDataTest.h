#pragma once
// Fixture of the action-store tests: a clean engine and a registry holding the engine
// module and the kit module (with the machine classes registered before the hosting
// types, as the kit will), then a module of test classes: actions with fields of every
// stored kind, a camera component, an interface, plain, recursive and abstract classes.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/CoreTypes.h"
#include "core/Fsm.h"
#include "core/FsmAnimationCurve.h"
#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmEvent.h"
#include "core/FsmEventTarget.h"
#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmProperty.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/FsmVariable.h"
#include "core/FunctionCallParams.h"
#include "core/GuiLayoutOptionParam.h"
#include "core/MachineTypes.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/player/Debug.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/ActionParamData.h"
#include "hosting/HostingTexts.h"
#include "hosting/KitModule.h"
#include "tests/core/CoreTest.h"
#include "tests/support/EngineTest.h"

namespace ludomat::testing::store {

// --- engine stand-ins the engine module does not have yet ---------------------------------
class Camera final : public engine::Component {};

// --- field types ------------------------------------------------------------------------------
class IThing {
 public:
  virtual ~IThing() = default;
};

class Thing final : public engine::rt::Object, public IThing {};

enum class Mode : std::int32_t { Off = 0, On = 5 };

class Settings final : public engine::rt::Object {
 public:
  std::int32_t level = 3;
  Var<FsmFloat> weight = 0.5f;
};

// Holds a value of its own class.
class Node final : public engine::rt::Object {
 public:
  std::int32_t value = 1;
  std::shared_ptr<Node> next;
};

// No instance can be made of it.
class Shape : public engine::rt::Object {
 public:
  virtual float Area() const = 0;
};

// --- actions ------------------------------------------------------------------------------------
// The small action of the worked layout: a float variable, a text and an int array.
class LayoutAction final : public FsmStateAction {
 public:
  Var<FsmFloat> f;
  std::string t;
  std::vector<std::int32_t> r;
};

// An action without stored fields.
class EmptyAction final : public FsmStateAction {};

// A float variable and an int array.
class NumberingAction final : public FsmStateAction {
 public:
  Var<FsmFloat> f;
  std::vector<std::int32_t> values;
};

// Engine objects: a game object, a component and the base class itself.
class ObjectsAction final : public FsmStateAction {
 public:
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Transform> transform;
  engine::Ref<engine::Object> anything;
};

// Types the store has no form for.
class UnhandledAction final : public FsmStateAction {
 public:
  engine::Quaternion rotation;
  double precise = 0.0;
  std::shared_ptr<IThing> thing;
};

// The typed variables that have a byte form, a text and an event.
class VersionedAction final : public FsmStateAction {
 public:
  Var<FsmFloat> floatVar;
  Var<FsmInt> intVar;
  Var<FsmBool> boolVar;
  Var<FsmVector2> vector2Var;
  Var<FsmVector3> vector3Var;
  Var<FsmRect> rectVar;
  Var<FsmQuaternion> quaternionVar;
  Var<FsmColor> colorVar;
  std::shared_ptr<FsmEvent> sendEvent;
  std::string text;
};

// Nested objects and arrays of arrays.
class NestingAction final : public FsmStateAction {
 public:
  std::shared_ptr<Settings> settings;
  std::vector<std::vector<std::int32_t>> grid;
  std::shared_ptr<Node> node;
  std::shared_ptr<Shape> shape;
};

// A field of every other kind.
class EveryKindAction final : public FsmStateAction {
 public:
  std::int32_t count = 0;
  bool flag = false;
  float amount = 0.0f;
  engine::Color tint;
  Mode mode = Mode::Off;
  engine::Vector2 point;
  engine::Vector3 position;
  engine::Vector4 plane;
  engine::Rect area;
  Var<FsmString> name;
  Var<FsmGameObject> gameObject;
  std::shared_ptr<FsmOwnerRef> owner;
  std::shared_ptr<FunctionCallParams> call;
  std::shared_ptr<FsmAnimationCurve> curve;
  Var<FsmObject> object;
  Var<FsmMaterial> material;
  Var<FsmTexture> texture;
  std::shared_ptr<FsmEventTarget> eventTarget;
  std::shared_ptr<GuiLayoutOptionParam> layout;
  std::shared_ptr<FsmProperty> property;
  std::shared_ptr<FsmVariable> any;
  Var<FsmArray> array;
  Var<FsmEnum> enumVar;
  std::vector<Var<FsmFloat>> floats;
};

inline void RegisterStoreTestTypes(engine::rt::TypeRegistry& reg) {
  namespace rt = engine::rt;
  // Still in the engine module: engine classes it does not register yet.
  if (reg.GetType("UnityEngine.Material, UnityEngine") == nullptr)
    reg.type<TestMaterial>("UnityEngine", "Material").base<engine::Object>();
  if (reg.GetType("UnityEngine.Texture, UnityEngine") == nullptr)
    reg.type<TestTexture>("UnityEngine", "Texture").base<engine::Object>();
  if (reg.GetType("UnityEngine.Camera, UnityEngine") == nullptr)
    reg.type<Camera>("UnityEngine", "Camera").base<engine::Component>();

  // The kit module, with the machine classes before the hosting types.
  const rt::Module& kit = reg.BeginModule(std::string(texts::kKitModuleName), std::string(texts::kKitModuleFullName));
  reg.SetEntryModule(kit);
  RegisterCoreTypes(reg);
  if (reg.FindByCppType(typeid(Fsm)) == nullptr) RegisterMachineTypes(reg);
  RegisterHostingTypes(reg);

  reg.BeginModule("StoreFixtures", "StoreFixtures, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  reg.interfaceType<IThing>("Fixtures", "IThing");
  reg.type<Thing>("Fixtures", "Thing").implements<IThing>();
  reg.type<Mode>("Fixtures", "Mode").value("Off", Mode::Off).value("On", Mode::On);
  reg.type<Settings>("Fixtures", "Settings").field("level", &Settings::level).field("weight", &Settings::weight);
  reg.type<Node>("Fixtures", "Node").field("value", &Node::value).field("next", &Node::next);
  reg.type<Shape>("Fixtures", "Shape");

  constexpr const char* ns = "Ludomat.Actions";
  reg.type<LayoutAction>(ns, "LayoutAction")
      .base<FsmStateAction>()
      .field("f", &LayoutAction::f)
      .field("t", &LayoutAction::t)
      .field("r", &LayoutAction::r);
  reg.type<EmptyAction>(ns, "EmptyAction").base<FsmStateAction>();
  reg.type<NumberingAction>(ns, "NumberingAction")
      .base<FsmStateAction>()
      .field("f", &NumberingAction::f)
      .field("values", &NumberingAction::values);
  reg.type<ObjectsAction>(ns, "ObjectsAction")
      .base<FsmStateAction>()
      .field("target", &ObjectsAction::target)
      .field("transform", &ObjectsAction::transform)
      .field("anything", &ObjectsAction::anything);
  reg.type<UnhandledAction>(ns, "UnhandledAction")
      .base<FsmStateAction>()
      .field("rotation", &UnhandledAction::rotation)
      .field("precise", &UnhandledAction::precise)
      .field("thing", &UnhandledAction::thing);
  reg.type<VersionedAction>(ns, "VersionedAction")
      .base<FsmStateAction>()
      .field("floatVar", &VersionedAction::floatVar)
      .field("intVar", &VersionedAction::intVar)
      .field("boolVar", &VersionedAction::boolVar)
      .field("vector2Var", &VersionedAction::vector2Var)
      .field("vector3Var", &VersionedAction::vector3Var)
      .field("rectVar", &VersionedAction::rectVar)
      .field("quaternionVar", &VersionedAction::quaternionVar)
      .field("colorVar", &VersionedAction::colorVar)
      .field("sendEvent", &VersionedAction::sendEvent)
      .field("text", &VersionedAction::text);
  reg.type<NestingAction>(ns, "NestingAction")
      .base<FsmStateAction>()
      .field("settings", &NestingAction::settings)
      .field("grid", &NestingAction::grid)
      .field("node", &NestingAction::node)
      .field("shape", &NestingAction::shape);
  using E = EveryKindAction;
  reg.type<E>(ns, "EveryKindAction")
      .base<FsmStateAction>()
      .field("count", &E::count)
      .field("flag", &E::flag)
      .field("amount", &E::amount)
      .field("tint", &E::tint)
      .field("mode", &E::mode)
      .field("point", &E::point)
      .field("position", &E::position)
      .field("plane", &E::plane)
      .field("area", &E::area)
      .field("name", &E::name)
      .field("gameObject", &E::gameObject)
      .field("owner", &E::owner)
      .field("call", &E::call)
      .field("curve", &E::curve)
      .field("object", &E::object)
      .field("material", &E::material)
      .field("texture", &E::texture)
      .field("eventTarget", &E::eventTarget)
      .field("layout", &E::layout)
      .field("property", &E::property)
      .field("any", &E::any)
      .field("array", &E::array)
      .field("enumVar", &E::enumVar)
      .field("floats", &E::floats);
}

class ActionDataTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterStoreTestTypes});
    ResetCoreStatics();
    ResetMachineStatics();
    log = engine::Debug::Record();
  }
  void TearDown() override {
    ResetMachineStatics();
    ResetCoreStatics();
    engine::rt::TypeRegistry::Reset();
    EngineTest::TearDown();
  }

  static engine::rt::TypeRegistry& reg() { return engine::rt::TypeRegistry::Instance(); }
  // A type by full name in any module.
  static const engine::rt::Type& T(std::string_view fullName) {
    for (const engine::rt::Module* m : reg().Modules())
      if (const engine::rt::Type* t = m->FindType(fullName)) return *t;
    if (const engine::rt::Type* t = reg().GetType(fullName)) return *t;
    throw std::runtime_error("no type " + std::string(fullName));
  }
  // A machine of the data version with one state.
  std::shared_ptr<FsmState> MakeState(std::int32_t dataVersion) {
    fsm = std::make_shared<Fsm>();
    fsm->DataVersion = dataVersion;
    auto state = std::make_shared<FsmState>(fsm.get());
    fsm->States = {state};
    return state;
  }

  std::shared_ptr<Fsm> fsm;
  std::shared_ptr<engine::RecordingLogSink> log;
};

}  // namespace ludomat::testing::store
