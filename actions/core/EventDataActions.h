#pragma once
// Event data, properties and target actions: write typed values into the current event
// data before events are sent, read the data of the event that led into the state, pass
// named properties of any variable kind from sender to receiver, read the name of the
// event that caused the last transition, and choose where the state's later events go.
//
// The event data (Fsm::EventData) is one instance shared by every machine; its typed
// slots stay as the last writer left them. The named properties are a second shared
// store: one process-wide table from key to boxed value, which every SetEventProperties
// replaces as a whole (EventProperties; none until the first one runs).

#include <memory>
#include <vector>

#include "core/FsmEvent.h"
#include "core/FsmEventTarget.h"
#include "core/FsmHostRef.h"
#include "core/FsmObject.h"
#include "core/FsmStateAction.h"
#include "core/FsmVariable.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"

namespace engine::rt {
class Hashtable;
class TypeRegistry;
}  // namespace engine::rt

namespace ludomat::actions {

// The process-wide properties table (cleared by every engine reset).
struct EventProperties {
  static std::shared_ptr<engine::rt::Hashtable>& Table();
};

// Copies its thirteen values into the current event data's typed slots; a value that is
// not given writes its kind's empty value.
class SetEventData final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObjectValue;
  Var<FsmInt> intValue;
  Var<FsmFloat> floatValue;
  Var<FsmString> stringValue;
  Var<FsmBool> boolValue;
  Var<FsmVector2> vector2Value;
  Var<FsmVector3> vector3Value;
  Var<FsmRect> rectValue;
  Var<FsmQuaternion> quaternionValue;
  Var<FsmColor> colorValue;
  Var<FsmMaterial> materialValue;
  Var<FsmTexture> textureValue;
  Var<FsmObject> objectValue;

  void Reset() override;
  void OnEnter() override;
};

// Stores the sender of the current event data (its machine's object and name; none and
// the empty text for an event sent from outside any machine) and its typed slots.
class GetEventInfo final : public FsmStateAction {
 public:
  Var<FsmGameObject> storeSentByGameObject;
  Var<FsmString> storeSentByFsmName;
  Var<FsmBool> storeBoolData;
  Var<FsmInt> storeIntData;
  Var<FsmFloat> storeFloatData;
  Var<FsmVector2> storeVector2Data;
  Var<FsmVector3> storeVector3Data;
  Var<FsmString> storeStringData;
  Var<FsmGameObject> storeGameObjectData;
  Var<FsmRect> storeRectData;
  Var<FsmQuaternion> storeQuaternionData;
  Var<FsmMaterial> storeMaterialData;
  Var<FsmTexture> storeTextureData;
  Var<FsmColor> storeColorData;
  Var<FsmObject> storeObjectData;

  void Reset() override;
  void OnEnter() override;
};

// Replaces the properties table by a new one holding, under each key, the current value
// of the value at the same index (a key given twice keeps its last value).
class SetEventProperties final : public FsmStateAction {
 public:
  std::vector<Var<FsmString>> keys;
  std::vector<std::shared_ptr<FsmVariable>> values;

  void Reset() override;
  void OnEnter() override;
};

// Writes the table's value under each key into the variable that the value at the same
// index names, converting between kinds; keys the table lacks leave their variable as it
// is. A failure (no table yet, a value that does not convert) stops the reading, goes to
// the engine log as information, and the action finishes all the same.
class GetEventProperties final : public FsmStateAction {
 public:
  std::vector<Var<FsmString>> keys;
  std::vector<std::shared_ptr<FsmVariable>> values;

  void Reset() override;
  void OnEnter() override;
};

// Stores the name of the event of the machine's last transition, or a fixed text when the
// state was entered without one (the start state).
class GetLastEvent final : public FsmStateAction {
 public:
  Var<FsmString> storeEventName;

  void Reset() override;
  void OnEnter() override;
};

// Makes its target the machine's current event target until the machine next enters a
// state: the events the state's actions send without a target of their own, and the
// built-in events the machine sends (FINISHED among them), go there.
class SetEventTarget final : public FsmStateAction {
 public:
  std::shared_ptr<FsmEventTarget> eventTarget = std::make_shared<FsmEventTarget>();

  void OnEnter() override;
};

// Keeps its parameters and does nothing; it never finishes.
class FsmEventOptions final : public FsmStateAction {
 public:
  FsmHostRef fsmComponent;
  Var<FsmGameObject> gameObject;
  Var<FsmString> fsmName = std::string();
  Var<FsmBool> sendToChildren = false;
  Var<FsmBool> broadcastToAll = false;

  void Reset() override;
};

// Registers the family's actions (Ludomat.Actions.SetEventData ...).
void RegisterEventDataActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
