/*
 * Finds where a ray enters a box by narrowing one parameter interval axis by axis, in double
 * precision, and gives up as soon as it is empty.
 */
#include "engine/math/Bounds.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  // Slab test: the ray's parameter interval inside each pair of faces, intersected.
  double tEnter = -std::numeric_limits<double>::infinity();
  double tExit = std::numeric_limits<double>::infinity();
  const Vector3 lo = min(), hi = max();
  for (int axis = 0; axis < 3; ++axis) {
    const double origin = ray.origin()[axis];
    const double dir = ray.direction()[axis];
    // A ray this close to parallel either lies outside the slab and misses or is not limited by
    // this axis; dividing could give NaN.
    if (std::fabs(dir) < 1e-12) {
      if (origin < lo[axis] || origin > hi[axis]) {
        distance = 0.0f;
        return false;
      }
      continue;
    }
    double t0 = (lo[axis] - origin) / dir;
    double t1 = (hi[axis] - origin) / dir;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > tEnter) tEnter = t0;
    if (t1 < tExit) tExit = t1;
    if (tEnter > tExit) {
      distance = 0.0f;
      return false;
    }
  }
  // The whole interval lies behind the origin.
  if (tExit < 0.0) {
    distance = 0.0f;
    return false;
  }
  distance = static_cast<float>(tEnter);
  return true;
}

}  // namespace engine
