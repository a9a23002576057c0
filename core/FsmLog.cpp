/*
 * Records what machines do in one ring of preallocated entries shared by the logs, while each
 * machine's log lists its own entries by pointer. The logging methods take an entry with NewEntry,
 * fill it and pass it to AddEntry, which stamps it, lists it, tells the observer and writes some
 * kinds to the engine log. Once the ring has gone round, the oldest entry is taken from its log
 * and reused, so a kept entry pointer may later show another event. The ring, its position, the
 * logs and the switches live in Statics().
 */
#include "core/FsmLog.h"

#include <algorithm>
#include <unordered_map>

#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmEventData.h"
#include "core/FsmEventTarget.h"
#include "core/FsmExecutionStack.h"
#include "core/FsmHost.h"
#include "core/FsmLabels.h"
#include "core/FsmObserver.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/FsmTime.h"
#include "core/FsmTransition.h"
#include "core/FsmVariableSet.h"
#include "core/MachineDetail.h"
#include "core/CoreTexts.h"
#include "engine/player/Application.h"
#include "engine/player/Debug.h"
#include "engine/player/Time.h"
#include "engine/runtime/Text.h"

namespace ludomat {

// The vector `logs` owns the logs and `byFsm` only points into it, so a log must enter and leave
// both together. Ring entries are held by pointer, so their addresses stay the same for the lists
// that refer to them.
struct FsmLog::Shared {
  std::vector<std::unique_ptr<FsmLogEntry>> ring;
  int position = 0;
  std::vector<std::shared_ptr<FsmLog>> logs;
  // The log of each machine in `logs`: a scene of many machines finds each one's log at
  // once rather than by a walk over all of them.
  std::unordered_map<const ludomat::Fsm*, FsmLog*> byFsm;
  bool mirrorToEngineLog = false;
  bool enableDebugFlow = false;
  bool keepLoggingOn = false;
};

// ---- FsmLogEntryList --------------------------------------------------------------------

void FsmLogEntryList::push_back(FsmLogEntry* entry) {
  // Also true for the first push, when slots_ is empty and the modulo below would divide by zero.
  // The capacity runs 16, 32, 64 and so on.
  if (count_ == slots_.size()) {
    // Grow, unrolling the ring so the oldest entry comes first again.
    std::vector<FsmLogEntry*> grown(std::max<std::size_t>(16, slots_.size() * 2));
    for (std::size_t i = 0; i < count_; ++i) grown[i] = (*this)[i];
    slots_.swap(grown);
    head_ = 0;
  }
  // With 16 slots, head_ 14 and count_ 5, the new entry goes to slot 19 % 16 = 3.
  slots_[(head_ + count_) % slots_.size()] = entry;
  ++count_;
}

bool FsmLogEntryList::Remove(const FsmLogEntry* entry) noexcept {
  const int index = IndexOf(entry);
  if (index < 0) return false;
  if (index == 0) {
    // The usual case: the entry taken again is the oldest one.
    head_ = (head_ + 1) % slots_.size();
    --count_;
    return true;
  }
  // Closes the gap by moving the later entries one place towards the head, which keeps them in
  // order of age. With count_ 5 and index 2, places 3 and 4 move to 2 and 3.
  const std::size_t n = slots_.size();
  for (std::size_t i = static_cast<std::size_t>(index); i + 1 < count_; ++i)
    slots_[(head_ + i) % n] = slots_[(head_ + i + 1) % n];
  --count_;
  return true;
}

int FsmLogEntryList::IndexOf(const FsmLogEntry* entry) const noexcept {
  // The scan starts at the oldest entry, so an entry being reused is normally found at once. The
  // result is a place in age order, not a slot number.
  for (std::size_t i = 0; i < count_; ++i)
    if ((*this)[i] == entry) return static_cast<int>(i);
  return -1;
}

// ---- FsmLogEntry ------------------------------------------------------------------------

ludomat::Fsm* FsmLogEntry::Fsm() const noexcept { return log_ ? log_->Fsm() : nullptr; }

// Built on the first read and then kept, so State, Event and StateTime must be set before anyone
// reads it. A text already stored by Log or LogPlain is returned as it is; kinds without a case
// here, such as Transition, give an empty text.
const std::string& FsmLogEntry::Text() {
  static const std::string kEmpty;
  if (text_) return *text_;
  auto stateName = [this] { return State ? State->Name : std::string(); };
  auto eventName = [this] { return Event ? Event->Name() : std::string(); };
  switch (LogType) {
    case FsmLogType::Event: text_ = texts::kLogEvent + eventName(); break;
    case FsmLogType::ExitState:
      text_ = texts::kLogExitState + stateName() + texts::kLogExitTimeOpen + engine::rt::FormatSingle(StateTime, "F2") +
              texts::kLogExitTimeClose;
      break;
    case FsmLogType::EnterState: text_ = texts::kLogEnterState + stateName(); break;
    case FsmLogType::Break: text_ = texts::kLogBreakAt + stateName(); break;
    case FsmLogType::SendEvent: text_ = texts::kLogSendEvent + eventName(); break;
    case FsmLogType::Start: text_ = texts::kLogStart; break;
    case FsmLogType::Stop: text_ = texts::kLogStop; break;
    default: return kEmpty;
  }
  return *text_;
}

const std::string& FsmLogEntry::TextWithTimecode() {
  // Also kept after the first read, so Time must be stamped before; AddEntry does that before it
  // calls the observer.
  if (!textWithTimecode_) textWithTimecode_ = FsmClock::FormatTime(Time) + texts::kLogTimecodeSeparator + Text();
  return *textWithTimecode_;
}

// Counted from the oldest entry of the log, so the index falls as older entries are reused: 5
// becomes 4 once the oldest one is taken. An entry without a log gives -1.
int FsmLogEntry::GetIndex() const {
  if (!log_ || log_->Entries() == nullptr) return -1;
  return log_->Entries()->IndexOf(this);
}

// Leaves LogType alone, so callers set it themselves. Dropping log_ may release the last hold on a
// log that has been discarded.
void FsmLogEntry::Reset() {
  text_.reset();
  textWithTimecode_.reset();
  log_.reset();
  State.reset();
  SentByState.reset();
  Action.reset();
  Event.reset();
  Transition.reset();
  EventTarget.reset();
  Time = 0.0f;
  StateTime = 0.0f;
  FrameCount = 0;
  FsmVariablesCopy.reset();
  GlobalVariablesCopy.reset();
  GameObject.reset();
  GameObjectName.clear();
  Reference1.reset();
  Reference2.reset();
}

// Names the state that sent the event, not the state the entry belongs to; without a sender the
// label is the fixed no-state text.
void FsmLogEntry::DebugLog() const {
  std::string out = texts::kLogEntryDebugLeadIn;
  out += labels::GetStateLabel(SentByState.get());
  out += texts::kLogEntryDebugSeparator;
  out += Action ? Action->Name : std::string(texts::kLogEntryNoAction);
  engine::Debug::Log(out);
}

// ---- process-wide -----------------------------------------------------------------------

FsmLog::Shared& FsmLog::Statics() {
  // Runs once, on the first use of any process-wide log state, and creates the whole ring up front
  // so that logging reuses entries instead of allocating them. It also sets the initial logging
  // switch: off in the editor, on elsewhere.
  static Shared statics = [] {
    Shared s;
    s.ring.reserve(FsmLog::MaxSize);
    for (int i = 0; i < FsmLog::MaxSize; ++i) s.ring.push_back(std::make_unique<FsmLogEntry>(FsmLogEntry::Key()));
    loggingEnabled_ = engine::Application::isEditor() ? 0 : 1;
    return s;
  }();
  return statics;
}

const std::vector<std::shared_ptr<FsmLog>>& FsmLog::Logs() { return Statics().logs; }
bool FsmLog::DecideLoggingEnabled() {
  // Called for its effect: the first call decides loggingEnabled_, later ones leave it as it is.
  Statics();
  return loggingEnabled_ != 0;
}
// While keepLoggingOn is set, a request to switch logging off leaves it on.
void FsmLog::SetLoggingEnabled(bool value) { loggingEnabled_ = (value || Statics().keepLoggingOn) ? 1 : 0; }
bool FsmLog::KeepLoggingOn() { return Statics().keepLoggingOn; }
void FsmLog::SetKeepLoggingOn(bool value) {
  Statics().keepLoggingOn = value;
  // Switching the flag off leaves logging as it was; it only lets a later SetLoggingEnabled(false)
  // take effect.
  if (value) loggingEnabled_ = 1;
}
bool FsmLog::MirrorToEngineLog() { return Statics().mirrorToEngineLog; }
void FsmLog::SetMirrorToEngineLog(bool value) { Statics().mirrorToEngineLog = value; }
bool FsmLog::EnableDebugFlow() { return Statics().enableDebugFlow; }
void FsmLog::SetEnableDebugFlow(bool value) { Statics().enableDebugFlow = value; }

// Creates the log on a machine's first request. The key is the machine's address, so OnDestroy has
// to remove it, or a new machine at the same address would be given the old log.
std::shared_ptr<FsmLog> FsmLog::GetLog(ludomat::Fsm* fsm) {
  if (fsm == nullptr) return nullptr;
  Shared& s = Statics();
  if (const auto it = s.byFsm.find(fsm); it != s.byFsm.end()) return std::static_pointer_cast<FsmLog>(it->second->shared_from_this());
  auto log = std::make_shared<FsmLog>(Key(), fsm);
  s.logs.push_back(log);
  s.byFsm.emplace(fsm, log.get());
  return log;
}

FsmLogEntry* FsmLog::RingEntry(int index) {
  auto& ring = Statics().ring;
  if (index < 0 || index >= static_cast<int>(ring.size())) return nullptr;
  return ring[static_cast<std::size_t>(index)].get();
}

int FsmLog::RingPosition() { return Statics().position; }

void FsmLog::ClearLogs() {
  for (const auto& log : Statics().logs) log->Clear();
}

void FsmLog::ResetStatics() {
  Shared& s = Statics();
  // The ring is kept and its entries are blanked, which also drops their hold on the logs.
  for (auto& entry : s.ring) {
    entry->Reset();
    entry->LogType = FsmLogType::Info;
  }
  // A log that someone still holds must not go on listing entries that other logs will soon take.
  for (const auto& log : s.logs) log->entries_.clear();
  s.logs.clear();
  s.byFsm.clear();
  s.position = 0;
  loggingEnabled_ = engine::Application::isEditor() ? 0 : 1;
  s.mirrorToEngineLog = false;
  s.enableDebugFlow = false;
  s.keepLoggingOn = false;
}

// ---- entries ----------------------------------------------------------------------------

FsmLogEntry* FsmLog::NewEntry(FsmLogType kind) {
  // Takes the entry at the ring position, the oldest one once the ring has gone round. The result
  // is blank except for its kind and its log, and no log lists it until AddEntry.
  Shared& s = Statics();
  FsmLogEntry* entry = RingEntry(s.position);
  // This log's own handle, kept when the entry comes back from this same log.
  std::shared_ptr<FsmLog> self;
  if (entry->log_) {
    // Taken again: it leaves the log that held it (where it is the oldest entry).
    if (!entry->log_->discarded_) entry->log_->entries_.Remove(entry);
    // Has to come before Reset, which drops log_; keeping the handle saves a shared_from_this
    // call.
    if (entry->log_.get() == this) self = std::move(entry->log_);
    entry->Reset();
  }
  entry->LogType = kind;
  entry->log_ = self ? std::move(self) : std::static_pointer_cast<FsmLog>(shared_from_this());
  // The position moves on here rather than in AddEntry, so a second entry taken before the first
  // is added gets a different slot. After the last index it returns to 0.
  s.position = (s.position + 1) % static_cast<int>(s.ring.size());
  return entry;
}

void FsmLog::AddEntry(FsmLogEntry* entry, bool sendToEngineLog) {
  // NewEntry gave it this log already.
  if (entry->log_.get() != this) entry->log_ = std::static_pointer_cast<FsmLog>(shared_from_this());
  // Time, frame and contact object are filled in before the observer is called, so it sees them
  // set.
  entry->Time = FsmClock::RealtimeSinceStartup();
  entry->FrameCount = engine::Time::frameCount();
  NoteContactObject(entry);
  // A discarded log no longer lists entries, but the observer and the engine log still receive
  // them.
  if (!discarded_) entries_.push_back(entry);
  if (FsmObserver* observer = FsmObserver::Current()) observer->EntryAdded(*entry);
  // Errors and warnings go to the engine log whatever the switches say and transitions never do;
  // other kinds go there when mirroring is on or the caller asked for it.
  switch (entry->LogType) {
    case FsmLogType::Error: engine::Debug::LogError(FormatEngineLogText(entry->Text())); break;
    case FsmLogType::Warning: engine::Debug::LogWarning(FormatEngineLogText(entry->Text())); break;
    case FsmLogType::Transition: break;
    default:
      if (Statics().mirrorToEngineLog || sendToEngineLog) engine::Debug::Log(FormatEngineLogText(entry->Text()));
      break;
  }
}

void FsmLog::NoteContactObject(FsmLogEntry* entry) const {
  // Contact events name the other object of the machine's last contact of that family.
  const FsmEvent* e = entry->Event.get();
  // Ordinary events leave here, before up to twelve comparisons. System events outside the four
  // contact families pass this test but leave the object and its name empty.
  if (e == nullptr || fsm_ == nullptr || !e->IsSystemEvent()) return;
  if (IsCollisionEvent(e)) {
    entry->GameObject = fsm_->GetCollisionGO();
    entry->GameObjectName = fsm_->CollisionName;
  } else if (IsTriggerEvent(e)) {
    entry->GameObject = fsm_->GetTriggerGO();
    entry->GameObjectName = fsm_->TriggerName;
  } else if (IsCollision2DEvent(e)) {
    entry->GameObject = fsm_->GetCollision2dGO();
    entry->GameObjectName = fsm_->Collision2dName;
  } else if (IsTrigger2DEvent(e)) {
    entry->GameObject = fsm_->GetTrigger2dGO();
    entry->GameObjectName = fsm_->Trigger2dName;
  }
}

void FsmLog::TakeSnapshots(FsmLogEntry* entry, FsmState* state) const {
  // Both the process-wide switch and the machine's own must be on; otherwise the copies stay null
  // and the cost of building two variable sets is avoided.
  if (!Statics().enableDebugFlow || state == nullptr || state->Fsm == nullptr || !state->Fsm->EnableDebugFlow) return;
  entry->FsmVariablesCopy = std::make_shared<FsmVariableSet>(state->Fsm->Variables.get());
  entry->GlobalVariablesCopy = std::make_shared<FsmVariableSet>(FsmVariableSet::GetGlobalVariables());
}

void FsmLog::Log(FsmLogType kind, std::string_view text, bool sendToEngineLog) {
  FsmStateAction* action = FsmCallStack::GetExecutingAction();
  // Outside an action the text goes straight to the engine log without a label: no entry is made,
  // no ring slot is used and the observer hears nothing.
  if (action == nullptr) {
    if (kind == FsmLogType::Error) engine::Debug::LogError(text);
    else if (kind == FsmLogType::Warning) engine::Debug::LogWarning(text);
    else engine::Debug::Log(text);
    return;
  }
  FsmLogEntry* entry = NewEntry(kind);
  entry->State = detail::SharedOf(FsmCallStack::GetExecutingState());
  entry->Action = detail::SharedOf(action);
  // An action whose text is "Kit.Actions.Wait" starts the message with "Wait", followed by the
  // separator and the given text.
  std::string message = labels::StripNamespace(action->ToString());
  message += texts::kLogActionSeparator;
  message += text;
  // Stored before AddEntry, which may read Text(); an error or warning without a stored text would
  // come out empty.
  entry->text_ = std::move(message);
  AddEntry(entry, sendToEngineLog);
}

// Unlike Log, this makes an entry even when no action is executing, and adds no action name. State
// stays empty when no machine is executing.
void FsmLog::LogPlain(FsmLogType kind, std::string_view text) {
  FsmLogEntry* entry = NewEntry(kind);
  entry->text_ = std::string(text);
  entry->State = detail::SharedOf(FsmCallStack::GetExecutingState());
  AddEntry(entry, false);
}

// The state passed in is the entry's own, while the sender is read from the current event data, so
// the call must be made while that event's data is still installed.
void FsmLog::LogEvent(const std::shared_ptr<FsmEvent>& fsmEvent, FsmState* state) {
  FsmLogEntry* entry = NewEntry(FsmLogType::Event);
  entry->State = detail::SharedOf(state);
  if (Fsm::EventData) {
    entry->SentByState = detail::SharedOf(Fsm::EventData->SentByState);
    entry->Action = detail::SharedOf(Fsm::EventData->SentByAction);
  }
  entry->Event = fsmEvent;
  AddEntry(entry, false);
}

void FsmLog::LogSendEvent(FsmState* state, const std::shared_ptr<FsmEvent>& fsmEvent,
                          const FsmEventTarget* eventTarget) {
  // System events are left out here, though LogEvent does record them.
  if (state == nullptr || !fsmEvent || fsmEvent->IsSystemEvent()) return;
  FsmLogEntry* entry = NewEntry(FsmLogType::SendEvent);
  entry->Event = fsmEvent;
  entry->State = detail::SharedOf(state);
  // The entry gets its own copy, so later changes to the sender's target do not alter what was
  // logged.
  if (eventTarget != nullptr) entry->EventTarget = std::make_shared<FsmEventTarget>(*eventTarget);
  AddEntry(entry, false);
}

void FsmLog::LogTransition(FsmState* state, const std::shared_ptr<FsmTransition>& transition) {
  FsmLogEntry* entry = NewEntry(FsmLogType::Transition);
  entry->Transition = transition;
  entry->State = detail::SharedOf(state);
  AddEntry(entry, false);
}

void FsmLog::LogEnterState(FsmState* state) {
  if (state == nullptr) return;
  FsmLogEntry* entry = NewEntry(FsmLogType::EnterState);
  entry->State = detail::SharedOf(state);
  TakeSnapshots(entry, state);
  AddEntry(entry, false);
}

void FsmLog::LogExitState(FsmState* state) {
  if (state == nullptr) return;
  FsmLogEntry* entry = NewEntry(FsmLogType::ExitState);
  entry->State = detail::SharedOf(state);
  // A state started at 12.0 and left at 14.5 gives 2.5; Text() prints it with the exit message.
  entry->StateTime = FsmClock::RealtimeSinceStartup() - state->RealStartTime;
  if (!FsmHost::ApplicationIsQuitting) TakeSnapshots(entry, state);
  AddEntry(entry, false);
}

void FsmLog::LogBreak() {
  FsmLogEntry* entry = NewEntry(FsmLogType::Break);
  entry->State = detail::SharedOf(FsmCallStack::GetExecutingState());
  // Written here directly, because AddEntry is passed false and would log the break only with
  // mirroring on.
  engine::Debug::Log(texts::kLogBreakLeadIn + FormatEngineLogText(texts::kLogBreakText));
  AddEntry(entry, false);
}

void FsmLog::LogStart(FsmState* state) {
  FsmLogEntry* entry = NewEntry(FsmLogType::Start);
  entry->State = detail::SharedOf(state);
  AddEntry(entry, false);
}

void FsmLog::LogStop() {
  FsmLogEntry* entry = NewEntry(FsmLogType::Stop);
  AddEntry(entry, false);
}

void FsmLog::OnDestroy() {
  Shared& s = Statics();
  // Must run while fsm_ is still set, since it is the key. The second test spares a newer log:
  // after ResetStatics, GetLog may have registered another one for the same machine.
  if (const auto it = s.byFsm.find(fsm_); it != s.byFsm.end() && it->second == this) s.byFsm.erase(it);
  auto& logs = s.logs;
  for (auto it = logs.begin(); it != logs.end(); ++it) {
    if (it->get() == this) {
      logs.erase(it);
      break;
    }
  }
  entries_.clear();
  fsm_ = nullptr;
  // Ring entries may still point to this log; the flag tells NewEntry not to look for them in the
  // emptied list and AddEntry not to list new ones.
  discarded_ = true;
}

// The four tests compare addresses with the built-in event objects, so a different event object
// with the same name does not match.
bool FsmLog::IsCollisionEvent(const FsmEvent* e) {
  return e != nullptr && (e == FsmEvent::CollisionEnter().get() || e == FsmEvent::CollisionStay().get() ||
                          e == FsmEvent::CollisionExit().get());
}
bool FsmLog::IsTriggerEvent(const FsmEvent* e) {
  return e != nullptr && (e == FsmEvent::TriggerEnter().get() || e == FsmEvent::TriggerStay().get() ||
                          e == FsmEvent::TriggerExit().get());
}
bool FsmLog::IsCollision2DEvent(const FsmEvent* e) {
  return e != nullptr && (e == FsmEvent::CollisionEnter2D().get() || e == FsmEvent::CollisionStay2D().get() ||
                          e == FsmEvent::CollisionExit2D().get());
}
bool FsmLog::IsTrigger2DEvent(const FsmEvent* e) {
  return e != nullptr && (e == FsmEvent::TriggerEnter2D().get() || e == FsmEvent::TriggerStay2D().get() ||
                          e == FsmEvent::TriggerExit2D().get());
}

// The label comes from this log's machine, but state and action come from the top of the execution
// stack, which may be another machine. With nothing executing, only the label, the separator and
// the text remain.
std::string FsmLog::FormatEngineLogText(std::string_view text) const {
  std::string out = Fsm::GetFullLabel(fsm_);
  if (FsmCallStack::GetExecutingState() != nullptr) {
    out += texts::kLogStateSeparator;
    out += FsmCallStack::GetExecutingStateName();
  }
  if (FsmStateAction* action = FsmCallStack::GetExecutingAction()) out += action->Name;
  out += texts::kLogTextSeparator;
  out += text;
  return out;
}

}  // namespace ludomat
