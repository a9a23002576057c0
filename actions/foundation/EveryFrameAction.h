#pragma once
// EveryFrameAction<D>: the every-frame rule (EveryFrame.h) as a base for the many small
// actions whose whole behaviour is one piece of work: D declares a public `everyFrame`
// flag and a public `DoWork()`; the enter hook runs the work and finishes unless the flag
// is on, the update hook repeats it. The work is called directly (no second virtual
// call), which matters for actions that run in their hundreds every frame.
//
// The class is not registered: derived actions register FsmStateAction as their base.

#include "actions/foundation/EveryFrame.h"
#include "core/FsmStateAction.h"

namespace ludomat::actions {

template <class D>
class EveryFrameAction : public FsmStateAction {
 public:
  void OnEnter() override {
    D& self = static_cast<D&>(*this);
    self.DoWork();
    EveryFrame::FinishUnless(*this, self.everyFrame);
  }
  void OnUpdate() override { static_cast<D&>(*this).DoWork(); }
};

}  // namespace ludomat::actions
