// Rebuilding states from their stored actions, as machines do when they initialise.
//
// - RebuildScene: 1,000 machines of 10 states, 5 actions of 8 fields each (a bench class),
//   stored in data versions 1 and 2. Counters give the time per rebuilt action and per
//   loaded field.
// - RebuildLibraryScene: library actions as a scene file holds them (readable actions with
//   variables, events, targets, plain values and enumerations), 1,000 machines of three
//   states, loaded through the scene loader and stored in data versions 1 and 2. Beside it a
//   hand-written loader reads the same stored values and writes them into the same fields,
//   each field through a real indirect call (bench/Ratio.h), and makes each action through
//   a function pointer. Counters give fields per second, allocations per action and the
//   ratio to the hand-written loader.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "actions/ActionLibrary.h"
#include "actions/core/EventSendingActions.h"
#include "actions/core/LogicActions.h"
#include "actions/core/MathActions.h"
#include "actions/core/StringActions.h"
#include "actions/world/ApplicationActions.h"
#include "actions/world/GameObjectActions.h"
#include "actions/world/TransformActions.h"
#include "bench/AllocationCounter.h"
#include "bench/Ratio.h"
#include "core/CoreTexts.h"
#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmEventTarget.h"
#include "core/FsmHost.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/FsmVariableSet.h"
#include "core/MachineTypes.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/math/Vector3.h"
#include "engine/player/Engine.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "hosting/ActionParamData.h"
#include "hosting/ActionRebuild.h"
#include "hosting/FsmByteConvert.h"
#include "hosting/KitModule.h"
#include "hosting/LudomatFSM.h"
#include "hosting/ParamDataType.h"
#include "hosting/ReflectionUtil.h"
#include "hosting/SceneFile.h"

