// Thousands of colliders joining, leaving, coming back and moving: queries see exactly the
// colliders that are there, and the tree the queries walk stays balanced, whether the
// colliders all lie at one spot or in a row.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/player/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::PhysicsWorld;
using engine::Ray;
using engine::Ref;
using engine::Vector3;

class ManyCollidersTest : public ludomat::testing::EngineTest {};

constexpr int kCount = 3000;

// A balanced tree over n leaves is about log2(n) deep; a path grown by one-by-one
// insertion of colliders at one spot or in a row would be n deep.
int BalancedDepth(std::size_t n) { return static_cast<int>(std::ceil(std::log2(static_cast<double>(n)))) + 4; }
// Colliders placed one by one may leave it somewhat deeper.
int NearlyBalancedDepth(std::size_t n) { return 2 * BalancedDepth(n) + 1; }

struct Layout {
  const char* name;
  bool oneSpot;  // all on one object at the origin, else one object each along +x, 2 apart
};

std::vector<Ref<BoxCollider>> Build(const Layout& layout, int count) {
  std::vector<Ref<BoxCollider>> boxes;
  Ref<GameObject> shared = GameObject::Create("boxes");
  for (int i = 0; i < count; ++i) {
    Ref<GameObject> go = shared;
    if (!layout.oneSpot) {
      go = GameObject::Create("box " + std::to_string(i));
      go->transform()->setPosition({2.0f * static_cast<float>(i), 0, 0});
    }
    boxes.push_back(go->AddComponent<BoxCollider>());
  }
  return boxes;
}

// What an overlap sphere at `x` of radius 0.4 touches (unit boxes centred on the x axis),
// in the order the colliders joined.
std::vector<Ref<Collider>> ExpectedOverlap(const std::vector<Ref<Collider>>& joinOrder, float x) {
  std::vector<Ref<Collider>> out;
  for (const Ref<Collider>& c : joinOrder)
    if (std::fabs(c->transform()->position().x - x) <= 0.5f + 0.4f) out.push_back(c);
  return out;
}

// `joinOrder`: the colliders in the world, in the order they joined it.
void ExpectQueriesSee(const Layout& layout, const std::vector<Ref<Collider>>& joinOrder, const std::string& when,
                      int depthLimit) {
  SCOPED_TRACE(std::string(layout.name) + ", " + when);
  for (const float x : {0.0f, 1000.5f, 2.0f * (kCount - 1), 3000.3f}) {
    const auto found = Physics::OverlapSphere({x, 0, 0}, 0.4f);
    const auto expected = ExpectedOverlap(joinOrder, x);
    ASSERT_EQ(found.size(), expected.size()) << "overlap at x " << x;
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], expected[i]) << "overlap at x " << x;
  }
  // A ray along the row from its start hits every box, nearest first (at one spot: all at
  // the same distance, in the order they joined).
  const auto hits = Physics::RaycastAll(Ray({-5, 0.1f, 0.1f}, {1, 0, 0}));
  ASSERT_EQ(hits.size(), joinOrder.size());
  std::vector<Ref<Collider>> byDistance = joinOrder;
  if (!layout.oneSpot)
    std::sort(byDistance.begin(), byDistance.end(), [](const Ref<Collider>& a, const Ref<Collider>& b) {
      return a->transform()->position().x < b->transform()->position().x;
    });
  for (std::size_t i = 0; i < hits.size(); ++i) ASSERT_EQ(hits[i].collider(), byDistance[i]) << "hit " << i;
  EXPECT_LE(PhysicsWorld::Default().queryTreeDepth(), depthLimit);
}

