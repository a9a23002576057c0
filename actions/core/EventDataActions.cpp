/*
 * Moves data along with events through two stores that all machines share: the typed slots of
 * Fsm::EventData and the named properties table. A sender fills one of them in a state's OnEnter
 * before it sends its event, and the receiver reads it back in the state that the event leads to.
 * The stores hold one set of values at a time, so a second writer that runs before the reader
 * replaces what the first one left. The remaining actions read the last transition's event name,
 * redirect the machine's events or merely hold parameters.
 */
#include "actions/core/EventDataActions.h"

#include <exception>
#include <string>
#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "core/Fsm.h"
#include "core/FsmEventData.h"
#include "core/FsmHost.h"
#include "core/FsmTransition.h"
#include "engine/player/Debug.h"
#include "engine/player/Engine.h"
#include "engine/runtime/Collections.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionCategory.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"
#include "hosting/LudomatUtils.h"

namespace ludomat::actions {

namespace rt = engine::rt;

// Returns the slot itself and not a copy of the pointer, so SetEventProperties can put a new table
// in by assignment. The slot is empty until then and after an engine reset.
std::shared_ptr<rt::Hashtable>& EventProperties::Table() {
  // The lambda runs once, on the first call, so just one reset hook is added however often Table
  // is called.
  static std::shared_ptr<rt::Hashtable>* table = [] {
    auto* slot = new std::shared_ptr<rt::Hashtable>();
    // The hook empties the slot but does not delete it, so the address it captured stays valid for
    // later resets. A reader that still holds the old table through its own shared pointer can go
    // on using it.
    engine::Engine::AddResetHook([slot] { slot->reset(); });
    return slot;
  }();
  return *table;
}

namespace {

// The key's text; an unset entry is the empty text.
std::string KeyText(const Var<FsmString>& key) { return key ? key->ValueOrEmpty() : std::string(); }

}  // namespace

// ---- SetEventData -----------------------------------------------------------------------

void SetEventData::Reset() {
  // Each value starts as a none variable and not as a null pointer; a none value is written as its
  // kind's empty value in OnEnter.
  gameObjectValue = NoneVar<FsmGameObject>();
  intValue = NoneVar<FsmInt>();
  floatValue = NoneVar<FsmFloat>();
  stringValue = NoneVar<FsmString>();
  boolValue = NoneVar<FsmBool>();
  vector2Value = NoneVar<FsmVector2>();
  vector3Value = NoneVar<FsmVector3>();
  rectValue = NoneVar<FsmRect>();
  quaternionValue = NoneVar<FsmQuaternion>();
  colorValue = NoneVar<FsmColor>();
  materialValue = NoneVar<FsmMaterial>();
  textureValue = NoneVar<FsmTexture>();
  objectValue = NoneVar<FsmObject>();
}

void SetEventData::OnEnter() {
  // The ludomat:: prefix is needed because plain Fsm here names the action's own machine, not the
  // class that holds the shared data.
  FsmEventData& data = *ludomat::Fsm::EventData;
  // Every typed slot is written, given or not. If only intValue is set to 5, the bool slot becomes
  // false and the text slot empty, even if an earlier sender had filled them. SentByFsm is left
  // alone.
  data.BoolValue = ValueOf(boolValue);
  data.IntValue = ValueOf(intValue);
  data.FloatValue = ValueOf(floatValue);
  data.Vector2Value = ValueOf(vector2Value);
  data.Vector3Value = ValueOf(vector3Value);
  data.StringValue = TextOf(stringValue);
  data.GameObjectValue = ValueOf(gameObjectValue);
  data.RectValue = ValueOf(rectValue);
  data.QuaternionValue = ValueOf(quaternionValue);
  // A colour that is not given becomes opaque black, with alpha 1, so this slot spells out its
  // empty value instead of using ValueOf. Given also protects the read through the pointer.
  data.ColorValue = Given(colorValue) ? colorValue->Value : engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
  data.MaterialValue = ValueOf(materialValue);
  data.TextureValue = ValueOf(textureValue);
  data.ObjectValue = ValueOf(objectValue);
  Finish();
}

// ---- GetEventInfo -----------------------------------------------------------------------

void GetEventInfo::Reset() {
  // With none variables as the start, a designer picks just the slots of interest and the rest
  // have nowhere to be stored.
  storeSentByGameObject = NoneVar<FsmGameObject>();
  storeSentByFsmName = NoneVar<FsmString>();
  storeBoolData = NoneVar<FsmBool>();
  storeIntData = NoneVar<FsmInt>();
  storeFloatData = NoneVar<FsmFloat>();
  storeVector2Data = NoneVar<FsmVector2>();
  storeVector3Data = NoneVar<FsmVector3>();
  storeStringData = NoneVar<FsmString>();
  storeGameObjectData = NoneVar<FsmGameObject>();
  storeRectData = NoneVar<FsmRect>();
  storeQuaternionData = NoneVar<FsmQuaternion>();
  storeMaterialData = NoneVar<FsmMaterial>();
  storeTextureData = NoneVar<FsmTexture>();
  storeColorData = NoneVar<FsmColor>();
  storeObjectData = NoneVar<FsmObject>();
}

void GetEventInfo::OnEnter() {
  const FsmEventData& data = *ludomat::Fsm::EventData;
  // The sender is null for an event from outside any machine, so it has to be tested before its
  // object and name are read.
  if (data.SentByFsm != nullptr) {
    SetResult(storeSentByGameObject, data.SentByFsm->GetGameObject());
    SetResult(storeSentByFsmName, std::optional<std::string>(data.SentByFsm->Name));
  } else {
    // Writes empty results instead of skipping them; otherwise the variables would still name the
    // sender of an earlier event.
    SetResult(storeSentByGameObject, engine::Ref<engine::GameObject>());
    SetResult(storeSentByFsmName, std::optional<std::string>(std::string()));
  }
  SetResult(storeBoolData, data.BoolValue);
  SetResult(storeIntData, data.IntValue);
  SetResult(storeFloatData, data.FloatValue);
  SetResult(storeVector2Data, data.Vector2Value);
  SetResult(storeVector3Data, data.Vector3Value);
  // Text variables hold an optional string, so the slot's plain text is wrapped before it is
  // stored.
  SetResult(storeStringData, std::optional<std::string>(data.StringValue));
  SetResult(storeGameObjectData, data.GameObjectValue);
  SetResult(storeRectData, data.RectValue);
  SetResult(storeQuaternionData, data.QuaternionValue);
  SetResult(storeMaterialData, data.MaterialValue);
  SetResult(storeTextureData, data.TextureValue);
  SetResult(storeColorData, data.ColorValue);
  SetResult(storeObjectData, data.ObjectValue);
  Finish();
}

// ---- SetEventProperties, GetEventProperties ---------------------------------------------

void SetEventProperties::Reset() {
  // Starts with one blank row. Keys and values are paired by index, so the two lists are given the
  // same length.
  keys.assign(1, Var<FsmString>());
  values.assign(1, nullptr);
}

void SetEventProperties::OnEnter() {
  auto table = std::make_shared<rt::Hashtable>();
  // Assigning the new table drops the slot's hold on the previous one, so keys from an earlier
  // sender cannot leak into this set. The local pointer refers to the same table, so the entries
  // added below are visible through the slot.
  EventProperties::Table() = table;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // The lists may differ in length. With three keys and two values, the third key is paired with
    // a null variable instead of reading past the end; spare values without a key are ignored.
    const FsmVariable* value = i < values.size() ? values[i].get() : nullptr;
    // The key is boxed text, and GetEventProperties builds its keys in the same way, so the two
    // must stay alike for a lookup to match. An unset key is stored under the empty text.
    table->Set(rt::Box(KeyText(keys[i])), LudomatUtils::GetValueFromFsmVar(Fsm, value));
  }
  Finish();
}

