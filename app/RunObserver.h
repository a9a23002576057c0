#pragma once
// The runner's live view of the machines: with --trace every state change as it happens
// (with the event that caused it), and each machine's start, stop, enable and disable;
// with --log every machine-log entry as it is recorded, and each transition taken. Lines
// go to stdout, stamped with the runner's frame (0 while the scene loads, N during the
// Nth frame run).

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "core/FsmObserver.h"

namespace engine::rt {
class Object;
}

namespace ludomat::app {

class RunObserver final : public FsmObserver {
 public:
  RunObserver(std::FILE* out, bool trace, bool log) : out_(out), trace_(trace), log_(log) {}

  // The frame that the next lines belong to.
  void SetFrame(int frame) noexcept { frame_ = frame; }

  void Enabled(Fsm& fsm) override;
  void Disabled(Fsm& fsm) override;
  void Started(Fsm& fsm) override;
  void Stopped(Fsm& fsm) override;
  void TransitionTaken(Fsm& fsm, const FsmTransition& transition) override;
  void StateEntered(Fsm& fsm, FsmState& state) override;
  void EntryAdded(FsmLogEntry& entry) override;
  void EventNotTaken(Fsm& fsm, FsmState& state, const FsmEvent& fsmEvent, bool claimed) override;

 private:
  // What the trace knows of one machine.
  struct Machine {
    std::weak_ptr<engine::rt::Object> alive;  // a new machine at a reused address starts afresh
    std::string state;                        // the state last entered
    bool starting = false;                    // started, start state not yet entered
    bool pending = false;                     // a transition fired, its switch not yet applied
    std::string pendingEvent;
    std::string pendingTo;
  };
  Machine& Track(Fsm& fsm);
  void TraceLine(Fsm& fsm, const std::string& text);

  std::FILE* out_;
  bool trace_;
  bool log_;
  int frame_ = 0;
  std::map<const Fsm*, Machine> machines_;
};

// "<object>/<machine>", as the runner names a machine in its lines.
std::string MachineKey(const Fsm& fsm);

}  // namespace ludomat::app
