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
    stack_.push_back(fsm);
    const int depth = static_cast<int>(stack_.size());
    if (depth > maxDepth_) maxDepth_ = depth;
  }
  // Removes the top machine; nothing on an empty stack.
  static void Pop() noexcept {
    if (!stack_.empty()) stack_.pop_back();
  }
  static int GetCount() noexcept { return static_cast<int>(Stack().size()); }

  // The top machine; none when the stack is empty.
  static Fsm* GetExecutingFsm() noexcept { return Stack().empty() ? nullptr : Stack().back(); }
  // The executing machine's active state; none without executing machine.
  static FsmState* GetExecutingState();
  // The executing state's most recently activated action; none without executing state.
  static FsmStateAction* GetExecutingAction();
  // The executing machine's active state name; a fixed text when none is executing.
  static std::string GetExecutingStateName();

  // Deepest depth reached so far; only recorded.
  static int GetMaxDepth() noexcept { return maxDepth_; }
  static void SetMaxDepth(int value) noexcept { maxDepth_ = value; }

  // A debug text naming the executing machine and state.
  static std::string Describe();

  // Empties the stack and forgets the deepest depth (test fixtures).
  static void ResetStatics();

 private:
  static constexpr std::size_t kInitialCapacity = 256;
  static std::vector<Fsm*> MakeStack() {
    std::vector<Fsm*> s;
    s.reserve(kInitialCapacity);
    return s;
  }
  // Made at program start, so the frame loop's pushes test no first-use guard.
  static inline std::vector<Fsm*> stack_ = MakeStack();
  static std::vector<Fsm*>& Stack() noexcept { return stack_; }
  static inline int maxDepth_ = 0;
};

}  // namespace ludomat
