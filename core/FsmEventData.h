#pragma once
// FsmEventData: what travels with an event: the sending machine, state and action, and
// the typed values the sender set. One current instance exists (Fsm::EventData); every
// send fills its three sender fields and leaves the typed values as the last sender set
// them. A delayed event copies it when created and installs the copy while it sends.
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

  FsmEventData() = default;
  // Copies every field; references are shared.
  FsmEventData(const FsmEventData& source) = default;
  FsmEventData& operator=(const FsmEventData& source) = default;

  // Three engine log lines naming the sending machine, state and action's type.
  void DebugLog() const;
};

}  // namespace ludomat
