#include "app/ErrorPlace.h"

#include <algorithm>
#include <exception>

#include "app/RunObserver.h"
#include "app/RunnerTexts.h"
#include "core/Fsm.h"
#include "core/FsmExecutionStack.h"
#include "core/FsmHost.h"
#include "core/FsmLabels.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/RunningAction.h"

namespace ludomat::app {
namespace {

bool Placed(engine::LogType type) {
  return type == engine::LogType::Error || type == engine::LogType::Exception || type == engine::LogType::Assert;
}

// The state's action among its active ones (compared only: the pointer may be stale).
bool IsActiveIn(const FsmState& state, const FsmStateAction* action) {
  if (action == nullptr) return false;
  return std::any_of(state.ActiveActions.begin(), state.ActiveActions.end(),
                     [action](const auto& active) { return active.get() == action; });
}

std::string ActionText(const FsmState& state, const FsmStateAction& action) {
  const auto& actions = state.Actions;
  const auto at = std::find_if(actions.begin(), actions.end(), [&](const auto& a) { return a.get() == &action; });
  std::string text = "action ";
  if (at != actions.end()) text += std::to_string(at - actions.begin()) + " ";
  return text + (action.Name.empty() ? labels::StripNamespace(action.ToString()) : action.Name);
}

}  // namespace

std::string PlaceOfEntry(const engine::LogEntry& entry, FsmState*& state) {
  state = nullptr;
  FsmStateAction* action = nullptr;
  Fsm* fsm = FsmCallStack::GetExecutingFsm();
  // An exception the engine caught names the innermost hook it left, in whatever machine.
  const ThrowingAction thrower = entry.type == engine::LogType::Exception ? TakeThrowingAction() : ThrowingAction{};
  const bool fromThrower = thrower.action && thrower.state && thrower.state->Fsm != nullptr;
  if (fromThrower) {
    state = thrower.state.get();
    fsm = state->Fsm;
    action = thrower.action.get();
  } else if (fsm != nullptr) {
    // Written inside a hook: the hook that runs now, else the action being entered or left.
    state = fsm->GetActiveState();
    if (state != nullptr) action = IsActiveIn(*state, RunningAction()) ? RunningAction() : state->ActiveAction.get();
  } else if (const auto* host = entry.context.exists() ? dynamic_cast<const FsmHost*>(entry.context.ptr()) : nullptr) {
    // Written at the host's message outside any hook: its machine's active state.
    fsm = host->FsmPtr();
    state = fsm != nullptr ? fsm->GetActiveState() : nullptr;
  }
  if (fsm == nullptr || state == nullptr || (!state->Active && !fromThrower)) {
    state = nullptr;
    return {};
  }
  std::string place = MachineKey(*fsm) + ": " + state->Name;
  if (action != nullptr) place += ": " + ActionText(*state, *action);
  return place;
}

void PlacedLogSink::Write(const engine::LogEntry& entry) {
  std::string line = "[" + std::string(engine::LogTypeName(entry.type)) + "] ";
  FsmState* state = nullptr;
  std::string place;
  // A log sink never throws into the code that logs: a place that cannot be read is left out.
  try {
    if (Placed(entry.type)) place = PlaceOfEntry(entry, state);
  } catch (const std::exception&) {
    place.clear();
  }
  if (place.empty()) {
    std::fprintf(out_, "%s%s\n", line.c_str(), entry.message.c_str());
    return;
  }
  // Visits that ended since the last line close their repeats first, so they keep their order.
  EndRepeats(false);
  // The machine log's own echo already starts with the machine's label and state.
  if (state != nullptr && state->Fsm != nullptr && entry.message.rfind(Fsm::GetFullLabel(state->Fsm), 0) == 0)
    line += entry.message;
  else
    line += place + ": " + entry.message;
  const auto found = repeats_.find(line);
  if (found != repeats_.end()) {
    Repeat& repeat = found->second;
    if (repeat.state.lock().get() == state && repeat.visit == state->Visit()) {
      ++repeat.count;
      return;
    }
    PrintRepeat(line, repeat);
    repeats_.erase(found);
  }
  std::fprintf(out_, "%s\n", line.c_str());
  repeats_[line] = Repeat{state->weak_from_this(), state->Visit(), 0};
}

bool PlacedLogSink::VisitGoesOn(const Repeat& repeat) const {
  const auto alive = repeat.state.lock();
  const auto* state = static_cast<const FsmState*>(alive.get());
  return state != nullptr && state->Active && state->Visit() == repeat.visit;
}

void PlacedLogSink::EndRepeats(bool all) {
  for (auto it = repeats_.begin(); it != repeats_.end();) {
    if (!all && VisitGoesOn(it->second)) {
      ++it;
      continue;
    }
    PrintRepeat(it->first, it->second);
    it = repeats_.erase(it);
  }
}

void PlacedLogSink::PrintRepeat(const std::string& line, const Repeat& repeat) {
  if (repeat.count > 0) std::fprintf(out_, "%s (%s %d %s)\n", line.c_str(), texts::kRepeated, repeat.count,
                                     repeat.count == 1 ? texts::kTime : texts::kTimes);
}

}  // namespace ludomat::app
