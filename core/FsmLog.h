#pragma once
// FsmLog: each machine's log. All logs draw their entries from one process-wide ring of
// MaxSize entries created once, so logging allocates no entry objects while the game
// runs: the ring always holds the most recent entries of all machines together, each log
// its own share of them, oldest first, and an entry taken again leaves the log that held
// it. One process-wide switch (LoggingEnabled) governs recording; the callers test it,
// except for the loop guard's error, which is always recorded.
//
// Errors and warnings always go to the engine log as well; other kinds only when
// MirrorToEngineLog is set or the caller asks for it, transitions never.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/FsmLogEntry.h"
#include "engine/runtime/Object.h"

namespace ludomat {

class Fsm;
class FsmEvent;
class FsmEventTarget;
class FsmState;
class FsmTransition;

// A log's entries, oldest first: a ring buffer of entry pointers that keeps its storage,
// so taking the oldest entry away and adding a new one never allocates.
class FsmLogEntryList {
 public:
  std::size_t size() const noexcept { return count_; }
  bool empty() const noexcept { return count_ == 0; }
  FsmLogEntry* operator[](std::size_t index) const noexcept { return slots_[(head_ + index) % slots_.size()]; }
  FsmLogEntry* front() const noexcept { return (*this)[0]; }
  FsmLogEntry* back() const noexcept { return (*this)[count_ - 1]; }
  void push_back(FsmLogEntry* entry);
  // Removes the first occurrence; false when absent.
  bool Remove(const FsmLogEntry* entry) noexcept;
  // Position of the entry; -1 when absent.
  int IndexOf(const FsmLogEntry* entry) const noexcept;
  void clear() noexcept {
    head_ = 0;
    count_ = 0;
  }

 private:
  std::vector<FsmLogEntry*> slots_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

class FsmLog final : public engine::rt::Object {
  struct Key {
    explicit Key() = default;
  };

 public:
  static constexpr int MaxSize = 10000;

  // Logs are made by GetLog only.
  FsmLog(Key, ludomat::Fsm* fsm) : fsm_(fsm) {}
  FsmLog(const FsmLog&) = delete;
  FsmLog& operator=(const FsmLog&) = delete;

  // The entries, oldest first; none once the log was discarded.
  const FsmLogEntryList* Entries() const noexcept { return discarded_ ? nullptr : &entries_; }
  ludomat::Fsm* Fsm() const noexcept { return fsm_; }
  void SetFsm(ludomat::Fsm* fsm) noexcept { fsm_ = fsm; }

  // ---- process-wide ----
  // Every live log, in creation order.
  static const std::vector<std::shared_ptr<FsmLog>>& Logs();
  // Recording switch: starts on outside the editor, off inside it.
  static bool LoggingEnabled() {
    const signed char enabled = loggingEnabled_;
    if (enabled < 0) return DecideLoggingEnabled();
    return enabled != 0;
  }
  static void SetLoggingEnabled(bool value);
  // Holds recording on for the whole run (a tool that shows the log): switches it on, and
  // while set SetLoggingEnabled(false) leaves it on.
  static bool KeepLoggingOn();
  static void SetKeepLoggingOn(bool value);
  // Also echo entries of the other kinds (not transitions) to the engine log.
  static bool MirrorToEngineLog();
  static void SetMirrorToEngineLog(bool value);
  // Allows variable snapshots in state entries.
  static bool EnableDebugFlow();
  static void SetEnableDebugFlow(bool value);
  // The machine's log, made and registered on first request; none for none.
  static std::shared_ptr<FsmLog> GetLog(ludomat::Fsm* fsm);
  // The ring, for inspection: the entry at an index, and the index taken next.
  static FsmLogEntry* RingEntry(int index);
  static int RingPosition();
  static void ClearLogs();
  // Throws every log away, empties the ring and restores the switches (test fixtures).
  static void ResetStatics();

  // ---- logging (none of these tests LoggingEnabled) ----
  // An info, warning or error message. With an action executing: an entry naming it,
  // echoed to the engine log as the kind says (or always with `sendToEngineLog`);
  // otherwise only the engine log.
  void Log(FsmLogType kind, std::string_view text, bool sendToEngineLog = false);
  // An entry of that kind with the text and the executing state; no action recorded.
  void LogPlain(FsmLogType kind, std::string_view text);
  void LogInfo(std::string_view text) { LogPlain(FsmLogType::Info, text); }
  void LogWarning(std::string_view text) { LogPlain(FsmLogType::Warning, text); }
  void LogError(std::string_view text) { LogPlain(FsmLogType::Error, text); }
  void LogEvent(const std::shared_ptr<FsmEvent>& fsmEvent, FsmState* state);
  // Nothing for a missing state or event, or a built-in event.
  void LogSendEvent(FsmState* state, const std::shared_ptr<FsmEvent>& fsmEvent, const FsmEventTarget* eventTarget);
  void LogTransition(FsmState* state, const std::shared_ptr<FsmTransition>& transition);
  void LogEnterState(FsmState* state);
  void LogExitState(FsmState* state);
  void LogBreak();
  void LogStart(FsmState* state);
  void LogStop();
  void Clear() noexcept { entries_.clear(); }
  // Leaves the registry, empties the entries and forgets the machine.
  void OnDestroy();

  static bool IsCollisionEvent(const FsmEvent* fsmEvent);
  static bool IsTriggerEvent(const FsmEvent* fsmEvent);
  static bool IsCollision2DEvent(const FsmEvent* fsmEvent);
  static bool IsTrigger2DEvent(const FsmEvent* fsmEvent);

  // The machine's full label, the executing state and action, then the text.
  std::string FormatEngineLogText(std::string_view text) const;

 private:
  FsmLogEntry* NewEntry(FsmLogType kind);
  void AddEntry(FsmLogEntry* entry, bool sendToEngineLog);
  void TakeSnapshots(FsmLogEntry* entry, FsmState* state) const;
  // Contact events: the other object and its name as the machine recorded them.
  void NoteContactObject(FsmLogEntry* entry) const;

  // The ring, the registry and the switches, set up the first time the class is used.
  struct Shared;
  static Shared& Statics();
  // The recording switch, read on every transition: -1 until the statics are set up
  // (which decide its first value), then 0 or 1.
  static inline signed char loggingEnabled_ = -1;
  static bool DecideLoggingEnabled();

  ludomat::Fsm* fsm_ = nullptr;
  FsmLogEntryList entries_;
  bool discarded_ = false;
};

}  // namespace ludomat
