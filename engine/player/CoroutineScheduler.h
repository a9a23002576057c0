#pragma once
// Runs the coroutines of all behaviours: resumes each at the point of the frame its
// last yield asked for. Engine-internal; behaviours use MonoBehaviour::StartCoroutine.

#include <memory>
#include <vector>

#include "engine/player/YieldInstruction.h"

namespace engine {

class CoroutineScheduler {
 public:
  // Runs the first step at once. Null when the routine is null.
  static std::shared_ptr<Coroutine> Start(MonoBehaviour& owner, std::shared_ptr<IEnumerator> routine);
  // Stops it when `owner` runs it.
  static void Stop(MonoBehaviour& owner, Coroutine& coroutine);
  // The coroutine of `owner` started with exactly this enumerator.
  static void Stop(MonoBehaviour& owner, const IEnumerator& routine);
  static void StopAll(MonoBehaviour& owner);
  static std::size_t RunningCount();

  // A new frame begins: waits for "the next frame" made before this call are now due.
  static void BeginFrame();
  // After each fixed step's FixedUpdate.
  static void RunFixedUpdate();
  // After Update: next-frame waits, seconds, custom instructions and operations.
  static void RunUpdate();
  static void RunEndOfFrame();

  static void Reset();

 private:
  static void Advance(Coroutine& coroutine);
  static void Finish(Coroutine& coroutine);
  // Ends it without resuming the coroutines that wait on it.
  static void End(Coroutine& coroutine);
  static void ResumeWaitersOf(const Coroutine& coroutine);
  template <class Ready>
  static void RunPass(Ready ready);
};

}  // namespace engine
