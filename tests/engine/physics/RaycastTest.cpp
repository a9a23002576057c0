// 3D physics queries: rays against boxes, spheres and capsules (placed, rotated and
// scaled by their transforms), what queries skip (layers, triggers, disabled colliders,
// inactive objects, destroyed colliders, casts from inside), the order of multi-hit
// results and the lazy pose synchronisation.

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/player/Engine.h"
#include "engine/player/Player.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::PhysicsWorld;
using engine::Quaternion;
using engine::QueryTriggerInteraction;
using engine::Ray;
using engine::RaycastHit;
using engine::Ref;
using engine::SphereCollider;
using engine::Vector3;

// The tolerance is absolute. Float spacing near 10, the largest coordinate used here, is about
// 1e-6, so 1e-4 leaves room for several rounding steps.
constexpr float kTol = 1e-4f;

// Compares axis by axis with non-fatal checks, so one bad axis does not hide the others. A failure
// points at these lines and not at the caller, which is why the text has to name the vector.
void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kTol) << what;
  EXPECT_NEAR(actual.y, expected.y, kTol) << what;
  EXPECT_NEAR(actual.z, expected.z, kTol) << what;
}

struct Pose {
  // Not explicit, so a braced list turns into a pose: in Box({{0, 0, 5}}) the outer braces make
  // the pose and the inner ones the position. Trailing parts may be left out, and a missing scale
  // is one, not zero.
  Pose(const Vector3& p = {}, const Vector3& e = {}, const Vector3& s = Vector3::one())
      : position(p), euler(e), scale(s) {}
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
};

// Position and angles (in degrees) are set in world space, the scale in local space. No parent is
// set here, so the three describe the world pose until a test attaches the object to something.
Ref<GameObject> Place(const std::string& name, const Pose& pose) {
  auto go = GameObject::Create(name);
  go->transform()->setPosition(pose.position);
  go->transform()->setEulerAngles(pose.euler);
  go->transform()->setLocalScale(pose.scale);
  return go;
}

// Size and centre are in the box's own space and go through the transform afterwards. The result
// is the collider; tests reach its object through gameObject() or transform().
Ref<BoxCollider> Box(const Pose& pose = {}, const Vector3& size = Vector3::one(), const Vector3& center = {}) {
  auto box = Place("box", pose)->AddComponent<BoxCollider>();
  box->setSize(size);
  box->setCenter(center);
  return box;
}

Ref<SphereCollider> Sphere(const Pose& pose = {}, float radius = 0.5f) {
  auto sphere = Place("sphere", pose)->AddComponent<SphereCollider>();
  sphere->setRadius(radius);
  return sphere;
}

// Direction picks the long axis: 0 is x, 1 is y, 2 is z. The height includes both caps, so radius
// 0.5 and height 2 put the cap centres at -0.5 and 0.5 and the tips at -1 and 1.
Ref<CapsuleCollider> Capsule(const Pose& pose = {}, float radius = 0.5f, float height = 2.0f, int direction = 1) {
  auto capsule = Place("capsule", pose)->AddComponent<CapsuleCollider>();
  capsule->setRadius(radius);
  capsule->setHeight(height);
  capsule->setDirection(direction);
  return capsule;
}

class RaycastTest : public ludomat::testing::EngineTest {};

struct RayCase {
  const char* name;
  // A function, so that the shape is made after the reset in the loop and not while the table is
  // being filled.
  std::function<void()> build;
  Vector3 origin;
  Vector3 direction;
  float maxDistance;
  // When this is false, the point, normal and distance of the row are not compared and stay zero.
  bool hits;
  Vector3 point;
  Vector3 normal;
  float distance;
};

const float kInf = engine::Mathf::Infinity;
// Serves as cosine too, since both are equal at 45 degrees. 0.5 / kR is 0.7071, the distance from
// the centre of a unit square to its corner.
const float kR = std::sqrt(0.5f);  // sin 45

