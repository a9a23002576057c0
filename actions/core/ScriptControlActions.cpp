/*
 * Lets state machine states call methods by name, copy properties and object references, send
 * messages, and add, enable, schedule or start scripts on a target object. The two method callers
 * keep the method they looked up and compare its key with their current settings before a call; an
 * exception from the call is logged and does not leave the action. The message and coroutine
 * actions take their argument from tables that map a kind text to a variable. Adding, enabling,
 * scheduling and coroutine actions keep the component they worked on in a member, so that their
 * exit step can undo the work when set to.
 */
#include "actions/core/ScriptControlActions.h"

#include <exception>
#include <unordered_map>
#include <string>
#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "core/Fsm.h"
#include "core/FsmArray.h"
#include "engine/player/Application.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/player/ScriptInvokes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentByName.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/GameObject.h"
#include "hosting/ActionCategory.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"
#include "hosting/ReflectionUtil.h"

namespace ludomat::actions {

namespace rt = engine::rt;

namespace {

// The system types of the parameters' kinds, in order (an unknown kind as none, which
// matches no method).
void CollectParameterTypes(const std::vector<std::shared_ptr<FsmVariable>>& parameters,
                           std::vector<const rt::Type*>& types) {
  // The result is positional: types[i] belongs to parameters[i], and a null entry still takes its
  // place, so that the method lookup sees the right number of arguments.
  types.clear();
  for (const auto& parameter : parameters) types.push_back(parameter ? parameter->RealType() : nullptr);
}

// An empty list passes, which lets a method without parameters be looked up. One null type is
// enough to fail, and the callers then skip GetMethod altogether.
bool AllKnown(const std::vector<const rt::Type*>& types) {
  for (const rt::Type* t : types)
    if (t == nullptr) return false;
  return true;
}

// An array variable's items in a new array of the parameter's element type; the boxed
// value unchanged when the parameter is no array or an item does not fit.
rt::Box ArrayArgument(const FsmVariable& parameter, const rt::Type* parameterType) {
  // The box has to stay alive through the whole function, because items below is a bare pointer
  // into the object it holds.
  rt::Box value = parameter.GetValue();
  const rt::Type* element = parameterType != nullptr ? parameterType->GetElementType() : nullptr;
  const auto* items = dynamic_cast<const rt::Array*>(value.AsObject().get());
  if (element == nullptr || items == nullptr) return value;
  // The items go into a separate array, so the variable's own array is not changed. With three
  // items of which the second does not fit, the loop stops at i = 1, the half-filled array is
  // dropped and the original box is returned. An empty array passes the loop and gives an empty
  // array of the element type.
  auto converted = rt::Array::CreateInstance(*element, items->Length());
  for (std::int32_t i = 0; i < items->Length(); ++i)
    if (!converted->TrySetValue(items->GetValue(i), i)) return value;
  return rt::Box(std::move(converted));
}

// Calls the method, reporting a failure (a raised error, an argument that does not fit)
// in the engine log; the machine goes on. None when the call failed or returns nothing.
rt::Box InvokeContained(const rt::MethodInfo& method, rt::Box& target, std::span<const rt::Box> args) {
  // Both callers run inside OnEnter or OnUpdate, so nothing thrown by the called method may pass
  // this point. The arguments are a span over the caller's own array, which must not be resized
  // while the call runs.
  try {
    return method.Invoke(target, args);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string(texts::kMethodCallFailed) + method.Name() + ": " + e.what());
  } catch (...) {
    // Something thrown that is not a std::exception carries no text to read, so only the method's
    // name can be logged.
    engine::Debug::LogError(std::string(texts::kMethodCallFailed) + method.Name());
  }
  return {};
}

// An unset variable and a variable without a name both give the empty string, so the cache key
// does not tell them apart by name.
std::string VariableNameOf(const Var<FsmString>& v) { return v ? v->Name : std::string(); }

}  // namespace

