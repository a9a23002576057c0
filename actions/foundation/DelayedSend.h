#pragma once
// The delay rule of the event-sending actions: a delay below one millisecond sends at
// once (negative delays too); a longer one schedules a delayed event, and the action
// finishes in its update hook once the delayed event it scheduled last has been sent. A
// delayed event that was dropped before it was sent (its machine left the state, or its
// delayed events were killed) never counts as sent.
//
// The action keeps its last delayed event in a DelayedSend. Forget() at the start of each
// entry: an event scheduled in an earlier entry and dropped since must not keep a later
// entry that schedules nothing waiting forever.

#include <memory>
#include <utility>

#include "core/DelayedEvent.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"

namespace ludomat::actions {

class DelayedSend {
 public:
  // Shortest delay that schedules instead of sending at once, in seconds.
  static constexpr float kMinDelay = 0.001f;

  // The delay parameter's value: 0 for an absent parameter (or one naming no variable,
  // whose value is the empty value).
  static float Seconds(const Var<FsmFloat>& delay) noexcept { return delay ? delay->Value : 0.0f; }
  static bool SendsNow(float seconds) noexcept { return seconds < kMinDelay; }

  // Remembers the delayed event just scheduled (replacing the previous one).
  void Keep(std::shared_ptr<DelayedEvent> scheduled) noexcept { last_ = std::move(scheduled); }
  void Forget() noexcept { last_.reset(); }
  // The last delayed event has been sent, or there is none.
  bool WasSent() const noexcept { return DelayedEvent::WasSent(last_); }
  const std::shared_ptr<DelayedEvent>& Last() const noexcept { return last_; }

 private:
  std::shared_ptr<DelayedEvent> last_;
};

}  // namespace ludomat::actions
