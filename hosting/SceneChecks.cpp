#include "hosting/SceneChecks.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Fsm.h"
#include "core/FsmEventTarget.h"
#include "core/FsmLabels.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/FsmTransition.h"
#include "core/FsmVariableSet.h"
#include "core/NamedVariable.h"
#include "core/SimpleVariables.h"
#include "engine/player/Debug.h"
#include "engine/player/InputManager.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/ActionCategory.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/LudomatFSM.h"
#include "hosting/LudomatGUI.h"
#include "hosting/SceneCheckTexts.h"

namespace ludomat {
namespace {

namespace rt = engine::rt;
using texts::checks::Quote;

// The machine names of each object of the file.
using MachineNames = std::map<const engine::GameObject*, std::vector<std::string>>;

// Where a finding is: the place of the machine, state and action, and what the checks of
// one machine share. The place's text is made only for a finding (most actions have none).
struct Place {
  const LoadedMachine& loaded;
  const Fsm& fsm;
  const MachineNames& names;
  const std::string& statePrefix;  // "<file>: objects[3] \"Name\" : Machine : State : "
  std::size_t index;
  const FsmStateAction& action;

  // "<state prefix>action 2 Type : "
  std::string prefix() const {
    return statePrefix + "action " + std::to_string(index) + " " + labels::StripNamespace(action.ToString()) + " : ";
  }
};

void Warn(const std::string& text) { engine::Debug::LogWarning(text); }

// A machine-name parameter whose object is fixed in the file: the owner, or an object
// given by reference rather than through a variable. Objects of other files are not known.
void CheckMachineName(const Place& place, const std::string& param, const FsmOwnerRef* owner, const FsmString* name) {
  if (owner == nullptr || name == nullptr || name->UseVariable || !name->Value || name->Value->empty()) return;
  const engine::GameObject* object = nullptr;
  if (owner->OwnerOption == 0) {
    object = place.loaded.gameObject.get();
  } else {
    const FsmGameObject* variable = owner->GameObject.get();
    if (variable == nullptr || variable->UseVariable || !variable->Value.exists()) return;
    object = variable->Value.get();
  }
  const auto machines = place.names.find(object);
  if (machines == place.names.end()) return;
  for (const std::string& machine : machines->second)
    if (machine == *name->Value) return;
  std::string list;
  for (const std::string& machine : machines->second) list += (list.empty() ? "" : ", ") + Quote(machine);
  Warn(place.prefix() + texts::checks::MachineNameUnknown(param, *name->Value, object->name(), list));
}

bool IsEngineObject(const rt::Object* object) { return dynamic_cast<const engine::Object*>(object) != nullptr; }

// A fixed input axis name (an action's `axisName`, `horizontalAxis` or `verticalAxis`)
// that the input manager does not have: reading it raises every frame.
void CheckAxisName(const Place& place, const std::string& param, const rt::Box& value) {
  if (param != "axisName" && param != "horizontalAxis" && param != "verticalAxis") return;
  const auto* name = value.Kind() == rt::BoxKind::Object ? dynamic_cast<const FsmString*>(value.AsObject().get()) : nullptr;
  if (name == nullptr || name->UseVariable || !name->Value || name->Value->empty()) return;
  if (engine::InputManager::Find(*name->Value) != nullptr) return;
  std::string axes;
  std::set<std::string> listed;
  for (const engine::InputAxis& axis : engine::InputManager::axes())
    if (listed.insert(axis.name).second) axes += (axes.empty() ? "" : ", ") + Quote(axis.name);
  Warn(place.prefix() + texts::checks::AxisUnknown(param, *name->Value, axes));
}

// A parameter's value: a variable it names, an event target that names a machine, and
// the parts of records and lists, a few levels down. `param` is the parameter's path: the
// parts add their names to it and take them off again.
void CheckValue(const Place& place, std::string& param, const rt::Box& value, int depth) {
  if (value.Kind() != rt::BoxKind::Object || depth > 3) return;
  const rt::Object* object = value.AsObject().get();
  if (const auto* variable = dynamic_cast<const NamedVariable*>(object)) {
    if (variable->UsesVariable() && place.fsm.Variables && !place.fsm.Variables->FindVariable(variable->Name))
      Warn(place.prefix() + texts::checks::VariableUnknown(param, variable->Name));
    return;
  }
  const std::size_t length = param.size();
  if (const auto* target = dynamic_cast<const FsmEventTarget*>(object)) {
    if (target->target == EventTargetKind::GameObjectFsm)
      CheckMachineName(place, param + ".fsmName", target->gameObject.get(), target->fsmName.get());
  }
  if (const auto* array = dynamic_cast<const rt::Array*>(object)) {
    for (std::int32_t i = 0; i < array->Length(); ++i) {
      param.append("[").append(std::to_string(i)).append("]");
      CheckValue(place, param, array->GetValue(i), depth + 1);
      param.resize(length);
    }
    return;
  }
  if (IsEngineObject(object)) return;
  const rt::Type& type = rt::TypeRegistry::Instance().TypeOfObject(*object);
  for (const rt::FieldInfo* field : type.GetFields()) {
    param.append(".").append(field->Name());
    CheckValue(place, param, field->GetValue(value), depth + 1);
    param.resize(length);
  }
}

// An action's parameters; a send by machine name (an owner reference, a machine name and
// an event) is checked against the machines of its object.
void CheckAction(const Place& place, const std::shared_ptr<FsmStateAction>& action) {
  const rt::Box boxed(action);
  const rt::Type& type = rt::TypeRegistry::Instance().TypeOfObject(*action);
  const FsmOwnerRef* owner = nullptr;
  const FsmString* machineName = nullptr;
  bool sends = false;
  std::string param;
  for (const rt::FieldInfo* field : type.GetFields()) {
    const rt::Box value = field->GetValue(boxed);
    param.assign(field->Name());
    CheckValue(place, param, value, 0);
    CheckAxisName(place, field->Name(), value);
    const rt::Object* object = value.Kind() == rt::BoxKind::Object ? value.AsObject().get() : nullptr;
    if (field->Name() == "gameObject") owner = dynamic_cast<const FsmOwnerRef*>(object);
    else if (field->Name() == "fsmName") machineName = dynamic_cast<const FsmString*>(object);
    else if (field->Name() == "eventName" || field->Name() == "sendEvent") sends = true;
  }
  if (sends) CheckMachineName(place, "fsmName", owner, machineName);
}

// An action of the GUI families that draws in the GUI pass (not one that only forwards the
// hook, such as a sub-machine runner).
bool IsGuiAction(const FsmStateAction& action) {
  if ((action.OverriddenHooks() & FsmStateAction::kGUIHook) == 0) return false;
  const rt::Type& type = rt::TypeRegistry::Instance().TypeOfObject(action);
  for (const auto& attribute : type.GetCustomAttributes()) {
    if (const auto* category = dynamic_cast<const ActionCategoryAttribute*>(attribute.get()))
      return category->Category() == ActionCategoryName(ActionCategory::GUI) ||
             category->Category() == ActionCategoryName(ActionCategory::GUILayout);
  }
  return false;
}

// What a file's machines ask of the GUI: the place of the first action with a GUI hook in
// a machine that takes its GUI from the scene's LudomatGUI (not from a forwarding
// component), and whether an action makes that component when it runs (EnableGUI).
struct GuiUse {
  std::string firstGuiAction;
  bool makesGui = false;
};

void CheckMachine(const LoadedMachine& loaded, const MachineNames& names, GuiUse& gui) {
  const Fsm* fsm = loaded.host != nullptr ? loaded.host->FsmPtr() : nullptr;
  if (fsm == nullptr) return;
  const std::string machinePrefix = loaded.place + " : " + fsm->Name + " : ";
  std::set<std::string> stateNames;
  std::set<std::string> reported;
  for (const auto& state : fsm->States) {
    if (!state) continue;
    if (!stateNames.insert(state->Name).second && reported.insert(state->Name).second)
      Warn(machinePrefix + texts::checks::StateNameTwice(state->Name));
  }
  if (!fsm->StartState.empty() && stateNames.count(fsm->StartState) == 0)
    Warn(machinePrefix + texts::checks::StartStateUnknown(fsm->StartState));
  for (const auto& transition : fsm->GlobalTransitions)
    if (transition && stateNames.count(transition->ToState) == 0)
      Warn(machinePrefix + texts::checks::GlobalTransitionUnknown(transition->EventName(), transition->ToState));
  for (const auto& state : fsm->States) {
    if (!state) continue;
    const std::string statePrefix = machinePrefix + state->Name + " : ";
    for (const auto& transition : state->Transitions)
      if (transition && stateNames.count(transition->ToState) == 0)
        Warn(statePrefix + texts::checks::TransitionUnknown(transition->EventName(), transition->ToState));
    // The actions exist once the machine is initialised (an inactive object's is not yet).
    if (!fsm->Initialized) continue;
    const auto& actions = state->Actions;
    for (std::size_t i = 0; i < actions.size(); ++i) {
      if (!actions[i]) continue;
      const Place place{loaded, *fsm, names, statePrefix, i, *actions[i]};
      CheckAction(place, actions[i]);
      if (gui.firstGuiAction.empty() && !fsm->HandleOnGUI && IsGuiAction(*actions[i])) gui.firstGuiAction = place.prefix();
      if (!gui.makesGui && labels::StripNamespace(actions[i]->ToString()) == "EnableGUI") gui.makesGui = true;
    }
  }
}

}  // namespace

void CheckLoadedMachines(const std::vector<LoadedMachine>& machines) {
  MachineNames names;
  for (const LoadedMachine& loaded : machines) {
    auto& list = names[loaded.gameObject.get()];
    if (loaded.host != nullptr && loaded.host->FsmPtr() != nullptr) list.push_back(loaded.host->FsmPtr()->Name);
  }
  GuiUse gui;
  for (const LoadedMachine& loaded : machines) CheckMachine(loaded, names, gui);
  // GUI actions with no LudomatGUI to run them, in this file or already in the scene: once
  // per file, at the first of them.
  if (gui.firstGuiAction.empty() || gui.makesGui || engine::Object::FindObjectOfType<LudomatGUI>().exists()) return;
  for (const LoadedMachine& loaded : machines)
    if (loaded.gameObject.exists() && loaded.gameObject->GetComponent<LudomatGUI>().exists()) return;
  Warn(gui.firstGuiAction + texts::checks::NoGuiComponent());
}

}  // namespace ludomat
