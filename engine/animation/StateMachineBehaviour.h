#pragma once
// engine::StateMachineBehaviour: an asset that a controller state names; the Animator
// calls it when the state is entered (a transition into it starts, or it is played), in
// each evaluation while the state plays, and when the state is left (the transition out
// of it ends, or another state is played).

#include "engine/scene/Ref.h"
#include "engine/scene/ScriptableObject.h"

namespace engine {

class Component;
struct AnimatorStateInfo;

class StateMachineBehaviour : public ScriptableObject {
 public:
  virtual void OnStateEnter(const Ref<Component>& /*animator*/, const AnimatorStateInfo* /*stateInfo*/,
                            int /*layerIndex*/) {}
  virtual void OnStateUpdate(const Ref<Component>& /*animator*/, const AnimatorStateInfo* /*stateInfo*/,
                             int /*layerIndex*/) {}
  virtual void OnStateExit(const Ref<Component>& /*animator*/, const AnimatorStateInfo* /*stateInfo*/,
                           int /*layerIndex*/) {}

 protected:
  StateMachineBehaviour() = default;
  StateMachineBehaviour(const StateMachineBehaviour& other) = default;
};

}  // namespace engine
