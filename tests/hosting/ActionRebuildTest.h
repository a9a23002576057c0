#pragma once
// Fixture of the rebuild tests: the action-store fixture's classes plus the placeholder
// action, a renamed action class, and an old and a new layout of one action class (plain
// values that became variables), with states rebuilt through the installed loader.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/FsmVariableSet.h"
#include "engine/math/Quaternion.h"
#include "hosting/ActionRebuild.h"
#include "tests/hosting/ActionDataTest.h"

namespace ludomat::testing::rebuild {

using namespace ludomat::testing::store;  // NOLINT: the store fixture's classes

// Registered under the one corrected class name.
class RenamedAction final : public FsmStateAction {
 public:
  float amount = 0.0f;
};

// An action whose Reset hook gives recognisable defaults.
class ResetCountingAction : public FsmStateAction {
 public:
  void Reset() override { ++resets; }
  int resets = 0;
};

// What a class looked like when its store was written...
class OldShapeAction final : public FsmStateAction {
 public:
  std::int32_t count = 0;
  bool flag = false;
  float amount = 0.0f;
  std::string label;
  engine::Color tint;
  engine::Vector2 point;
  engine::Vector3 position;
  engine::Rect area;
  Mode mode = Mode::Off;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::GameObject> owner;
  Var<FsmGameObject> ownerVar;
  engine::Ref<engine::Object> material;
  engine::Ref<engine::Object> texture;
  engine::Ref<engine::Object> object;
  std::vector<float> floats;
  std::vector<std::int32_t> same;
  std::shared_ptr<Settings> settings;
  std::string dropped;
};

// ...and what it is now: variables in place of plain values, a field added.
class NewShapeAction final : public ResetCountingAction {
 public:
  Var<FsmInt> count;
  Var<FsmBool> flag;
  Var<FsmFloat> amount;
  Var<FsmString> label;
  Var<FsmColor> tint;
  Var<FsmVector2> point;
  Var<FsmVector3> position;
  Var<FsmRect> area;
  Var<FsmEnum> mode;
  Var<FsmGameObject> target;
  std::shared_ptr<FsmOwnerRef> owner;
  std::shared_ptr<FsmOwnerRef> ownerVar;
  Var<FsmMaterial> material;
  Var<FsmTexture> texture;
  Var<FsmObject> object;
  std::vector<Var<FsmFloat>> floats;
  std::vector<std::int32_t> same;
  // Has the name of a field of the old nested settings.
  Var<FsmInt> level;
  Var<FsmFloat> added;
  void Reset() override {
    ResetCountingAction::Reset();
    level = -1;
    added = 9.0f;
  }
};

// An array whose element kind cannot be converted (text into float variables).
class OldListAction final : public FsmStateAction {
 public:
  std::vector<std::string> names;
  std::int32_t after = 0;
};
class NewListAction final : public ResetCountingAction {
 public:
  std::vector<Var<FsmFloat>> names;
  Var<FsmInt> after;
};

// A class value whose sub-fields hold nested entries of their own, followed by a text.
class Bag final : public engine::rt::Object {
 public:
  std::vector<std::int32_t> items;
  std::shared_ptr<Node> node;
  std::int32_t count = 0;
};
class BagAction final : public FsmStateAction {
 public:
  std::shared_ptr<Bag> bag;
  std::string after;
};

// A scalar field that became an array, stored beside an array that did not change: once
// as an int, once as a text.
class OldCountAction final : public FsmStateAction {
 public:
  std::int32_t count = 0;
  std::vector<std::int32_t> values;
};
class OldCountTextAction final : public FsmStateAction {
 public:
  std::string count;
  std::vector<std::int32_t> values;
};
class NewCountsAction final : public ResetCountingAction {
 public:
  std::vector<std::int32_t> count;
  std::vector<std::int32_t> values;
};

inline void RegisterRebuildTestTypes(engine::rt::TypeRegistry& reg) {
  RegisterStoreTestTypes(reg);
  RegisterRebuildTypes(reg);
  constexpr const char* ns = "Ludomat.Actions";
  reg.type<RenamedAction>(ns, "FloatAddMultiple").base<FsmStateAction>().field("amount", &RenamedAction::amount);
  reg.type<ResetCountingAction>(ns, "ResetCountingAction").base<FsmStateAction>();
  using O = OldShapeAction;
  reg.type<O>(ns, "OldShapeAction")
      .base<FsmStateAction>()
      .field("count", &O::count)
      .field("flag", &O::flag)
      .field("amount", &O::amount)
      .field("label", &O::label)
      .field("tint", &O::tint)
      .field("point", &O::point)
      .field("position", &O::position)
      .field("area", &O::area)
      .field("mode", &O::mode)
      .field("target", &O::target)
      .field("owner", &O::owner)
      .field("ownerVar", &O::ownerVar)
      .field("material", &O::material)
      .field("texture", &O::texture)
      .field("object", &O::object)
      .field("floats", &O::floats)
      .field("same", &O::same)
      .field("settings", &O::settings)
      .field("dropped", &O::dropped);
  using N = NewShapeAction;
  reg.type<N>(ns, "NewShapeAction")
      .base<ResetCountingAction>()
      .field("count", &N::count)
      .field("flag", &N::flag)
      .field("amount", &N::amount)
      .field("label", &N::label)
      .field("tint", &N::tint)
      .field("point", &N::point)
      .field("position", &N::position)
      .field("area", &N::area)
      .field("mode", &N::mode)
      .field("target", &N::target)
      .field("owner", &N::owner)
      .field("ownerVar", &N::ownerVar)
      .field("material", &N::material)
      .field("texture", &N::texture)
      .field("object", &N::object)
      .field("floats", &N::floats)
      .field("same", &N::same)
      .field("level", &N::level)
      .field("added", &N::added);
  reg.type<OldListAction>(ns, "OldListAction")
      .base<FsmStateAction>()
      .field("names", &OldListAction::names)
      .field("after", &OldListAction::after);
  reg.type<NewListAction>(ns, "NewListAction")
      .base<ResetCountingAction>()
      .field("names", &NewListAction::names)
      .field("after", &NewListAction::after);
  reg.type<Bag>("Fixtures", "Bag").field("items", &Bag::items).field("node", &Bag::node).field("count", &Bag::count);
  reg.type<BagAction>(ns, "BagAction").base<FsmStateAction>().field("bag", &BagAction::bag).field("after", &BagAction::after);
  reg.type<OldCountAction>(ns, "OldCountAction")
      .base<FsmStateAction>()
      .field("count", &OldCountAction::count)
      .field("values", &OldCountAction::values);
  reg.type<OldCountTextAction>(ns, "OldCountTextAction")
      .base<FsmStateAction>()
      .field("count", &OldCountTextAction::count)
      .field("values", &OldCountTextAction::values);
  reg.type<NewCountsAction>(ns, "NewCountsAction")
      .base<ResetCountingAction>()
      .field("count", &NewCountsAction::count)
      .field("values", &NewCountsAction::values);
}

class RebuildTest : public ActionDataTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterRebuildTestTypes});
    ResetCoreStatics();
    ResetMachineStatics();
    InstallActionRebuild();
    log = engine::Debug::Record();
  }
  void TearDown() override {
    FsmState::ActionLoader = nullptr;
    ActionDataTest::TearDown();
  }

  // A state of a machine of that data version whose store holds `actions`, as written.
  std::shared_ptr<FsmState> StoredState(std::int32_t dataVersion,
                                        const std::vector<std::shared_ptr<FsmStateAction>>& actions) {
    auto state = MakeState(dataVersion);
    state->Name = "Idle";
    state->ActionData = std::make_shared<ActionParamData>();
    state->ActionData->SaveActions(*state, actions);
    return state;
  }
  // The stored actions rebuilt, as the machine's initialisation asks for them.
  static std::vector<std::shared_ptr<FsmStateAction>> Rebuild(FsmState& state) {
    state.LoadActions();
    return state.Actions;
  }
  template <class A>
  static std::shared_ptr<A> As(const std::shared_ptr<FsmStateAction>& action) {
    return std::dynamic_pointer_cast<A>(action);
  }
  std::vector<std::string> Errors() const { return log->messages(engine::LogType::Error); }
};

}  // namespace ludomat::testing::rebuild
