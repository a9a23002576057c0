/*
 * Turns callbacks from the running machines into [Trace] and [Fsm] lines. A transition is reported
 * before the switch it causes, so TransitionTaken leaves its event and target in the machine's
 * record, and StateEntered uses them to name the cause. Track hands out these records, keyed by
 * the machine's address. They are kept up to date even with tracing off; the trace and log flags
 * decide what is printed.
 */
#include "app/RunObserver.h"

#include "app/RunnerTexts.h"
#include "core/DelayedEvent.h"
#include "core/Fsm.h"
#include "core/FsmEventData.h"
#include "core/FsmEvent.h"
#include "core/FsmLabels.h"
#include "core/FsmLogEntry.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/FsmTransition.h"

namespace ludomat::app {
namespace {

const char* KindLeadIn(FsmLogType kind) {
  switch (kind) {
    case FsmLogType::Info: return texts::kLogInfoLeadIn;
    case FsmLogType::Warning: return texts::kLogWarningLeadIn;
    case FsmLogType::Error: return texts::kLogErrorLeadIn;
    default: return "";  // the other kinds' texts name their kind
  }
}

std::string StateName(const FsmState* state) { return state != nullptr ? state->Name : std::string(texts::kNoState); }

// An action without a name of its own is shown by its ToString text, less the namespace.
std::string ActionName(const FsmStateAction& action) {
  return action.Name.empty() ? labels::StripNamespace(action.ToString()) : action.Name;
}

// "<object>/<machine>: <state>[: <action>]" of a state and the action running in it.
std::string PlaceText(const FsmState& state, const FsmStateAction* action) {
  std::string text = state.Fsm != nullptr ? MachineKey(*state.Fsm) + ": " : std::string();
  text += state.Name;
  if (action != nullptr) text += ": " + ActionName(*action);
  return text;
}

// Who sent an event: the sender's place, or the outside-code text when no state sent it;
// for a delayed event also the place that scheduled it.
std::string SenderText(const FsmState* state, const FsmStateAction* action) {
  std::string text = texts::kSentBy;
  text += state != nullptr ? PlaceText(*state, action) : std::string(texts::kSentFromOutside);
  // A delayed event has two places to show: the sender above and the state that scheduled it.
  // Without a scheduling state the text ends after the sender.
  if (const DelayedEvent* delayed = DelayedEvent::Sending()) {
    if (const auto scheduler = delayed->ScheduledByState()) {
      const auto schedulingAction = delayed->ScheduledByAction();
      text += std::string(texts::kScheduledBy) + PlaceText(*scheduler, schedulingAction.get());
    }
  }
  return text;
}

}  // namespace

// Two machines with equal names give the same text, so it serves for printing; records are looked
// up by address instead.
std::string MachineKey(const Fsm& fsm) { return fsm.GetOwnerName() + "/" + fsm.Name; }

// An unknown machine gets an empty record whose weak pointer counts as expired, so a new machine
// and one at a reused address take the same reset path. Without the reset, the old machine's state
// name and flags would show up in the new one's lines. The returned reference stays valid while
// other machines are added, as std::map does not move its entries.
RunObserver::Machine& RunObserver::Track(Fsm& fsm) {
  Machine& machine = machines_[&fsm];
  if (machine.alive.expired() || machine.alive.lock().get() != &fsm) {
    machine = Machine();
    machine.alive = fsm.weak_from_this();
  }
  return machine;
}

void RunObserver::TraceLine(Fsm& fsm, const std::string& text) {
  std::fprintf(out_, "[Trace] frame %d: %s: %s\n", frame_, MachineKey(fsm).c_str(), text.c_str());
}

void RunObserver::Enabled(Fsm& fsm) {
  Track(fsm);
  if (trace_) TraceLine(fsm, texts::kTraceEnabled);
}

void RunObserver::Disabled(Fsm& fsm) {
  if (trace_) TraceLine(fsm, texts::kTraceDisabled);
}

// Prints nothing itself: the flag makes the next StateEntered write "(start) -> Serve" for a start
// state Serve.
void RunObserver::Started(Fsm& fsm) { Track(fsm).starting = true; }

void RunObserver::Stopped(Fsm& fsm) {
  Machine& machine = Track(fsm);
  // Cleared before the trace check, so that a start or transition cut short by the stop cannot
  // label a later state entry.
  machine.starting = false;
  machine.pending = false;
  if (!trace_) return;
  const FsmState* active = fsm.GetActiveState();
  // Without an active state, the state last entered stands in for it.
  const std::string from = active != nullptr ? active->Name : machine.state.empty() ? texts::kNoState : machine.state;
  TraceLine(fsm, from + " -> " + texts::kTraceStop);
}

// Keeps copies of the names, not the transition itself. A second transition before the switch
// replaces the first.
void RunObserver::TransitionTaken(Fsm& fsm, const FsmTransition& transition) {
  Machine& machine = Track(fsm);
  machine.pending = true;
  machine.pendingEvent = transition.EventName();
  machine.pendingTo = transition.ToState;
  if (log_) {
    std::fprintf(out_, "[Fsm] frame %d: %s: %s: %s%s -> %s\n", frame_, MachineKey(fsm).c_str(),
                 StateName(fsm.GetActiveState()).c_str(), texts::kLogTransitionLeadIn, machine.pendingEvent.c_str(),
                 transition.ToState.c_str());
  }
}

void RunObserver::StateEntered(Fsm& fsm, FsmState& state) {
  Machine& machine = Track(fsm);
  std::string line;
  if (machine.starting) {
    line = std::string(texts::kTraceStart) + " -> " + state.Name;
  } else {
    const std::string from = machine.state.empty() ? std::string(texts::kNoState) : machine.state;
    // With Serve last entered and FINISHED pending towards Hit, entering Hit gives "Serve -> Hit
    // (FINISHED)". Entering Miss instead gives "Serve -> Miss (direct switch)", because the
    // pending target differs.
    const bool byTransition = machine.pending && machine.pendingTo == state.Name;
    line = from + " -> " + state.Name + " (" + (byTransition ? machine.pendingEvent : texts::kTraceDirectSwitch) + ")";
  }
  // Any entry uses up the pending transition, matched or not, so it explains one switch at most.
  // The state name changes only after the line is built, which needs the old one.
  machine.starting = false;
  machine.pending = false;
  machine.state = state.Name;
  if (trace_) TraceLine(fsm, line);
}

void RunObserver::EntryAdded(FsmLogEntry& entry) {
  // Transitions are shown as they are taken, which the player's log does not record.
  if (!log_ || entry.LogType == FsmLogType::Transition) return;
  const Fsm* fsm = entry.Fsm();
  std::string text = KindLeadIn(entry.LogType) + entry.Text();
  if (entry.LogType == FsmLogType::Event)
    text += " (" + SenderText(entry.SentByState.get(), entry.Action.get()) + ")";
  std::fprintf(out_, "[Fsm] frame %d: %s: %s: %s\n", frame_, fsm != nullptr ? MachineKey(*fsm).c_str() : "",
               StateName(entry.State.get()).c_str(), text.c_str());
}

}  // namespace ludomat::app

namespace ludomat::app {

void RunObserver::EventNotTaken(Fsm& fsm, FsmState& state, const FsmEvent& fsmEvent, bool claimed) {
  if (!log_) return;
  // The sender is read from the shared data of the current event; without data, or without a
  // sending state in it, it reads "outside code".
  const FsmEventData* data = Fsm::EventData.get();
  const std::string sender = SenderText(data != nullptr ? data->SentByState : nullptr,
                                        data != nullptr ? data->SentByAction : nullptr);
  std::fprintf(out_, "[Fsm] frame %d: %s: %s: EVENT: %s (%s) (%s)\n", frame_, MachineKey(fsm).c_str(), state.Name.c_str(),
               fsmEvent.Name().c_str(), claimed ? texts::kClaimedByAction : texts::kNoTransition, sender.c_str());
}

}  // namespace ludomat::app
