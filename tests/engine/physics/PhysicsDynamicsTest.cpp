// The 3D dynamics: bodies fall and rest on colliders, forces by mode, drag, kinematic
// bodies, sleeping, constraints; the contact messages of each fixed step (collision and
// trigger enter, stay and exit, to the colliders' and bodies' objects, with their data);
// the collision matrix; the same run twice gives the same trajectory.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/player/Engine.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace ludomat::testing {
namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::ForceMode;
using engine::GameObject;
using engine::Physics;
using engine::Ref;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vector3;

// Records the contact messages its object receives, as "Enter Floor" and the like.
class ContactLog : public engine::MonoBehaviour {
 public:
  // Repeated stays from one object collapse into one line, so the list shows the order of changes
  // and not the number of steps. Enter and exit lines are not collapsed, so a doubled message
  // shows up.
  std::vector<std::string> lines;
  // Sharing ownership keeps the collision data alive after the callback returns, so a test can
  // look at it later.
  std::shared_ptr<Collision> lastEnter;
  void OnCollisionEnter(const std::shared_ptr<Collision>& c) override {
    lines.push_back("CollisionEnter " + c->gameObject()->name());
    lastEnter = c;
  }
  void OnCollisionStay(const std::shared_ptr<Collision>& c) override {
    // Only the last line is compared, so stays that alternate between two objects would each add a
    // line.
    if (lines.empty() || lines.back() != "CollisionStay " + c->gameObject()->name())
      lines.push_back("CollisionStay " + c->gameObject()->name());
  }
  void OnCollisionExit(const std::shared_ptr<Collision>& c) override {
    lines.push_back("CollisionExit " + c->gameObject()->name());
  }
  void OnTriggerEnter(const Ref<Collider>& other) override { lines.push_back("TriggerEnter " + other->gameObject()->name()); }
  void OnTriggerStay(const Ref<Collider>& other) override {
    if (lines.empty() || lines.back() != "TriggerStay " + other->gameObject()->name())
      lines.push_back("TriggerStay " + other->gameObject()->name());
  }
  void OnTriggerExit(const Ref<Collider>& other) override { lines.push_back("TriggerExit " + other->gameObject()->name()); }
};

class PhysicsDynamicsTest : public EngineTest {
 protected:
  // The box is 1 high and centred at -0.5, which puts its top face at y = 0; a ball of radius 0.5
  // therefore rests with its centre at 0.5. Without a Rigidbody the floor is static.
  Ref<GameObject> Floor() {
    auto floor = GameObject::Create("Floor");
    floor->transformPtr()->setPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->setSize({20, 1, 20});
    return floor;
  }
  Ref<GameObject> Ball(const Vector3& at, const std::string& name = "Ball") {
    auto ball = GameObject::Create(name);
    ball->transformPtr()->setPosition(at);
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    return ball;
  }
  // Runs fixed steps of the default world (the player's fixed-step hook does the same).
  static void Steps(int n) {
    // Stepping the world directly makes the simulated time depend on n alone; at the 0.02 second
    // step the tests reckon with, 50 steps are one second.
    for (int i = 0; i < n; ++i) engine::PhysicsWorld::Default().Step(engine::Time::fixedDeltaTime());
  }
};

TEST_F(PhysicsDynamicsTest, ABallFallsAsGravitySaysAndRestsOnTheFloor) {
  Floor();
  auto ball = Ball({0, 10, 0});
  Steps(25);  // half a second: about g t² / 2 = 1.2 m down
  const float y = ball->transformPtr()->position().y;
  // The exact fall is 1.23 m, which gives y = 8.77; the tolerance leaves room for integrating in
  // steps.
  EXPECT_NEAR(y, 10.0f - 0.5f * 9.81f * 0.5f * 0.5f, 0.15f);
  EXPECT_LT(ball->GetComponent<Rigidbody>()->velocity().y, -4.0f);
  // Falling 9.5 m takes about 1.4 seconds, so four more seconds leave the ball time to settle.
  Steps(200);
  EXPECT_NEAR(ball->transformPtr()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().magnitude(), 0.0f, 0.05f);
}

