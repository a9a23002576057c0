#include "core/FsmExecutionStack.h"

#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/CoreTexts.h"

namespace ludomat {

void FsmCallStack::Push(Fsm* fsm) {
  auto& stack = Stack();
  stack.push_back(fsm);
  const int depth = static_cast<int>(stack.size());
  if (depth > maxDepth_) maxDepth_ = depth;
}

void FsmCallStack::Pop() noexcept {
  auto& stack = Stack();
  if (!stack.empty()) stack.pop_back();
}

FsmState* FsmCallStack::GetExecutingState() {
  Fsm* fsm = GetExecutingFsm();
  return fsm != nullptr ? fsm->GetActiveState() : nullptr;
}

FsmStateAction* FsmCallStack::GetExecutingAction() {
  FsmState* state = GetExecutingState();
  return state != nullptr ? state->ActiveAction.get() : nullptr;
}

std::string FsmCallStack::GetExecutingStateName() {
  Fsm* fsm = GetExecutingFsm();
  return fsm != nullptr ? fsm->ActiveStateName : std::string(texts::kNoExecutingState);
}

std::string FsmCallStack::Describe() {
  Fsm* fsm = GetExecutingFsm();
  std::string out = texts::kDescribeFsm;
  out += fsm != nullptr ? fsm->ToString() : std::string("null");
  out += texts::kDescribeState;
  out += GetExecutingStateName();
  return out;
}

void FsmCallStack::ResetStatics() {
  auto& stack = Stack();
  stack.clear();
  stack.reserve(kInitialCapacity);
  maxDepth_ = 0;
}

}  // namespace ludomat
