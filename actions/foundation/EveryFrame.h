#pragma once
// The every-frame rule of actions: the work runs once in the enter hook, which finishes
// the action unless its every-frame flag is on; the update hook the action names (frame,
// late, fixed, animator or GUI) repeats the work for as long as the state is active.
//
//   void OnEnter() override { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
//   void OnUpdate() override { DoWork(); }
//
// The repeating hook needs no test of the flag: a finished action gets no more updates.

#include <utility>

#include "core/FsmStateAction.h"

namespace ludomat::actions {

struct EveryFrame {
  // Runs the work, then finishes the action unless the flag is on. The flag is read after
  // the work, as the work may end the state (a sent event) without changing it.
  template <class Work>
  static void Enter(FsmStateAction& action, const bool& everyFrame, Work&& work) {
    std::forward<Work>(work)();
    FinishUnless(action, everyFrame);
  }
  // Finishes the action unless the flag is on (the enter hook did the work itself).
  static void FinishUnless(FsmStateAction& action, bool everyFrame) {
    if (!everyFrame) action.Finish();
  }
};

}  // namespace ludomat::actions
