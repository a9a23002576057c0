#pragma once
// The Box2D side of a collider in the 2D world, and the world's own access for the
// queries. Engine-internal (physics2d folder only: it includes Box2D).

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

namespace physics2d_detail {

struct ColliderNode {
  Collider2D* collider = nullptr;
  std::uint64_t order = 0;          // when it joined the world: the order of results
  b2Body* ownBody = nullptr;        // the static body of a collider without a rigid body
  Rigidbody2D* host = nullptr;      // the rigid body it rides on
  std::vector<b2Fixture*> fixtures;
  bool dirty = true;
  // What the shapes were built from.
  Vector3 builtScale;
  b2Vec2 builtOffset{0.0f, 0.0f};
  float builtAngle = 0.0f;
  Vector3 syncedPosition;
  Quaternion syncedRotation;
  std::vector<Vector2> scratch;
};

// The world, synchronised, or none when nothing joined it yet.
b2World* SyncedWorld();
// Every collider in the world, in join order.
const std::vector<ColliderNode*>& Colliders();

}  // namespace physics2d_detail
}  // namespace engine