// ---- CallMethod -----------------------------------------------------------------------

void CallMethod::Reset() {
  // Only the public settings are reset. The cache stays as it is, and NeedToUpdateCache compares
  // its key with the new settings at the next call.
  behaviour.reset();
  methodName.reset();
  parameters.clear();
  result.reset();
  everyFrame = false;
  manualEditorLayout = false;
}

void CallMethod::OnEnter() {
  // Each entry starts from empty boxes, which lets go of argument values held since the last time
  // the state ran. DoMethodCall later sizes the array to the method it found.
  parametersArray_.assign(parameters.size(), rt::Box());
  DoMethodCall();
  if (!everyFrame) Finish();
}

void CallMethod::OnUpdate() { DoMethodCall(); }

// Compares the present settings with the key stored by DoCache. Names count as well as values:
// switching to another variable that holds the same object or the same text still forces a lookup.
bool CallMethod::NeedToUpdateCache() const {
  if (!cached_) return true;
  if (!(cachedBehaviour_ == (behaviour ? behaviour->Value : engine::Ref<engine::Object>()))) return true;
  if (cachedBehaviourVariable_ != (behaviour ? behaviour->Name : std::string())) return true;
  if (cachedMethodName_ != TextOf(methodName)) return true;
  return cachedMethodVariable_ != VariableNameOf(methodName);
}

// Looks the method up afresh and stores the key it was looked up for. A false return leaves
// cachedMethod_ null, and DoMethodCall relies on that to recognise a remembered failure.
bool CallMethod::DoCache() {
  ++lookups_;
  cachedType_ = nullptr;
  cachedMethod_ = nullptr;
  cachedParameterTypes_.clear();
  errorString_.clear();
  // The key is stored before anything is checked, so a failed lookup is remembered too. As long as
  // the key holds, later calls neither repeat the lookup nor log the same error again.
  cached_ = true;
  cachedBehaviour_ = behaviour ? behaviour->Value : engine::Ref<engine::Object>();
  cachedBehaviourVariable_ = behaviour ? behaviour->Name : std::string();
  cachedMethodName_ = TextOf(methodName);
  cachedMethodVariable_ = VariableNameOf(methodName);

  if (!cachedBehaviour_.exists()) {
    if (behaviour && behaviour->UsesVariable() && !engine::Application::isPlaying()) return false;
    errorString_ += texts::kInvalidBehaviour;
    return false;
  }
  // The type comes from the object itself and not from the variable's declared type, so methods of
  // the actual class can be found. This pointer and the method pointer are kept between frames, so
  // the registry's entries have to outlive them.
  cachedType_ = &rt::TypeRegistry::Instance().TypeOfObject(*cachedBehaviour_.ptr());
  std::vector<const rt::Type*> types;
  CollectParameterTypes(parameters, types);
  // A null or unknown parameter makes the lookup count as failed, and the error below then names
  // the method even though the parameter list was the cause.
  if (AllKnown(types)) cachedMethod_ = cachedType_->GetMethod(cachedMethodName_, types, rt::kPublicMembers);
  if (cachedMethod_ == nullptr) {
    errorString_ += std::string(texts::kInvalidMethod) + cachedMethodName_ + std::string(texts::kInvalidNameEnd);
    return false;
  }
  // These types serve each later call twice: they give the number of argument slots, and they tell
  // ArrayArgument which element type to build.
  cachedParameterTypes_ = cachedMethod_->GetParameterTypes();
  return true;
}