void GetEventProperties::Reset() {
  keys.assign(1, Var<FsmString>());
  values.assign(1, nullptr);
}

void GetEventProperties::OnEnter() {
  // The whole reading is inside the try, so one failure ends the loop. If the second of three rows
  // fails, the first variable keeps its new value and the third is not touched.
  try {
    const std::shared_ptr<rt::Hashtable> table = EventProperties::Table();
    // A missing table is raised as an exception so that it takes the same path to the log as a
    // failed conversion.
    if (!table) throw rt::InvalidOperationException(std::string(texts::kNoEventProperties));
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const rt::Box key(KeyText(keys[i]));
      // Tests for the key before Get, so an absent key is told apart from a key whose stored value
      // is null.
      if (!table->ContainsKey(key)) continue;
      const FsmVariable* value = i < values.size() ? values[i].get() : nullptr;
      LudomatUtils::ApplyValueToFsmVar(Fsm, value, table->Get(key));
    }
  } catch (const std::exception& failure) {
    engine::Debug::Log(std::string(texts::kGetEventPropertiesFailed) + failure.what());
  }
  // Placed after the handler, so the action finishes on success and on a logged failure alike.
  Finish();
}

// ---- GetLastEvent, SetEventTarget, FsmEventOptions --------------------------------------

void GetLastEvent::Reset() { storeEventName = NoneVar<FsmString>(); }

void GetLastEvent::OnEnter() {
  // The transition is null in a state entered without one, so the fixed text is chosen before
  // EventName could be called on it.
  const auto& transition = Fsm->LastTransition;
  SetResult(storeEventName,
            std::optional<std::string>(transition ? transition->EventName() : std::string(texts::kNoLastEvent)));
  Finish();
}