// The box turned by 45 degrees shows how the expected values come about. Its near corner is at z =
// -0.7071 and the face to the right of it follows z = x - 0.7071. A ray at x = 0.2 meets that face
// at z = -0.5071, which is 4.4929 from its start at z = -5, and the normal is (0.7071, 0,
// -0.7071).
TEST_F(RaycastTest, RaysAgainstPlacedRotatedAndScaledShapes) {
  // Rows with scale pin down how each shape takes it. The box with centre y = 1 and scale y = 2
  // has its centre at 2 and its top at 3. The sphere scaled (1, 3, 0.5) uses the 3 and gets radius
  // 1.5. The capsule scaled 2 on x gets radius 1 while its height stays 2, which leaves no
  // straight part, so it acts as a sphere with its top at y = 1.
  const std::vector<RayCase> cases = {
      {"box face", [] { Box(); }, {0, 0, -5}, {0, 0, 1}, kInf, true, {0, 0, -0.5f}, {0, 0, -1}, 4.5f},
      {"box from above, unnormalised direction", [] { Box(); }, {0.2f, 3, 0.1f}, {0, -7, 0}, kInf, true,
       {0.2f, 0.5f, 0.1f}, {0, 1, 0}, 2.5f},
      {"box passed beside", [] { Box(); }, {0.51f, 0, -5}, {0, 0, 1}, kInf, false, {}, {}, 0},
      {"box pointing away", [] { Box(); }, {0, 0, -5}, {0, 0, -1}, kInf, false, {}, {}, 0},
      {"box beyond the distance", [] { Box(); }, {0, 0, -5}, {0, 0, 1}, 4.49f, false, {}, {}, 0},
      {"box at exactly the distance", [] { Box(); }, {0, 0, -5}, {0, 0, 1}, 4.5f, true, {0, 0, -0.5f}, {0, 0, -1},
       4.5f},
      {"box turned 45 degrees about y", [] { Box({{}, {0, 45, 0}}); }, {0.2f, 0, -5}, {0, 0, 1}, kInf, true,
       {0.2f, 0, 0.2f - 0.5f / kR}, {kR, 0, -kR}, 5.2f - 0.5f / kR},
      {"box scaled 2 on x", [] { Box({{}, {}, {2, 1, 1}}); }, {-5, 0, 0}, {1, 0, 0}, kInf, true, {-1, 0, 0},
       {-1, 0, 0}, 4},
      {"box centre and size scaled", [] { Box({{0, 0, 0}, {}, {1, 2, 1}}, {1, 1, 1}, {0, 1, 0}); }, {0, 10, 0},
       {0, -1, 0}, kInf, true, {0, 3, 0}, {0, 1, 0}, 7},
      {"box under a scaled, turned parent",
       [] {
         auto parent = Place("parent", {{0, 0, 0}, {0, 90, 0}, {2, 2, 2}});
         auto box = Box({}, {1, 1, 1});
         // Passing false keeps the local values, so the box takes over the parent's turn and
         // doubled scale. Keeping the world pose instead would leave it a unit cube. Doubled, its
         // top is at y = 1, which a ray from y = 5 reaches after 4.
         box->transform()->SetParent(parent->transform(), false);
         box->transform()->setLocalPosition({0, 0, 1});  // turned to world +x, scaled to 2
       },
       {2, 5, 0}, {0, -1, 0}, kInf, true, {2, 1, 0}, {0, 1, 0}, 4},
      {"box with negative scale", [] { Box({{}, {}, {-2, 1, 1}}); }, {5, 0, 0}, {-1, 0, 0}, kInf, true, {1, 0, 0},
       {1, 0, 0}, 4},
      {"sphere", [] { Sphere({{0, 1, 0}}); }, {0, 1, -5}, {0, 0, 1}, kInf, true, {0, 1, -0.5f}, {0, 0, -1}, 4.5f},
      {"sphere off-axis", [] { Sphere(); }, {0.3f, 0, -5}, {0, 0, 1}, kInf, true, {0.3f, 0, -0.4f},
       {0.6f, 0, -0.8f}, 4.6f},
      {"sphere grazed past", [] { Sphere(); }, {0.51f, 0, -5}, {0, 0, 1}, kInf, false, {}, {}, 0},
      {"sphere radius takes the largest axis scale", [] { Sphere({{}, {}, {1, 3, 0.5f}}); }, {0, 0, -5},
       {0, 0, 1}, kInf, true, {0, 0, -1.5f}, {0, 0, -1}, 3.5f},
      {"sphere with negative scale", [] { Sphere({{}, {}, {-2, 1, 1}}); }, {0, 0, -5}, {0, 0, 1}, kInf, true,
       {0, 0, -1}, {0, 0, -1}, 4},
      {"capsule end cap", [] { Capsule(); }, {0, 5, 0}, {0, -1, 0}, kInf, true, {0, 1, 0}, {0, 1, 0}, 4},
      {"capsule side", [] { Capsule(); }, {-5, 0.3f, 0}, {1, 0, 0}, kInf, true, {-0.5f, 0.3f, 0}, {-1, 0, 0},
       4.5f},
      {"capsule along x", [] { Capsule({}, 0.5f, 3, 0); }, {5, 0, 0}, {-1, 0, 0}, kInf, true, {1.5f, 0, 0},
       {1, 0, 0}, 3.5f},
      {"capsule along z misses a ray along x above it", [] { Capsule({}, 0.5f, 3, 2); }, {5, 0.6f, 0},
       {-1, 0, 0}, kInf, false, {}, {}, 0},
      {"capsule turned onto x", [] { Capsule({{}, {0, 0, 90}}); }, {5, 0, 0}, {-1, 0, 0}, kInf, true, {1, 0, 0},
       {1, 0, 0}, 4},
      {"capsule height scaled on its axis", [] { Capsule({{}, {}, {1, 3, 1}}); }, {0, 5, 0}, {0, -1, 0}, kInf,
       true, {0, 3, 0}, {0, 1, 0}, 2},
      {"capsule radius takes the larger cross scale, short one is a sphere",
       [] { Capsule({{}, {}, {2, 1, 1}}); }, {0, 5, 0}, {0, -1, 0}, kInf, true, {0, 1, 0}, {0, 1, 0}, 4},
      {"capsule with wide radius from the side", [] { Capsule({{}, {}, {2, 1, 1}}); }, {-5, 0, 0}, {1, 0, 0},
       kInf, true, {-1, 0, 0}, {-1, 0, 0}, 4},
      {"zero direction", [] { Box(); }, {0, 0, -5}, {0, 0, 0}, kInf, false, {}, {}, 0},
      {"negative distance", [] { Box(); }, {0, 0, -5}, {0, 0, 1}, -1, false, {}, {}, 0},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before the build: the shape of the previous row would otherwise still be in the
    // world and could be hit instead.
    engine::Engine::Reset();
    c.build();
    RaycastHit hit;
    // Distances are in world units whatever the length of the direction: from y = 3 down to the
    // face at 0.5 the direction (0, -7, 0) still gives 2.5.
    const bool hits = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance);
    // Fatal, because the checks below read a hit that is meaningful only if both sides agree. A
    // mismatch ends the whole test, so later rows do not run.
    ASSERT_EQ(hits, c.hits);
    EXPECT_EQ(Physics::Raycast(Ray(c.origin, c.direction), c.maxDistance), c.hits) << "the Ray form agrees";
    if (!hits) continue;
    ExpectNear(hit.point(), c.point, "point");
    ExpectNear(hit.normal(), c.normal, "normal");
    EXPECT_NEAR(hit.distance(), c.distance, kTol);
    // Fatal as well, since the next line goes through this reference.
    ASSERT_TRUE(hit.collider().exists());
    EXPECT_EQ(hit.transform(), hit.collider()->transform());
    // Primitive shapes have no triangles or texture coordinates, so these three fields are
    // expected to hold fixed values: -1, (0, 0) and (1, 0, 0).
    EXPECT_EQ(hit.triangleIndex(), -1);
    EXPECT_EQ(hit.textureCoord(), engine::Vector2(0, 0));
    EXPECT_EQ(hit.barycentricCoordinate(), Vector3(1, 0, 0));
  }
}

