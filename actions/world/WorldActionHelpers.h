#pragma once
// Small pieces shared by the world action families: the target of an owner reference,
// outputs that are written whether or not they name a variable, and the default tag.

#include <memory>
#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "core/Fsm.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace ludomat::actions {

// The game object the owner reference names now (nothing without a machine or reference).
inline engine::Ref<engine::GameObject> TargetOf(const FsmStateAction& action,
                                                const std::shared_ptr<FsmOwnerRef>& target) {
  return action.Fsm != nullptr ? action.Fsm->GetOwnerDefaultTarget(target.get()) : engine::Ref<engine::GameObject>();
}

// Writes an output parameter whether or not it names a variable (one that names none is
// no machine variable, so nobody sees the value); nothing for an absent parameter.
template <class V, class T>
void WriteOut(const Var<V>& output, T value) {
  if (output) output->Value = std::move(value);
}

// The tag means "no tag filter" in the searches.
inline bool IsDefaultTag(std::string_view tag) { return tag == texts::kDefaultTag; }

// The hooks of setters that work either in the update or in the late-update pass: the
// entry works and finishes only when neither every frame nor late update is set; the
// late-update pass finishes the action unless every frame is set.
struct UpdateOrLateUpdate {
  template <class Work>
  static void Enter(FsmStateAction& action, bool everyFrame, bool lateUpdate, Work&& work) {
    if (everyFrame || lateUpdate) return;
    work();
    action.Finish();
  }
  template <class Work>
  static void Update(bool lateUpdate, Work&& work) {
    if (!lateUpdate) work();
  }
  template <class Work>
  static void LateUpdate(FsmStateAction& action, bool everyFrame, bool lateUpdate, Work&& work) {
    if (lateUpdate) work();
    EveryFrame::FinishUnless(action, everyFrame);
  }
};

}  // namespace ludomat::actions
