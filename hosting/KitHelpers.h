#pragma once
// The kit's helper types and relay components: what lets ordinary scene components name
// events, event targets, machines and machine variables, and send events into machines.
//
//   LudomatEventRef            an event by name; Send delivers it to a LudomatEventTarget
//                              from a sender host (by default one process-wide sender
//                              object, made on first use and again after it is gone)
//   LudomatEventTarget         the owner's object (0), a given object (1), all machines (2)
//                              or a given host (3)
//   LudomatEventSender         a component that sends its configured event
//   LudomatFsmTarget           a host found once by object and machine name (or given)
//   LudomatFsmVariableTarget   the variables of such a host, of a given host, or the globals
//   LudomatFsmVariableRef      one variable of such a target by name, with typed reads
//   LudomatHelperSettings      a settings asset with a name registry
//   LudomatFsmBroadcaster      sends an event name to every host its object had at wake-up
//   LudomatStateEventBehaviour the state behaviour an animator calls on state enter and
//                              exit: sends its enter or exit event with its text as data
//
// Nothing in the action library uses these types; scene data and engine callbacks reach
// them.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmObject.h"
#include "core/SimpleVariables.h"
#include "core/VariableType.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/runtime/Attribute.h"
#include "engine/runtime/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/ScriptableObject.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine
namespace engine::rt {
class Type;
class TypeRegistry;
}  // namespace engine::rt

namespace ludomat {

class FsmVariableSet;
class LudomatFSM;
class NamedVariable;

class LudomatEventTarget : public engine::rt::Object {
 public:
  enum Kind : int { OwnerObject = 0, GivenObject = 1, AllMachines = 2, GivenHost = 3 };

  int kind = OwnerObject;
  engine::Ref<engine::GameObject> gameObject;
  bool includeChildren = true;
  engine::Ref<LudomatFSM> fsmComponent;

  LudomatEventTarget() = default;
  explicit LudomatEventTarget(bool children) : includeChildren(children) {}
  LudomatEventTarget(int targetKind, bool children) : kind(targetKind), includeChildren(children) {}

  // The kind's name; kind 1 adds the object's name; kinds 0 and 1 whether children count.
  std::string ToString() const override;
};

class LudomatEventRef : public engine::rt::Object {
 public:
  std::string eventName;
  // The name given at construction.
  std::string defaultName;

  LudomatEventRef() = default;
  explicit LudomatEventRef(std::string name) : eventName(name), defaultName(std::move(name)) {}

  // Sends the event to the target from the sender (none: the process-wide sender, made
  // when missing, also when there is no target). Always true.
  bool Send(const engine::Ref<LudomatFSM>& sender, const LudomatEventTarget* target) const;
  std::string ToString() const override;

  // The process-wide sender host (none until the first send without a sender).
  static engine::Ref<LudomatFSM>& SharedSender();
};

class LudomatEventSender : public engine::MonoBehaviour {
 public:
  std::shared_ptr<LudomatEventTarget> eventTarget = std::make_shared<LudomatEventTarget>(0, false);
  std::shared_ptr<LudomatEventRef> event = std::make_shared<LudomatEventRef>();
  bool debug = false;

  // Registered as a script method, so messages by name ("Send") reach it.
  void Send();
};

class LudomatFsmTarget : public engine::rt::Object {
 public:
  // 2: the host is given directly; any other value: a lookup by object and machine name.
  int kind = 0;
  engine::Ref<engine::GameObject> gameObject;
  std::string fsmName;
  engine::Ref<LudomatFSM> fsmComponent;
  bool initialized = false;

  LudomatFsmTarget() = default;
  explicit LudomatFsmTarget(int targetKind) : kind(targetKind) {}

  // Initialises (once, in play mode), then gives the host.
  engine::Ref<LudomatFSM> FsmComponent();
  void setFsmComponent(const engine::Ref<LudomatFSM>& host) { fsmComponent = host; }
  void Init();
};

class LudomatFsmVariableTarget : public engine::rt::Object {
 public:
  // 2: the global variables; 3: a given host; any other value: a lookup by object and name.
  int kind = 0;
  engine::Ref<engine::GameObject> gameObject;
  std::string fsmName;
  engine::Ref<LudomatFSM> fsmComponent;
  FsmVariableSet* variables = nullptr;
  bool initialized = false;