// The engine's primitive colliders report no hit for a ray that starts inside them; the
// ray still finds what lies beyond.
TEST_F(RaycastTest, ARayStartingInsideAColliderDoesNotHitIt) {
  // The explicit conversions bring three different collider types under one function type.
  const std::vector<std::pair<const char*, std::function<Ref<Collider>()>>> shapes = {
      {"box", [] { return Ref<Collider>(Box()); }},
      {"sphere", [] { return Ref<Collider>(Sphere()); }},
      {"capsule", [] { return Ref<Collider>(Capsule()); }},
  };
  for (const auto& [name, make] : shapes) {
    SCOPED_TRACE(name);
    engine::Engine::Reset();
    auto inner = make();
    RaycastHit hit;
    // The start lies 0.2236 from the centre, within the 0.5 reach of all three shapes. Nothing
    // else exists yet, so a hit could come only from the shape around the start.
    EXPECT_FALSE(Physics::Raycast({0.1f, 0.2f, 0}, {0, 0, 1}, hit));
    // The collider's own query follows the same rule as the world query.
    EXPECT_FALSE(inner->Raycast(Ray({0.1f, 0.2f, 0}, {0, 0, 1}), hit, kInf));
    // Made after the two misses, so it cannot disturb them. Its near face is at z = 9.5, and the
    // ray must pass out of the inner shape to reach it.
    auto beyond = Box({{0, 0, 10}});
    ASSERT_TRUE(Physics::Raycast({0.1f, 0.2f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider(), Ref<Collider>(beyond));
    EXPECT_NEAR(hit.distance(), 9.5f, kTol);
  }
}

TEST_F(RaycastTest, TheNearestOfSeveralHitsIsReportedAndAllHitsComeNearestFirst) {
  // Created out of distance order on purpose: results in creation order would put this box first
  // and fail the checks below.
  auto far = Box({{0, 0, 9}});
  auto nearer = Sphere({{0, 0, 3}});
  auto middle = Capsule({{0, 0, 6}});
  // Covers x from 4.5 to 5.5, so a ray along x = 0 misses it. It shows that the full list holds
  // hits and not simply every collider.
  auto aside = Box({{5, 0, 6}});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider(), Ref<Collider>(nearer));

  const auto all = Physics::RaycastAll(Ray(Vector3::zero(), {0, 0, 1}));
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider(), Ref<Collider>(nearer));
  EXPECT_EQ(all[1].collider(), Ref<Collider>(middle));
  EXPECT_EQ(all[2].collider(), Ref<Collider>(far));
  EXPECT_NEAR(all[1].distance(), 5.5f, kTol);
  // The surfaces are at 2.5, 5.5 and 8.5, so a limit of 6 drops the last one.
  EXPECT_EQ(Physics::RaycastAll(Vector3::zero(), {0, 0, 1}, 6.0f).size(), 2u) << "distance limits the list";

  std::array<RaycastHit, 2> buffer;
  // Three colliders are in line but the buffer holds two. The return value is the number written,
  // and the nearest hits are the ones kept.
  EXPECT_EQ(Physics::RaycastNonAlloc(Ray(Vector3::zero(), {0, 0, 1}), buffer), 2) << "only what fits";
  EXPECT_EQ(buffer[0].collider(), Ref<Collider>(nearer));
  EXPECT_EQ(buffer[1].collider(), Ref<Collider>(middle));
  // A buffer with no room is valid input and gives a count of zero.
  EXPECT_EQ(Physics::RaycastNonAlloc(Ray(Vector3::zero(), {0, 0, 1}), std::span<RaycastHit>()), 0);
  EXPECT_TRUE(Physics::RaycastAll(Ray(Vector3::zero(), {0, 0, -1})).empty());
  (void)aside;
}

