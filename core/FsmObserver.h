#pragma once
// FsmObserver: one process-wide listener to what machines do as it happens (state
// entries, the transitions that cause them, start, stop, enable, disable and every log
// entry), for tools that show a run live, such as the runner's trace and log. With no
// listener installed each place that reports costs one pointer test.

namespace ludomat {

class Fsm;
class FsmEvent;
class FsmLogEntry;
class FsmState;
class FsmTransition;

class FsmObserver {
 public:
  virtual ~FsmObserver() = default;

  // The machine's host was enabled / disabled; called before the machine reacts.
  virtual void Enabled(Fsm& /*fsm*/) {}
  virtual void Disabled(Fsm& /*fsm*/) {}
  // The machine starts (before it enters its start state) / stops.
  virtual void Started(Fsm& /*fsm*/) {}
  virtual void Stopped(Fsm& /*fsm*/) {}
  // A transition fired; the switch to its state follows, at once or at the machine's
  // next switch step.
  virtual void TransitionTaken(Fsm& /*fsm*/, const FsmTransition& /*transition*/) {}
  // The machine enters a state (before the state's actions run).
  virtual void StateEntered(Fsm& /*fsm*/, FsmState& /*state*/) {}
  // An entry was added to a machine's log (before it is echoed to the engine log).
  virtual void EntryAdded(FsmLogEntry& /*entry*/) {}
  // The machine received an event that fired no transition of its active state (nor a
  // global one): `claimed` when one of the state's actions claimed it, else no
  // transition takes it. The machine log records events only as transitions take them.
  virtual void EventNotTaken(Fsm& /*fsm*/, FsmState& /*state*/, const FsmEvent& /*fsmEvent*/, bool /*claimed*/) {}

  // The installed listener; none by default. The caller keeps it alive while installed.
  static FsmObserver* Current() noexcept { return current_; }
  static void Install(FsmObserver* observer) noexcept { current_ = observer; }

 private:
  static inline FsmObserver* current_ = nullptr;
};

}  // namespace ludomat
