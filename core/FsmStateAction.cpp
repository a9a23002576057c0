/*
 * Gives actions their links to state, machine and owner, and carries their requests back out to
 * these. Init sets the links that the other methods rely on: Finish reports to the state, while
 * coroutines and log entries go through the machine and are dropped when there is none.
 * Separately, the hook search compares an action's virtual functions with the base class's, so
 * that frame passes can skip hooks that would do nothing.
 */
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
  // The flags are already set when the state records the report; the action stays in the active
  // list until the state removes it.
  if (State != nullptr) State->FinishAction(this);
}

// Unlike Finish, this does not report to the state, so the action is not put on its finished list.
// Passing false leaves Active as it was.
void FsmStateAction::SetFinished(bool value) {
  Finished = value;
  if (value) Active = false;
}

FsmHost* FsmStateAction::FsmComponent() const noexcept { return Fsm != nullptr ? Fsm->GetFsmComponent() : nullptr; }

std::shared_ptr<engine::Coroutine> FsmStateAction::StartCoroutine(std::shared_ptr<engine::IEnumerator> routine) {
  FsmHost* host = FsmComponent();
  if (host == nullptr) return nullptr;
  // The coroutine returned belongs to the wrapped routine, and it is the handle to pass to
  // StopCoroutine.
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

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
namespace {
using HookFn = void (*)();
// The function a virtual hook resolves to for this object (the compiler's bound-member
// extension), to compare with the base class's own.
template <class Pmf>
HookFn Resolve(const FsmStateAction& action, Pmf hook) {
  // The hooks differ in signature, so the cast gives them one type to compare; the result is never
  // called.
  return reinterpret_cast<HookFn>(const_cast<FsmStateAction&>(action).*hook);
}
}  // namespace

// Needs a fully constructed action: during a base constructor the virtual functions still resolve
// to the base's, and OverriddenHooks would cache that mask. A class overriding just OnUpdate and
// OnGUI gives 4 | 8 = 12.
std::uint32_t FsmStateAction::FindOverriddenHooks() const noexcept {
  // Never destroyed: it must outlive every action.
  static const FsmStateAction* const base = new FsmStateAction();
  std::uint32_t hooks = 0;
  const auto check = [&](auto hook, std::uint32_t bit) {
    if (Resolve(*this, hook) != Resolve(*base, hook)) hooks |= bit;
  };
  check(&FsmStateAction::Event, kEventHook);
  check(&FsmStateAction::OnFixedUpdate, kFixedUpdateHook);
  check(&FsmStateAction::OnUpdate, kUpdateHook);
  check(&FsmStateAction::OnGUI, kGUIHook);
  check(&FsmStateAction::OnLateUpdate, kLateUpdateHook);
  return hooks;
}
#pragma GCC diagnostic pop
#else
std::uint32_t FsmStateAction::FindOverriddenHooks() const noexcept { return kAllHooks; }
#endif

}  // namespace ludomat
