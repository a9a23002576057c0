#include "core/FsmStateAction.h"

#include "core/Fsm.h"
#include "core/FsmEventData.h"
#include "core/FsmHost.h"
#include "core/FsmLog.h"
#include "core/FsmState.h"
#include "engine/player/YieldInstruction.h"

namespace ludomat {

FsmStateAction::~FsmStateAction() {
  // The current event data must not name an action that is gone.
  if (ludomat::Fsm::EventData && ludomat::Fsm::EventData->SentByAction == this) ludomat::Fsm::EventData->SentByAction = nullptr;
}

void FsmStateAction::Init(FsmState* state) {
  State = state;
  Fsm = state != nullptr ? state->GetFsm() : nullptr;
  if (Fsm == nullptr) {
    Owner.reset();
    return;
  }
  // Compared first, so the per-frame refresh copies no handle while the owner stays.
  const engine::Ref<engine::GameObject>& gameObject = Fsm->GetGameObject();
  if (Owner.ptr() != gameObject.ptr()) Owner = gameObject;
}

bool FsmStateAction::Event(const std::shared_ptr<FsmEvent>& /*fsmEvent*/) { return false; }

std::string FsmStateAction::AutoName() { return std::string(); }

void FsmStateAction::Finish() {
  Active = false;
  Finished = true;
  if (State != nullptr) State->FinishAction(this);
}

void FsmStateAction::SetFinished(bool value) {
  Finished = value;
  if (value) Active = false;
}

FsmHost* FsmStateAction::FsmComponent() const noexcept { return Fsm != nullptr ? Fsm->GetFsmComponent() : nullptr; }

std::shared_ptr<engine::Coroutine> FsmStateAction::StartCoroutine(std::shared_ptr<engine::IEnumerator> routine) {
  FsmHost* host = FsmComponent();
  if (host == nullptr) return nullptr;
  return host->StartCoroutine(host->DoCoroutine(std::move(routine)));
}

void FsmStateAction::StopCoroutine(const std::shared_ptr<engine::Coroutine>& routine) {
  if (FsmHost* host = FsmComponent()) host->StopCoroutine(routine);
}

void FsmStateAction::Log(std::string_view text) {
  if (FsmLog::LoggingEnabled() && Fsm != nullptr) Fsm->GetMyLog()->Log(FsmLogType::Info, text);
}

void FsmStateAction::LogWarning(std::string_view text) {
  if (FsmLog::LoggingEnabled() && Fsm != nullptr) Fsm->GetMyLog()->Log(FsmLogType::Warning, text);
}

void FsmStateAction::LogError(std::string_view text) {
  if (FsmLog::LoggingEnabled() && Fsm != nullptr) Fsm->GetMyLog()->Log(FsmLogType::Error, text);
}

std::string FsmStateAction::ErrorCheck() { return std::string(); }

}  // namespace ludomat
