/*
 * Builds a smooth curve through a list of points, measures it and places objects on it. Transform
 * lists are first turned into positions, after which the vector forms do the work. These add one
 * control point beyond each end and evaluate a Catmull-Rom cubic between neighbouring points. A
 * failure is logged and comes back as an empty optional or false, with the target left where it
 * was.
 */
#include "tween/KinetraPath.h"

#include <algorithm>
#include <cmath>

#include "engine/player/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tween/TweenTexts.h"

namespace ludomat::tween {

using engine::Vector3;

bool KinetraVectorsEqual(const Vector3& a, const Vector3& b) noexcept {
  const Vector3 d = a - b;
  // The threshold is compared with the squared distance, so it is in squared units.
  return d.x * d.x + d.y * d.y + d.z * d.z < kVectorEqualityThreshold;
}

std::vector<Vector3> KinetraPathControlPoints(std::span<const Vector3> path) {
  const std::size_t n = path.size();
  if (n < 2) return {};
  std::vector<Vector3> q(n + 2);
  std::copy(path.begin(), path.end(), q.begin() + 1);
  // Each outer point mirrors its neighbour: 0, 10, 30 along one axis becomes -10, 0, 10, 30, 50.
  q[0] = q[1] + (q[1] - q[2]);
  q[n + 1] = q[n] + (q[n] - q[n - 1]);
  // On a closed path the outer points come from the other end instead, so the curve has the same
  // direction on both sides of the join.
  if (KinetraVectorsEqual(q[1], q[n])) {
    q[0] = q[n - 1];
    q[n + 1] = q[2];
  }
  return q;
}

Vector3 KinetraInterp(std::span<const Vector3> pts, float t) noexcept {
  const int sections = static_cast<int>(pts.size()) - 3;
  const float s = static_cast<float>(sections) * t;
  // Needs at least four control points and a `t` that is not negative. Five points make two
  // sections: t = 0.75 gives s = 1.5, section 1, u = 0.5. The cap keeps t = 1 in the last section
  // with u = 1.
  const int i = std::min(static_cast<int>(std::floor(s)), sections - 1);
  const float u = s - static_cast<float>(i);
  const Vector3& a = pts[static_cast<std::size_t>(i)];
  const Vector3& b = pts[static_cast<std::size_t>(i) + 1];
  const Vector3& c = pts[static_cast<std::size_t>(i) + 2];
  const Vector3& d = pts[static_cast<std::size_t>(i) + 3];
  const float u2 = u * u;
  const float u3 = u * u2;
  // Gives `b` at u = 0 and `c` at u = 1, so the curve passes through the path's own points.
  return 0.5f * ((-a + 3.0f * b - 3.0f * c + d) * u3 + (2.0f * a - 5.0f * b + 4.0f * c - d) * u2 + (-a + c) * u +
                 2.0f * b);
}

namespace {

bool PositionsOf(std::span<const engine::Ref<engine::Transform>> path, std::vector<Vector3>& out) {
  out.clear();
  out.reserve(path.size());
  for (const auto& t : path) {
    if (!t.exists()) {
      engine::Debug::LogError(texts::kMissingPathPoint);
      return false;
    }
    out.push_back(t->position());
  }
  return true;
}

std::vector<Vector3> CheckedControlPoints(std::span<const Vector3> path) {
  if (path.size() < 2) engine::Debug::LogError(texts::kShortPath);
  return KinetraPathControlPoints(path);
}

bool FractionInDomain(float fraction) {
  if (fraction >= 0.0f) return true;  // false for NaN too
  engine::Debug::LogError(texts::kNegativeFraction);
  return false;
}

}  // namespace

std::optional<float> KinetraPathLength(std::span<const Vector3> path) {
  const std::vector<Vector3> q = CheckedControlPoints(path);
  if (q.empty()) return std::nullopt;
  Vector3 previous = KinetraInterp(q, 0.0f);
  // Three points give 60 chords. Their sum approaches the curve's length from below.
  const int steps = 20 * static_cast<int>(path.size());
  float sum = 0.0f;
  for (int k = 1; k <= steps; ++k) {
    const float fraction = static_cast<float>(k) / static_cast<float>(steps);
    const Vector3 point = KinetraInterp(q, fraction);
    sum += Vector3::Distance(previous, point);
    previous = point;
  }
  return sum;
}

std::optional<float> KinetraPathLength(std::span<const engine::Ref<engine::Transform>> path) {
  std::vector<Vector3> points;
  if (!PositionsOf(path, points)) return std::nullopt;
  return KinetraPathLength(points);
}

std::optional<Vector3> KinetraPointOnPath(std::span<const Vector3> path, float fraction) {
  const std::vector<Vector3> q = CheckedControlPoints(path);
  // A short path is tested first, so only one error is logged even if the fraction is negative
  // too.
  if (q.empty() || !FractionInDomain(fraction)) return std::nullopt;
  return KinetraInterp(q, fraction);
}

std::optional<Vector3> KinetraPointOnPath(std::span<const engine::Ref<engine::Transform>> path, float fraction) {
  std::vector<Vector3> points;
  if (!PositionsOf(path, points)) return std::nullopt;
  return KinetraPointOnPath(points, fraction);
}

namespace {
template <class Path>
bool PutOn(const engine::Ref<engine::Transform>& target, Path path, float fraction) {
  if (!target.exists()) {
    engine::Debug::LogError(texts::kNoTarget);
    return false;
  }
  // KinetraPointOnPath has already logged the reason when it returns nothing.
  const std::optional<Vector3> point = KinetraPointOnPath(path, fraction);
  if (!point) return false;
  target->setPosition(*point);
  return true;
}
engine::Ref<engine::Transform> TransformOf(const engine::Ref<engine::GameObject>& target) {
  // A missing object becomes an empty reference, which PutOn then reports.
  return target.exists() ? target->transform() : engine::Ref<engine::Transform>();
}
}  // namespace

bool KinetraPutOnPath(const engine::Ref<engine::GameObject>& target, std::span<const Vector3> path, float fraction) {
  return PutOn(TransformOf(target), path, fraction);
}
bool KinetraPutOnPath(const engine::Ref<engine::GameObject>& target,
                      std::span<const engine::Ref<engine::Transform>> path, float fraction) {
  return PutOn(TransformOf(target), path, fraction);
}
bool KinetraPutOnPath(const engine::Ref<engine::Transform>& target, std::span<const Vector3> path, float fraction) {
  return PutOn(target, path, fraction);
}
bool KinetraPutOnPath(const engine::Ref<engine::Transform>& target,
                      std::span<const engine::Ref<engine::Transform>> path, float fraction) {
  return PutOn(target, path, fraction);
}

}  // namespace ludomat::tween