TEST_F(PhysicsDynamicsTest, CollisionMessagesComeOnceOnEnterThenStayAndExitToBothSides) {
  auto floor = Floor();
  // Both logs are attached before the first step, so neither side can miss its enter message.
  auto floorLog = floor->AddComponent<ContactLog>();
  auto ball = Ball({0, 1.5f, 0});
  auto ballLog = ball->AddComponent<ContactLog>();
  Steps(60);
  ASSERT_GE(ballLog->lines.size(), 2u);
  EXPECT_EQ(ballLog->lines[0], "CollisionEnter Floor");
  EXPECT_EQ(ballLog->lines[1], "CollisionStay Floor");
  EXPECT_EQ(floorLog->lines[0], "CollisionEnter Ball");
  // What the ball heard about the floor: a contact below it, the normal up, the floor's
  // collider and no body, the speed of the fall as relative velocity.
  const auto& c = *ballLog->lastEnter;
  EXPECT_EQ(c.collider(), floor->GetComponent<BoxCollider>());
  EXPECT_FALSE(c.rigidbody().exists());
  ASSERT_GE(c.contactCount(), 1);
  EXPECT_NEAR(c.GetContact(0).point().y, 0.0f, 0.05f);
  EXPECT_NEAR(c.GetContact(0).normal().y, 1.0f, 1e-3f);
  // The ball's underside starts 1 m above the floor, so it lands at about 4.4 m/s. The relative
  // velocity is the other side's minus its own, hence positive here.
  EXPECT_GT(c.relativeVelocity().y, 3.0f);  // the floor comes up at the ball
  EXPECT_GT(c.impulse().y, 0.0f);

  // Lifted off: one exit to each side.
  ball->GetComponent<Rigidbody>()->setVelocity({0, 8, 0});
  // Three steps at 8 m/s lift the ball nearly half a metre, enough to end the contact.
  Steps(3);
  EXPECT_EQ(ballLog->lines.back(), "CollisionExit Floor");
  EXPECT_EQ(floorLog->lines.back(), "CollisionExit Ball");
}

TEST_F(PhysicsDynamicsTest, ATriggerZoneSendsEnterAndExitOnceEachAndDoesNotStopTheBall) {
  Floor();
  auto zone = GameObject::Create("Zone");
  // The zone spans y 4.5 to 5.5, so the falling ball touches it from a centre height of 6 down to
  // 4 and then goes on to the floor.
  zone->transformPtr()->setPosition({0, 5, 0});
  auto box = zone->AddComponent<BoxCollider>();
  box->setIsTrigger(true);
  auto zoneLog = zone->AddComponent<ContactLog>();
  auto ball = Ball({0, 8, 0});
  auto ballLog = ball->AddComponent<ContactLog>();
  Steps(150);
  // The ball overlaps the zone for several steps, but the log folds those stays into one line.
  const std::vector<std::string> zoneExpected = {"TriggerEnter Ball", "TriggerStay Ball", "TriggerExit Ball"};
  EXPECT_EQ(zoneLog->lines, zoneExpected);
  ASSERT_GE(ballLog->lines.size(), 4u);
  EXPECT_EQ(ballLog->lines[0], "TriggerEnter Zone");
  EXPECT_EQ(ballLog->lines[2], "TriggerExit Zone");
  EXPECT_EQ(ballLog->lines[3], "CollisionEnter Floor");
  EXPECT_NEAR(ball->transformPtr()->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsDynamicsTest, ForceModesDifferByMassAndTime) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one step, mass 2, force 10 along x
  };
  // The expected speeds are 0.1, 0.2, 5 and 10. Mass counts only for Force and Impulse, and the
  // step length only for Force and Acceleration.
  const Case cases[] = {{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                        {ForceMode::Acceleration, 10.0f * 0.02f},
                        {ForceMode::Impulse, 10.0f / 2.0f},
                        {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    // Each case starts from an empty scene; otherwise the balls of earlier cases would share the
    // same spot and push each other.
    engine::Engine::Reset();
    auto ball = Ball({0, 10, 0});
    auto rb = ball->GetComponent<Rigidbody>();
    rb->setMass(2.0f);
    rb->setUseGravity(false);
    // A step runs before the force is added, so the speed read afterwards comes from exactly one
    // step under that force.
    Steps(1);
    rb->AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-5f);
  }
}

