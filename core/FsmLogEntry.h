#pragma once
// FsmLogEntry: one entry of a machine's log. Entries come from one process-wide ring of
// preallocated entries (FsmLog); an entry taken again leaves the log that held it. The
// texts of the structured kinds are built on first read.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/Object.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

namespace ludomat {

class Fsm;
class FsmEvent;
class FsmEventTarget;
class FsmLog;
class FsmState;
class FsmStateAction;
class FsmTransition;
class FsmVariableSet;

// The kind of an entry; the codes are fixed.
enum class FsmLogType : std::int32_t {
  Info = 0,
  Warning = 1,
  Error = 2,
  Event = 3,
  Transition = 4,
  ExitState = 5,
  EnterState = 6,
  Break = 7,
  SendEvent = 8,
  Start = 9,
  Stop = 10,
};

class FsmLogEntry final : public engine::rt::Object {
  struct Key {
    explicit Key() = default;
  };

 public:
  // Only the ring makes entries.
  explicit FsmLogEntry(Key) {}
  FsmLogEntry(const FsmLogEntry&) = delete;
  FsmLogEntry& operator=(const FsmLogEntry&) = delete;

  // The message; for the structured kinds built from the entry on first read.
  const std::string& Text();
  void SetText(std::string text) { text_ = std::move(text); }
  bool HasText() const noexcept { return text_.has_value(); }
  // The kit-clock time, a separator and the text; built on first read.
  const std::string& TextWithTimecode();

  // The log holding the entry (shared: an entry may outlive its machine until reused).
  const std::shared_ptr<FsmLog>& Log() const noexcept { return log_; }
  // The log's machine.
  ludomat::Fsm* Fsm() const noexcept;
  FsmLogType LogType = FsmLogType::Info;
  std::shared_ptr<FsmState> State;
  // Event entries: the state and action that sent the event. Info, warning and error
  // entries: the executing action.
  std::shared_ptr<FsmState> SentByState;
  std::shared_ptr<FsmStateAction> Action;
  std::shared_ptr<FsmEvent> Event;
  std::shared_ptr<FsmTransition> Transition;
  // Send entries: a copy of the target.
  std::shared_ptr<FsmEventTarget> EventTarget;
  float Time = 0.0f;
  // Exit entries: kit-clock seconds spent in the state.
  float StateTime = 0.0f;
  std::int32_t FrameCount = 0;
  // Snapshots of the machine's and the global variables (state entries, debug flow on).
  std::shared_ptr<FsmVariableSet> FsmVariablesCopy;
  std::shared_ptr<FsmVariableSet> GlobalVariablesCopy;
  // Contact events: the other object and its name as the machine recorded it.
  engine::Ref<engine::GameObject> GameObject;
  std::string GameObjectName;
  // Two further references nothing in the runtime sets; cleared on reuse.
  std::shared_ptr<engine::rt::Object> Reference1;
  std::shared_ptr<engine::rt::Object> Reference2;

  // Position in its log's entries; -1 when absent.
  int GetIndex() const;
  // Clears every field except the kind.
  void Reset();
  // One engine log message naming the sending state and the action.
  void DebugLog() const;

 private:
  friend class FsmLog;

  std::optional<std::string> text_;
  std::optional<std::string> textWithTimecode_;
  std::shared_ptr<FsmLog> log_;
};

}  // namespace ludomat
