#pragma once
// engine::ScriptInvokes: a behaviour's methods invoked and its coroutines started by name
// (MonoBehaviour.Invoke, InvokeRepeating, CancelInvoke, IsInvoking, StartCoroutine and
// StopCoroutine with a method name).
//
// Only registered public instance methods of the behaviour's registered class are
// reachable. An invoked method takes no parameters; a coroutine method returns an
// IEnumerator and takes no parameters or one the argument fits. A name that reaches no
// such method logs an engine error and schedules or starts nothing.
//
// Invocations run as coroutines of the behaviour (so they follow its life: deactivating
// the object or destroying the behaviour ends them) that wait the delay in scaled time,
// call the method and, when repeating, call it again every repeat rate (a rate of 0 or
// less calls it once). CancelInvoke ends them; a pending invocation counts for IsInvoking.

#include <memory>
#include <string_view>

#include "engine/runtime/Box.h"

namespace engine {

class Coroutine;
class MonoBehaviour;

class ScriptInvokes {
 public:
  static void Invoke(MonoBehaviour& owner, std::string_view methodName, float time);
  static void InvokeRepeating(MonoBehaviour& owner, std::string_view methodName, float time, float repeatRate);
  // Every invocation of the behaviour, or those of one method.
  static void CancelInvoke(MonoBehaviour& owner);
  static void CancelInvoke(MonoBehaviour& owner, std::string_view methodName);
  static bool IsInvoking(MonoBehaviour& owner, std::string_view methodName);

  // Starts the coroutine that the named method returns (with the value as its argument
  // when it takes one). Null when nothing was started.
  static std::shared_ptr<Coroutine> StartCoroutine(MonoBehaviour& owner, std::string_view methodName,
                                                   const rt::Box& value = {});
  // Stops every coroutine of the behaviour that was started by this name.
  static void StopCoroutine(MonoBehaviour& owner, std::string_view methodName);

  // Forgets every record (the engine's reset).
  static void Reset();
};

}  // namespace engine
