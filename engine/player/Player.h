#pragma once
// engine::Player: the frame loop. Step() runs one frame, in this order:
//   1. the clock advances one frame interval; recorded scene loads are carried out
//   2. Start for behaviours enabled since the last frame (and never started)
//   3. fixed steps, as many as the scaled time calls for: FixedUpdate of every live,
//      started behaviour, the FixedStep hooks (physics), WaitForFixedUpdate coroutines
//   4. the mouse messages (MouseEvents), then Update
//   5. coroutines waiting for the next frame, seconds, custom yields and operations
//   6. the Animation hooks
//   7. LateUpdate
//   8. GUI: the Gui hooks when any is installed (the GUI layer calls DispatchOnGUI per
//      event), otherwise OnGUI once
//      then the screenshots Application::CaptureScreenshot asked for
//   9. WaitForEndOfFrame coroutines
//  10. destroys that are due; OnApplicationQuit when a quit was requested
//  11. Time.frameCount advances
// Every message to every behaviour is contained: an exception is written to the engine
// log as an exception entry with the behaviour as context, and dispatch goes on with the
// next behaviour. Behaviours enabled during a pass get no call of that pass before they
// have started.
//
// The clock is simulated: each step lasts 1 / Application::effectiveFrameRate() seconds
// (the iOS display link at 60 Hz runs one frame every 60 / rate ticks). Real-time mode
// only paces the steps to the wall clock; the simulated times stay the same.

#include <cstddef>
#include <exception>
#include <functional>

namespace engine {

class MonoBehaviour;
class Object;

enum class PlayerPhase : int { FixedStep = 0, Animation = 1, Gui = 2 };

class Player {
 public:
  static void Step();
  // Runs up to `frames` frames, fewer when a quit was delivered; returns the count run.
  static int Run(int frames);
  static bool inFrame();
  // Seconds of one frame.
  static double frameInterval();

  static void setRealTime(bool value);
  static bool realTime();

  // Code run at a point of every frame (physics, animation, GUI events); returns an id
  // for RemoveHook. Hooks are contained like messages. Engine::Reset removes them all.
  static int AddHook(PlayerPhase phase, std::function<void()> hook);
  static bool RemoveHook(int id);

  // OnGUI of every live, started behaviour: through the GUI call when one is set (the GUI
  // layer wraps each behaviour's OnGUI in its per-behaviour state), else directly.
  static void DispatchOnGUI();
  // The same, visiting the behaviours by their key, lowest first; equal keys keep the
  // order above. The GUI layer passes each behaviour's GUI.depth for input events.
  using GuiOrderFn = int (*)(const MonoBehaviour&);
  static void DispatchOnGUI(GuiOrderFn order);
  using GuiCallFn = void (*)(MonoBehaviour&);
  static void setGuiCall(GuiCallFn call);
  // Messages to every live behaviour.
  static void SendApplicationFocus(bool hasFocus);
  static void SendApplicationPause(bool paused);
  static void SendApplicationQuit();
  static void SendLevelWasLoaded(int level);

  static std::size_t liveBehaviourCount();

  // Runs `call` contained: an exception is logged with `context` and swallowed.
  template <class F>
  static void Call(Object* context, F&& call) noexcept {
    try {
      call();
    } catch (...) {
      ReportException(context, std::current_exception());
    }
  }
  static void ReportException(Object* context, const std::exception_ptr& error) noexcept;

  // Behaviour bookkeeping (MonoBehaviour).
  static void Register(MonoBehaviour& behaviour);
  static void Unregister(MonoBehaviour& behaviour);

  static void Reset();

 private:
  template <class F>
  static void DispatchLive(bool startedOnly, F&& message);
  // Ends a pass over the live behaviours: the holes it left are closed.
  static void EndLivePass();
  static void RunStarts();
  static void RunHooks(PlayerPhase phase);
};

}  // namespace engine