TEST_F(PhysicsDynamicsTest, DragSlowsByTheEngineFormulaAndConstraintsFreezeAxes) {
  auto ball = Ball({0, 10, 0});
  auto rb = ball->GetComponent<Rigidbody>();
  rb->setUseGravity(false);
  rb->setDrag(5.0f);
  rb->setConstraints(engine::RigidbodyConstraints::FreezePositionZ);
  rb->setVelocity({1, 0, 1});
  Steps(1);
  // This is 1 / 1.1 = 0.909. The simpler form 1 - 0.02 * 5 would give 0.9, which the tolerance
  // tells apart.
  EXPECT_NEAR(rb->velocity().x, 1.0f / (1.0f + 0.02f * 5.0f), 1e-4f);
  EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-6f);
  EXPECT_NEAR(ball->transformPtr()->position().z, 0.0f, 1e-6f);
}

TEST_F(PhysicsDynamicsTest, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
  auto pusher = GameObject::Create("Pusher");
  pusher->AddComponent<BoxCollider>();
  auto kinematic = pusher->AddComponent<Rigidbody>();
  kinematic->setIsKinematic(true);
  // The pusher's face is at 0.5 and the ball's near side at 0.7, so there is a gap of 0.2 before
  // they touch.
  auto ball = Ball({1.2f, 0, 0});
  ball->GetComponent<Rigidbody>()->setUseGravity(false);
  for (int i = 0; i < 20; ++i) {
    // The target is an absolute position and is renewed before each step; the last one is 0.05 *
    // 20 = 1.
    kinematic->MovePosition({0.05f * static_cast<float>(i + 1), 0, 0});
    Steps(1);
  }
  EXPECT_NEAR(pusher->transformPtr()->position().x, 1.0f, 1e-4f);  // not pushed back
  // With the pusher at 1 its face is at 1.5, so the ball's centre must be near 2 or beyond; 1.9
  // allows for slight overlap.
  EXPECT_GT(ball->transformPtr()->position().x, 1.9f);
  EXPECT_FALSE(kinematic->IsSleeping());
}

TEST_F(PhysicsDynamicsTest, BodiesFallAsleepAtRestAndWakeUpOnAForce) {
  Floor();
  auto ball = Ball({0, 0.5f, 0});
  auto rb = ball->GetComponent<Rigidbody>();
  Steps(200);
  EXPECT_TRUE(rb->IsSleeping());
  rb->AddForce({0, 500, 0});
  // No step has run since the force was added, so AddForce itself has to wake the body.
  EXPECT_FALSE(rb->IsSleeping());
  Steps(2);
  EXPECT_GT(ball->transformPtr()->position().y, 0.5f);
  // The body is in the air and moving here, so an explicit Sleep takes effect whatever its speed.
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
}

// A body asleep on the floor hears no collision stays, nor does the floor; woken, both do.
TEST_F(PhysicsDynamicsTest, SleepingBodiesGetNoCollisionStayUntilTheyWake) {
  auto floor = Floor();
  auto floorLog = floor->AddComponent<ContactLog>();
  auto ball = Ball({0, 0.5f, 0});
  auto ballLog = ball->AddComponent<ContactLog>();
  auto rb = ball->GetComponent<Rigidbody>();
  Steps(200);
  ASSERT_TRUE(rb->IsSleeping());
  // Falling asleep does not end the contact: the last message is still a stay and not an exit.
  EXPECT_EQ(ballLog->lines.back(), "CollisionStay Floor");
  // The logs must be emptied first, because a further stay after a stay would add no line and the
  // silence would prove nothing.
  ballLog->lines.clear();
  floorLog->lines.clear();
  Steps(20);
  EXPECT_TRUE(ballLog->lines.empty());
  EXPECT_TRUE(floorLog->lines.empty());
  rb->WakeUp();
  Steps(1);
  // The contact lasted through the sleep, so waking brings a stay and no second enter.
  EXPECT_EQ(ballLog->lines, std::vector<std::string>{"CollisionStay Floor"});
  EXPECT_EQ(floorLog->lines, std::vector<std::string>{"CollisionStay Ball"});
}