void CallMethod::DoMethodCall() {
  // A missing target ends the action without a log entry and before the cache is touched. If the
  // same object is set again later, the method already found can still be used.
  if (!behaviour || !behaviour->Value.exists()) {
    Finish();
    return;
  }
  if (NeedToUpdateCache() && !DoCache()) {
    if (!errorString_.empty()) engine::Debug::LogError(errorString_);
    Finish();
    return;
  }
  if (cachedMethod_ == nullptr) {
    // An earlier refresh failed and its key still holds: nothing to call.
    Finish();
    return;
  }
  // The argument array has one slot per parameter of the method found for these kinds.
  parametersArray_.resize(cachedParameterTypes_.size());
  // Both limits are needed, because the list is public and may have changed in length since the
  // lookup. With two method parameters and three list entries only the first two are passed.
  for (std::size_t i = 0; i < cachedParameterTypes_.size() && i < parameters.size(); ++i) {
    FsmVariable& parameter = *parameters[i];
    // The update has to come before the value is read, and both branches below read it through
    // GetValue.
    parameter.UpdateValue();
    parametersArray_[i] = parameter.Type() == VariableType::Array ? ArrayArgument(parameter, cachedParameterTypes_[i])
                                                                   : parameter.GetValue();
  }
  // The cached reference equals the current behaviour here, since a difference would have caused a
  // refresh above. The box needs a name because InvokeContained takes the target by non-const
  // reference.
  rt::Box target = rt::Box::From(cachedBehaviour_);
  rt::Box returned = InvokeContained(*cachedMethod_, target, parametersArray_);
  // The result is also set after a failed call or a method that returns nothing; returned is then
  // an empty box.
  if (result && !result->IsNone() && result->Type() != VariableType::Unknown) result->SetValue(returned);
}

// ---- CallStaticMethod -----------------------------------------------------------------

void CallStaticMethod::OnEnter() {
  parametersArray_.assign(parameters.size(), rt::Box());
  DoMethodCall();
  if (!everyFrame) Finish();
}

void CallStaticMethod::OnUpdate() { DoMethodCall(); }

// Unlike CallMethod's lookup, this one does not remember a failure. The class name is stored once
// the class is found, but the method name and methodCached_ are set only when the method is found
// too.
bool CallStaticMethod::DoCache() {
  ++lookups_;
  const std::string name = TextOf(className);
  cachedType_ = ReflectionUtil::GetGlobalType(name);
  if (cachedType_ == nullptr) {
    errorString_ += std::string(texts::kInvalidClass) + name + std::string(texts::kInvalidNameEnd);
    return false;
  }
  // Stored before the method is searched for. If that search fails, methodCached_ is false and
  // forces a new lookup although the class name already matches.
  cachedClassName_ = name;
  std::vector<const rt::Type*> types;
  CollectParameterTypes(parameters, types);
  const std::string method = TextOf(methodName);
  cachedMethod_ = AllKnown(types) ? cachedType_->GetMethod(method, types, rt::BindingFlags::Public | rt::BindingFlags::Static)
                                  : nullptr;
  if (cachedMethod_ == nullptr) {
    // The method name stays unset, so the next call looks it up again.
    methodCached_ = false;
    errorString_ += std::string(texts::kInvalidMethod) + method + std::string(texts::kInvalidNameEnd);
    return false;
  }
  cachedMethodName_ = method;
  methodCached_ = true;
  return true;
}

void CallStaticMethod::DoMethodCall() {
  // The test covers an unset variable, a variable without a value and an empty text. It also makes
  // the dereference of the class name further down valid.
  if (!className || !className->Value || className->Value->empty()) {
    Finish();
    return;
  }
  if (!methodCached_ || cachedClassName_ != *className->Value || cachedMethodName_ != TextOf(methodName)) {
    // DoCache only appends to the text, so without this clearing a second failure would log the
    // first message again in front of its own.
    errorString_.clear();
    if (!DoCache()) {
      engine::Debug::LogError(errorString_);
      Finish();
      return;
    }
  }
  // The method pointer is not null here: methodCached_ becomes true only after DoCache has passed
  // its null test, and a failed lookup has already returned.
  parametersArray_.resize(cachedMethod_->ParameterCount());
  for (std::size_t i = 0; i < parametersArray_.size() && i < parameters.size(); ++i) {
    parameters[i]->UpdateValue();
    parametersArray_[i] = parameters[i]->GetValue();
  }
  // A static method has no instance, so an empty box stands in for the target that InvokeContained
  // expects by reference.
  rt::Box none;
  rt::Box returned = InvokeContained(*cachedMethod_, none, parametersArray_);
  if (result && result->Type() != VariableType::Unknown) result->SetValue(returned);
}