namespace {

namespace rt = engine::rt;
using ludomat::ActionParamData;

// Eight stored fields: four typed variables (one of them named), two plain values, a text.
class StepAction final : public ludomat::FsmStateAction {
 public:
  ludomat::Var<ludomat::FsmFloat> speed = 2.5f;
  ludomat::Var<ludomat::FsmInt> count = 3;
  ludomat::Var<ludomat::FsmBool> loop = true;
  ludomat::Var<ludomat::FsmVector3> offset = engine::Vector3{1, 2, 3};
  // The one variable here with a name. It matches the string variable MakeScene gives each
  // machine, so loading has a name to resolve as well as plain values.
  ludomat::Var<ludomat::FsmString> tag = std::make_shared<ludomat::FsmString>("tag");
  float scale = 1.0f;
  std::int32_t layer = 4;
  std::string label = "step";
};

constexpr int kMachines = 1000;
constexpr int kStates = 10;
constexpr int kActions = 5;
// Must equal the number of fields Setup registers for StepAction. The per-field counters multiply
// by it and nothing checks it. With the constants above, one pass covers 1000 * 10 * 5 = 50,000
// actions and 400,000 fields.
constexpr int kFields = 8;

// The work sits in the initialiser of a function-local static, so it runs on the first call only.
// Both benchmarks can call this for each argument without registering a type twice.
void Setup() {
  static const bool done = [] {
    ludomat::actions::InstallKitModulesWithActions();
    auto& reg = rt::TypeRegistry::Instance();
    // Installing the modules may already have registered the machine types, so they are added only
    // when Fsm cannot be found.
    if (reg.FindByCppType(typeid(ludomat::Fsm)) == nullptr) ludomat::RegisterMachineTypes(reg);
    reg.BeginModule("BenchRebuild", "BenchRebuild");
    reg.type<StepAction>("Ludomat.Actions", "StepAction")
        .base<ludomat::FsmStateAction>()
        .field("speed", &StepAction::speed)
        .field("count", &StepAction::count)
        .field("loop", &StepAction::loop)
        .field("offset", &StepAction::offset)
        .field("tag", &StepAction::tag)
        .field("scale", &StepAction::scale)
        .field("layer", &StepAction::layer)
        .field("label", &StepAction::label);
    return true;
  }();
  benchmark::DoNotOptimize(done);
}

// Owns the machines. Each state is built with a raw pointer to its machine, so the scene must
// outlive every load from its states.
struct Scene {
  std::vector<std::shared_ptr<ludomat::Fsm>> machines;
};

Scene MakeScene(std::int32_t dataVersion) {
  Scene scene;
  scene.machines.reserve(kMachines);
  for (int m = 0; m < kMachines; ++m) {
    auto fsm = std::make_shared<ludomat::Fsm>();
    // Set before any state is saved, because loading picks the stored form by the machine's
    // version and the two have to agree.
    fsm->DataVersion = dataVersion;
    // Gives the named `tag` field of StepAction a machine variable to resolve to.
    fsm->Variables->StringVariables = {std::make_shared<ludomat::FsmString>("tag")};
    // Drops whatever states a new machine starts with, so that it holds exactly kStates and the
    // counters' totals stay true.
    fsm->States.clear();
    for (int s = 0; s < kStates; ++s) {
      auto state = std::make_shared<ludomat::FsmState>(fsm.get());
      state->ActionData = std::make_shared<ActionParamData>();
      std::vector<std::shared_ptr<ludomat::FsmStateAction>> actions;
      for (int a = 0; a < kActions; ++a) actions.push_back(std::make_shared<StepAction>());
      state->ActionData->SaveActions(*state, actions);
      fsm->States.push_back(state);
    }
    scene.machines.push_back(fsm);
  }
  return scene;
}

void RebuildScene(benchmark::State& st) {
  Setup();
  const auto version = static_cast<std::int32_t>(st.range(0));
  // Built outside the timed loop, so saving the actions costs the measurement nothing.
  Scene scene = MakeScene(version);
  for (auto _ : st) {
    for (const auto& fsm : scene.machines)
      for (const auto& state : fsm->States) benchmark::DoNotOptimize(ludomat::ActionRebuild::LoadActions(*state));
  }
  const double actions = static_cast<double>(kMachines) * kStates * kActions;
  // The rate flag multiplies by the iterations and divides by the time, and the invert flag turns
  // that into seconds per action. A pass of 100 ms over 50,000 actions gives 2 microseconds.
  st.counters["per_action"] =
      benchmark::Counter(actions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  st.counters["per_field"] =
      benchmark::Counter(actions * kFields, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  // Not inverted, so this is a true rate: 400,000 fields in 100 ms give 4 million per second.
  st.counters["fields_per_s"] = benchmark::Counter(actions * kFields, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(RebuildScene)->Arg(1)->Arg(2)->ArgName("version")->Unit(benchmark::kMillisecond);

// ---- library actions in a scene -----------------------------------------------------------

constexpr int kLibraryMachines = 1000;

// One machine of three states holding twelve library actions (57 fields).
std::string LibraryMachine(int id) {
  // The id serves as both the object's id and part of its name, so each machine needs its own. An
  // action class added to this text also needs a factory in LibraryPlans, and a new kind of field
  // needs a case in SetterFor; otherwise the hand-written loader throws.
  const std::string n = std::to_string(id);
  return R"({"$id": )" + n + R"(, "name": "M)" + n + R"(", "components": [{"$type": "Ludomat.LudomatFSM",
    "fsm": {"Name": "M", "StartState": "A", "Events": ["GO", "DONE", "MORE"],
      "Variables": {
        "FloatVariables": [{"Name": "speed", "Value": 2}, {"Name": "x"}, {"Name": "y"}, {"Name": "z"}],
        "IntVariables": [{"Name": "count"}], "BoolVariables": [{"Name": "flag"}],
        "StringVariables": [{"Name": "label"}], "Vector3Variables": [{"Name": "pos"}]},
      "States": [
        {"Name": "A", "Actions": [
          {"$type": "Ludomat.Actions.SetFloatValue", "floatVariable": {"$var": "speed"}, "floatValue": 2.5},
          {"$type": "Ludomat.Actions.FloatAdd", "floatVariable": {"$var": "x"}, "amount": {"$var": "speed"},
           "everyFrame": true, "perSecond": true},
          {"$type": "Ludomat.Actions.IntCompare", "firstInt": {"$var": "count"}, "secondInt": 3,
           "equalEvent": "DONE", "lessThanEvent": "MORE", "everyFrame": true},
          {"$type": "Ludomat.Actions.SendEvent", "$name": "Go on", "sendEvent": "GO", "delay": 0.5}]},
        {"Name": "B", "Actions": [
          {"$type": "Ludomat.Actions.GetPosition", "vector": {"$var": "pos"}, "x": {"$var": "x"},
           "y": {"$var": "y"}, "z": {"$var": "z"}, "space": "Self", "everyFrame": true},
          {"$type": "Ludomat.Actions.SetPosition", "vector": {"$var": "pos"}, "y": 1.5, "everyFrame": true},
          {"$type": "Ludomat.Actions.BoolTest", "boolVariable": {"$var": "flag"}, "isTrueEvent": "GO",
           "isFalseEvent": "DONE"},
          {"$type": "Ludomat.Actions.SetStringValue", "stringVariable": {"$var": "label"}, "stringValue": "hello"}]},
        {"Name": "C", "Actions": [
          {"$type": "Ludomat.Actions.Wait", "time": 1.5, "finishEvent": "GO"},
          {"$type": "Ludomat.Actions.FloatCompare", "firstFloat": {"$var": "x"}, "secondFloat": 10,
           "tolerance": 0.1, "greaterThanEvent": "DONE", "everyFrame": true},
          {"$type": "Ludomat.Actions.ActivateGameObject", "activate": false, "recursive": false},
          {"$type": "Ludomat.Actions.SetIntValue", "intVariable": {"$var": "count"}, "intValue": 7}]}]}}]})";
}

std::string LibrarySceneText() {
  std::string text = R"({"$type": "Scene", "name": "Rebuild", "objects": [)";
  for (int m = 1; m <= kLibraryMachines; ++m) {
    // The comma goes before every machine but the first, which keeps the JSON list free of a
    // trailing one.
    if (m > 1) text += ",";
    text += LibraryMachine(m);
  }
  return text + "]}";
}

// The hand-written loader: per class a factory and per field a setter that reads the
// field's stored value (as the kind code says) and writes it into the field.
struct LoadContext {
  // Nothing here is owned. The pointers and the byte view are valid only while the state, its
  // store and the store's byte cache stay in place, which LoadByHand ensures for one state at a
  // time.
  const ActionParamData* store = nullptr;
  const ludomat::Fsm* fsm = nullptr;
  std::span<const std::uint8_t> bytes;
};
using Setter = void (*)(void* field, const LoadContext& context, std::int32_t entry);
using Factory = std::shared_ptr<ludomat::FsmStateAction> (*)(void*& object);

// The offset counts from the start of the concrete action object, not from its base class, so it
// must be added to the pointer that Make hands out.
struct FieldPlan {
  std::ptrdiff_t offset = 0;
  Setter set = nullptr;
};
// The fields stand in the order GetFields returns them. LoadByHand steps through the stored
// entries in parallel, so another order would feed values to the wrong setters.
struct ClassPlan {
  Factory make = nullptr;
  std::int32_t layoutHash = 0;
  std::vector<FieldPlan> fields;
};
using Plans = std::unordered_map<std::string, ClassPlan>;

// What the number means depends on the field: an index into one of the typed lists, or an offset
// into the bytes. Each setter knows which one it needs.
std::int32_t Position(const LoadContext& c, std::int32_t entry) {
  return ActionParamData::At(c.store->ParamPositions, entry, "ParamPositions");
}
// Needed only for values read from the bytes with a varying length. Plain values have a fixed
// size, and list entries need no length.
std::int32_t ByteCount(const LoadContext& c, std::int32_t entry) {
  return ActionParamData::At(c.store->ParamByteCounts, entry, "ParamByteCounts");
}

// A typed variable: the stored one, or the machine's of its name (version 2); the byte
// form (version 1).
template <class V, auto kList, auto kGetter, auto kUnpack>
void SetVariable(void* field, const LoadContext& c, std::int32_t entry) {
  // In version 1 this is a byte offset, from 2 on an index into the list kList points to.
  const std::int32_t p = Position(c, entry);
  std::shared_ptr<V> value;
  if (c.fsm->DataVersion < 2) {
    value = kUnpack(c.fsm, c.bytes, p, ByteCount(c, entry));
  } else {
    const auto& stored = ActionParamData::At(c.store->*kList, p, "variables");
    // An unnamed variable is taken straight from the store, so no new object is made for it. A
    // named one is replaced by the machine's own, which lets actions that name the same variable
    // work on one object: FloatAdd's `amount` and SetFloatValue's `floatVariable` both reach
    // `speed`.
    value = stored->Name.empty() ? stored : (c.fsm->Variables.get()->*kGetter)(stored->Name);
  }
  // A null result skips this step and goes into the field as null.
  if (value != nullptr) value->EmptyIfNone();
  *static_cast<ludomat::Var<V>*>(field) = std::move(value);
}

std::string StoredText(const LoadContext& c, std::int32_t entry) {
  const std::int32_t p = Position(c, entry);
  // All three conditions must hold. Version 2 data with an absent or empty text list is still read
  // from the bytes, where the position is an offset and not an index.
  if (c.fsm->DataVersion >= 2 && c.store->Texts.has_value() && !c.store->Texts->empty())
    return ActionParamData::At(c.store->Texts, p, "Texts");
  return ludomat::FsmByteConvert::ReadText(c.bytes, p, ByteCount(c, entry));
}

// String variables have no byte form here: both versions read them from the StringVars list, so
// there is no branch on the version as in SetVariable.
void SetString(void* field, const LoadContext& c, std::int32_t entry) {
  auto stored = ActionParamData::At(c.store->StringVars, Position(c, entry), "StringVars");
  // A missing entry still gives the action a variable of its own, so the field is not left null.
  if (stored == nullptr) stored = std::make_shared<ludomat::FsmString>();
  if (!stored->Name.empty()) stored = c.fsm->Variables->GetFsmString(stored->Name);
  stored->EmptyIfNone();
  *static_cast<ludomat::Var<ludomat::FsmString>*>(field) = std::move(stored);
}

// Events are stored as their names. An empty name means no event and gives null, so GetFsmEvent is
// never asked for an empty name.
void SetEvent(void* field, const LoadContext& c, std::int32_t entry) {
  const std::string name = StoredText(c, entry);
  *static_cast<std::shared_ptr<ludomat::FsmEvent>*>(field) =
      name.empty() ? nullptr : ludomat::FsmEvent::GetFsmEvent(name);
}

// A variable held by a record: the machine's of its name, else its kind's empty value
// when it uses a variable but names none.
template <class V>
void ResolveHeld(ludomat::Var<V>& variable, const LoadContext& c,
                 std::shared_ptr<V> (ludomat::FsmVariableSet::*get)(std::string_view) const) {
  // The reference points into the stored record, so the replacement below changes the record
  // itself. A later load finds the machine's variable there and looks its name up again.
  if (variable == nullptr) return;
  if (!variable->Name.empty()) variable = (c.fsm->Variables.get()->*get)(variable->Name);
  else variable->EmptyIfNone();
}

void SetOwnerRef(void* field, const LoadContext& c, std::int32_t entry) {
  // Copies the pointer and not the record, so the action and the store share one record, and
  // whatever is resolved below is seen by both.
  auto stored = ActionParamData::At(c.store->OwnerRefs, Position(c, entry), "OwnerRefs");
  // Only a non-zero option has its variable looked up by name. With option 0 the variable is
  // merely emptied if it stands for none, and its name is ignored.
  if (stored == nullptr) stored = std::make_shared<ludomat::FsmOwnerRef>();
  else if (stored->OwnerOption != 0) ResolveHeld(stored->GameObject, c, &ludomat::FsmVariableSet::GetFsmGameObject);
  else if (stored->GameObject != nullptr) stored->GameObject->EmptyIfNone();
  *static_cast<std::shared_ptr<ludomat::FsmOwnerRef>*>(field) = std::move(stored);
}

void SetEventTarget(void* field, const LoadContext& c, std::int32_t entry) {
  using ludomat::FsmVariableSet;
  auto stored = ActionParamData::At(c.store->EventTargets, Position(c, entry), "EventTargets");
  if (stored == nullptr) {
    stored = std::make_shared<ludomat::FsmEventTarget>();
    // Only a record made here is reset. A stored one keeps its parameters and has its variables
    // resolved instead.
    stored->ResetParameters();
  } else {
    ResolveHeld(stored->excludeSelf, c, &FsmVariableSet::GetFsmBool);
    // Two levels can be null: the owner record is tested here, the variable inside it by
    // ResolveHeld. Unlike in SetOwnerRef, the lookup does not depend on the owner option.
    if (stored->gameObject != nullptr) ResolveHeld(stored->gameObject->GameObject, c, &FsmVariableSet::GetFsmGameObject);
    ResolveHeld(stored->fsmName, c, &FsmVariableSet::GetFsmString);
    ResolveHeld(stored->sendToChildren, c, &FsmVariableSet::GetFsmBool);
  }
  *static_cast<std::shared_ptr<ludomat::FsmEventTarget>*>(field) = std::move(stored);
}

template <class T, T (*kRead)(std::span<const std::uint8_t>, std::int32_t)>
void SetPlain(void* field, const LoadContext& c, std::int32_t entry) {
  const T value = kRead(c.bytes, Position(c, entry));
  // Copying the bytes lets the same setter fill an enumeration field through a 32-bit integer,
  // without accessing the field through a pointer of the wrong type.
  std::memcpy(field, &value, sizeof(T));
}

void SetText(void* field, const LoadContext& c, std::int32_t entry) {
  *static_cast<std::string*>(field) = StoredText(c, entry);
}

using Convert = ludomat::FsmByteConvert;
using Set = ludomat::FsmVariableSet;
using P = ludomat::ParamDataType;

// The setter of a field of kind `code` and C++ type `cpp`; none when the fixture has no
// setter for it.
Setter SetterFor(P code, const char* cpp, std::size_t size) {
  using namespace ludomat;
  // The field description offers its C++ type only as a name, so the texts are compared. The check
  // matters because the setters cast an untyped pointer: a setter for another type would corrupt
  // the action.
  const auto is = [cpp](const std::type_info& type) { return std::strcmp(cpp, type.name()) == 0; };
  switch (code) {
    case P::FsmFloat:
      // The template arguments tie together the list in the store, the lookup in the machine and
      // the byte reader for one kind of variable. All three must belong to the same kind, here as
      // in the cases below.
      if (is(typeid(Var<FsmFloat>)))
        return &SetVariable<FsmFloat, &ActionParamData::FloatVars, &Set::GetFsmFloat, &Convert::UnpackFsmFloat>;
      break;
    case P::FsmInt:
      if (is(typeid(Var<FsmInt>)))
        return &SetVariable<FsmInt, &ActionParamData::IntVars, &Set::GetFsmInt, &Convert::UnpackFsmInt>;
      break;
    case P::FsmBool:
      if (is(typeid(Var<FsmBool>)))
        return &SetVariable<FsmBool, &ActionParamData::BoolVars, &Set::GetFsmBool, &Convert::UnpackFsmBool>;
      break;
    case P::FsmVector3:
      if (is(typeid(Var<FsmVector3>)))
        return &SetVariable<FsmVector3, &ActionParamData::Vector3Vars, &Set::GetFsmVector3, &Convert::UnpackFsmVector3>;
      break;
    case P::FsmString:
      if (is(typeid(Var<FsmString>))) return &SetString;
      break;
    case P::FsmEvent:
      if (is(typeid(std::shared_ptr<FsmEvent>))) return &SetEvent;
      break;
    case P::FsmOwnerRef:
      if (is(typeid(std::shared_ptr<FsmOwnerRef>))) return &SetOwnerRef;
      break;
    case P::FsmEventTarget:
      if (is(typeid(std::shared_ptr<FsmEventTarget>))) return &SetEventTarget;
      break;
    case P::PlainBool:
      if (is(typeid(bool))) return &SetPlain<bool, &Convert::ReadBool>;
      break;
    case P::PlainFloat:
      if (is(typeid(float))) return &SetPlain<float, &Convert::ReadFloat>;
      break;
    case P::PlainInt:
    case P::PlainEnum:
      // Enumerations have many C++ types, so only the size is tested. Any four-byte integer or
      // enumeration is written as a raw 32-bit value; other sizes get no setter.
      if (size == sizeof(std::int32_t)) return &SetPlain<std::int32_t, &Convert::ReadInt>;
      break;
    case P::PlainString:
      if (is(typeid(std::string))) return &SetText;
      break;
    default: break;
  }
  // LibraryPlans turns null into an exception, so an unsupported field stops the benchmark before
  // anything is timed.
  return nullptr;
}

template <class T>
std::shared_ptr<ludomat::FsmStateAction> Make(void*& object) {
  auto action = std::make_shared<T>();
  // Taken while the pointer still has its concrete type, since a pointer to the base class may
  // hold another address and the field offsets would then be off. It owns nothing and is valid
  // only as long as the returned action lives.
  object = action.get();
  return action;
}

template <class T>
void AddFactory(std::vector<std::pair<const rt::Type*, Factory>>& out) {
  // The type is null when the class is not registered; LibraryPlans checks for that.
  out.emplace_back(rt::TypeRegistry::Instance().FindByCppType(typeid(T)), &Make<T>);
}

// Plans for the library classes the scene uses, by their stored names.
Plans LibraryPlans() {
  using namespace ludomat::actions;
  // Needs the registry filled, so Setup must have run. The classes added here are the twelve that
  // LibraryMachine uses.
  std::vector<std::pair<const rt::Type*, Factory>> factories;
  AddFactory<SetFloatValue>(factories);
  AddFactory<FloatAdd>(factories);
  AddFactory<IntCompare>(factories);
  AddFactory<SendEvent>(factories);
  AddFactory<GetPosition>(factories);
  AddFactory<SetPosition>(factories);
  AddFactory<BoolTest>(factories);
  AddFactory<SetStringValue>(factories);
  AddFactory<Wait>(factories);
  AddFactory<FloatCompare>(factories);
  AddFactory<ActivateGameObject>(factories);
  AddFactory<SetIntValue>(factories);
  Plans plans;
  for (const auto& [type, factory] : factories) {
    if (type == nullptr) throw std::runtime_error("library action not registered");
    ClassPlan plan;
    plan.make = factory;
    // Compared with the hash stored beside each action, so data saved for another set of fields is
    // refused instead of being read out of step.
    plan.layoutHash = ActionParamData::GetActionTypeHashCode(*type);
    for (const rt::FieldInfo* field : ActionParamData::GetFields(*type)) {
      const Setter set = SetterFor(ludomat::GetParamDataType(field->FieldType()), field->Access().CppTypeName(),
                                   field->Access().Size());
      // Names the class and the field, which shows which case SetterFor lacks.
      if (set == nullptr) throw std::runtime_error("no hand-written setter for " + type->FullName() + "." + field->Name());
      plan.fields.push_back({field->Access().Offset(), set});
    }
    plans.emplace(type->FullName(), std::move(plan));
  }
  return plans;
}

// The hand-written rebuild of one state: the class plan by stored name, the action made,
// each field set through its setter, then the name and flags.
std::vector<std::shared_ptr<ludomat::FsmStateAction>> LoadByHand(
    const ludomat::FsmState& state, const Plans& plans) {
  ActionParamData& store = *state.ActionData;
  // Must come before the context is built, because its byte view points into this cache. The cache
  // must then stay unchanged until the last action is loaded.
  store.BytesCache = store.Bytes;
  LoadContext context{&store, state.Fsm, std::span<const std::uint8_t>(*store.BytesCache)};
  std::vector<std::shared_ptr<ludomat::FsmStateAction>> actions;
  // Reserving up front keeps regrowth of the vector out of the baseline's allocation count.
  actions.reserve(static_cast<std::size_t>(store.GetActionCount()));
  for (std::int32_t i = 0; i < store.GetActionCount(); ++i) {
    const auto at = static_cast<std::size_t>(i);
    const auto found = plans.find(store.TypeNames[at]);
    // Both lookups use the same index: the store keeps parallel lists with one element per action.
    if (found == plans.end() || store.LayoutHashes[at] != found->second.layoutHash)
      throw std::runtime_error("unplanned action");
    const ClassPlan* plan = &found->second;
    void* object = nullptr;
    // Hiding the function pointer keeps the compiler from calling or inlining the factory
    // directly, so the baseline pays for a real indirect call, as it does for each setter below.
    auto action = bench::Opaque(plan->make)(object);
    // The fields of an action occupy consecutive entries from here on. With a first entry of 5 and
    // three fields, the setters get 5, 6 and 7.
    std::int32_t entry = store.FirstParam[at];
    auto* base = static_cast<char*>(object);
    for (const FieldPlan& field : plan->fields) bench::Opaque(field.set)(base + field.offset, context, entry++);
    action->Name = store.DisplayNames[at];
    // The placeholder asks for a generated name. That happens after the fields are set, so
    // AutoName sees the loaded values and not the defaults.
    if (action->Name == ludomat::texts::kAutoNamePlaceholder) action->Name = action->AutoName();
    action->Enabled = store.EnabledFlags[at];
    action->IsOpen = store.OpenFlags[at];
    actions.push_back(std::move(action));
  }
  return actions;
}

struct LibraryScene {
  // Not owned: the states belong to machines living in the engine's active scene, so these
  // pointers are dead after the next engine reset.
  std::vector<ludomat::FsmState*> states;
  double fields = 0;
  double actions = 0;
};

LibraryScene LoadLibraryScene(std::int32_t version) {
  Setup();
  // Clears objects left by an earlier run, so the search below finds only the machines of this
  // scene and the totals are not inflated.
  engine::Engine::Reset();
  ludomat::SceneFile::LoadText(LibrarySceneText(), "rebuild.scene.json", engine::SceneManager::GetActiveScene());
  LibraryScene scene;
  for (const auto& host : engine::Object::FindObjectsOfType<ludomat::LudomatFSM>()) {
    ludomat::Fsm* fsm = host->FsmPtr();
    if (fsm->DataVersion != version) {
      fsm->DataVersion = version;
      for (const auto& state : fsm->States)
        state->ActionData->SaveActions(*state, ludomat::ActionRebuild::LoadActions(*state));
    }
    for (const auto& state : fsm->States) {
      scene.states.push_back(state.get());
      const ActionParamData& store = *state->ActionData;
      for (const std::string& name : store.TypeNames) {
        // Counts the fields the class declares, which is also the number of setters LoadByHand
        // runs for it. The scene comes to 12 * 1000 = 12,000 actions.
        scene.fields += static_cast<double>(ActionParamData::GetFields(*ludomat::ActionRebuild::GetActionType(name)).size());
        scene.actions += 1;
      }
    }
  }
  return scene;
}

void RebuildLibraryScene(benchmark::State& st) {
  const auto version = static_cast<std::int32_t>(st.range(0));
  LibraryScene scene = LoadLibraryScene(version);
  // Follows the scene load because that call runs Setup, without which the types could not be
  // found.
  const auto plans = LibraryPlans();
  const auto rebuildAll = [&] {
    for (ludomat::FsmState* state : scene.states) benchmark::DoNotOptimize(ludomat::ActionRebuild::LoadActions(*state));
  };
  const auto byHandAll = [&] {
    // The returned actions are dropped at once, so the time covers freeing them as well as making
    // them.
    for (ludomat::FsmState* state : scene.states) benchmark::DoNotOptimize(LoadByHand(*state, plans));
  };
  // One pass before counting, so that allocations made only on a first load do not show up in the
  // figures per action.
  rebuildAll();
  const long long allocations = bench::CountAllocations(rebuildAll);
  const long long baselineAllocations = bench::CountAllocations(byHandAll);
  for (auto _ : st) rebuildAll();
  // Both sides timed the same way in alternating rounds, the best round of each: on a
  // shared machine the order and the neighbours' load move single figures by a third.
  double kitNs = 1e300;
  double baselineNs = 1e300;
  // Each side runs for at least 4 * 0.15 s on top of the benchmark loop. NanosPerCall checks the
  // clock only after 16 passes, so a pass of 20 ms makes a round last at least 320 ms.
  for (int round = 0; round < 4; ++round) {
    // Divided by the fields of the whole scene: with 57,000 fields, a pass of 5.7 ms comes to 100
    // ns per field.
    kitNs = std::min(kitNs, bench::NanosPerCall(rebuildAll, 0.15) / scene.fields);
    baselineNs = std::min(baselineNs, bench::NanosPerCall(byHandAll, 0.15) / scene.fields);
  }
  bench::ReportRatio(st, kitNs, baselineNs);
  // Derived from the best round: 100 ns per field gives 10 million per second. The plain
  // `fields_per_s` below averages over the whole benchmark loop instead, so the two can differ.
  st.counters["best_fields_per_s"] = benchmark::Counter(1e9 / kitNs);
  st.counters["fields_per_s"] = benchmark::Counter(scene.fields, benchmark::Counter::kIsIterationInvariantRate);
  st.counters["baseline_fields_per_s"] = benchmark::Counter(1e9 / baselineNs);
  // The count covers a single pass, so it is divided by the actions of one pass and not by the
  // iterations.
  st.counters["allocs_per_action"] = benchmark::Counter(static_cast<double>(allocations) / scene.actions);
  st.counters["baseline_allocs_per_action"] = benchmark::Counter(static_cast<double>(baselineAllocations) / scene.actions);
  // Comes last, since it ends the scene that the collected state pointers refer to. Neither lambda
  // may run after it.
  engine::Engine::Reset();
}
BENCHMARK(RebuildLibraryScene)->Arg(1)->Arg(2)->ArgName("version")->Unit(benchmark::kMillisecond);

}  // namespace