  LudomatFsmVariableTarget() = default;
  explicit LudomatFsmVariableTarget(int targetKind) : kind(targetKind) {}

  void Initialize(bool force = false);
  FsmVariableSet* Variables();
  engine::Ref<LudomatFSM> FsmComponent();
  void setFsmComponent(const engine::Ref<LudomatFSM>& host) { fsmComponent = host; }
  bool IsValid();
};

class LudomatFsmVariableRef : public engine::rt::Object {
 public:
  // 0: any kind; 1 to 15: the kinds 0 to 14, shifted by one.
  int kindFilter = 0;
  VariableType resolvedKind = VariableType::Unknown;
  std::string variableName;
  std::string fallbackName;
  bool initialized = false;
  bool unresolved = true;
  std::string effectiveName;
  FsmVariableSet* variables = nullptr;
  std::shared_ptr<NamedVariable> variableFound;

  LudomatFsmVariableRef() = default;
  explicit LudomatFsmVariableRef(int filter) : kindFilter(filter) {}
  explicit LudomatFsmVariableRef(std::string fallback) : fallbackName(std::move(fallback)) {}
  LudomatFsmVariableRef(int filter, std::string fallback) : kindFilter(filter), fallbackName(std::move(fallback)) {}

  // Finds the variable of the effective name (the variable name, else the fallback) among
  // the target's variables of every kind; true when found.
  bool Initialize(LudomatFsmVariableTarget& target);

  // The variable as its kind, when the filter allows the kind and the variable is of it;
  // otherwise an engine-log error and none. Each is fetched once and kept.
  std::shared_ptr<FsmFloat> FsmFloatVariable() { return Typed<FsmFloat>(VariableType::Float); }
  std::shared_ptr<FsmInt> FsmIntVariable() { return Typed<FsmInt>(VariableType::Int); }
  std::shared_ptr<FsmBool> FsmBoolVariable() { return Typed<FsmBool>(VariableType::Bool); }
  std::shared_ptr<FsmGameObject> FsmGameObjectVariable() { return Typed<FsmGameObject>(VariableType::GameObject); }
  std::shared_ptr<FsmColor> FsmColorVariable() { return Typed<FsmColor>(VariableType::Color); }
  std::shared_ptr<FsmMaterial> FsmMaterialVariable() { return Typed<FsmMaterial>(VariableType::Material); }
  std::shared_ptr<FsmObject> FsmObjectVariable() { return Typed<FsmObject>(VariableType::Object); }
  std::shared_ptr<FsmQuaternion> FsmQuaternionVariable() { return Typed<FsmQuaternion>(VariableType::Quaternion); }
  std::shared_ptr<FsmRect> FsmRectVariable() { return Typed<FsmRect>(VariableType::Rect); }
  std::shared_ptr<FsmString> FsmStringVariable() { return Typed<FsmString>(VariableType::String); }
  std::shared_ptr<FsmTexture> FsmTextureVariable() { return Typed<FsmTexture>(VariableType::Texture); }
  std::shared_ptr<FsmVector2> FsmVector2Variable() { return Typed<FsmVector2>(VariableType::Vector2); }
  std::shared_ptr<FsmVector3> FsmVector3Variable() { return Typed<FsmVector3>(VariableType::Vector3); }
  std::shared_ptr<FsmArray> FsmArrayVariable() { return Typed<FsmArray>(VariableType::Array); }
  std::shared_ptr<FsmEnum> FsmEnumVariable() { return Typed<FsmEnum>(VariableType::Enum); }
  const std::shared_ptr<NamedVariable>& NamedVariableFound() const { return variableFound; }

  // n - 1 for a filter n of 0 to 15 (0 gives Unknown); Unknown for any other value.
  static VariableType KindOfFilter(int filter);

 private:
  template <class V>
  std::shared_ptr<V> Typed(VariableType kind);
  // One cached variable per kind, by kind code.
  std::array<std::shared_ptr<NamedVariable>, 15> cache_;
};

class LudomatHelperSettings : public engine::ScriptableObject {
 public:
  bool enabled = true;
  std::map<std::string, std::vector<std::string>> nameTable;