void SetEventTarget::OnEnter() {
  // Set before Finish, because finishing the state's last action can send FINISHED, which should
  // already go to the new target.
  Fsm->EventTarget = eventTarget;
  Finish();
}

// Apart from the field defaults, this is the only behaviour the class adds, so its parameters have
// no effect at run time.
void FsmEventOptions::Reset() {
  fsmComponent.reset();
  gameObject = NoneVar<FsmGameObject>();
  fsmName = std::string();
  sendToChildren = false;
  broadcastToAll = false;
}

// ---- registration -----------------------------------------------------------------------

void RegisterEventDataActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  // These lambdas build a fresh attribute for each use, so no attribute object is shared between
  // registrations.
  const auto category = [] { return ActionCategoryAttribute(ActionCategory::StateMachine); };
  const auto store = [] { return ParamEditorHintAttribute(ParamEditorHint::Variable); };

  reg.type<SetEventData>(ns, "SetEventData")
      .base<FsmStateAction>()
      .attributes(category())
      .field("gameObjectValue", &SetEventData::gameObjectValue)
      .field("intValue", &SetEventData::intValue)
      .field("floatValue", &SetEventData::floatValue)
      .field("stringValue", &SetEventData::stringValue)
      .field("boolValue", &SetEventData::boolValue)
      .field("vector2Value", &SetEventData::vector2Value)
      .field("vector3Value", &SetEventData::vector3Value)
      .field("rectValue", &SetEventData::rectValue)
      .field("quaternionValue", &SetEventData::quaternionValue)
      .field("colorValue", &SetEventData::colorValue)
      .field("materialValue", &SetEventData::materialValue)
      .field("textureValue", &SetEventData::textureValue)
      .field("objectValue", &SetEventData::objectValue);
  // The store() hint marks a field as one to be filled from a variable, as these fields receive
  // results and a constant could not hold them.
  reg.type<GetEventInfo>(ns, "GetEventInfo")
      .base<FsmStateAction>()
      .attributes(category())
      .field("storeSentByGameObject", &GetEventInfo::storeSentByGameObject, store())
      .field("storeSentByFsmName", &GetEventInfo::storeSentByFsmName, store())
      .field("storeBoolData", &GetEventInfo::storeBoolData, store())
      .field("storeIntData", &GetEventInfo::storeIntData, store())
      .field("storeFloatData", &GetEventInfo::storeFloatData, store())
      .field("storeVector2Data", &GetEventInfo::storeVector2Data, store())
      .field("storeVector3Data", &GetEventInfo::storeVector3Data, store())
      .field("storeStringData", &GetEventInfo::storeStringData, store())
      .field("storeGameObjectData", &GetEventInfo::storeGameObjectData, store())
      .field("storeRectData", &GetEventInfo::storeRectData, store())
      .field("storeQuaternionData", &GetEventInfo::storeQuaternionData, store())
      .field("storeMaterialData", &GetEventInfo::storeMaterialData, store())
      .field("storeTextureData", &GetEventInfo::storeTextureData, store())
      .field("storeColorData", &GetEventInfo::storeColorData, store())
      .field("storeObjectData", &GetEventInfo::storeObjectData, store());
  reg.type<SetEventProperties>(ns, "SetEventProperties")
      .base<FsmStateAction>()
      .attributes(category())
      .field("keys", &SetEventProperties::keys)
      .field("values", &SetEventProperties::values);
  // Only values carries the variable hint: the keys are texts to look up, while the values are
  // what gets written.
  reg.type<GetEventProperties>(ns, "GetEventProperties")
      .base<FsmStateAction>()
      .attributes(category())
      .field("keys", &GetEventProperties::keys)
      .field("values", &GetEventProperties::values, store());
  reg.type<GetLastEvent>(ns, "GetLastEvent")
      .base<FsmStateAction>()
      .attributes(category())
      .field("storeEventName", &GetLastEvent::storeEventName, store());
  reg.type<SetEventTarget>(ns, "SetEventTarget")
      .base<FsmStateAction>()
      .attributes(category())
      .field("eventTarget", &SetEventTarget::eventTarget);
  // The fields are registered even though the action does nothing with them, so their settings can
  // still be held by name.
  reg.type<FsmEventOptions>(ns, "FsmEventOptions")
      .base<FsmStateAction>()
      .attributes(category())
      .field("fsmComponent", &FsmEventOptions::fsmComponent)
      .field("gameObject", &FsmEventOptions::gameObject)
      .field("fsmName", &FsmEventOptions::fsmName, ParamEditorHintAttribute(ParamEditorHint::FsmName))
      .field("sendToChildren", &FsmEventOptions::sendToChildren)
      .field("broadcastToAll", &FsmEventOptions::broadcastToAll);
}

}  // namespace ludomat::actions