TEST_F(RaycastTest, LayerMasksChooseWhichLayersAreHit) {
  // The boxes stand in line so that the nearest one allowed by the mask shows which layers took
  // part.
  auto ignored = Box({{0, 0, 2}});
  ignored->gameObject()->setLayer(2);  // "Ignore Raycast"
  auto water = Box({{0, 0, 4}});
  water->gameObject()->setLayer(4);
  auto plain = Box({{0, 0, 6}});
  RaycastHit hit;
  const Vector3 o = Vector3::zero(), d = {0, 0, 1};
  ASSERT_TRUE(Physics::Raycast(o, d, hit));
  EXPECT_EQ(hit.collider(), Ref<Collider>(water)) << "the default mask skips layer 2";
  // With every layer allowed, the nearest box wins even though it is on layer 2.
  ASSERT_TRUE(Physics::Raycast(o, d, hit, kInf, Physics::AllLayers));
  EXPECT_EQ(hit.collider(), Ref<Collider>(ignored));
  ASSERT_TRUE(Physics::Raycast(o, d, hit, kInf, engine::LayerMask::GetMask({"Default"})));
  EXPECT_EQ(hit.collider(), Ref<Collider>(plain));
  EXPECT_FALSE(Physics::Raycast(o, d, hit, kInf, 0)) << "an empty mask hits nothing";
  // No box is on that layer yet. The same query succeeds below once the water box has moved there.
  EXPECT_FALSE(Physics::Raycast(o, d, hit, kInf, engine::LayerMask::GetMask({"UI"})));

  water->gameObject()->setLayer(5);  // the layer is read at query time
  ASSERT_TRUE(Physics::Raycast(o, d, hit, kInf, engine::LayerMask::GetMask({"UI"})));
  EXPECT_EQ(hit.collider(), Ref<Collider>(water));
}