// ---- GetProperty, SetProperty ---------------------------------------------------------

namespace {
// The direction flag is set here for both actions, so the constructors and Reset cannot differ in
// it: false for reading, true for writing.
std::shared_ptr<FsmProperty> NewPropertyPath(bool setter) {
  auto path = std::make_shared<FsmProperty>();
  path->setProperty = setter;
  return path;
}
}  // namespace

GetProperty::GetProperty() : propertyPath(NewPropertyPath(false)) {}
SetProperty::SetProperty() : propertyPath(NewPropertyPath(true)) {}

void GetProperty::Reset() {
  // Reset makes a new path object instead of clearing the old one, so another holder of the old
  // pointer keeps it unchanged.
  propertyPath = NewPropertyPath(false);
  everyFrame = false;
}

void GetProperty::OnEnter() {
  // The step handed over is OnUpdate itself, so entry and later frames run the same code.
  EveryFrame::Enter(*this, everyFrame, [this] { OnUpdate(); });
}

void GetProperty::OnUpdate() {
  if (propertyPath) propertyPath->GetValue();
}

void SetProperty::Reset() {
  propertyPath = NewPropertyPath(true);
  everyFrame = false;
}

void SetProperty::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { OnUpdate(); });
}

void SetProperty::OnUpdate() {
  if (propertyPath) propertyPath->SetValue();
}

// ---- GetComponent, SetObjectValue -----------------------------------------------------

void GetComponent::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  storeComponent = NoneVar<FsmObject>();
  everyFrame = false;
}

void GetComponent::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoGetComponent(); });
}

void GetComponent::OnUpdate() { DoGetComponent(); }

void GetComponent::DoGetComponent() {
  if (!storeComponent) return;
  const engine::Ref<engine::GameObject> go = Fsm->GetOwnerDefaultTarget(gameObject.get());
  // Without a target the function returns before the write, and the store variable keeps its old
  // value. That differs from a target that exists but lacks the component, which empties the
  // variable below.
  if (!go.exists() || storeComponent->IsNone()) return;
  const rt::Type* type = storeComponent->ObjectType();
  engine::Ref<engine::Component> found;
  if (type != nullptr) {
    // The test asks whether the wanted type can hold the component's actual type, so a component
    // of a derived class matches as well.
    found = go->GetComponent([type](const engine::Component& c) {
      return type->IsAssignableFrom(rt::TypeRegistry::Instance().TypeOfObject(c));
    });
  }
  // The write also happens when nothing was found or the variable has no object type, so that no
  // reference from an earlier search remains.
  storeComponent->Value = found.as<engine::Object>();
}

void SetObjectValue::Reset() {
  objectVariable.reset();
  objectValue.reset();
  everyFrame = false;
}

void SetObjectValue::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { OnUpdate(); });
}

void SetObjectValue::OnUpdate() {
  // Both variables must be set or nothing is written. An empty reference in objectValue is copied
  // like any other and so clears objectVariable.
  if (objectVariable && objectValue) objectVariable->Value = objectValue->Value;
}

// ---- SendMessage ----------------------------------------------------------------------

