#pragma once
// Debug actions: write a text or a variable's value to the machine log (and, with the
// base's switch, to the engine log), draw debug lines and rays every update, draw a gizmo
// shape at an object in the gizmo pass, switch the machine's state label, or carry a
// comment. Logging goes through ActionUtil::DebugLog, which writes only while machine
// logging is on: in the running game these actions only finish.

#include <cstdint>
#include <memory>
#include <string>

#include "actions/foundation/CompareHelpers.h"
#include "core/FsmEnum.h"
#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/FsmVariable.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

enum class LogLevel : std::int32_t { Info = 0, Warning = 1, Error = 2 };
enum class DebugShape : std::int32_t { Sphere = 0, Cube = 1, WireSphere = 2, WireCube = 3 };

// The base of the value-logging actions: the switch that also sends the entry to the
// engine log.
class BaseLogAction : public FsmStateAction {
 public:
  bool alsoToEngineLog = false;
  void Reset() override;

 protected:
  // Logs at the level with the switch, then finishes.
  void LogAndFinish(LogLevel level, std::string_view text);
};

// Nothing for an empty text.
class DebugLog final : public BaseLogAction {
 public:
  LogLevel logLevel = LogLevel::Info;
  Var<FsmString> text = std::string();
  void Reset() override;
  void OnEnter() override;
};

// The variable's name, the separator and its value's text; the none text when the
// variable is not given.
template <class V>
class DebugValue final : public BaseLogAction {
 public:
  LogLevel logLevel = LogLevel::Info;
  Var<V> variable;
  void Reset() override;
  void OnEnter() override;
};
using DebugBool = DebugValue<FsmBool>;
using DebugInt = DebugValue<FsmInt>;
using DebugFloat = DebugValue<FsmFloat>;
using DebugEnum = DebugValue<FsmEnum>;
using DebugVector3 = DebugValue<FsmVector3>;
using DebugGameObject = DebugValue<FsmGameObject>;
using DebugObject = DebugValue<FsmObject>;

// The holder's debug text.
class DebugFsmVariable final : public BaseLogAction {
 public:
  LogLevel logLevel = LogLevel::Info;
  std::shared_ptr<FsmVariable> variable = std::make_shared<FsmVariable>();
  void Reset() override;
  void OnEnter() override;
};

// As the value loggers, never to the engine log.
class DebugVector2 final : public FsmStateAction {
 public:
  LogLevel logLevel = LogLevel::Info;
  Var<FsmVector2> vector2Variable;
  void Reset() override;
  void OnEnter() override;
};

// Every update, from the from point to the to point (each an object, a position, or a
// position offset by the object); never finishes.
class DrawDebugLine final : public FsmStateAction {
 public:
  Var<FsmGameObject> fromObject = NoneVar<FsmGameObject>();
  Var<FsmVector3> fromPosition = NoneVar<FsmVector3>();
  Var<FsmGameObject> toObject = NoneVar<FsmGameObject>();
  Var<FsmVector3> toPosition = NoneVar<FsmVector3>();
  Var<FsmColor> color = engine::Color(1, 1, 1, 1);
  void Reset() override;
  void OnUpdate() override;
};

class DrawDebugRay final : public FsmStateAction {
 public:
  Var<FsmGameObject> fromObject = NoneVar<FsmGameObject>();
  Var<FsmVector3> fromPosition = NoneVar<FsmVector3>();
  Var<FsmVector3> direction = NoneVar<FsmVector3>();
  Var<FsmColor> color = engine::Color(1, 1, 1, 1);
  void Reset() override;
  void OnUpdate() override;
};

// In the gizmo pass, a shape of the colour at the object; never finishes.
class DebugDrawShape final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  DebugShape shape = DebugShape::Sphere;
  Var<FsmColor> color = engine::Color(0.5f, 0.5f, 0.5f, 1);
  Var<FsmFloat> radius = 1.0f;
  Var<FsmVector3> size = engine::Vector3(1, 1, 1);
  void Reset() override;
  void OnDrawActionGizmos() override;
};

class DrawStateLabel final : public FsmStateAction {
 public:
  Var<FsmBool> showLabel = true;
  void Reset() override;
  void OnEnter() override;
};

// For designers only: finishes at once.
class Comment final : public FsmStateAction {
 public:
  std::string comment;
  void Reset() override;
  void OnEnter() override;
};

void RegisterDebugActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
