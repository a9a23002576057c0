// The 2D physics world on the player's fixed steps: bodies fall and land, contacts become
// Enter/Stay/Exit messages (collisions and triggers) once per change, forces and
// constraints act, joints drive and break, and the queries find colliders by shape,
// layer and depth.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics2d/Colliders2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Joints2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/player/Application.h"
#include "engine/player/Player.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Records the 2D contact messages its object gets.
class ContactLog final : public MonoBehaviour {
 public:
  // Messages in order of arrival, as the kind followed by the other object's name.
  std::vector<std::string> seen;
  // Shared ownership keeps the contact data readable after the callback has returned.
  std::shared_ptr<Collision2D> lastCollision;
  void OnCollisionEnter2D(const std::shared_ptr<Collision2D>& c) override { Note("enter", c); }
  void OnCollisionStay2D(const std::shared_ptr<Collision2D>& c) override {
    // Stay arrives again and again while bodies touch. Only the first of a run is noted, so the
    // log does not depend on the number of frames. A skipped one leaves lastCollision as it was.
    if (seen.empty() || seen.back().rfind("stay", 0) != 0) Note("stay", c);
  }
  void OnCollisionExit2D(const std::shared_ptr<Collision2D>& c) override { Note("exit", c); }
  void OnTriggerEnter2D(const Ref<Collider2D>& other) override { seen.push_back("trigger enter " + other->name()); }
  void OnTriggerExit2D(const Ref<Collider2D>& other) override { seen.push_back("trigger exit " + other->name()); }
  void OnJointBreak2D(const Ref<Joint2D>&) override { seen.push_back("joint break"); }

 private:
  void Note(const char* what, const std::shared_ptr<Collision2D>& c) {
    seen.push_back(std::string(what) + " " + c->gameObject()->name());
    lastCollision = c;
  }
};

Ref<GameObject> At(const std::string& name, Vector3 position) {
  auto go = GameObject::Create(name);
  go->transform()->setPosition(position);
  return go;
}

Ref<BoxCollider2D> Box(const std::string& name, Vector3 position, Vector2 size = {1, 1}) {
  auto box = At(name, position)->AddComponent<BoxCollider2D>();
  box->setSize(size);
  return box;
}

class Physics2DWorldTest : public ludomat::testing::EngineTest {
 protected:
  void SetUp() override {
    // The base set-up goes first, so that the frame rate is set on a prepared engine.
    EngineTest::SetUp();
    Application::setTargetFrameRate(50);  // one fixed step per frame
  }
  // At 50 frames per second each step is 0.02 s, so 50 frames make one second of simulated time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Player::Step();
  }
};

TEST_F(Physics2DWorldTest, ABodyFallsLandsAndHearsEnterOnceThenStayThenExit) {
  // The top of the ground is at y = 0.5. With its radius of 0.5, the ball comes to rest with its
  // centre at 1.
  auto ground = Box("Ground", {0, 0, 0}, {10, 1});
  auto ball = At("Ball", {0, 3, 0});
  ball->AddComponent<CircleCollider2D>()->setRadius(0.5f);
  auto body = ball->AddComponent<Rigidbody2D>();
  auto log = ball->AddComponent<ContactLog>();
  // Both sides get a log, because each object must hear about the other. The ground hears too,
  // although it has no body of its own.
  auto groundLog = ground->gameObject()->AddComponent<ContactLog>();
  Frames(100);
  EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.02f);
  EXPECT_EQ(log->seen, (std::vector<std::string>{"enter Ground", "stay Ground"}));
  EXPECT_EQ(groundLog->seen, (std::vector<std::string>{"enter Ball", "stay Ball"}));
  // The normal points from the ground to the ball, the relative velocity is the impact's.
  ASSERT_GT(log->lastCollision->contactCount(), 0);
  EXPECT_NEAR(log->lastCollision->GetContact(0).normal().y, 1.0f, 1e-4f);
  // From the ball's point of view otherCollider() is the ball's own collider, while gameObject(),
  // which the log prints, is the object it met.
  EXPECT_EQ(log->lastCollision->otherCollider()->gameObject(), ball);

  // Upwards at 20 units per second, five frames are enough to break the contact.
  body->setVelocity({0, 20});
  Frames(5);
  EXPECT_EQ(log->seen.back(), "exit Ground");
  EXPECT_EQ(groundLog->seen.back(), "exit Ball");
}

