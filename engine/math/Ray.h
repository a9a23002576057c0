#pragma once
// Half line from `origin` along `direction`; the direction is normalised on construction
// and on assignment, as the engine's.

#include "engine/math/Vector3.h"

namespace engine {

struct Ray {
  Ray() = default;
  Ray(const Vector3& origin, const Vector3& direction) : origin_(origin), direction_(direction.normalized()) {}

  const Vector3& origin() const { return origin_; }
  void setOrigin(const Vector3& v) { origin_ = v; }
  const Vector3& direction() const { return direction_; }
  void setDirection(const Vector3& v) { direction_ = v.normalized(); }

  Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

 private:
  Vector3 origin_;
  Vector3 direction_;
};

}  // namespace engine