namespace {

using CallParameter = std::shared_ptr<NamedVariable> (*)(const FunctionCallParams&);

// The call's fields have different variable types, which one table could not hold directly. Each
// instantiation reads one field and returns it as the common base, so all of them share the
// CallParameter signature.
template <auto Member>
std::shared_ptr<NamedVariable> ParameterOf(const FunctionCallParams& call) {
  return (call.*Member).shared();
}

// The message's parameter kinds, numbered as the message action reads them (0: none).
const std::unordered_map<std::string_view, CallParameter>& MessageKinds() {
  // Built once, at first use. The keys are views and not copies, so the texts they point to must
  // outlive the table. The null entry for the none kind matters: it marks a known kind without an
  // argument, which ArgumentOf treats differently from a text it cannot find.
  static const std::unordered_map<std::string_view, CallParameter> kinds = {
      {texts::kCallKindNone, nullptr},
      {texts::kCallKindBool, &ParameterOf<&FunctionCallParams::BoolParameter>},
      {texts::kCallKindInt, &ParameterOf<&FunctionCallParams::IntParameter>},
      {texts::kCallKindFloat, &ParameterOf<&FunctionCallParams::FloatParameter>},
      {texts::kCallKindString, &ParameterOf<&FunctionCallParams::StringParameter>},
      {texts::kCallKindVector2, &ParameterOf<&FunctionCallParams::Vector2Parameter>},
      {texts::kCallKindVector3, &ParameterOf<&FunctionCallParams::Vector3Parameter>},
      {texts::kCallKindRect, &ParameterOf<&FunctionCallParams::RectParameter>},
      {texts::kCallKindGameObject, &ParameterOf<&FunctionCallParams::GameObjectParameter>},
      {texts::kCallKindMaterial, &ParameterOf<&FunctionCallParams::MaterialParameter>},
      {texts::kCallKindTexture, &ParameterOf<&FunctionCallParams::TextureParameter>},
      {texts::kCallKindColor, &ParameterOf<&FunctionCallParams::ColorParameter>},
      {texts::kCallKindQuaternion, &ParameterOf<&FunctionCallParams::QuaternionParameter>},
      {texts::kCallKindObject, &ParameterOf<&FunctionCallParams::ObjectParameter>},
      {texts::kCallKindEnum, &ParameterOf<&FunctionCallParams::EnumParameter>},
      {texts::kCallKindArray, &ParameterOf<&FunctionCallParams::ArrayParameter>},
  };
  return kinds;
}

// The coroutine's parameter kinds: no colour, enumeration or array argument.
const std::unordered_map<std::string_view, CallParameter>& CoroutineKinds() {
  static const std::unordered_map<std::string_view, CallParameter> kinds = [] {
    // The auto makes a copy, so the erasures do not touch the message table. A kind added to
    // MessageKinds is accepted for coroutines as well, unless it is also erased here.
    auto all = MessageKinds();
    all.erase(texts::kCallKindColor);
    all.erase(texts::kCallKindEnum);
    all.erase(texts::kCallKindArray);
    return all;
  }();
  return kinds;
}

// The argument the call's kind text names in the table; false for a text it lacks.
bool ArgumentOf(const FunctionCallParams& call, const std::unordered_map<std::string_view, CallParameter>& kinds,
                rt::Box& argument) {
  // Emptied first, so the caller never sees an old value. The argument stays empty with a true
  // return for the none kind and for a variable that is not set; only an unknown text gives false.
  argument = rt::Box();
  const auto found = kinds.find(call.ParameterType);
  if (found == kinds.end()) return false;
  if (found->second == nullptr) return true;
  const std::shared_ptr<NamedVariable> parameter = found->second(call);
  if (parameter) argument = parameter->RawValue();
  return true;
}

// The target's first component of the type named (subclasses included), when it is a C.
template <class C>
engine::Ref<C> NamedComponent(const engine::GameObject& go, const std::string& typeName) {
  const rt::Type* type = ReflectionUtil::GetGlobalType(typeName);
  if (type == nullptr) return {};
  const engine::Ref<engine::Component> found = go.GetComponent([type](const engine::Component& c) {
    return type->IsAssignableFrom(rt::TypeRegistry::Instance().TypeOfObject(c));
  });
  // Only the first component that matches the named type is converted. The search does not go on
  // to a later match when that one is no C.
  return found.as<C>();
}

}  // namespace