TEST_F(RaycastTest, TriggersAreHitAsQueriesHitTriggersOrTheQuerySays) {
  auto trigger = Box({{0, 0, 2}});
  trigger->setIsTrigger(true);
  auto solid = Box({{0, 0, 4}});
  const Vector3 o = Vector3::zero(), d = {0, 0, 1};
  // Gives the nearest collider for one trigger setting, or an empty reference on a miss. The
  // trigger stands in front of the solid box, so the answer tells whether triggers were counted.
  auto first = [&](QueryTriggerInteraction q) {
    RaycastHit hit;
    return Physics::Raycast(o, d, hit, kInf, Physics::DefaultRaycastLayers, q) ? hit.collider() : Ref<Collider>();
  };
  EXPECT_TRUE(Physics::queriesHitTriggers());
  EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), Ref<Collider>(trigger));
  EXPECT_EQ(first(QueryTriggerInteraction::Ignore), Ref<Collider>(solid));
  // Changes what UseGlobal means and nothing else: a query that asks for Collide still finds the
  // trigger.
  Physics::setQueriesHitTriggers(false);
  EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), Ref<Collider>(solid));
  EXPECT_EQ(first(QueryTriggerInteraction::Collide), Ref<Collider>(trigger));
  // Overlap queries follow the global setting too. The small sphere sits at the trigger's centre,
  // and the solid box does not begin until z = 3.5, so nothing is left to find.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 2}, 0.1f).size(), 0u);
  // The setting is global state, so without this restore it would carry over into whatever runs
  // next.
  engine::Engine::Reset();
  EXPECT_TRUE(Physics::queriesHitTriggers()) << "reset restores the setting";
}

TEST_F(RaycastTest, DisabledCollidersAndInactiveObjectsAreNotHit) {
  auto box = Box({{0, 0, 3}});
  const Vector3 o = Vector3::zero(), d = {0, 0, 1};
  box->setEnabled(false);
  EXPECT_FALSE(Physics::Raycast(o, d));
  // Bounds come from the collider's presence in the world, so a disabled one reports a zero size
  // and not its last known box.
  EXPECT_EQ(box->bounds().size(), Vector3::zero()) << "no bounds outside the world";
  box->setEnabled(true);
  EXPECT_TRUE(Physics::Raycast(o, d));

  box->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(o, d));
  box->gameObject()->SetActive(true);
  EXPECT_TRUE(Physics::Raycast(o, d));

  auto parent = GameObject::Create("parent");
  box->transform()->SetParent(parent->transform());
  parent->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(o, d)) << "an inactive parent takes the collider out";
  // Disabled while its parent is inactive, so that switching the parent back on must look at the
  // collider's own flag and not simply put it back.
  box->setEnabled(false);
  parent->SetActive(true);
  EXPECT_FALSE(Physics::Raycast(o, d)) << "reactivation leaves a disabled collider out";
  // The count shows that the collider has left the world, and is not just being passed over by the
  // query.
  EXPECT_EQ(PhysicsWorld::Default().colliderCount(), 0u);

  auto added = GameObject::Create("made inactive");
  added->SetActive(false);
  added->AddComponent<SphereCollider>();
  // The ray starts at z = -5 because the sphere is at the origin. From the origin it would start
  // inside and miss for that reason, and the check would prove nothing.
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, -5), d)) << "a collider added to an inactive object waits";
}

