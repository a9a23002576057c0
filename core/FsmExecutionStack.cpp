/*
 * Answers what is executing by following the top of the machine stack to its active state and that
 * state's active action; where the chain ends the answer is null or a fixed text.
 */
#include "core/FsmExecutionStack.h"

#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/CoreTexts.h"

namespace ludomat {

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

// Push writes to storage_[count_] right after this, so the new size must exceed count_: 256 full
// slots become 512.
void FsmCallStack::Grow() { storage_.resize(storage_.empty() ? kInitialCapacity : storage_.size() * 2); }

void FsmCallStack::ResetStatics() {
  count_ = 0;
  maxDepth_ = 0;
}

}  // namespace ludomat
