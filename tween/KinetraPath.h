#pragma once
// Paths: a list of points turned into a uniform Catmull-Rom curve over control points
// (one extra point at each end, wrapped round when the path closes on itself), its
// length, points on it and the spline a move-along-path tween keeps.
//
// Fewer than two points and negative fractions are outside the curve's domain: the
// operations below refuse them (an engine-log error; no point is computed and nothing is
// moved) instead of reading outside the control points.

#include <optional>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ludomat::tween {

// The engine's vector equality: the squared length of the difference below this.
inline constexpr float kVectorEqualityThreshold = 9.99999944e-11f;
bool KinetraVectorsEqual(const engine::Vector3& a, const engine::Vector3& b) noexcept;

// The control points of a path of at least two points (path length + 2); empty for a
// shorter path.
std::vector<engine::Vector3> KinetraPathControlPoints(std::span<const engine::Vector3> path);

// The point at a fraction over control points (at least four; fraction at or above 0).
// Unchecked: the callers below check.
engine::Vector3 KinetraInterp(std::span<const engine::Vector3> controlPoints, float fraction) noexcept;

// None (with an engine-log error) for a path of fewer than two points or a missing transform.
std::optional<float> KinetraPathLength(std::span<const engine::Vector3> path);
std::optional<float> KinetraPathLength(std::span<const engine::Ref<engine::Transform>> path);
// None (with an engine-log error) also for a negative or not-a-number fraction.
std::optional<engine::Vector3> KinetraPointOnPath(std::span<const engine::Vector3> path, float fraction);
std::optional<engine::Vector3> KinetraPointOnPath(std::span<const engine::Ref<engine::Transform>> path, float fraction);
// Sets the target's world position to the point; false (nothing moved) where the point is none.
bool KinetraPutOnPath(const engine::Ref<engine::GameObject>& target, std::span<const engine::Vector3> path, float fraction);
bool KinetraPutOnPath(const engine::Ref<engine::GameObject>& target, std::span<const engine::Ref<engine::Transform>> path,
                      float fraction);
bool KinetraPutOnPath(const engine::Ref<engine::Transform>& target, std::span<const engine::Vector3> path, float fraction);
bool KinetraPutOnPath(const engine::Ref<engine::Transform>& target,
                      std::span<const engine::Ref<engine::Transform>> path, float fraction);

// The curve a move-along-path tween keeps: its own copy of control points (at least four).
class KinetraSpline {
 public:
  explicit KinetraSpline(std::span<const engine::Vector3> controlPoints)
      : points_(controlPoints.begin(), controlPoints.end()) {}
  // The fraction is clamped to 0..1 by the caller.
  engine::Vector3 PointAt(float fraction) const noexcept { return KinetraInterp(points_, fraction); }
  const std::vector<engine::Vector3>& points() const noexcept { return points_; }

 private:
  std::vector<engine::Vector3> points_;
};

}  // namespace ludomat::tween