  // Records itself as the current instance and as its own self reference.
  void OnEnable() override;

  // The current instance's self reference; none without one (or once destroyed).
  static engine::Ref<LudomatHelperSettings> Instance();
  static void setInstance(const engine::Ref<LudomatHelperSettings>& instance);
  // True without an instance, else the instance's flag.
  static bool Enabled();
  // Appends the name to the key's list (both cut before the separator's first character).
  static void RegisterName(std::string_view key, std::string_view name);
  // Registers the type's full name under each listed base type it derives from, then the
  // text under the type's full name.
  static void RegisterType(const engine::rt::Type* type, std::string_view text);

 private:
  // Does not own: an asset that held itself would never go away.
  std::weak_ptr<LudomatHelperSettings> selfReference_;
};

class LudomatFsmBroadcaster : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<LudomatFSM>> fsmComponents;

  // Collects the host components of its object, in component order.
  void Awake() override;
  // Sends the name to each host collected at wake-up.
  void Send(const std::string& eventName);
};

class LudomatStateEventBehaviour : public engine::StateMachineBehaviour {
 public:
  bool debug = false;
  std::shared_ptr<LudomatEventTarget> eventTarget = std::make_shared<LudomatEventTarget>();
  std::shared_ptr<LudomatEventRef> enterEvent = std::make_shared<LudomatEventRef>();
  std::shared_ptr<LudomatEventRef> exitEvent = std::make_shared<LudomatEventRef>();
  std::string text;

  // Called by the animator when its state is entered or left.
  void OnStateEnter(const engine::Ref<engine::Component>& animator, const engine::AnimatorStateInfo* stateInfo,
                    int layerIndex) override;
  void OnStateExit(const engine::Ref<engine::Component>& animator, const engine::AnimatorStateInfo* stateInfo,
                   int layerIndex) override;

 private:
  void Relay(const engine::Ref<engine::Component>& animator, const LudomatEventRef& fsmEvent, std::string_view what);
};

// ---- attributes and markers (for editors; nothing at run time reads them) ---------------

class LudomatFieldHintAttribute final : public engine::rt::Attribute {
 public:
  int firstKind;
  int secondKind;
  int option;
  int count;

  LudomatFieldHintAttribute(int a, int b, int c, int d) : firstKind(a), secondKind(b), option(c), count(d) {}
  // The shorter forms: the option defaults to 0, the count to 20, the second kind to the first.
  static LudomatFieldHintAttribute KindOptionCount(int a, int c, int d) { return {a, a, c, d}; }
  static LudomatFieldHintAttribute KindOption(int a, int c) { return {a, a, c, 20}; }
  static LudomatFieldHintAttribute KindsCount(int a, int b, int d) { return {a, b, 0, d}; }
  static LudomatFieldHintAttribute Kinds(int a, int b) { return {a, b, 0, 20}; }
  static LudomatFieldHintAttribute KindCount(int a, int d) { return {a, a, 0, d}; }
  explicit LudomatFieldHintAttribute(int a) : LudomatFieldHintAttribute(a, a, 0, 20) {}
};

class EventTargetFieldAttribute final : public engine::rt::Attribute {
 public:
  std::string field;
  explicit EventTargetFieldAttribute(std::string name) : field(std::move(name)) {}
};

class LudomatIntAttributeA final : public engine::rt::Attribute {
 public:
  int value;
  explicit LudomatIntAttributeA(int v) : value(v) {}
};

class LudomatIntAttributeB final : public engine::rt::Attribute {
 public:
  int value;
  explicit LudomatIntAttributeB(int v) : value(v) {}
};

class LudomatMarkerAttribute final : public engine::rt::Attribute {};
class LudomatMarkerComponent final : public engine::MonoBehaviour {};
class LudomatPlainClassA final : public engine::rt::Object {};
class LudomatPlainClassB final : public engine::rt::Object {};
class LudomatPlainClassC final : public engine::rt::Object {};

// Registers the helper types (after the host component).
void RegisterKitHelperTypes(engine::rt::TypeRegistry& reg);

}  // namespace ludomat
