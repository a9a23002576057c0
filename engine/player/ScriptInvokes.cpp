#include "engine/player/ScriptInvokes.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "engine/player/CoroutineScheduler.h"
#include "engine/player/Debug.h"
#include "engine/player/IEnumerator.h"
#include "engine/player/Time.h"
#include "engine/player/YieldInstruction.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/MonoBehaviour.h"

namespace engine {

namespace {

struct Running {
  MonoBehaviour* owner;
  std::string name;
  std::shared_ptr<Coroutine> coroutine;
  bool invoke;  // an invocation, else a coroutine started by name
};

std::vector<Running>& Records() {
  static std::vector<Running> records;
  return records;
}

void Prune() {
  auto& records = Records();
  std::erase_if(records, [](const Running& r) { return !r.coroutine || r.coroutine->isDone(); });
}

// The scheduler's own tolerance for due times.
constexpr double kDueTolerance = 1e-6;

const rt::Type& TypeOf(const MonoBehaviour& owner) { return rt::TypeRegistry::Instance().TypeOfObject(owner); }

// Calls a registered method on the behaviour; raises what the method raises.
rt::Box CallOn(MonoBehaviour& owner, const rt::MethodInfo& method, std::span<const rt::Box> args) {
  void* object = method.DeclaringType().CastFromObject(&owner);
  bool fits = true;
  rt::Box result = method.Access().Invoke(object, args, fits);
  return result;
}

// Due times are absolute: each repeat is due one repeat rate after the previous due time
// (not after the frame that made the call), so the calls keep their pace at any frame
// rate, and a frame longer than the rate makes the calls it passed. A call that ends the
// invocation (CancelInvoke, deactivation) ends the catching up too.
IEnumeratorTask InvokeRoutine(MonoBehaviour* owner, const rt::MethodInfo* method, float time, float repeatRate,
                              bool repeating, std::shared_ptr<std::weak_ptr<Coroutine>> self) {
  double due = Time::timeAsDouble() + time;
  co_yield WaitForSeconds::make(time);
  while (true) {
    try {
      CallOn(*owner, *method, {});
    } catch (const std::exception& e) {
      Debug::LogException(e, Ref<Object>(std::static_pointer_cast<Object>(owner->shared_from_this())));
    }
    if (!repeating || repeatRate <= 0.0f) co_return;
    const double next = due + repeatRate;
    // A rate too small to move the due time on counts from now.
    due = next > due ? next : Time::timeAsDouble() + repeatRate;
    // Held only for the test: the frame must not own its coroutine across a yield.
    if (const auto running = self->lock(); !running || running->isDone()) co_return;
    const double wait = due - Time::timeAsDouble();
    if (wait > kDueTolerance) co_yield WaitForSeconds::make(static_cast<float>(wait));
  }
}

void Schedule(MonoBehaviour& owner, std::string_view name, float time, float repeatRate, bool repeating) {
  const rt::MethodInfo* method = TypeOf(owner).GetMethod(name, std::span<const rt::Type* const>(), rt::kPublicInstance);
  if (method == nullptr) {
    Debug::LogError("Trying to Invoke method: " + TypeOf(owner).Name() + "." + std::string(name) +
                    " couldn't be called.");
    return;
  }
  auto self = std::make_shared<std::weak_ptr<Coroutine>>();
  auto coroutine = owner.StartCoroutine(InvokeRoutine(&owner, method, time, repeatRate, repeating, self));
  *self = coroutine;
  if (coroutine && !coroutine->isDone()) Records().push_back({&owner, std::string(name), std::move(coroutine), true});
}

void StopMatching(MonoBehaviour& owner, bool invoke, const std::string_view* name) {
  Prune();
  std::vector<std::shared_ptr<Coroutine>> stopping;
  for (const Running& r : Records())
    if (r.owner == &owner && r.invoke == invoke && (name == nullptr || r.name == *name)) stopping.push_back(r.coroutine);
  for (const auto& c : stopping) owner.StopCoroutine(c);
  Prune();
}

// A registered method that returns an enumerator and takes nothing or the value.
const rt::MethodInfo* CoroutineMethod(const rt::Type& type, std::string_view name, const rt::Box& value,
                                      bool& takesValue) {
  const rt::MethodInfo* withoutValue = nullptr;
  for (const rt::MethodInfo* m : type.GetMethods(rt::kPublicInstance)) {
    if (m->Name() != name || m->ReturnType().CppType() != typeid(IEnumerator)) continue;
    if (m->ParameterCount() == 0 && withoutValue == nullptr) withoutValue = m;
    if (m->ParameterCount() == 1 && !value.IsNone() && m->GetParameterTypes().front()->IsInstanceOfType(value)) {
      takesValue = true;
      return m;
    }
  }
  takesValue = false;
  return value.IsNone() ? withoutValue : nullptr;
}

}  // namespace

void ScriptInvokes::Invoke(MonoBehaviour& owner, std::string_view methodName, float time) {
  Schedule(owner, methodName, time, 0.0f, false);
}

void ScriptInvokes::InvokeRepeating(MonoBehaviour& owner, std::string_view methodName, float time, float repeatRate) {
  Schedule(owner, methodName, time, repeatRate, true);
}

void ScriptInvokes::CancelInvoke(MonoBehaviour& owner) { StopMatching(owner, true, nullptr); }

void ScriptInvokes::CancelInvoke(MonoBehaviour& owner, std::string_view methodName) {
  StopMatching(owner, true, &methodName);
}

bool ScriptInvokes::IsInvoking(MonoBehaviour& owner, std::string_view methodName) {
  Prune();
  return std::any_of(Records().begin(), Records().end(), [&](const Running& r) {
    return r.owner == &owner && r.invoke && r.name == methodName;
  });
}

std::shared_ptr<Coroutine> ScriptInvokes::StartCoroutine(MonoBehaviour& owner, std::string_view methodName,
                                                         const rt::Box& value) {
  bool takesValue = false;
  const rt::MethodInfo* method = CoroutineMethod(TypeOf(owner), methodName, value, takesValue);
  if (method == nullptr) {
    Debug::LogError("Coroutine '" + std::string(methodName) + "' couldn't be started!");
    return nullptr;
  }
  std::shared_ptr<IEnumerator> routine;
  try {
    const rt::Box made = CallOn(owner, *method, takesValue ? std::span<const rt::Box>(&value, 1) : std::span<const rt::Box>());
    routine = std::dynamic_pointer_cast<IEnumerator>(made.AsObject());
  } catch (const std::exception& e) {
    Debug::LogException(e, Ref<Object>(std::static_pointer_cast<Object>(owner.shared_from_this())));
    return nullptr;
  }
  if (!routine) return nullptr;
  auto coroutine = owner.StartCoroutine(std::move(routine));
  if (coroutine && !coroutine->isDone()) Records().push_back({&owner, std::string(methodName), coroutine, false});
  return coroutine;
}

void ScriptInvokes::StopCoroutine(MonoBehaviour& owner, std::string_view methodName) {
  StopMatching(owner, false, &methodName);
}

void ScriptInvokes::Reset() { Records().clear(); }

}  // namespace engine