// A joint that breaks reports the force it took, not its threshold: a 2 kg body hanging
// from a fixed joint of break force 5 pulls about 2 g on it.
TEST_F(PhysicsDynamicsTest, AJointBreakCarriesTheForceThatBrokeIt) {
  struct BreakLog : engine::MonoBehaviour {
    std::vector<float> forces;
    void OnJointBreak(float force) override { forces.push_back(force); }
  };
  auto weight = GameObject::Create("Weight");
  weight->transformPtr()->setPosition({0, 5, 0});
  weight->AddComponent<BoxCollider>();
  weight->AddComponent<Rigidbody>()->setMass(2.0f);
  // No connected body is given, so the joint holds the weight to a fixed place in the world.
  weight->AddComponent<engine::FixedJoint>()->setBreakForce(5.0f);
  auto log = weight->AddComponent<BreakLog>();
  Steps(3);
  // Three steps ran but the break is reported once.
  ASSERT_EQ(log->forces.size(), 1u);
  EXPECT_GT(log->forces[0], 5.0f);
  // The load is 2 * 9.81 = 19.6, far from the threshold of 5, so reporting the threshold instead
  // would fail.
  EXPECT_NEAR(log->forces[0], 2.0f * 9.81f, 2.0f);
}

TEST_F(PhysicsDynamicsTest, IgnoredLayerPairsPassThroughEachOther) {
  auto floor = Floor();
  floor->setLayer(9);
  auto ball = Ball({0, 2, 0});
  ball->setLayer(8);
  Physics::IgnoreLayerCollision(8, 9);
  Steps(50);
  // One second of free fall takes the ball from 2 to about -2.9, whereas a floor that stopped it
  // would hold it at 0.5.
  EXPECT_LT(ball->transformPtr()->position().y, -1.0f);
}

TEST_F(PhysicsDynamicsTest, ChildCollidersMoveWithTheirParentsBody) {
  Floor();
  auto cart = GameObject::Create("Cart");
  cart->transformPtr()->setPosition({0, 3, 0});
  cart->AddComponent<Rigidbody>();
  auto wheel = GameObject::Create("Wheel");
  // Passing false keeps the wheel's local values instead of its world pose; the local offset set
  // next then puts it 1 below the cart, at y = 2.
  wheel->transformPtr()->SetParent(cart->transform(), false);
  wheel->transformPtr()->setLocalPosition({0, -1, 0});
  auto sphere = wheel->AddComponent<SphereCollider>();
  Steps(150);
  // The wheel has no body of its own, so its collider belongs to the nearest one above it, the
  // cart's.
  EXPECT_EQ(sphere->attachedRigidbody(), cart->GetComponent<Rigidbody>());
  EXPECT_NEAR(wheel->transformPtr()->position().y, 0.5f, 0.05f);
  // The cart has no collider and is carried by the wheel: 0.5 for the wheel's centre plus the
  // offset of 1.
  EXPECT_NEAR(cart->transformPtr()->position().y, 1.5f, 0.05f);
}

TEST_F(PhysicsDynamicsTest, TheSameSceneGivesTheSameTrajectory) {
  auto run = [this] {
    // Both runs must begin from the same empty state, or objects left from the first would change
    // the second.
    engine::Engine::Reset();
    Floor();
    std::vector<Ref<GameObject>> balls;
    // Neighbours are about 1.14 apart, more than a ball's diameter of 1, so none overlap at the
    // start. The sideways shift makes them hit each other off centre, where small differences
    // would grow.
    for (int i = 0; i < 5; ++i) balls.push_back(Ball({0.3f * static_cast<float>(i), 1.0f + 1.1f * static_cast<float>(i), 0}));
    std::vector<float> trace;
    for (int s = 0; s < 100; ++s) {
      Steps(1);
      for (auto& b : balls) {
        const Vector3 p = b->transformPtr()->position();
        trace.insert(trace.end(), {p.x, p.y, p.z});
      }
    }
    return trace;
  };
  const auto first = run();
  // The 1500 floats are compared without tolerance, so even a change in the order of the
  // arithmetic would show.
  EXPECT_EQ(first, run());
}

