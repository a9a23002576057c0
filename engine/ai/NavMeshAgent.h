#pragma once
// engine::NavMeshAgent: the navigation agent as far as root motion meets it: a velocity
// that moves the agent's object each frame (in the animation phase, after the Animator)
// while updatePosition is on. There is no navigation mesh: no paths, no avoidance.

#include <memory>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {

namespace rt {
class TypeRegistry;
// The Animator, its controller and records, the state behaviours, the navigation agent.
void RegisterAnimatorTypes(TypeRegistry& reg);
}  // namespace rt

class NavMeshAgent : public Behaviour {
 public:
  NavMeshAgent() = default;
  NavMeshAgent(const NavMeshAgent& other) = default;
  std::shared_ptr<Object> CloneInstance() const override { return std::make_shared<NavMeshAgent>(*this); }

  Vector3 velocity() const noexcept { return velocity_; }
  void setVelocity(const Vector3& value) noexcept { velocity_ = value; }
  bool updatePosition() const noexcept { return updatePosition_; }
  void setUpdatePosition(bool value) noexcept { updatePosition_ = value; }

  // Moves the object by velocity x deltaTime (the player calls it once a frame).
  void Step(float deltaTime);

 protected:
  void EngineEnable() override;

 private:
  friend void rt::RegisterAnimatorTypes(rt::TypeRegistry& reg);
  Vector3 velocity_;
  bool updatePosition_ = true;
};

}  // namespace engine