void SendMessage::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  delivery = MessageType::SendMessage;
  options = engine::SendMessageOptions::DontRequireReceiver;
  functionCall = std::make_shared<FunctionCallParams>();
}

void SendMessage::OnEnter() {
  const engine::Ref<engine::GameObject> go = Fsm->GetOwnerDefaultTarget(gameObject.get());
  if (go.exists() && functionCall) {
    rt::Box argument;
    // The return value is not used on purpose of delivery: a message with an unknown kind text is
    // still sent, with an empty argument. StartCoroutine treats the same case differently and
    // starts nothing.
    ArgumentOf(*functionCall, MessageKinds(), argument);
    const std::string& name = functionCall->FunctionName;
    switch (delivery) {
      case MessageType::SendMessage: engine::ScriptMessages::SendMessage(*go, name, argument, options); break;
      case MessageType::SendMessageUpwards:
        engine::ScriptMessages::SendMessageUpwards(*go, name, argument, options);
        break;
      case MessageType::BroadcastMessage: engine::ScriptMessages::BroadcastMessage(*go, name, argument, options); break;
    }
  }
  // Reached on every path, so a missing target or call description does not hold the state up.
  Finish();
}

// ---- AddScript, EnableBehaviour -------------------------------------------------------

void AddScript::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  script.reset();
}

void AddScript::OnEnter() {
  const engine::Ref<engine::GameObject> go = Fsm->GetOwnerDefaultTarget(gameObject.get());
  const std::string name = TextOf(script);
  // Assigned on each entry, also when the target is missing, so OnExit can only act on the
  // component of the latest entry.
  addedComponent_ = go.exists() ? engine::ComponentByName::AddComponent(*go, ReflectionUtil::GetGlobalType(name), name)
                                : engine::Ref<engine::Component>();
  // One message covers both causes, a missing target and a component that could not be added.
  if (!addedComponent_.exists()) LogError(std::string(texts::kAddScriptFailed) + name);
  Finish();
}

void AddScript::OnExit() {
  // The flag is read at exit, so a change made while the state was active counts. The existence
  // test covers a failed add and a component destroyed in the meantime.
  if (ValueOf(removeOnExit) && addedComponent_.exists()) engine::Object::Destroy(addedComponent_.as<engine::Object>());
}

void EnableBehaviour::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  behaviour.reset();
  component = {};
  enable = true;
  resetOnExit = true;
}

void EnableBehaviour::OnEnter() {
  const engine::Ref<engine::GameObject> go = Fsm->GetOwnerDefaultTarget(gameObject.get());
  if (go.exists()) {
    // A component given directly wins, and the type name is then not looked up at all. The name is
    // used only when that reference is empty.
    behaviour_ = component.exists() ? component.as<engine::Behaviour>()
                                    : NamedComponent<engine::Behaviour>(*go, TextOf(behaviour));
    if (!behaviour_.exists()) {
      LogWarning(std::string(texts::kBehaviourMissing) + go->name() + std::string(texts::kBehaviourMissingType) +
                 TextOf(behaviour));
    } else {
      behaviour_->setEnabled(ValueOf(enable));
    }
  }
  Finish();
}

void EnableBehaviour::OnExit() {
  // The exit step writes the opposite of enable and not the state found at entry. With enable
  // true, a behaviour that was already on before the state began is off after it.
  if (behaviour_.exists() && ValueOf(resetOnExit)) behaviour_->setEnabled(!ValueOf(enable));
}

// ---- InvokeMethod, StartCoroutine -----------------------------------------------------

