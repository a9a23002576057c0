#pragma once
// FsmCallStack: the process-wide stack of machines being processed, innermost last. Its
// top is the executing machine: the sender of every event sent, the context of every log
// entry and what a variable lookup that falls back to a new variable asks for. A machine
// is pushed for each of its frame steps, its start, a stop that leaves its state, each
// event it processes or dispatches and each step of a routine started through its host.
//
// Pushes are paired with pops through Scope, which pops also when an exception leaves
// the work it guards, so a failing hook never leaves a stale executing machine behind.

#include <cstddef>
#include <string>
#include <vector>

namespace ludomat {

class Fsm;
class FsmState;
class FsmStateAction;

class FsmCallStack {
 public:
  // Pushes on construction, pops on destruction.
  class Scope {
   public:
    explicit Scope(Fsm* fsm) { Push(fsm); }
    ~Scope() { Pop(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  static void Push(Fsm* fsm) {
    if (count_ == storage_.size()) Grow();
    storage_[count_++] = fsm;
    const int depth = static_cast<int>(count_);
    if (depth > maxDepth_) maxDepth_ = depth;
  }
  // Removes the top machine; nothing on an empty stack.
  static void Pop() noexcept {
    if (count_ != 0) --count_;
  }
  static int GetCount() noexcept { return static_cast<int>(count_); }

  // The top machine; none when the stack is empty.
  static Fsm* GetExecutingFsm() noexcept { return count_ == 0 ? nullptr : storage_[count_ - 1]; }
  // The executing machine's active state; none without executing machine.
  static FsmState* GetExecutingState();
  // The executing state's most recently activated action; none without executing state.
  static FsmStateAction* GetExecutingAction();
  // The executing machine's active state name; a fixed text when none is executing.
  static std::string GetExecutingStateName();

  // Deepest depth reached so far; only recorded.
  static int GetMaxDepth() noexcept { return maxDepth_; }
  static void SetMaxDepth(int value) noexcept { maxDepth_ = value; }
  // Records a depth as reached, as a push to it and its pop would.
  static void NoteDepth(int depth) noexcept {
    if (depth > maxDepth_) maxDepth_ = depth;
  }

  // A debug text naming the executing machine and state.
  static std::string Describe();

  // Empties the stack and forgets the deepest depth (test fixtures).
  static void ResetStatics();

 private:
  static constexpr std::size_t kInitialCapacity = 256;
  // Doubles the storage; the pushed machines stay.
  static void Grow();
  // The machines are storage_[0, count_): the storage only grows, so a push in the frame
  // loop is a store and a count.
  static inline std::vector<Fsm*> storage_ = std::vector<Fsm*>(kInitialCapacity);
  static inline std::size_t count_ = 0;
  static inline int maxDepth_ = 0;
};

}  // namespace ludomat
