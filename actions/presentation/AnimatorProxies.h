#pragma once
// Components placed beside an Animator:
//   LudomatAnimatorIKProxy    relays the animator-IK message (with the layer) to its subscribers
//   LudomatAnimatorMoveProxy  relays the animator-move message to its subscribers
//   LudomatAnimatorProxy      keeps one machine in step with one animator layer: when the
//                             layer's transition (by user name, then name) or current state
//                             (by full path) changes to one that names a machine state, the
//                             machine switches to that state, once per change
//
// Subscribing adds at the end; unsubscribing removes the last equal subscription (same
// object and operation). Each change builds a new list and swaps it in, so a relay that is
// calling keeps calling the list it started with, and a call allocates nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/MulticastDelegate.h"
#include "engine/scene/Ref.h"
#include "hosting/LudomatFSM.h"

namespace engine {
class Animator;
class CharacterController;
class GameObject;
}
namespace engine::rt {
class TypeRegistry;
}

namespace ludomat {
class FsmState;
}

namespace ludomat::actions {

template <class... Args>
class RelayList {
 public:
  using Handler = std::function<void(Args...)>;

  void Subscribe(const engine::SubscriberKey& key, Handler handler) {
    auto next = std::make_shared<std::vector<Entry>>(*list_);
    next->push_back({key, std::move(handler)});
    list_ = std::move(next);
  }
  void Unsubscribe(const engine::SubscriberKey& key) {
    for (std::size_t i = list_->size(); i-- > 0;) {
      if ((*list_)[i].key != key) continue;
      auto next = std::make_shared<std::vector<Entry>>(*list_);
      next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
      list_ = std::move(next);
      return;
    }
  }
  void Call(Args... args) const {
    const auto list = list_;
    for (const auto& e : *list) e.handler(args...);
  }
  std::size_t Count() const noexcept { return list_->size(); }

 private:
  struct Entry {
    engine::SubscriberKey key;
    Handler handler;
  };
  std::shared_ptr<const std::vector<Entry>> list_ = std::make_shared<const std::vector<Entry>>();
};

class LudomatAnimatorIKProxy final : public engine::MonoBehaviour {
 public:
  RelayList<int> OnAnimatorIKEvent;
  void OnAnimatorIK(int layerIndex) override { OnAnimatorIKEvent.Call(layerIndex); }
};

class LudomatAnimatorMoveProxy final : public engine::MonoBehaviour {
 public:
  RelayList<> OnAnimatorMoveEvent;
  void OnAnimatorMove() override { OnAnimatorMoveEvent.Call(); }
};

class LudomatAnimatorProxy final : public engine::MonoBehaviour {
 public:
  int layerIndex = 0;
  engine::Ref<LudomatFSM> machine;
  bool followEnabled = true;
  bool debug = false;

  LudomatAnimatorProxy() = default;
  // A copy builds its own map when it wakes.
  LudomatAnimatorProxy(const LudomatAnimatorProxy& other)
      : engine::MonoBehaviour(other),
        layerIndex(other.layerIndex),
        machine(other.machine),
        followEnabled(other.followEnabled),
        debug(other.debug) {}

  void Awake() override;
  void Update() override;

 private:
  void Register(const std::string& name, const std::shared_ptr<FsmState>& state);
  // The mapped state when it is not the machine's active one; null otherwise.
  FsmState* Switchable(std::int32_t hash) const;
  void SwitchTo(FsmState* state) const;

  engine::Ref<engine::Animator> animator_;
  std::int32_t lastStateHash_ = 0;
  std::int32_t lastTransitionHash_ = 0;
  std::unordered_map<std::int32_t, std::shared_ptr<FsmState>> states_;
};

// Steers a character towards a target through two float parameters of its Animator (speed
// and direction) and moves it by the animator's root motion through its
// CharacterController: in the move relay's callback when the character has one, else in
// the update hook. Subscribed to the relay exactly while its state is active.
class AnimatorFollow final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmGameObject> target;
  Var<FsmFloat> minimumDistance;
  Var<FsmFloat> speedDampTime;
  Var<FsmFloat> directionDampTime;

  AnimatorFollow() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;

 private:
  void OnAnimatorMove();

  engine::Ref<engine::GameObject> character_;
  engine::Ref<LudomatAnimatorMoveProxy> relay_;
  engine::Ref<engine::Animator> animator_;
  engine::Ref<engine::CharacterController> controller_;
};

void RegisterAnimatorProxies(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
