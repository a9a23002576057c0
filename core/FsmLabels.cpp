/*
 * Builds the texts that name machines, states and actions in messages. Null pointers and missing
 * owners give fixed texts instead of an error, so the labels can be built for half-connected
 * objects.
 */
#include "core/FsmLabels.h"

#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/CoreTexts.h"
#include "engine/runtime/Type.h"
#include "engine/scene/Object.h"

namespace ludomat::labels {

std::string StripNamespace(std::string_view typeName) {
  if (typeName.empty()) return texts::kLabelNoType;
  const auto dot = typeName.rfind('.');
  // "Kit.Actions.Wait" gives "Wait"; a name that ends in a dot gives an empty text.
  return std::string(dot == std::string_view::npos ? typeName : typeName.substr(dot + 1));
}

std::string GetFsmLabel(const Fsm* fsm) {
  if (fsm == nullptr) return texts::kLabelNoFsm;
  // Tested before the owner, so a machine used in a template gets the template's name even when it
  // has no owner.
  if (fsm->UsedInTemplate.exists()) return std::string(texts::kLabelTemplate) + fsm->UsedInTemplate->name();
  if (!fsm->Owner.exists() || !fsm->GetGameObject().exists()) return texts::kLabelNoOwner;
  return fsm->GetFullName();
}

std::string GetStateLabel(const FsmState* state) {
  if (state == nullptr) return texts::kLabelNoState;
  std::string out;
  if (state->Fsm != nullptr) {
    out = state->Fsm->GetOwnerNameSafe();
    out += texts::kLabelSeparator;
    out += state->Fsm->Name;
  } else {
    out = texts::kLabelStateWithoutFsm;
  }
  // The label ends with a separator, so GetActionLabel can append the action name directly.
  out += texts::kLabelSeparator;
  out += state->Name;
  out += texts::kLabelSeparator;
  return out;
}

std::string GetActionLabel(const FsmState* state, const FsmStateAction* action) {
  std::string out = GetStateLabel(state);
  if (action == nullptr) {
    out += texts::kLabelNoAction;
  } else {
    out += StripNamespace(action->GetType().FullName());
    out += texts::kLabelSeparator;
  }
  return out;
}

}  // namespace ludomat::labels
