#pragma once
// DelayedEvent: an event that its machine sends after a delay, counted down with the
// frame's scaled delta time in the machine's update, to a given target or to the
// machine's current event target, with the event data copied at its creation. A machine
// that leaves its state drops its delayed events (unless it keeps them across state
// exits); a dropped event is never sent.

#include <memory>
#include <string_view>

#include "engine/runtime/Object.h"
#include "engine/scene/Ref.h"

namespace ludomat {

class Fsm;
class FsmEvent;
class FsmEventData;
class FsmEventTarget;
class FsmHost;
class FsmState;
class FsmStateAction;

class DelayedEvent : public engine::rt::Object {
 public:
  // The machine that owns and sends it (non-owning; cleared when the machine goes away).
  ludomat::Fsm* Fsm = nullptr;
  std::shared_ptr<FsmEvent> Event;
  // None: the machine's current event target when it is sent.
  std::shared_ptr<FsmEventTarget> Target;
  // Snapshot taken at creation; none once sent.
  std::shared_ptr<FsmEventData> EventData;
  // Seconds left.
  float Timer = 0.0f;
  bool Sent = false;

  // The snapshot copies the current event data, with the executing machine, state and
  // action as its sender.
  DelayedEvent(ludomat::Fsm* fsm, std::shared_ptr<FsmEvent> fsmEvent, float delay);
  DelayedEvent(ludomat::Fsm* fsm, std::string_view eventName, float delay);
  DelayedEvent(ludomat::Fsm* fsm, std::shared_ptr<FsmEventTarget> eventTarget, std::shared_ptr<FsmEvent> fsmEvent,
               float delay);
  DelayedEvent(ludomat::Fsm* fsm, std::shared_ptr<FsmEventTarget> eventTarget, std::string_view eventName, float delay);
  // Of the host's machine.
  DelayedEvent(FsmHost& host, std::shared_ptr<FsmEvent> fsmEvent, float delay);
  DelayedEvent(FsmHost& host, std::string_view eventName, float delay);
  DelayedEvent(const DelayedEvent&) = delete;
  DelayedEvent& operator=(const DelayedEvent&) = delete;
  ~DelayedEvent() override;

  // Counts down by the frame's scaled delta time; once below 0, installs the snapshot as
  // the current event data, sends, applies the machine's pending switches, restores the
  // previous current data and marks itself sent. A dropped event does nothing.
  void Update();

  // True for none or a sent event.
  static bool WasSent(const DelayedEvent* delayedEvent) noexcept {
    return delayedEvent == nullptr || delayedEvent->Sent;
  }
  template <class P>
  static bool WasSent(const P& delayedEvent) noexcept {
    return WasSent(static_cast<const DelayedEvent*>(delayedEvent.get()));
  }

  // Dropped by its machine's state exit (or a kill): it will never be sent.
  bool Dropped() const noexcept { return dropped_; }

  // The state and action that scheduled it (none when outside code did, or once they are
  // gone). The sender of the event data is whatever runs when it falls due.
  std::shared_ptr<FsmState> ScheduledByState() const { return scheduledByState_.lock(); }
  std::shared_ptr<FsmStateAction> ScheduledByAction() const { return scheduledByAction_.lock(); }
  // The delayed event being sent right now, inside Update; none otherwise.
  static const DelayedEvent* Sending() noexcept { return sending_; }

 private:
  friend class ludomat::Fsm;
  bool dropped_ = false;
  std::weak_ptr<FsmState> scheduledByState_;
  std::weak_ptr<FsmStateAction> scheduledByAction_;
  static inline const DelayedEvent* sending_ = nullptr;
};

}  // namespace ludomat
