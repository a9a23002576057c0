/*
 * Keeps the list of enabled hosts and wraps routines so that the hosted machine counts as
 * executing during their steps. The flag listed_ mirrors membership in the list, so the two must
 * change together.
 */
#include "core/FsmHost.h"

#include <algorithm>
#include <iterator>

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
  if (listed_) return;
  List().push_back(engine::RefTo(this));
  listed_ = true;
}

void FsmHost::RemoveFromFsmList() {
  if (!listed_) return;
  listed_ = false;
  // The search starts at the end, where the hosts enabled last are.
  auto& list = List();
  const auto it = std::find_if(list.rbegin(), list.rend(), [this](const engine::Ref<FsmHost>& host) { return host.ptr() == this; });
  // A reverse iterator's base() lies one past its element, so the iterator is advanced first: for
  // the last of three hosts, next(it).base() points at index 2.
  if (it != list.rend()) list.erase(std::next(it).base());
}

void FsmHost::ReleaseForReset() {
  RemoveFromFsmList();
  engine::MonoBehaviour::ReleaseForReset();
}

void FsmHost::ResetStatics() {
  // The flags must be cleared before the list: a host whose flag stayed set would return early
  // from AddToFsmList and not join again.
  for (const auto& host : List())
    if (FsmHost* listed = host.ptr()) listed->listed_ = false;
  List().clear();
  ApplicationIsQuitting = false;
  Deserializing = false;
}

bool FsmHostCoroutine::MoveNext() {
  if (state_ != 0 && state_ != 1) return false;
  // Set before the step, so a routine that throws counts as ended and later calls return false.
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
