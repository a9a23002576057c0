/*
 * Delivers a call by method name to the behaviours of one object, of an object and its parents, or
 * of an object and its subtree. The public methods choose which objects to visit, and SendToObject
 * does the work for one of them: it asks ReceiverOf for the matching method of each behaviour's
 * class and invokes it. The counts of receivers are added up and go through Finish, which logs an
 * error when a required receiver was not found.
 */
#include "engine/player/ScriptMessages.h"

#include <span>
#include <string>

#include "engine/player/Debug.h"
#include "engine/player/ObjectMessages.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// The receiving method of a behaviour's class: one parameter the value fits (a none
// value fits a reference parameter), else no parameters; null when the class has neither.
const rt::MethodInfo* ReceiverOf(const rt::Type& type, std::string_view name, const rt::Box& value,
                                 bool& takesValue) {
  // Kept while the search goes on, so an overload that takes the value wins even when a
  // parameterless one comes earlier in the list.
  const rt::MethodInfo* withoutValue = nullptr;
  for (const rt::MethodInfo* m : type.GetMethods(rt::kPublicInstance)) {
    if (m->Name() != name) continue;
    if (m->ParameterCount() == 0) {
      if (withoutValue == nullptr) withoutValue = m;
    } else if (m->ParameterCount() == 1) {
      const rt::Type* parameter = m->GetParameterTypes().front();
      // A none value has no type to test against, so it is matched by the kind of parameter
      // instead; an unknown (null) parameter type never fits.
      const bool fits = value.IsNone() ? (parameter != nullptr && !parameter->IsValueType())
                                       : (parameter != nullptr && parameter->IsInstanceOfType(value));
      if (fits) {
        takesValue = true;
        return m;
      }
    }
  }
  takesValue = false;
  return withoutValue;
}

// Calls the method on every behaviour of one active object; the count of receivers.
int SendToObject(GameObject& target, std::string_view name, const rt::Box& value) {
  int received = 0;
  ObjectMessages::SendToAll(target, [&](MonoBehaviour& receiver) {
    const rt::Type& type = rt::TypeRegistry::Instance().TypeOfObject(receiver);
    bool takesValue = false;
    const rt::MethodInfo* method = ReceiverOf(type, name, value, takesValue);
    if (method == nullptr) return;
    // Invoke takes an untyped pointer, so the receiver is first converted to the type that
    // declares the method, which need not be the behaviour's own class.
    void* object = method->DeclaringType().CastFromObject(&receiver);
    if (object == nullptr) return;
    // Counted before the call, so a receiver that throws still counts and does not lead to a "no
    // receiver" error.
    ++received;
    bool fits = true;
    method->Access().Invoke(object, takesValue ? std::span<const rt::Box>(&value, 1) : std::span<const rt::Box>(), fits);
    if (!fits) throw rt::ArgumentException("The message argument does not fit method '" + method->Name() + "'.");
  });
  return received;
}

int SendDown(GameObject& target, std::string_view name, const rt::Box& value) {
  if (!target.activeInHierarchy()) return 0;
  int received = SendToObject(target, name, value);
  const Ref<Transform> transform = target.transform();
  // The transform and its child count are checked again on each pass, because a receiver may
  // destroy objects or change the hierarchy while the message is under way.
  for (int i = 0; transform.exists() && i < transform->childCount(); ++i) {
    const Ref<GameObject> child = transform->GetChild(i)->gameObject();
    if (child.exists()) received += SendDown(*child, name, value);
  }
  return received;
}

int Finish(int received, std::string_view name, SendMessageOptions options) {
  if (received == 0 && options == SendMessageOptions::RequireReceiver)
    Debug::LogError("SendMessage " + std::string(name) + " has no receiver!");
  return received;
}

}  // namespace

int ScriptMessages::SendMessage(GameObject& target, std::string_view methodName, const rt::Box& value,
                                SendMessageOptions options) {
  const int received = target.activeInHierarchy() ? SendToObject(target, methodName, value) : 0;
  return Finish(received, methodName, options);
}

int ScriptMessages::SendMessageUpwards(GameObject& target, std::string_view methodName, const rt::Box& value,
                                       SendMessageOptions options) {
  int received = 0;
  for (GameObject* go = &target; go != nullptr;) {
    // An inactive object is skipped but the climb goes on: an inactive child under an active
    // parent receives nothing, while the parent still does.
    if (go->activeInHierarchy()) received += SendToObject(*go, methodName, value);
    const Ref<Transform> transform = go->transform();
    const Ref<Transform> parent = transform.exists() ? transform->parent() : Ref<Transform>();
    go = parent.exists() ? parent->gameObject().ptr() : nullptr;
  }
  return Finish(received, methodName, options);
}

int ScriptMessages::BroadcastMessage(GameObject& target, std::string_view methodName, const rt::Box& value,
                                     SendMessageOptions options) {
  // SendDown returns the total of the whole subtree, so a broadcast logs at most one missing
  // receiver error, not one per object.
  return Finish(SendDown(target, methodName, value), methodName, options);
}

}  // namespace engine
