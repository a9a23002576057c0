#pragma once
// Script-control and object actions: call a registered method of a component or a static
// method of a registered class by name, read or write a member path of an object, get a
// component into an object variable and set an object variable.
//
// Only registered public members of registered types are reachable: names come from
// scene data and are looked up on the type service, never anywhere else.
//
// CallMethod and CallStaticMethod look their method up once and keep it while the
// behaviour (or class name) and the method name stay the same; an every-frame call then
// reuses the kept method and its argument array, so the frame does no lookup and, for
// value arguments, allocates nothing for the array itself.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmProperty.h"
#include "core/FsmStateAction.h"
#include "core/FsmVariable.h"
#include "core/FunctionCallParams.h"
#include "engine/player/ScriptMessages.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/runtime/Box.h"

namespace engine {
class Behaviour;
class Component;
class MonoBehaviour;
}  // namespace engine
namespace engine::rt {
class MethodInfo;
class Type;
class TypeRegistry;
}  // namespace engine::rt

namespace ludomat::actions {

// Calls a public method (instance or static) of the behaviour's class whose parameter
// types are exactly the kinds of the parameters list; the returned value goes to result.
class CallMethod final : public FsmStateAction {
 public:
  Var<FsmObject> behaviour;
  Var<FsmString> methodName;
  std::vector<std::shared_ptr<FsmVariable>> parameters;
  std::shared_ptr<FsmVariable> result;
  bool everyFrame = false;
  bool manualEditorLayout = false;  // editor only

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

  // How many times the method was looked up on the type service (a cache refresh).
  std::size_t LookupCount() const noexcept { return lookups_; }

 private:
  void DoMethodCall();
  bool NeedToUpdateCache() const;
  bool DoCache();

  // The cache key: the behaviour's value and variable name, the method name's text and
  // variable name as they were at the last refresh.
  bool cached_ = false;
  engine::Ref<engine::Object> cachedBehaviour_;
  std::string cachedBehaviourVariable_;
  std::string cachedMethodName_;
  std::string cachedMethodVariable_;
  const engine::rt::Type* cachedType_ = nullptr;
  const engine::rt::MethodInfo* cachedMethod_ = nullptr;
  std::vector<const engine::rt::Type*> cachedParameterTypes_;
  std::vector<engine::rt::Box> parametersArray_;
  std::string errorString_;
  std::size_t lookups_ = 0;
};

// Calls a public static method of the class named by className.
class CallStaticMethod final : public FsmStateAction {
 public:
  Var<FsmString> className;
  Var<FsmString> methodName;
  std::vector<std::shared_ptr<FsmVariable>> parameters;
  std::shared_ptr<FsmVariable> result;
  bool everyFrame = false;

  void OnEnter() override;
  void OnUpdate() override;

  std::size_t LookupCount() const noexcept { return lookups_; }

 private:
  void DoMethodCall();
  bool DoCache();

  const engine::rt::Type* cachedType_ = nullptr;
  std::string cachedClassName_;
  std::string cachedMethodName_;
  bool methodCached_ = false;
  const engine::rt::MethodInfo* cachedMethod_ = nullptr;
  std::vector<engine::rt::Box> parametersArray_;
  std::string errorString_;
  std::size_t lookups_ = 0;
};

// Reads a member path of an object into the path's value variable of the member's kind.
class GetProperty final : public FsmStateAction {
 public:
  GetProperty();
  std::shared_ptr<FsmProperty> propertyPath;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
};

// Writes the path's value variable of the member's kind into a member path of an object.
class SetProperty final : public FsmStateAction {
 public:
  SetProperty();
  std::shared_ptr<FsmProperty> propertyPath;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
};

// Stores the target's component of the store variable's object type (none when it has
// none).
class GetComponent final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmObject> storeComponent;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoGetComponent();
};

// Object variable := object value.
class SetObjectValue final : public FsmStateAction {
 public:
  Var<FsmObject> objectVariable;
  Var<FsmObject> objectValue;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
};

// Sends a message by name (engine::ScriptMessages) with the function call's argument of
// the kind its parameter-kind text names (a text no kind has: no argument).
// Where SendMessage sends: the object, the object and its parents, the object and its
// children.
enum class MessageType : std::int32_t { SendMessage = 0, SendMessageUpwards = 1, BroadcastMessage = 2 };

class SendMessage final : public FsmStateAction {
 public:

  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  MessageType delivery = MessageType::SendMessage;
  engine::SendMessageOptions options = engine::SendMessageOptions::DontRequireReceiver;
  std::shared_ptr<FunctionCallParams> functionCall = std::make_shared<FunctionCallParams>();

  void Reset() override;
  void OnEnter() override;
};

// Adds a component of the script's type to the target; removeOnExit destroys it at exit.
class AddScript final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> script;
  Var<FsmBool> removeOnExit = false;

  void Reset() override;
  void OnEnter() override;
  void OnExit() override;

 private:
  engine::Ref<engine::Component> addedComponent_;
};

// Enables or disables a behaviour of the target (the component given, else the first of
// the named type); resetOnExit sets the opposite at exit.
class EnableBehaviour final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> behaviour;
  engine::Ref<engine::Component> component;
  Var<FsmBool> enable = true;
  Var<FsmBool> resetOnExit = true;

  void Reset() override;
  void OnEnter() override;
  void OnExit() override;

 private:
  engine::Ref<engine::Behaviour> behaviour_;
};

// Invokes a method of the target's behaviour after a delay, once or repeating;
// cancelOnExit cancels it at exit.
class InvokeMethod final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> behaviour;
  Var<FsmString> methodName = std::string();
  Var<FsmFloat> delay;
  Var<FsmBool> repeating = false;
  Var<FsmFloat> repeatDelay = 1.0f;
  Var<FsmBool> cancelOnExit = false;

  void Reset() override;
  void OnEnter() override;
  void OnExit() override;

 private:
  engine::Ref<engine::MonoBehaviour> component_;
};

// Starts a coroutine of the target's behaviour by name, with the function call's argument
// of the kind its parameter-kind text names; stopOnExit stops it at exit.
class StartCoroutine final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> behaviour;
  std::shared_ptr<FunctionCallParams> functionCall = std::make_shared<FunctionCallParams>();
  bool stopOnExit = false;

  void Reset() override;
  void OnEnter() override;
  void OnExit() override;

 private:
  engine::Ref<engine::MonoBehaviour> component_;
};

void RegisterScriptControlActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