TEST_F(Physics2DWorldTest, TriggersReportEnterAndExitWithoutBlocking) {
  auto zone = Box("Zone", {0, 0, 0}, {2, 2});
  zone->setIsTrigger(true);
  auto zoneLog = zone->gameObject()->AddComponent<ContactLog>();
  auto box = Box("Mover", {-3, 0, 0});
  auto body = box->gameObject()->AddComponent<Rigidbody2D>();
  body->setGravityScale(0);
  body->setVelocity({5, 0});
  // 70 frames at 5 units per second carry the box 7 units, from x = -3 to about 4. It touches the
  // zone at x = -1.5 and leaves it at 1.5, so both messages fall within the run.
  Frames(70);
  EXPECT_GT(box->transform()->position().x, 3.0f);
  EXPECT_EQ(zoneLog->seen, (std::vector<std::string>{"trigger enter Mover", "trigger exit Mover"}));
}

TEST_F(Physics2DWorldTest, ForcesConstraintsAndMovesFromOutside) {
  // Without gravity, the velocity comes from the applied impulses alone.
  Physics2D::setGravity({0, 0});
  auto go = At("Body", {0, 0, 0});
  go->AddComponent<BoxCollider2D>();
  auto body = go->AddComponent<Rigidbody2D>();
  body->setMass(2);
  body->AddForce({0, 10}, ForceMode2D::Impulse);  // 10 / 2 kg
  Frames(1);
  EXPECT_NEAR(body->velocity().y, 5.0f, 1e-4f);
  body->setConstraints(static_cast<int>(RigidbodyConstraints2D::FreezePositionY));
  Frames(5);
  // Freezing the axis also removes the velocity the body already had; it is exactly zero, not
  // merely small.
  EXPECT_EQ(body->velocity().y, 0.0f);
  const float y = go->transform()->position().y;
  Frames(5);
  // Exact equality, since a frozen axis must not creep at all.
  EXPECT_EQ(go->transform()->position().y, y);
  // A move from outside takes the body along.
  go->transform()->setPosition({7, 1, 3});
  Frames(1);
  EXPECT_NEAR(body->position().x, 7.0f, 1e-4f);
  // The body knows only x and y, so writing its pose back must leave the object's z alone.
  EXPECT_EQ(go->transform()->position().z, 3.0f);
  // Torque turns the body; the angle reaches the transform in degrees.
  body->setConstraints(0);
  body->AddTorque(5, ForceMode2D::Impulse);
  Frames(3);
  EXPECT_GT(body->angularVelocity(), 0.0f);
  EXPECT_NEAR(go->transform()->eulerAngles().z, body->rotation(), 1e-3f);
}

TEST_F(Physics2DWorldTest, AHingeMotorTurnsItsBodyAndAJointBreaksAboveItsForce) {
  auto arm = Box("Arm", {0, 0, 0}, {2, 0.2f});
  auto body = arm->gameObject()->AddComponent<Rigidbody2D>();
  body->setGravityScale(0);
  // No connected body is set, so the hinge holds the arm to a fixed point in the world.
  auto hinge = arm->gameObject()->AddComponent<HingeJoint2D>();
  JointMotor2D motor;
  motor.setMotorSpeed(90);
  motor.setMaxMotorTorque(1000);
  hinge->setMotor(motor);
  // The motor settings have no effect on their own; the motor must also be switched on.
  hinge->setUseMotor(true);
  Frames(50);  // one second at 90 degrees per second
  EXPECT_NEAR(hinge->jointAngle(), 90.0f, 1.0f);
  EXPECT_NEAR(hinge->jointSpeed(), 90.0f, 0.5f);

  // A weight hanging from a weak joint pulls it apart.
  auto weight = Box("Weight", {5, 0, 0});
  auto weightBody = weight->gameObject()->AddComponent<Rigidbody2D>();
  weightBody->setMass(10);
  auto link = weight->gameObject()->AddComponent<HingeJoint2D>();
  // Gravity stays on for this body, so its weight pulls on the joint from the first step and
  // exceeds the limit of 50 without any other force.
  link->setBreakForce(50);
  auto log = weight->gameObject()->AddComponent<ContactLog>();
  Frames(3);
  EXPECT_EQ(log->seen, std::vector<std::string>{"joint break"});
  // Breaking destroys the joint component, so a held reference no longer points to anything.
  EXPECT_FALSE(link.exists());
}