TEST_F(ManyCollidersTest, QueriesSeeExactlyTheCollidersThereAsThousandsJoinLeaveAndComeBack) {
  for (const Layout& layout : {Layout{"at one spot", true}, Layout{"in a row", false}}) {
    auto boxes = Build(layout, kCount);
    std::vector<Ref<Collider>> joined(boxes.begin(), boxes.end());
    ExpectQueriesSee(layout, joined, "all joined", BalancedDepth(joined.size()));

    // Every third leaves; then, before any query, half of them come back and a few of those
    // leave again.
    for (int i = 0; i < kCount; i += 3) boxes[i]->setEnabled(false);
    joined.clear();
    for (int i = 0; i < kCount; ++i)
      if (i % 3 != 0) joined.push_back(boxes[i]);
    ExpectQueriesSee(layout, joined, "every third left", BalancedDepth(kCount));

    for (int i = 0; i < kCount; i += 6) boxes[i]->setEnabled(true);
    for (int i = 0; i < kCount; i += 60) boxes[i]->setEnabled(false);
    for (int i = 0; i < kCount; i += 6)
      if (i % 60 != 0) joined.push_back(boxes[i]);  // those that came back joined last
    ExpectQueriesSee(layout, joined, "some came back", BalancedDepth(joined.size()));

    // A few come back with a query after each (one by one into the tree).
    for (int i = 0; i < 40; ++i) {
      boxes[static_cast<std::size_t>(60 * i)]->setEnabled(true);
      joined.push_back(boxes[static_cast<std::size_t>(60 * i)]);
      ASSERT_EQ(Physics::RaycastAll(Ray({-5, 0.1f, 0.1f}, {1, 0, 0})).size(), joined.size());
    }
    ExpectQueriesSee(layout, joined, "a few came back one by one", NearlyBalancedDepth(joined.size()));

    for (auto& box : boxes)
      if (box.exists()) engine::Object::DestroyImmediate(box->gameObject());
    EXPECT_EQ(PhysicsWorld::Default().colliderCount(), 0u);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1e6f).empty());
  }
}

TEST_F(ManyCollidersTest, CollidersThatMoveAreFoundWhereTheyAreNow) {
  // Thousands on one object move together; then boxes of a row move one at a time with a
  // query after each.
  auto spot = Build({"at one spot", true}, kCount);
  spot[0]->transform()->setPosition({0, 50, 0});
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.4f).empty());
  EXPECT_EQ(Physics::OverlapSphere({0, 50, 0}, 0.4f).size(), static_cast<std::size_t>(kCount));
  spot[0]->transform()->setPosition({0, 60, 0});
  EXPECT_EQ(Physics::OverlapSphere({0, 60, 0}, 0.4f).size(), static_cast<std::size_t>(kCount));
  EXPECT_LE(PhysicsWorld::Default().queryTreeDepth(), BalancedDepth(kCount));

  auto row = Build({"in a row", false}, 400);
  for (int i = 0; i < 400; i += 2) {
    row[static_cast<std::size_t>(i)]->transform()->setPosition({2.0f * static_cast<float>(i), 0, 30});
    ASSERT_EQ(Physics::RaycastAll(Ray({-5, 0, 30}, {1, 0, 0})).size(), static_cast<std::size_t>(i / 2 + 1));
  }
  EXPECT_EQ(Physics::RaycastAll(Ray({-5, 0, 0}, {1, 0, 0})).size(), 200u);
  EXPECT_LE(PhysicsWorld::Default().queryTreeDepth(), NearlyBalancedDepth(kCount + 400));
}

TEST_F(ManyCollidersTest, ABodyLandsOnARowThatJoinedTheDynamicsAllAtOnceAndFollowsWhereItMovesAndLeaves) {
  auto row = Build({"in a row", false}, 300);
  auto ball = GameObject::Create("ball");
  ball->transform()->setPosition({300, 3, 0});  // above box 150
  ball->AddComponent<engine::SphereCollider>();
  ball->AddComponent<engine::Rigidbody>();
  auto steps = [](int n) {
    for (int i = 0; i < n; ++i) PhysicsWorld::Default().Step(engine::Time::fixedDeltaTime());
  };
  steps(150);
  EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.05f) << "resting on box 150";
  // Static boxes that rested since they joined move down: the ball lands on them there.
  for (int i = 145; i <= 155; ++i) {
    auto t = row[static_cast<std::size_t>(i)]->transform();
    t->setPosition(t->position() + Vector3(0, -3, 0));
  }
  ball->GetComponent<engine::Rigidbody>()->WakeUp();  // it fell asleep at rest
  steps(150);
  EXPECT_NEAR(ball->transform()->position().y, -2.0f, 0.05f) << "resting on the moved box 150";
  for (int i = 140; i <= 160; ++i) row[static_cast<std::size_t>(i)]->setEnabled(false);
  ball->GetComponent<engine::Rigidbody>()->WakeUp();
  steps(50);
  EXPECT_LT(ball->transform()->position().y, -4.0f) << "falling where the boxes left";
}

}  // namespace
