// The cached world values of transforms: every change that moves an object in the world
// (its own pose, a parent's pose, a new parent, a copy, a detach) is seen at once by it
// and everything below it, exactly as a fresh composition of the local poses gives.

#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

// The world matrix composed afresh from the local poses, root first.
Matrix4x4 Composed(const Transform& t) {
  Matrix4x4 m = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  for (const Transform* p = t.parentPtr(); p != nullptr; p = p->parentPtr())
    m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
  return m;
}

void ExpectFresh(const Transform& t) {
  const Matrix4x4 m = Composed(t);
  const Vector3 expected(m.m03, m.m13, m.m23);
  EXPECT_LT((t.position() - expected).magnitude(), 1e-4f) << t.name();
  EXPECT_LT((t.TransformPoint({1, 2, 3}) - m.MultiplyPoint3x4({1, 2, 3})).magnitude(), 1e-4f) << t.name();
  EXPECT_LT((t.InverseTransformPoint(t.TransformPoint({1, 2, 3})) - Vector3(1, 2, 3)).magnitude(), 1e-3f) << t.name();
}

class TransformCacheTest : public ludomat::testing::EngineTest {};

TEST_F(TransformCacheTest, EveryKindOfChangeReachesTheWholeSubtree) {
  // A chain five deep, each level moved, turned and scaled.
  std::vector<Ref<Transform>> chain;
  for (int i = 0; i < 5; ++i) {
    auto t = GameObject::Create("level" + std::to_string(i))->transform();
    if (i > 0) t->SetParent(chain.back(), false);
    t->setLocalPosition({1.0f + i, 0.5f * i, -1.0f});
    t->setLocalRotation(Quaternion::Euler(10.0f * i, 20.0f, 5.0f));
    t->setLocalScale({1.0f, 1.0f + 0.1f * i, 1.0f});
    chain.push_back(t);
  }
  const Transform& leaf = *chain.back();
  ExpectFresh(leaf);  // computed once, now cached

  chain[0]->setLocalPosition({-4, 2, 9});  // the root moves
  ExpectFresh(leaf);
  chain[2]->Rotate(0, 45, 0);  // a middle level turns
  ExpectFresh(leaf);
  ExpectFresh(*chain[1]);
  chain[1]->setLocalScale({2, 2, 2});
  ExpectFresh(leaf);

  // A new parent for the middle: the leaf keeps its world pose, below the new parent.
  auto other = GameObject::Create("other")->transform();
  other->setLocalPosition({100, 0, 0});
  const Vector3 before = leaf.position();
  chain[2]->SetParent(other, true);
  EXPECT_LT((leaf.position() - before).magnitude(), 1e-3f);
  other->setLocalPosition({0, 100, 0});
  ExpectFresh(leaf);

  // A detach keeps world poses; a copy is placed through the same caches.
  other->DetachChildren();
  EXPECT_LT((leaf.position() - Composed(leaf).MultiplyPoint3x4(Vector3::zero())).magnitude(), 1e-4f);
  const Ref<GameObject> copy = engine::Object::Instantiate(chain[2]->gameObject(), Vector3(5, 5, 5), Quaternion::identity());
  EXPECT_LT((copy->transformPtr()->position() - Vector3(5, 5, 5)).magnitude(), 1e-5f);
  ExpectFresh(*copy->transformPtr()->Find("level3/level4").ptr());
}

TEST_F(TransformCacheTest, AZeroScaleMapsBackToZeroInsteadOfInfinity) {
  auto parent = GameObject::Create("flat")->transform();
  parent->setLocalScale({1, 0, 1});
  auto child = GameObject::Create("child")->transform();
  child->SetParent(parent, false);
  const Vector3 local = child->InverseTransformPoint({3, 7, 4});
  EXPECT_EQ(local.y, 0.0f);
  EXPECT_EQ(local.x, 3.0f);
}

}  // namespace