namespace {
// The target's script of the named type; warns in the machine log when it has none.
engine::Ref<engine::MonoBehaviour> ScriptOf(FsmStateAction& action, const engine::GameObject& go,
                                            const Var<FsmString>& behaviour) {
  // Gives an empty reference when the type is unknown, when the target has no such component or
  // when the match is not a script. The warning is the same for all three, and the callers must
  // test the result.
  auto found = NamedComponent<engine::MonoBehaviour>(go, TextOf(behaviour));
  if (!found.exists())
    action.LogWarning(std::string(texts::kBehaviourMissing) + go.name() + std::string(texts::kBehaviourMissingType) +
                      TextOf(behaviour));
  return found;
}
}  // namespace

void InvokeMethod::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  behaviour.reset();
  methodName = std::string();
  delay.reset();
  repeating = false;
  repeatDelay = 1.0f;
  cancelOnExit = false;
}

void InvokeMethod::OnEnter() {
  const engine::Ref<engine::GameObject> go = Fsm->GetOwnerDefaultTarget(gameObject.get());
  if (go.exists()) {
    component_ = ScriptOf(*this, *go, behaviour);
    if (component_.exists()) {
      // The repeat delay is read only in the repeating case; a single call uses the start delay
      // alone.
      if (ValueOf(repeating))
        engine::ScriptInvokes::InvokeRepeating(*component_, TextOf(methodName), ValueOf(delay), ValueOf(repeatDelay));
      else
        engine::ScriptInvokes::Invoke(*component_, TextOf(methodName), ValueOf(delay));
    }
  }
  // The action finishes at once and does not wait for the scheduled call. That is why the script
  // is kept in component_ and cancelling is left to OnExit.
  Finish();
}

void InvokeMethod::OnExit() {
  // The method is cancelled by the name its variable holds at exit, so that text has to stay the
  // same from entry on for both calls to mean the same method.
  if (component_.exists() && ValueOf(cancelOnExit)) engine::ScriptInvokes::CancelInvoke(*component_, TextOf(methodName));
}

void StartCoroutine::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  behaviour.reset();
  functionCall = std::make_shared<FunctionCallParams>();
  stopOnExit = false;
}

void StartCoroutine::OnEnter() {
  const engine::Ref<engine::GameObject> go = Fsm->GetOwnerDefaultTarget(gameObject.get());
  if (go.exists()) {
    component_ = ScriptOf(*this, *go, behaviour);
    rt::Box argument;
    // The order of the tests matters: functionCall is dereferenced only after it was found set. A
    // kind missing from the coroutine table, such as a colour, makes ArgumentOf return false, and
    // no coroutine is started.
    if (component_.exists() && functionCall && ArgumentOf(*functionCall, CoroutineKinds(), argument))
      engine::ScriptInvokes::StartCoroutine(*component_, functionCall->FunctionName, argument);
  }
  Finish();
}

void StartCoroutine::OnExit() {
  // Stops by function name on the script kept at entry, so the target is not resolved a second
  // time and may have changed since.
  if (component_.exists() && stopOnExit && functionCall)
    engine::ScriptInvokes::StopCoroutine(*component_, functionCall->FunctionName);
}

// ---- registration ---------------------------------------------------------------------

void RegisterScriptControlActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(ActionCategory::ScriptControl);
  // Marks the fields that the actions write to, such as result, storeComponent and objectVariable,
  // as ones to be filled with a variable.
  const auto storeHint = ParamEditorHintAttribute(ParamEditorHint::Variable);

  reg.type<CallMethod>(ns, "CallMethod")
      .base<FsmStateAction>()
      .attributes(category)
      .field("behaviour", &CallMethod::behaviour, ParamRequiredAttribute())
      .field("methodName", &CallMethod::methodName, ParamRequiredAttribute())
      .field("parameters", &CallMethod::parameters)
      .field("result", &CallMethod::result, storeHint)
      .field("everyFrame", &CallMethod::everyFrame)
      .field("manualEditorLayout", &CallMethod::manualEditorLayout);
  reg.type<CallStaticMethod>(ns, "CallStaticMethod")
      .base<FsmStateAction>()
      .attributes(category)
      .field("className", &CallStaticMethod::className, ParamRequiredAttribute())
      .field("methodName", &CallStaticMethod::methodName, ParamRequiredAttribute())
      .field("parameters", &CallStaticMethod::parameters)
      .field("result", &CallStaticMethod::result, storeHint)
      .field("everyFrame", &CallStaticMethod::everyFrame);
  reg.type<GetProperty>(ns, "GetProperty")
      .base<FsmStateAction>()
      .attributes(category)
      .field("propertyPath", &GetProperty::propertyPath)
      .field("everyFrame", &GetProperty::everyFrame);
  reg.type<SetProperty>(ns, "SetProperty")
      .base<FsmStateAction>()
      .attributes(category)
      .field("propertyPath", &SetProperty::propertyPath)
      .field("everyFrame", &SetProperty::everyFrame);
  reg.type<GetComponent>(ns, "GetComponent")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &GetComponent::gameObject, ParamRequiredAttribute())
      .field("storeComponent", &GetComponent::storeComponent, ParamRequiredAttribute(), storeHint)
      .field("everyFrame", &GetComponent::everyFrame);
  reg.type<SetObjectValue>(ns, "SetObjectValue")
      .base<FsmStateAction>()
      .attributes(category)
      .field("objectVariable", &SetObjectValue::objectVariable, ParamRequiredAttribute(), storeHint)
      .field("objectValue", &SetObjectValue::objectValue, ParamRequiredAttribute())
      .field("everyFrame", &SetObjectValue::everyFrame);
  // The enumeration is registered with its value names ahead of SendMessage, whose delivery field
  // has this type.
  reg.type<MessageType>(ns, "MessageType")
      .value("SendMessage", MessageType::SendMessage)
      .value("SendMessageUpwards", MessageType::SendMessageUpwards)
      .value("BroadcastMessage", MessageType::BroadcastMessage);
  reg.type<SendMessage>(ns, "SendMessage")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &SendMessage::gameObject, ParamRequiredAttribute())
      .field("delivery", &SendMessage::delivery)
      .field("options", &SendMessage::options)
      .field("functionCall", &SendMessage::functionCall);
  reg.type<AddScript>(ns, "AddScript")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &AddScript::gameObject, ParamRequiredAttribute())
      .field("script", &AddScript::script, ParamRequiredAttribute())
      .field("removeOnExit", &AddScript::removeOnExit);
  // Neither behaviour nor component is marked as required, because OnEnter can work with either
  // one. InvokeMethod and StartCoroutine have only the name to go by, so there it is required.
  reg.type<EnableBehaviour>(ns, "EnableBehaviour")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &EnableBehaviour::gameObject, ParamRequiredAttribute())
      .field("behaviour", &EnableBehaviour::behaviour)
      .field("component", &EnableBehaviour::component)
      .field("enable", &EnableBehaviour::enable, ParamRequiredAttribute())
      .field("resetOnExit", &EnableBehaviour::resetOnExit);
  reg.type<InvokeMethod>(ns, "InvokeMethod")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &InvokeMethod::gameObject, ParamRequiredAttribute())
      .field("behaviour", &InvokeMethod::behaviour, ParamRequiredAttribute())
      .field("methodName", &InvokeMethod::methodName, ParamRequiredAttribute())
      .field("delay", &InvokeMethod::delay)
      .field("repeating", &InvokeMethod::repeating)
      .field("repeatDelay", &InvokeMethod::repeatDelay)
      .field("cancelOnExit", &InvokeMethod::cancelOnExit);
  reg.type<StartCoroutine>(ns, "StartCoroutine")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &StartCoroutine::gameObject, ParamRequiredAttribute())
      .field("behaviour", &StartCoroutine::behaviour, ParamRequiredAttribute())
      .field("functionCall", &StartCoroutine::functionCall)
      .field("stopOnExit", &StartCoroutine::stopOnExit);
}

}  // namespace ludomat::actions
