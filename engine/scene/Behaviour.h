#pragma once
// engine::Behaviour: a component that can be enabled and disabled.

#include "engine/scene/Component.h"

namespace engine {

class Behaviour : public Component {
 public:
  bool enabled() const noexcept { return enabled_; }
  // On a component of an active object: false delivers OnDisable and true OnEnable
  // inside this call (and Start before its next Update when it never started).
  void setEnabled(bool value);
  // Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;

 protected:
  Behaviour() = default;
  Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}
  bool EnabledFlag() const override { return enabled_; }

 private:
  bool enabled_ = true;
};

}  // namespace engine