TEST_F(Physics2DWorldTest, QueriesFilterByLayerDepthAndTriggers) {
  auto near = Box("Near", {2, 0, 0});
  auto far = Box("Far", {5, 0, 5});
  auto hidden = Box("Hidden", {8, 0, 0});
  hidden->gameObject()->setLayer(2);  // the ignore-raycast layer
  const auto all = Physics2D::RaycastAll({0, 0}, {1, 0});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider(), near);
  // The near box is centred at x = 2 with half width 0.5, so its face is at 1.5.
  EXPECT_NEAR(all[0].distance(), 1.5f, 1e-4f);
  EXPECT_NEAR(all[0].normal().x, -1.0f, 1e-4f);
  EXPECT_EQ(all[1].collider(), far);
  // Depth range 4..6 leaves only the far box; a finite ray reports its fraction.
  const RaycastHit2D deep = Physics2D::Raycast({0, 0}, {1, 0}, 10, Physics2D::DefaultRaycastLayers, 4, 6);
  EXPECT_EQ(deep.collider(), far);
  // The fraction is the distance over the ray's length: the far face at 4.5 on a ray of 10 gives
  // 0.45.
  EXPECT_NEAR(deep.fraction(), 0.45f, 1e-4f);
  // A ray from inside a collider does not report it.
  EXPECT_EQ(Physics2D::Raycast({2, 0}, {1, 0}).collider(), far);
  // The segment ends at x = 1, before the first face at 1.5.
  EXPECT_EQ(Physics2D::Linecast({0, 0}, {1, 0}).collider(), Ref<Collider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({8, 0}, Physics2D::AllLayers), hidden);
  EXPECT_EQ(Physics2D::OverlapPoint({8, 0}), Ref<Collider2D>());
  // From 3.5 the gaps to the faces at 2.5 and 4.5 are both 1, just within the radius.
  EXPECT_EQ(Physics2D::OverlapCircleAll({3.5f, 0}, 1.1f, Physics2D::AllLayers).size(), 2u);
  EXPECT_EQ(Physics2D::OverlapAreaAll({1, -1}, {9, 1}, Physics2D::AllLayers).size(), 3u);
  const RaycastHit2D swept = Physics2D::CircleCast({0, 0}, 0.5f, {1, 0});
  EXPECT_EQ(swept.collider(), near);
  // The circle's centre stops one radius before the face: 1.5 - 0.5 = 1.
  EXPECT_NEAR(swept.distance(), 1.0f, 1e-3f);
  // The swept box covers y from 2.5 to 3.5 and passes above the colliders, whose tops are at 0.5.
  EXPECT_EQ(Physics2D::BoxCast({0, 3}, {1, 1}, 0, {1, 0}).collider(), Ref<Collider2D>());
  // A 3D ray down the z axis meets the far box on its own plane.
  const RaycastHit2D through = Physics2D::GetRayIntersection(Ray({5, 0, -10}, {0, 0, 1}));
  EXPECT_EQ(through.collider(), far);
  // Measured along z, from -10 to the box's own depth of 5.
  EXPECT_NEAR(through.distance(), 15.0f, 1e-4f);
  near->setIsTrigger(true);
  // The near box is now a trigger and triggers are off, so the ray goes through it to the far one.
  Physics2D::setQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider(), far);
}

TEST_F(Physics2DWorldTest, CollidersOnChildrenRideTheParentsBody) {
  auto root = At("Cart", {0, 5, 0});
  auto body = root->AddComponent<Rigidbody2D>();
  auto child = At("Wheel", {1, 5, 0});
  // The child has no body of its own, so its collider belongs to the nearest one above it.
  child->transform()->SetParent(root->transform());
  auto wheel = child->AddComponent<CircleCollider2D>();
  EXPECT_EQ(wheel->attachedRigidbody(), body);
  EXPECT_EQ(wheel->shapeCount(), 1);
  Frames(10);
  EXPECT_LT(child->transform()->position().y, 5.0f);
  // The cart falls straight down, so the wheel keeps its offset of 1 on x.
  EXPECT_NEAR(wheel->bounds().center.x, 1.0f, 1e-4f);
  // The collider outlives the body: it is merely detached, and the world holds no bodies
  // afterwards.
  Object::DestroyImmediate(body);
  EXPECT_EQ(wheel->attachedRigidbody(), Ref<Rigidbody2D>());
  EXPECT_EQ(PhysicsWorld2D::bodyCount(), 0u);
}

}  // namespace
