#include "core/DelayedEvent.h"

#include "core/FrameTime.h"
#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmEventData.h"
#include "core/FsmExecutionStack.h"
#include "core/FsmHost.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/MachineDetail.h"
#include "engine/player/Time.h"

namespace ludomat {
namespace {

// The current event data as it is now, with the executing machine, state and action as
// its sender.
std::shared_ptr<FsmEventData> Snapshot() {
  // Pooled: a delayed send every frame allocates nothing once the pool holds a block.
  const detail::PoolAllocator<FsmEventData> pool;
  auto data = ludomat::Fsm::EventData ? std::allocate_shared<FsmEventData>(pool, *ludomat::Fsm::EventData)
                                      : std::allocate_shared<FsmEventData>(pool);
  data->SentByFsm = FsmCallStack::GetExecutingFsm();
  data->SentByState = FsmCallStack::GetExecutingState();
  data->SentByAction = FsmCallStack::GetExecutingAction();
  return data;
}

}  // namespace

DelayedEvent::DelayedEvent(ludomat::Fsm* fsm, std::shared_ptr<FsmEvent> fsmEvent, float delay)
    : Fsm(fsm),
      Event(std::move(fsmEvent)),
      EventData(Snapshot()),
      Timer(delay),
      scheduledByState_(detail::SharedOf(FsmCallStack::GetExecutingState())),
      scheduledByAction_(detail::SharedOf(FsmCallStack::GetExecutingAction())) {}

DelayedEvent::DelayedEvent(ludomat::Fsm* fsm, std::string_view eventName, float delay)
    : DelayedEvent(fsm, FsmEvent::GetFsmEvent(eventName), delay) {}

DelayedEvent::DelayedEvent(ludomat::Fsm* fsm, std::shared_ptr<FsmEventTarget> eventTarget,
                           std::shared_ptr<FsmEvent> fsmEvent, float delay)
    : DelayedEvent(fsm, std::move(fsmEvent), delay) {
  Target = std::move(eventTarget);
}

DelayedEvent::DelayedEvent(ludomat::Fsm* fsm, std::shared_ptr<FsmEventTarget> eventTarget, std::string_view eventName,
                           float delay)
    : DelayedEvent(fsm, std::move(eventTarget), FsmEvent::GetFsmEvent(eventName), delay) {}

DelayedEvent::DelayedEvent(FsmHost& host, std::shared_ptr<FsmEvent> fsmEvent, float delay)
    : DelayedEvent(host.Fsm().get(), std::move(fsmEvent), delay) {}

DelayedEvent::DelayedEvent(FsmHost& host, std::string_view eventName, float delay)
    : DelayedEvent(host.Fsm().get(), FsmEvent::GetFsmEvent(eventName), delay) {}

DelayedEvent::~DelayedEvent() = default;

void DelayedEvent::Update() {
  if (dropped_ || Sent) return;
  Timer -= engine::Time::deltaTime();
  // Below zero strictly: a timer at zero (within the frame-time tolerance) waits a frame.
  if (!CountdownBelowZero(Timer)) return;
  ludomat::Fsm* fsm = Fsm;
  if (fsm == nullptr) return;
  // The snapshot is the current event data while the event goes out; the previous data
  // comes back afterwards, also when the send throws.
  struct Restore {
    std::shared_ptr<FsmEventData> previous;
    const DelayedEvent* sending;
    ~Restore() {
      ludomat::Fsm::EventData = std::move(previous);
      sending_ = sending;
    }
  } restore{ludomat::Fsm::EventData, sending_};
  sending_ = this;
  if (EventData) ludomat::Fsm::EventData = EventData;
  if (Target) fsm->Event(Target, Event);
  else if (Event) fsm->Event(fsm->EventTarget, Event);
  fsm->UpdateStateChanges();
  EventData.reset();
  Sent = true;
}

}  // namespace ludomat
