/*
 * Actions with which a machine steers itself or another machine's host component and reads machine
 * information into variables. Most do their work in OnEnter and then call Finish; FinishFSM only
 * stops its own machine, and GetFsmState can go on reading at each update. EnableFSM and
 * GetFsmState keep the host they found in a member, so later calls work on that host: EnableFSM
 * needs it in OnExit to switch back what OnEnter switched. The function at the end registers the
 * actions and their fields by name with the type registry.
 */
#include "actions/core/MachineControlActions.h"

#include <string>
#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "hosting/ActionUtil.h"
#include "core/Fsm.h"
#include "core/FsmState.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"
#include "hosting/LudomatFSM.h"

namespace ludomat::actions {

// ---- EnableFSM ------------------------------------------------------------------------

void EnableFSM::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  // With the empty name DoEnableFsm takes the host that GetComponent returns instead of searching
  // by name.
  fsmName = std::string();
  enable = true;
  resetOnExit = true;
}

void EnableFSM::OnEnter() {
  DoEnableFsm();
  Finish();
}

// Resolves the target, picks a host on it and switches it. The host stays in fsmComponent_ because
// OnExit does no lookup of its own.
void EnableFSM::DoEnableFsm() {
  const engine::Ref<engine::GameObject> go = Fsm->GetOwnerDefaultTarget(gameObject.get());
  if (!go) return;
  const std::string name = TextOf(fsmName);
  if (name.empty()) {
    fsmComponent_ = go->GetComponent<LudomatFSM>();
  } else {
    // No match keeps the component found at an earlier entry.
    for (const auto& host : go->GetComponents<LudomatFSM>()) {
      // A host without a machine is passed over before its name is read. When several hosts share
      // the name, the first one in component order wins.
      if (host->FsmPtr() != nullptr && host->FsmName() == name) {
        fsmComponent_ = host;
        break;
      }
    }
  }
  FsmHost* host = fsmComponent_.existing();
  if (host == nullptr) {
    LogError(texts::kEnableFsmNoHost);
    return;
  }
  host->setEnabled(ValueOf(enable));
}

// Writes the opposite of enable, not the state the host had before entry: with enable true, the
// host is disabled on exit even if it was already enabled when the state was entered. The value of
// enable is read again here.
void EnableFSM::OnExit() {
  FsmHost* host = fsmComponent_.existing();
  if (host != nullptr && ValueOf(resetOnExit)) host->setEnabled(!ValueOf(enable));
}

// ---- FinishFSM, GotoPreviousState -----------------------------------------------------

void FinishFSM::OnEnter() { Fsm->Stop(); }

// Without a previous state, as in the first state of a run, the action just finishes.
void GotoPreviousState::OnEnter() {
  if (Fsm->PreviousActiveState) {
    Log(std::string(texts::kGotoPreviousState) + Fsm->PreviousActiveState->Name);
    Fsm->GotoPreviousState();
  }
  Finish();
}

// ---- GetOwner, GetPreviousStateName ---------------------------------------------------

void GetOwner::Reset() { storeGameObject = NoneVar<FsmGameObject>(); }

void GetOwner::OnEnter() {
  SetResult(storeGameObject, Owner);
  Finish();
}

void GetPreviousStateName::Reset() { storeName = NoneVar<FsmString>(); }

void GetPreviousStateName::OnEnter() {
  const auto& previous = Fsm->PreviousActiveState;
  // No previous state stores a missing text, whereas GetFsmState stores the empty text when it has
  // no host.
  SetResult(storeName, previous ? std::optional<std::string>(previous->Name) : std::nullopt);
  Finish();
}

// ---- GetFsmState ----------------------------------------------------------------------

void GetFsmState::Reset() {
  fsmComponent.reset();
  gameObject = std::make_shared<FsmOwnerRef>();
  fsmName = std::string();
  storeResult = NoneVar<FsmString>();
  everyFrame = false;
}

void GetFsmState::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoGetFsmState(); });
}

// Does not look at everyFrame itself; the flag goes only to EveryFrame::Enter.
void GetFsmState::OnUpdate() { DoGetFsmState(); }

// Looks the host up only while fsm_ is unset, so a failed search is repeated at the next call, but
// once a host is held, changes to fsmComponent, gameObject or fsmName have no effect. A set
// fsmComponent takes precedence over the search by object and name.
void GetFsmState::DoGetFsmState() {
  if (!fsm_) {
    if (fsmComponent) {
      fsm_ = fsmComponent;
    } else {
      const engine::Ref<engine::GameObject> go = Fsm->GetOwnerDefaultTarget(gameObject.get());
      if (go) fsm_ = ActionUtil::FindFsmOnGameObject(go, TextOf(fsmName));
    }
  }
  // The cast gives null both for no host and for a host that is not a LudomatFSM; either way the
  // empty text overwrites the earlier result.
  const auto* host = dynamic_cast<const LudomatFSM*>(fsm_.existing());
  SetResult(storeResult, host != nullptr ? host->ActiveStateName() : std::string());
}

// ---- registration ---------------------------------------------------------------------

void RegisterMachineControlActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(ActionCategory::StateMachine);
  const auto fsmNameHint = ParamEditorHintAttribute(ParamEditorHint::FsmName);
  const auto storeHint = ParamEditorHintAttribute(ParamEditorHint::Variable);

  reg.type<EnableFSM>(ns, "EnableFSM")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &EnableFSM::gameObject, ParamRequiredAttribute())
      .field("fsmName", &EnableFSM::fsmName, fsmNameHint)
      .field("enable", &EnableFSM::enable)
      .field("resetOnExit", &EnableFSM::resetOnExit);
  reg.type<FinishFSM>(ns, "FinishFSM").base<FsmStateAction>().attributes(category);
  reg.type<GotoPreviousState>(ns, "GotoPreviousState").base<FsmStateAction>().attributes(category);
  reg.type<GetOwner>(ns, "GetOwner")
      .base<FsmStateAction>()
      .attributes(category)
      .field("storeGameObject", &GetOwner::storeGameObject, ParamRequiredAttribute(), storeHint);
  reg.type<GetPreviousStateName>(ns, "GetPreviousStateName")
      .base<FsmStateAction>()
      .attributes(category)
      .field("storeName", &GetPreviousStateName::storeName, storeHint);
  // Only storeResult is marked required, since the host can come either from fsmComponent or from
  // gameObject with fsmName.
  reg.type<GetFsmState>(ns, "GetFsmState")
      .base<FsmStateAction>()
      .attributes(category)
      .field("fsmComponent", &GetFsmState::fsmComponent)
      .field("gameObject", &GetFsmState::gameObject)
      .field("fsmName", &GetFsmState::fsmName, fsmNameHint)
      .field("storeResult", &GetFsmState::storeResult, ParamRequiredAttribute(), storeHint)
      .field("everyFrame", &GetFsmState::everyFrame);
}

}  // namespace ludomat::actions