TEST_F(PhysicsDynamicsTest, MaterialIsInstancedOnFirstAccessAndTheSharedOneIsNot) {
  auto ball = Ball({0, 5, 0});
  auto collider = ball->GetComponent<SphereCollider>();
  auto shared = std::make_shared<engine::PhysicMaterial>("Rubber");
  // The material is made by hand and not through a game object, so the test registers it itself
  // before making a Ref to it.
  engine::ObjectRegistry::Add(shared);
  collider->setSharedMaterial(Ref<engine::PhysicMaterial>(shared));
  EXPECT_EQ(collider->sharedMaterial()->name(), "Rubber");
  // The first access makes a copy and puts it in place of the shared material; a second access
  // returns that same copy, and the original keeps its name.
  auto own = collider->material();
  EXPECT_EQ(own->name(), "Rubber (Instance)");
  EXPECT_EQ(collider->material(), own);
  EXPECT_EQ(collider->sharedMaterial(), own);
  EXPECT_EQ(shared->name(), "Rubber");
}

TEST_F(PhysicsDynamicsTest, ABouncyMaterialBouncesAndTheCombineModeDecides) {
  struct Case {
    engine::PhysicMaterialCombine combine;
    bool bounces;  // a ball of bounciness 0.9 on a floor of 0
  };
  // The pair's bounciness is 0.45, 0 and 0.9 in turn. Rebound height goes with its square: after a
  // fall of 5.5 m, 0.45 lifts the ball about 1.1 m, to a centre near 1.6, while 0 leaves it at
  // 0.5.
  for (const Case& c : {Case{engine::PhysicMaterialCombine::Average, true}, Case{engine::PhysicMaterialCombine::Minimum, false},
                        Case{engine::PhysicMaterialCombine::Maximum, true}}) {
    engine::Engine::Reset();
    Floor();
    auto ball = Ball({0, 6, 0});
    auto bouncy = std::make_shared<engine::PhysicMaterial>("Bouncy");
    bouncy->setBounciness(0.9f);
    bouncy->setBounceCombine(c.combine);
    engine::ObjectRegistry::Add(bouncy);
    ball->GetComponent<SphereCollider>()->setSharedMaterial(Ref<engine::PhysicMaterial>(bouncy));
    float highest = 0.0f;
    bool landed = false;
    for (int i = 0; i < 200; ++i) {
      Steps(1);
      const float y = ball->transformPtr()->position().y;
      // Heights count only after the first landing, since the drop begins at 6 and would otherwise
      // pass for a bounce.
      if (y < 0.7f) landed = true;
      if (landed) highest = std::max(highest, y);
    }
    EXPECT_EQ(highest > 1.0f, c.bounces) << static_cast<int>(c.combine) << " " << highest;
  }
}

TEST_F(PhysicsDynamicsTest, ThousandsOfCollidersOnOneSpotJoinAndLeaveQuickly) {
  auto heap = GameObject::Create("Heap");
  std::vector<Ref<BoxCollider>> boxes;
  for (int i = 0; i < 4000; ++i) boxes.push_back(heap->AddComponent<BoxCollider>());
  EXPECT_EQ(engine::PhysicsWorld::Default().colliderCount(), 4000u);
  // The step lets the simulation take in the colliders, so the loop below removes them from a
  // world that has already run.
  Steps(1);
  // Only the components are destroyed and the object stays; the count must reach zero without
  // another step.
  for (auto& b : boxes) engine::Object::DestroyImmediate(b);
  EXPECT_EQ(engine::PhysicsWorld::Default().colliderCount(), 0u);
}

}  // namespace
}  // namespace ludomat::testing