TEST_F(RaycastTest, DestroyedCollidersLeaveTheWorld) {
  auto a = Box({{0, 0, 2}});
  auto b = Box({{0, 0, 4}});
  auto c = Sphere({{0, 0, 6}});
  ASSERT_EQ(PhysicsWorld::Default().colliderCount(), 3u);
  RaycastHit hit;
  // Removal is deferred: the component still answers queries until the frame has run, which the
  // step below does.
  engine::Object::Destroy(a);
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider(), Ref<Collider>(a)) << "Destroy takes effect at the end of the frame";
  engine::Player::Step();
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider(), Ref<Collider>(b));
  // Takes effect at once, so no step is needed before the next cast.
  engine::Object::DestroyImmediate(b->gameObject());
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider(), Ref<Collider>(c)) << "destroying the object takes its collider";
  // Two of the three are gone for good. The nearest hit alone could not show that.
  EXPECT_EQ(PhysicsWorld::Default().colliderCount(), 1u);
  engine::Engine::Reset();
  EXPECT_EQ(PhysicsWorld::Default().colliderCount(), 0u);
  EXPECT_FALSE(Physics::Raycast(Vector3::zero(), {0, 0, 1}));
}

TEST_F(RaycastTest, QueriesFollowTransformAndShapeChangesMadeSinceTheLastQuery) {
  auto parent = GameObject::Create("parent");
  auto box = Box();
  // The parent is at the origin, so the box keeps local position zero. The last part of the test
  // relies on this.
  box->transform()->SetParent(parent->transform());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point().y, 0.5f, kTol);

  box->transform()->setHasChanged(false);  // a user clearing the flag must not hide a move
  parent->transform()->setPosition({0, 1, 0});
  // Both flags are cleared after the move, so the collider's pose has to be kept up to date by
  // some means other than this public flag.
  parent->transform()->setHasChanged(false);
  box->transform()->setHasChanged(false);
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point().y, 1.5f, kTol) << "a parent's move moves the collider";

  // The centre is at y = 1 and the half height is now 1.5, which puts the top at 2.5.
  box->setSize({1, 3, 1});
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point().y, 2.5f, kTol) << "a size change reshapes it";

  // The scale multiplies the size: the half height becomes 3 around y = 1, so the top is at 4,
  // still below the ray's start at 5.
  box->transform()->setLocalScale({1, 2, 1});
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point().y, 4.0f, kTol) << "a scale change reshapes it";

  auto other = GameObject::Create("other parent");
  other->transform()->setPosition({10, 0, 0});
  // False keeps the local position of zero, so the box jumps to x = 10. One ray checks that the
  // old place is empty and the next that the new one is taken.
  box->transform()->SetParent(other->transform(), false);
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
  EXPECT_TRUE(Physics::Raycast({10, 5, 0}, {0, -1, 0})) << "a new parent places it";
}

TEST_F(RaycastTest, WithoutAutoSyncQueriesSeeThePosesOfTheLastSynchronisation) {
  auto box = Box();
  EXPECT_TRUE(Physics::autoSyncTransforms());
  // From here on a moved transform does not reach the physics side by itself; a query answers from
  // the last synchronised pose.
  Physics::setAutoSyncTransforms(false);
  box->transform()->setPosition({0, 0, 10});
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0})) << "the old pose";
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
  // Moved back without an explicit synchronisation, so the hit after the step can come only from
  // the step itself.
  box->transform()->setPosition({0, 0, 0});
  engine::Player::Step();  // fixed steps synchronise too
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
}

TEST_F(RaycastTest, ColliderQueriesOfTheirOwn) {
  // Size 2 gives half edges of 1. Turned by 45 degrees, the vertical edges lie on the axes at 2 *
  // kR = 1.4142.
  auto box = Box({{0, 0, 0}, {0, 45, 0}}, {2, 2, 2});
  box->gameObject()->setLayer(2);
  box->setIsTrigger(true);
  RaycastHit hit;
  ASSERT_TRUE(box->Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit, kInf)) << "layers and triggers do not matter";
  // The ray meets the near edge at z = -1.4142, so the distance is 3.5858. That is also why the
  // limit of 3 below misses.
  EXPECT_NEAR(hit.distance(), 5 - 2 * kR, kTol);
  EXPECT_FALSE(box->Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit, 3.0f));
  EXPECT_FALSE(box->Raycast(Ray({0, 0, -5}, {0, 0, -1}), hit, kInf));

  const engine::Bounds bounds = box->bounds();
  ExpectNear(bounds.center, Vector3::zero(), "bounds centre");
  ExpectNear(bounds.extents, {2 * kR, 1, 2 * kR}, "turned box bounds");
  // This clamps to the axis-aligned bounds and lands on their corner, which is outside the turned
  // box. ClosestPoint works on the real shape and gives (0.7071, 0, 0.7071) for the same input.
  ExpectNear(box->ClosestPointOnBounds({3, 0, 3}), {2 * kR, 0, 2 * kR}, "closest on bounds");
  ExpectNear(box->ClosestPoint({3, 0, 3}), {kR, 0, kR}, "closest on the turned box's face");
  ExpectNear(box->ClosestPoint({5, 0, 0}), {2 * kR, 0, 0}, "closest on the turned box's edge");
  ExpectNear(box->ClosestPoint({0.1f, 0, 0}), {0.1f, 0, 0}, "inside: the point itself");

  auto capsule = Capsule({{0, 0, 0}}, 0.5f, 3.0f, 0);
  ExpectNear(capsule->bounds().extents, {1.5f, 0.5f, 0.5f}, "capsule bounds");
  // The cap centre is at x = 1, half the height less the radius. From there the target lies along
  // (4, 2, 0), and half a unit in that direction gives about (1.447, 0.224, 0).
  ExpectNear(capsule->ClosestPoint({5, 2, 0}), Vector3(1, 0, 0) + Vector3(4, 2, 0).normalized() * 0.5f,
             "closest on the capsule's end");
}

