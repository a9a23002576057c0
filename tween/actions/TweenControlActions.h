#pragma once
// The control actions: pause, resume or stop tweens once on entry, then finish. Kind 0
// means every tween in the scene whatever the other parameters say; otherwise the tweens
// of that kind in the whole scene (inScene) or on the game object (and its descendants
// with includeChildren). TweenStop with an id stops by that name before anything else.

#include <memory>

#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "tween/actions/TweenActionBase.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::tween {

enum class TweenControl { Pause, Resume };

// TweenPause and TweenResume.
template <TweenControl Control>
class TweenPauseOrResume final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  TweenKindFilter kind = TweenKindFilter::All;
  bool includeChildren = false;
  bool inScene = false;

  TweenPauseOrResume() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};
using TweenPause = TweenPauseOrResume<TweenControl::Pause>;
using TweenResume = TweenPauseOrResume<TweenControl::Resume>;

class TweenStop final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> id;
  TweenKindFilter kind = TweenKindFilter::All;
  bool includeChildren = false;
  bool inScene = false;

  TweenStop() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

void RegisterTweenControlActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::tween
