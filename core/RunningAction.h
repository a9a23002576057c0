#pragma once
// The action whose hook a state's pass is running, for tools that name where an error
// came from. Each hook sets it and puts the previous one back when it returns, so a hook
// that runs other machines' hooks finds itself again afterwards; after a hook that threw
// it still names the thrower. It may be stale: compare it with the actions of a live
// state before reading it.

#include <memory>

namespace ludomat {

class FsmState;
class FsmStateAction;

FsmStateAction* RunningAction() noexcept;

// The innermost enter or frame hook that the last exception left, with its state (none
// when they are gone, or no exception left a hook since the last call); the call forgets
// it.
struct ThrowingAction {
  std::shared_ptr<FsmStateAction> action;
  std::shared_ptr<FsmState> state;
};
ThrowingAction TakeThrowingAction() noexcept;

}  // namespace ludomat