TEST_F(RaycastTest, LinecastsStopAtTheirEnd) {
  Box({{0, 0, 5}});
  RaycastHit hit;
  // The near face is at z = 4.5, so the first segment ends just short of it and the next one just
  // reaches it.
  EXPECT_FALSE(Physics::Linecast(Vector3::zero(), {0, 0, 4.4f}));
  ASSERT_TRUE(Physics::Linecast(Vector3::zero(), {0, 0, 4.6f}, hit));
  EXPECT_NEAR(hit.distance(), 4.5f, kTol);
  // Equal ends give no direction and no length. The result is a miss even though the point lies
  // inside the box.
  EXPECT_FALSE(Physics::Linecast({0, 0, 4.6f}, {0, 0, 4.6f})) << "an empty segment";
}

TEST_F(RaycastTest, SphereCastsStopWhereTheSphereTouches) {
  struct Case {
    const char* name;
    std::function<void()> build;
    Vector3 origin;
    Vector3 direction;
    float radius;
    bool hits;
    Vector3 point;
    Vector3 normal;
    // How far the sphere's centre travels until contact, while the point above lies on the
    // collider's surface. Against the box face the centre stops at z = -1, so the distance is 4
    // and not 4.5.
    float distance;
  };
  // The centre falls at x = 0.8, 0.3 beside the edge at (0.5, 0.5). With radius 0.5 they meet when
  // the centre is 0.4 above the edge, so the travel from y = 5 is 5 - 0.5 - 0.4 = 4.1.
  const float edge = 5 - 0.5f - std::sqrt(0.25f - 0.3f * 0.3f);  // sphere centre height at contact with an edge
  // The last two rows are misses for different reasons. At x = 1.01 the sphere's side is at 0.51,
  // just clear of the face at 0.5. Started at z = -0.8 it already reaches to -0.3, past the face
  // at -0.5, and a cast that begins in overlap does not report that collider.
  const std::vector<Case> cases = {
      {"box face", [] { Box(); }, {0, 0, -5}, {0, 0, 1}, 0.5f, true, {0, 0, -0.5f}, {0, 0, -1}, 4},
      {"box edge", [] { Box(); }, {0.8f, 5, 0}, {0, -1, 0}, 0.5f, true, {0.5f, 0.5f, 0},
       Vector3(0.3f, std::sqrt(0.25f - 0.09f), 0).normalized(), edge},
      {"box corner on a diagonal", [] { Box(); }, Vector3(5, 5, 5), Vector3(-1, -1, -1), 0.5f, true,
       {0.5f, 0.5f, 0.5f}, Vector3(1, 1, 1).normalized(), std::sqrt(3.0f) * 4.5f - 0.5f},
      {"sphere", [] { Sphere(); }, {0, 0, -5}, {0, 0, 1}, 0.25f, true, {0, 0, -0.5f}, {0, 0, -1}, 4.25f},
      {"capsule side", [] { Capsule(); }, {-5, 0, 0}, {1, 0, 0}, 1, true, {-0.5f, 0, 0}, {-1, 0, 0}, 3.5f},
      {"passes beside a box", [] { Box(); }, {1.01f, 0, -5}, {0, 0, 1}, 0.5f, false, {}, {}, 0},
      {"starts overlapping", [] { Box(); }, {0, 0, -0.8f}, {0, 0, 1}, 0.5f, false, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    c.build();
    RaycastHit hit;
    ASSERT_EQ(Physics::SphereCast(c.origin, c.radius, c.direction, hit), c.hits);
    if (!c.hits) continue;
    ExpectNear(hit.point(), c.point, "point");
    ExpectNear(hit.normal(), c.normal, "normal");
    EXPECT_NEAR(hit.distance(), c.distance, kTol);
  }
  engine::Engine::Reset();
  Box({{0, 0, 2}});
  // Its left face is at x = 0.4: within the 0.5 sweep of the sphere, but clear of the thin ray
  // along x = 0. Hence two hits against one.
  Box({{0.9f, 0, 4}});
  EXPECT_EQ(Physics::SphereCastAll(Ray(Vector3::zero(), {0, 0, 1}), 0.5f).size(), 2u);
  EXPECT_EQ(Physics::RaycastAll(Ray(Vector3::zero(), {0, 0, 1})).size(), 1u);
}

TEST_F(RaycastTest, OverlapSphereFindsTouchingCollidersInTheOrderTheyWereEnabled) {
  auto b = Box({{2, 0, 0}});
  auto s = Sphere({{-2, 0, 0}});
  auto c = Capsule({{0, 3, 0}});
  auto far = Box({{10, 0, 0}});
  s->gameObject()->setLayer(4);
  // The nearest surfaces of the box and the sphere are exactly 1.5 away, and touching counts as
  // overlap. A radius of 1.4999 finds neither.
  auto found = Physics::OverlapSphere(Vector3::zero(), 1.5f);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], Ref<Collider>(b));
  EXPECT_EQ(found[1], Ref<Collider>(s));
  EXPECT_EQ(Physics::OverlapSphere(Vector3::zero(), 1.4999f).size(), 0u);
  // The capsule's lower tip is at y = 3 - 1 = 2.
  EXPECT_EQ(Physics::OverlapSphere(Vector3::zero(), 2.0f).size(), 3u) << "touching the capsule's end counts";
  b->setEnabled(false);
  b->setEnabled(true);  // re-enabled: joins again, after the others
  found = Physics::OverlapSphere(Vector3::zero(), 2.0f);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[2], Ref<Collider>(b));
  EXPECT_EQ(Physics::OverlapSphere(Vector3::zero(), 2.0f, engine::LayerMask::GetMask({"Water"})).size(), 1u);
  // The box's side is at z = 0.5, a gap of 0.9 from the centre, which is less than the radius.
  EXPECT_TRUE(Physics::CheckSphere({2, 0, 1.4f}, 1.0f));
  EXPECT_FALSE(Physics::CheckSphere({5, 5, 5}, 1.0f));
  EXPECT_TRUE(Physics::CheckSphere({10, 0, 0}, 0.1f)) << "a sphere inside a box overlaps it";
  (void)far;
}

