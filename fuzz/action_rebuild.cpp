// Fuzz harness over the rebuild of actions from stored scene data: any action store that
// the scene-file reader accepts rebuilds, for a machine of data version 1 and one of
// version 2, into actions (placeholders for classes that cannot be made) with errors in the
// engine log, and never fails: no error leaves the rebuild, nothing crashes or grows
// without bound.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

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
#include "core/FsmVariableSet.h"
#include "core/FunctionCallParams.h"
#include "core/GuiLayoutOptionParam.h"
#include "core/MachineTypes.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "fuzz/HarnessKit.h"
#include "hosting/ActionDataJson.h"
#include "hosting/ActionParamData.h"
#include "hosting/ActionRebuild.h"
#include "hosting/KitModule.h"
#include "hosting/SceneJson.h"

namespace fuzzing {

using namespace ludomat;  // NOLINT: the kit's classes throughout

// The numbers have a gap: 0 and 5 are members, while a value such as 1 fits the integer type but
// names neither.
enum class Mode : std::int32_t { Off = 0, On = 5 };

// A plain class that is no action, used below as a single field and as the element type of a list.
// It can hold another of its own kind, so nested objects can be described to any depth.
class Settings final : public engine::rt::Object {
 public:
  std::int32_t level = 3;
  Var<FsmFloat> weight = 0.5f;
  // Starts null. Creating a Settings here by default would make construction recurse without end.
  std::shared_ptr<Settings> inner;
};

class LayoutAction final : public FsmStateAction {
 public:
  Var<FsmFloat> f;
  std::string t;
  std::vector<std::int32_t> r;
};

// Adds no field to what the base class brings, so this covers an action with nothing of its own to
// fill.
class EmptyAction final : public FsmStateAction {};

// One action with a field for each kind of value: plain values, variables, shared objects, an
// object reference and lists. The shared pointers start null and the lists empty. A field added
// here also needs its line in RegisterFuzzTypes, since the registry learns of members only from
// there.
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
  Var<FsmInt> intVar;
  Var<FsmBool> boolVar;
  Var<FsmVector2> vector2Var;
  Var<FsmVector3> vector3Var;
  Var<FsmRect> rectVar;
  Var<FsmQuaternion> quaternionVar;
  Var<FsmColor> colorVar;
  std::shared_ptr<FsmEvent> sendEvent;
  engine::Ref<engine::GameObject> target;
  std::shared_ptr<Settings> settings;
  // A list of lists, so an element is itself a container, unlike the other list fields.
  std::vector<std::vector<std::int32_t>> grid;
  std::vector<std::shared_ptr<Settings>> settingsList;
};

// Enters the fixture types under the module opened first. Mode and Settings come before the action
// whose fields use them, and both actions with fields name FsmStateAction as their base.
void RegisterFuzzTypes(engine::rt::TypeRegistry& reg) {
  reg.BeginModule("RebuildFuzz", "RebuildFuzz, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  RegisterRebuildTypes(reg);
  reg.type<Mode>("Fixtures", "Mode").value("Off", Mode::Off).value("On", Mode::On);
  reg.type<Settings>("Fixtures", "Settings")
      .field("level", &Settings::level)
      .field("weight", &Settings::weight)
      .field("inner", &Settings::inner);
  constexpr const char* ns = "Ludomat.Actions";
  reg.type<LayoutAction>(ns, "LayoutAction")
      .base<FsmStateAction>()
      .field("f", &LayoutAction::f)
      .field("t", &LayoutAction::t)
      .field("r", &LayoutAction::r);
  reg.type<EmptyAction>(ns, "EmptyAction").base<FsmStateAction>();
  using E = EveryKindAction;
  // The strings are the registered field names and are separate from the member pointers, so
  // renaming a member leaves its registered name as it was until the string changes too.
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
      .field("floats", &E::floats)
      .field("intVar", &E::intVar)
      .field("boolVar", &E::boolVar)
      .field("vector2Var", &E::vector2Var)
      .field("vector3Var", &E::vector3Var)
      .field("rectVar", &E::rectVar)
      .field("quaternionVar", &E::quaternionVar)
      .field("colorVar", &E::colorVar)
      .field("sendEvent", &E::sendEvent)
      .field("target", &E::target)
      .field("settings", &E::settings)
      .field("grid", &E::grid)
      .field("settingsList", &E::settingsList);
}

}  // namespace fuzzing

// Runs once before the inputs. The order matters: the fixture actions refer to the machine types
// as their base, and the event mark comes last so that events registered during the setup count as
// part of the starting state.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ludomat::InstallKitModules();
  auto& reg = engine::rt::TypeRegistry::Instance();
  // Registers the machine types only when the lookup finds no Fsm, so types already present are
  // not registered a second time.
  if (reg.FindByCppType(typeid(ludomat::Fsm)) == nullptr) ludomat::RegisterMachineTypes(reg);
  fuzzing::RegisterFuzzTypes(reg);
  ludomat::InstallActionRebuild();
  fuzzing::MarkBaseEvents();
  return 0;
}

namespace {
// The rebuild's errors are expected here: they are recorded, not printed, and dropped
// after each input.
std::shared_ptr<engine::RecordingLogSink>& Log() {
  // A local static, so recording starts at the first call and later calls return the same sink.
  static std::shared_ptr<engine::RecordingLogSink> sink = engine::Debug::Record();
  return sink;
}
}  // namespace

// Parses the text once, then takes the value through two passes of read, build and load. Refused
// input returns early; a failure shows as an abort, either for an exception out of the load or for
// a null entry among the rebuilt actions.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Called for its effect: the first call starts the recording before the reader or the rebuild
  // can log.
  Log();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ludomat::SceneJsonReader reader("fuzz.json");
  nlohmann::json value;
  try {
    value = reader.Parse(text);
  } catch (const ludomat::SceneJsonError&) {
    return 0;
  }
  for (const std::int32_t version : {1, 2}) {
    // A store of its own for each machine: the rebuild may rewrite it.
    std::shared_ptr<ludomat::ActionParamData> store;
    // Only the read is covered here, so an exception from it means refused input, while one from
    // LoadActions below counts as a failure.
    try {
      store = ludomat::ActionDataJson::Read(value, reader, "ActionData");
    } catch (const ludomat::SceneJsonError&) {
      return 0;
    } catch (const engine::rt::Exception&) {
      return 0;
    }
    auto fsm = std::make_shared<ludomat::Fsm>();
    fsm->DataVersion = version;
    // The machine's only float variable set up here, so a stored name can either match "speed" or
    // match nothing.
    fsm->Variables->FloatVariables = {std::make_shared<ludomat::FsmFloat>("speed")};
    // The state gets a raw pointer to its machine, so the machine has to outlive it.
    auto state = std::make_shared<ludomat::FsmState>(fsm.get());
    state->Name = "Fuzz";
    // LoadActions takes no argument, so the store has to be in place on the state before the call.
    state->ActionData = store;
    fsm->States = {state};
    try {
      state->LoadActions();
    } catch (const std::exception&) {
      std::abort();  // the rebuild reports every error itself
    }
    // Rebuilt actions store again (what a rewrite does), whatever they hold.
    for (const auto& action : state->Actions)
      if (action == nullptr) std::abort();
    // Leaves the local pointer as the harness's remaining hold on the state. Locals go in reverse
    // order, so the state is released while its machine still exists, rather than from within the
    // machine's destruction.
    fsm->States.clear();
  }
  // Both machines are out of scope by now. With a mark of 20 events and 3 added by this input, the
  // list is cut from 23 back to 20.
  fuzzing::ForgetNewEvents();
  Log()->Clear();
  return 0;
}
