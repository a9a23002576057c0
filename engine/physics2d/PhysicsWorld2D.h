#pragma once
// engine::PhysicsWorld2D: the one Box2D world behind the 2D components. Components join
// and leave it from their lifecycle hooks; the world builds what changed lazily, at the
// next synchronisation (before a fixed step and before a query). A fixed step (the
// player's fixed-step hook, Time.fixedDeltaTime) synchronises, steps the simulation,
// writes the bodies' poses back to their transforms, breaks overloaded joints, and diffs
// the touching contacts against the previous step's into Enter, Stay and Exit messages
// (collisions and triggers) sent through engine::ObjectMessages to the objects of both
// colliders (and of their bodies when those are other objects). A contact whose collider
// left the world ends without a message. Deterministic: one world, fixed iterations,
// results in the order colliders joined.

#include <cstddef>
#include <cstdint>

namespace engine {

class Collider2D;
class Joint2D;
class Rigidbody2D;

class PhysicsWorld2D {
 public:
  // ---- lifecycle of the components ----
  static void Add(Collider2D& collider);
  static void Remove(Collider2D& collider);
  static void ShapeChanged(Collider2D& collider);
  static void Add(Rigidbody2D& body);
  static void Remove(Rigidbody2D& body);
  static void Add(Joint2D& joint);
  static void Remove(Joint2D& joint);
  static void JointChanged(Joint2D& joint);
  // Makes a body that joined since the last synchronisation now (forces and settings
  // given before the next step reach it).
  static void Ensure(Rigidbody2D& body);

  // Builds what changed and moves bodies whose transforms were moved from outside.
  static void Sync();
  // One fixed step of `deltaTime` seconds, with its messages.
  static void Step(float deltaTime);
  // The Box2D world (a b2World*), made on first use.
  static void* world();

  static std::size_t colliderCount();
  static std::size_t bodyCount();
  // Contact pairs touching after the last step.
  static std::size_t touchingCount();

  // Drops the world and every component's link to it (Engine::Reset).
  static void ResetAll();
};

}  // namespace engine