TEST_F(RaycastTest, ASceneWithAWorldOfItsOwnIsNotSeenByThePhysicsStatics) {
  auto box = Box({{0, 0, 3}});
  const engine::Scene local = engine::SceneManager::CreateScene("Local");
  PhysicsWorld& world = PhysicsWorld::CreateLocal(local);
  // Asking again for the same scene returns the existing world and does not replace it.
  EXPECT_EQ(&PhysicsWorld::CreateLocal(local), &world);
  // Made before the active scene changes, so it does not join the local world; the count of one
  // below confirms it.
  auto other = Sphere({{0, 0, 6}});
  engine::SceneManager::SetActiveScene(local);
  auto inLocal = Box({{0, 0, 1}});
  EXPECT_EQ(world.colliderCount(), 1u);
  RaycastHit hit;
  // The box in the local scene is nearer, at z = 1, and that scene is the active one, yet the
  // static query still answers from the default world.
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider(), Ref<Collider>(box));
  // A radius of zero makes the general cast a plain ray, and the empty braces take the default
  // filter.
  ASSERT_TRUE(world.Cast(Vector3::zero(), {0, 0, 1}, 0.0f, kInf, {}, hit));
  EXPECT_EQ(hit.collider(), Ref<Collider>(inLocal));
  (void)other;
}

}  // namespace
