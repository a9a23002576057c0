#pragma once
// FsmEventData: what travels with an event: the sending machine, state and action, and
// the typed values the sender set. One current instance exists (Fsm::EventData); every
// send fills its three sender fields and leaves the typed values as the last sender set
// them. A delayed event copies it when created and installs the copy while it sends.
// The host component stores the arguments of the legacy network messages here before it
// sends their built-in events.
//
// The sender fields are non-owning: a machine, state or action that goes away clears
// itself from the current event data.

#include <cstdint>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/net/MasterServerEvent.h"
#include "engine/net/NetworkConnectionError.h"
#include "engine/net/NetworkDisconnection.h"
#include "engine/net/NetworkMessageInfo.h"
#include "engine/net/NetworkPlayer.h"
#include "engine/runtime/Object.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class Object;
}  // namespace engine

namespace ludomat {

class Fsm;
class FsmState;
class FsmStateAction;

class FsmEventData : public engine::rt::Object {
 public:
  Fsm* SentByFsm = nullptr;
  FsmState* SentByState = nullptr;
  FsmStateAction* SentByAction = nullptr;
  bool BoolValue = false;
  std::int32_t IntValue = 0;
  float FloatValue = 0.0f;
  engine::Vector2 Vector2Value;
  engine::Vector3 Vector3Value;
  std::string StringValue;
  engine::Quaternion QuaternionValue;
  engine::Rect RectValue;
  engine::Color ColorValue;
  engine::Ref<engine::Object> ObjectValue;
  engine::Ref<engine::GameObject> GameObjectValue;
  // Materials and textures are engine objects; the render layer gives them their classes.
  engine::Ref<engine::Object> MaterialValue;
  engine::Ref<engine::Object> TextureValue;
  // Arguments of the legacy network messages: the player that connected or disconnected,
  // why the server connection ended, why a connection failed, the info of an
  // instantiation and the master server's report.
  engine::NetworkPlayer PlayerValue;
  engine::NetworkDisconnection DisconnectionValue{};
  engine::NetworkConnectionError ConnectionErrorValue{};
  engine::NetworkMessageInfo MessageInfoValue;
  engine::MasterServerEvent MasterServerEventValue{};

  FsmEventData() = default;
  // Copies every field; references are shared.
  FsmEventData(const FsmEventData& source) = default;
  FsmEventData& operator=(const FsmEventData& source) = default;

  // Three engine log lines naming the sending machine, state and action's type.
  void DebugLog() const;
};

}  // namespace ludomat
