#include "core/FsmHost.h"

#include <algorithm>

#include "core/Fsm.h"
#include "core/FsmExecutionStack.h"

namespace ludomat {

FsmHost::~FsmHost() = default;

std::shared_ptr<ludomat::Fsm> FsmHost::Fsm() {
  if (fsm && fsm->Owner.ptr() != this) fsm->SetOwner(engine::RefTo(this));
  return fsm;
}

std::shared_ptr<engine::IEnumerator> FsmHost::DoCoroutine(std::shared_ptr<engine::IEnumerator> routine) {
  return std::make_shared<FsmHostCoroutine>(engine::RefTo(this), std::move(routine));
}

void FsmHost::AddToFsmList() {
  auto& list = List();
  for (const auto& host : list)
    if (host.ptr() == this) return;
  list.push_back(engine::RefTo(this));
}

void FsmHost::RemoveFromFsmList() {
  auto& list = List();
  auto it = std::find_if(list.begin(), list.end(), [this](const engine::Ref<FsmHost>& host) { return host.ptr() == this; });
  if (it != list.end()) list.erase(it);
}

void FsmHost::ReleaseForReset() {
  RemoveFromFsmList();
  engine::MonoBehaviour::ReleaseForReset();
}

void FsmHost::ResetStatics() {
  List().clear();
  ApplicationIsQuitting = false;
  Deserializing = false;
}

bool FsmHostCoroutine::MoveNext() {
  if (state_ != 0 && state_ != 1) return false;
  state_ = -1;
  bool more = false;
  {
    FsmCallStack::Scope executing(host_.isSet() ? host_.ptr()->FsmPtr() : nullptr);
    more = routine_ && routine_->MoveNext();
  }
  if (!more) return false;
  current_ = routine_->Current();
  state_ = 1;
  return true;
}

}  // namespace ludomat
