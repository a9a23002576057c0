/*
 * Sends events from a state, at once or after a delay, and forwards events that reach the state.
 * The sending actions with a delay share one pattern: OnEnter forgets the previous delayed event,
 * then either sends now and finishes, or queues the event and keeps its handle in delayed_.
 * OnUpdate watches that handle and finishes once the event has gone out. The forwarding actions
 * work the other way round: the machine offers them an event through Event, and their return value
 * says whether it is used up.
 */
#include "actions/core/EventSendingActions.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "core/DelayedEvent.h"
#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/FsmTransition.h"
#include "engine/math/Random.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionUtil.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"
#include "hosting/LudomatFSM.h"

namespace ludomat::actions {
namespace {

bool Contains(const std::vector<std::shared_ptr<FsmEvent>>& list, const std::shared_ptr<FsmEvent>& fsmEvent) {
  // Compares pointers, not names, which works because events of one name come from a shared
  // registry. A null event is never contained, even if the list has an empty slot.
  return fsmEvent && std::find(list.begin(), list.end(), fsmEvent) != list.end();
}

// The event of the state's transition at `index`; none for a missing slot.
std::shared_ptr<FsmEvent> TransitionEvent(const FsmState& state, int index) {
  // The index is not checked here; callers keep it between 0 and the transition count minus 1.
  const auto& transition = state.Transitions[static_cast<std::size_t>(index)];
  return transition ? transition->FsmEvent : nullptr;
}

// The registered event of that name (made when missing); none for an empty name.
std::shared_ptr<FsmEvent> NamedEventOrNone(const std::string& name) {
  // An empty name is stopped here so that no event without a name gets registered.
  return name.empty() ? nullptr : FsmEvent::GetFsmEvent(name);
}

}  // namespace

// ---- SendEvent -------------------------------------------------------------------------------

void SendEvent::Reset() {
  target = nullptr;
  sendEvent = nullptr;
  delay = nullptr;
  everyFrame = false;
}

void SendEvent::OnEnter() {
  // Without this, OnUpdate could judge the new entry by an event queued on an earlier visit to the
  // state.
  delayed_.Forget();
  const float seconds = DelayedSend::Seconds(delay);
  if (DelayedSend::SendsNow(seconds)) {
    // With no event chosen there is nothing to send, but the action goes on to finish or repeat as
    // usual.
    if (sendEvent) Fsm->Event(target, sendEvent);
    EveryFrame::FinishUnless(*this, everyFrame);
  } else {
    // Does not finish here: the action stays active until OnUpdate sees that the queued event was
    // sent.
    delayed_.Keep(Fsm->DelayedEvent(target, sendEvent, seconds));
  }
}

void SendEvent::OnUpdate() {
  // In the repeating mode the action does not finish by itself, so the send goes on until the
  // state is left.
  if (everyFrame) {
    if (sendEvent) Fsm->Event(target, sendEvent);
  } else if (delayed_.WasSent()) {
    Finish();
  }
}

// ---- SendEventByName -----------------------------------------------------------------------

void SendEventByName::Reset() {
  target = nullptr;
  eventName = nullptr;
  delay = nullptr;
  everyFrame = false;
}

void SendEventByName::OnEnter() {
  delayed_.Forget();
  const float seconds = DelayedSend::Seconds(delay);
  // Read once on entry, so a delayed send keeps the name the variable had at that moment.
  const std::string name = TextOf(eventName);
  if (DelayedSend::SendsNow(seconds)) {
    Fsm->Event(target, name);
    EveryFrame::FinishUnless(*this, everyFrame);
  } else {
    // An empty name sends nothing, yet the action still waits for its delay.
    delayed_.Keep(Fsm->DelayedEvent(target, NamedEventOrNone(name), seconds));
  }
}

void SendEventByName::OnUpdate() {
  if (everyFrame) {
    // Reads the variable again on each update, so a changed name takes effect from the next send.
    Fsm->Event(target, TextOf(eventName));
  } else if (delayed_.WasSent()) {
    Finish();
  }
}

// ---- SendEventToFsm --------------------------------------------------------------------------

void SendEventToFsm::Reset() {
  gameObject = nullptr;
  fsmName = nullptr;
  eventName = nullptr;
  delay = nullptr;
  requireReceiver = false;
}

void SendEventToFsm::OnEnter() {
  delayed_.Forget();
  // Kept in a member and looked up on each entry, so a changed owner or variable is followed.
  go_ = Fsm->GetOwnerDefaultTarget(gameObject.get());
  if (!go_.exists()) {
    Finish();
    return;
  }
  const std::string machineName = TextOf(fsmName);
  const engine::Ref<LudomatFSM> host = ActionUtil::FindFsmOnGameObject(go_, machineName);
  // A missing receiver is reported only on request, as sending to an object without a matching
  // machine can be intended.
  if (!host.exists()) {
    if (requireReceiver) {
      LogError(std::string(texts::kSendEventToFsmNoReceiver) + go_->name() + std::string(texts::kSendEventToFsmMachine) +
               machineName);
    }
    return;  // the update hook finishes the action
  }
  const std::shared_ptr<ludomat::Fsm> receiver = host->Fsm();
  const std::string name = TextOf(eventName);
  const float seconds = DelayedSend::Seconds(delay);
  // The host component can exist without a machine in it; the action then finishes without
  // sending.
  if (!receiver) {
    Finish();
  } else if (DelayedSend::SendsNow(seconds)) {
    // Goes straight to the receiving machine, so this machine's own event target plays no part.
    receiver->Event(name);
    Finish();
  } else {
    // The receiving machine owns the delayed event: it counts down in that machine's
    // update and goes to that machine's current event target. An empty name sends
    // nothing when it falls due; the action finishes then all the same.
    delayed_.Keep(receiver->DelayedEvent(NamedEventOrNone(name), seconds));
  }
}

void SendEventToFsm::OnUpdate() {
  // WasSent also has to hold when nothing was kept: the return in OnEnter for a missing host
  // relies on that to finish on the next update.
  if (delayed_.WasSent()) Finish();
}

// ---- SendRandomEvent -----------------------------------------------------------------------

void SendRandomEvent::Reset() {
  // Three blank rows of equal weight. Events and weights are paired by index, so a change to one
  // list should be matched in the other.
  events = {nullptr, nullptr, nullptr};
  weights = {1.0f, 1.0f, 1.0f};
  delay = nullptr;
}

void SendRandomEvent::OnEnter() {
  delayed_.Forget();
  if (events.empty()) {
    Finish();
    return;
  }
  // The index is drawn from the weights alone. With two events and three weights, a draw of 2 has
  // no event, and a negative index means that nothing was picked.
  const int index = ActionUtil::GetRandomWeightedIndex(weights);
  // More weights than events may pick past the events: nothing to send then.
  if (index < 0 || static_cast<std::size_t>(index) >= events.size()) {
    Finish();
    return;
  }
  const auto& picked = events[static_cast<std::size_t>(index)];
  const float seconds = DelayedSend::Seconds(delay);
  if (DelayedSend::SendsNow(seconds)) {
    Fsm->Event(picked);
    Finish();
  } else {
    // The event is picked on entry and then fixed; the delay does not lead to a second draw.
    delayed_.Keep(Fsm->DelayedEvent(picked, seconds));
  }
}

void SendRandomEvent::OnUpdate() {
  if (delayed_.WasSent()) Finish();
}

// ---- SendSequenceEvent ---------------------------------------------------------------------

void SendSequenceEvent::Reset() { delay = nullptr; }

// Each entry into the state sends the event of the next transition. The position is kept in
// eventIndex_ between entries and Reset does not touch it; with three transitions the order is 0,
// 1, 2, then 0 again.
void SendSequenceEvent::OnEnter() {
  delayed_.Forget();
  const int count = static_cast<int>(State->Transitions.size());
  if (count == 0) return;  // the update hook finishes the action
  // The state's transitions may have changed since the last entry.
  if (eventIndex_ >= count) eventIndex_ = 0;
  const std::shared_ptr<FsmEvent> next = TransitionEvent(*State, eventIndex_);
  // Moved on before the send, because the event can leave the state and even enter it again; the
  // new entry then finds the next position.
  eventIndex_ = eventIndex_ + 1 == count ? 0 : eventIndex_ + 1;
  const float seconds = DelayedSend::Seconds(delay);
  if (DelayedSend::SendsNow(seconds)) {
    Fsm->Event(next);
    Finish();
  } else {
    delayed_.Keep(Fsm->DelayedEvent(next, seconds));
  }
}

void SendSequenceEvent::OnUpdate() {
  if (delayed_.WasSent()) Finish();
}

// ---- RandomEvent ---------------------------------------------------------------------------

void RandomEvent::Reset() {
  delay = nullptr;
  noRepeat = false;
}

void RandomEvent::OnEnter() {
  delayed_.Forget();
  const int count = static_cast<int>(State->Transitions.size());
  if (count == 0) return;  // the update hook finishes the action
  // On the first entry there is no last pick yet (-1), so a random one is made up. With noRepeat
  // on, the first real pick then avoids a random transition and not a fixed one.
  if (lastEventIndex_ == -1) lastEventIndex_ = engine::Random::Range(0, count);
  // The count test keeps the loop below from running forever: with a single transition each draw
  // is 0 and would always repeat the last one.
  const bool avoidRepeat = noRepeat && noRepeat->Value && count > 1;
  do {
    // The upper bound is exclusive, so each draw is a valid index. With three transitions and a
    // last pick of 1, a draw of 1 is thrown away and the loop ends on 0 or 2.
    randomEventIndex_ = engine::Random::Range(0, count);
  } while (avoidRepeat && randomEventIndex_ == lastEventIndex_);
  // Stored before the send for the same reason as in SendSequenceEvent: the event may lead
  // straight back into this state.
  lastEventIndex_ = randomEventIndex_;
  const std::shared_ptr<FsmEvent> picked = TransitionEvent(*State, randomEventIndex_);
  const float seconds = DelayedSend::Seconds(delay);
  if (DelayedSend::SendsNow(seconds)) {
    Fsm->Event(picked);
    Finish();
  } else {
    delayed_.Keep(Fsm->DelayedEvent(picked, seconds));
  }
}

void RandomEvent::OnUpdate() {
  if (delayed_.WasSent()) Finish();
}

// ---- NextFrameEvent ------------------------------------------------------------------------

void NextFrameEvent::Reset() { sendEvent = nullptr; }

void NextFrameEvent::OnUpdate() {
  // Finished first, so a transition the event fires leaves a state whose action is done.
  Finish();
  // The send happens in the update hook and not on entry, which gives the state's other actions
  // their OnEnter first.
  Fsm->Event(sendEvent);
}

// ---- KillDelayedEvents ---------------------------------------------------------------------

void KillDelayedEvents::OnEnter() {
  // Acts on this machine's own queue. An event that SendEventToFsm queued belongs to the receiving
  // machine and is not in it.
  Fsm->KillDelayedEvents();
  Finish();
}

// ---- BroadcastEvent ------------------------------------------------------------------------

void BroadcastEvent::Reset() {
  eventName = nullptr;
  gameObject = nullptr;
  sendToChildren = false;
  excludeSelf = false;
}

void BroadcastEvent::OnEnter() {
  const std::string name = TextOf(eventName);
  if (!name.empty()) {
    const bool exclude = excludeSelf && excludeSelf->Value;
    // A given, existing object narrows the send to that object and, if asked, its children. With
    // no object, or one that has been destroyed, the event goes out as a general broadcast, where
    // sendToChildren has no meaning.
    if (gameObject && gameObject->Value.exists()) {
      Fsm->SendEventToGameObject(gameObject->Value, name, sendToChildren && sendToChildren->Value, exclude);
    } else {
      Fsm->BroadcastEvent(name, exclude);
    }
  }
  Finish();
}

// ---- ForwardEvent --------------------------------------------------------------------------

void ForwardEvent::Reset() {
  // Starts with a target of the component kind, as forwarding is meant to reach another machine.
  forwardTo = std::make_shared<FsmEventTarget>(EventTargetKind::FsmComponent);
  eventsToForward.clear();
  eatEvents = true;
}

// Returns true when the event is used up here and false when the machine should handle it as
// usual. An event outside the list always gives false, whatever eatEvents says.
bool ForwardEvent::Event(const std::shared_ptr<FsmEvent>& fsmEvent) {
  if (forwarding_ || !Contains(eventsToForward, fsmEvent)) return false;
  // If the target leads back to this machine, the same event arrives here again during the send.
  // The flag makes that inner call return false, so it is handled normally instead of being
  // forwarded without end.
  forwarding_ = true;
  Fsm->Event(forwardTo, fsmEvent);
  forwarding_ = false;
  return eatEvents;
}

// ---- ForwardAllEvents ----------------------------------------------------------------------

ForwardAllEvents::ForwardAllEvents() { Reset(); }

// The constructor calls this as well, so a new instance starts with the same defaults as a reset
// one.
void ForwardAllEvents::Reset() {
  forwardTo = std::make_shared<FsmEventTarget>(EventTargetKind::FsmComponent);
  FsmEvent::EventList();  // the built-in events exist once the registry does
  // FINISHED is left out by default, so the state's own completion still drives this machine
  // instead of being passed on and eaten.
  exceptThese = {FsmEvent::Finished()};
  eatEvents = true;
}

bool ForwardAllEvents::Event(const std::shared_ptr<FsmEvent>& fsmEvent) {
  // The null test is needed because Contains gives false for a null event, which here would mean
  // forwarding it.
  if (forwarding_ || !fsmEvent || Contains(exceptThese, fsmEvent)) return false;
  forwarding_ = true;
  Fsm->Event(forwardTo, fsmEvent);
  forwarding_ = false;
  // With eatEvents on, this machine reacts to none of the forwarded events itself; only those in
  // exceptThese get through.
  return eatEvents;
}

// ---- registration --------------------------------------------------------------------------

void RegisterEventSendingActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  // Builds a new attribute for each registration, so the types below do not share one object.
  const auto category = [] { return ActionCategoryAttribute(ActionCategory::StateMachine); };
  reg.type<SendEvent>(ns, "SendEvent")
      .base<FsmStateAction>()
      .attributes(category())
      .field("target", &SendEvent::target)
      .field("sendEvent", &SendEvent::sendEvent)
      .field("delay", &SendEvent::delay)
      .field("everyFrame", &SendEvent::everyFrame);
  reg.type<SendEventByName>(ns, "SendEventByName")
      .base<FsmStateAction>()
      .attributes(category())
      .field("target", &SendEventByName::target)
      .field("eventName", &SendEventByName::eventName)
      .field("delay", &SendEventByName::delay)
      .field("everyFrame", &SendEventByName::everyFrame);
  reg.type<SendEventToFsm>(ns, "SendEventToFsm")
      .base<FsmStateAction>()
      .attributes(category())
      .field("gameObject", &SendEventToFsm::gameObject)
      .field("fsmName", &SendEventToFsm::fsmName)
      .field("eventName", &SendEventToFsm::eventName)
      .field("delay", &SendEventToFsm::delay)
      .field("requireReceiver", &SendEventToFsm::requireReceiver);
  reg.type<SendRandomEvent>(ns, "SendRandomEvent")
      .base<FsmStateAction>()
      .attributes(category())
      .field("events", &SendRandomEvent::events)
      .field("weights", &SendRandomEvent::weights)
      .field("delay", &SendRandomEvent::delay);
  // Only the delay is published: the events come from the state's transitions, and the position is
  // private run-time state.
  reg.type<SendSequenceEvent>(ns, "SendSequenceEvent")
      .base<FsmStateAction>()
      .attributes(category())
      .field("delay", &SendSequenceEvent::delay);
  reg.type<RandomEvent>(ns, "RandomEvent")
      .base<FsmStateAction>()
      .attributes(category())
      .field("delay", &RandomEvent::delay)
      .field("noRepeat", &RandomEvent::noRepeat);
  reg.type<NextFrameEvent>(ns, "NextFrameEvent")
      .base<FsmStateAction>()
      .attributes(category())
      .field("sendEvent", &NextFrameEvent::sendEvent);
  // No fields to publish, as the action takes no parameters.
  reg.type<KillDelayedEvents>(ns, "KillDelayedEvents").base<FsmStateAction>().attributes(category());
  reg.type<BroadcastEvent>(ns, "BroadcastEvent")
      .base<FsmStateAction>()
      .attributes(category())
      .field("eventName", &BroadcastEvent::eventName)
      .field("gameObject", &BroadcastEvent::gameObject)
      .field("sendToChildren", &BroadcastEvent::sendToChildren)
      .field("excludeSelf", &BroadcastEvent::excludeSelf);
  reg.type<ForwardEvent>(ns, "ForwardEvent")
      .base<FsmStateAction>()
      .attributes(category())
      .field("forwardTo", &ForwardEvent::forwardTo)
      .field("eventsToForward", &ForwardEvent::eventsToForward)
      .field("eatEvents", &ForwardEvent::eatEvents);
  reg.type<ForwardAllEvents>(ns, "ForwardAllEvents")
      .base<FsmStateAction>()
      .attributes(category())
      .field("forwardTo", &ForwardAllEvents::forwardTo)
      .field("exceptThese", &ForwardAllEvents::exceptThese)
      .field("eatEvents", &ForwardAllEvents::eatEvents);
}

}  // namespace ludomat::actions
