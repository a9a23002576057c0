// Transforms: world and local values through a hierarchy, re-parenting, conversions,
// movement and LookAt.

#include <cmath>
#include <ostream>
#include <string>

#include <gmock/gmock.h>

#include "engine/math/Matrix4x4.h"
#include "engine/player/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/UnityException.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Ref;
using engine::Space;
using engine::Transform;
using engine::Vector3;

// Vector3 compares within 1e-5 in length; these add a looser bound for long chains.
MATCHER_P2(Near, expected, tolerance, "") {
  // The bound applies to the length of the whole difference, not to each component on its own.
  const Vector3 d = arg - expected;
  *result_listener << "(" << arg.x << ", " << arg.y << ", " << arg.z << ")";
  return d.magnitude() <= tolerance;
}
// Rotations are compared by the angle between them, because one rotation can be written as several
// sets of Euler angles and comparing those would fail on equal rotations.
MATCHER_P(SameRotation, expected, "") {
  *result_listener << "angle " << Quaternion::Angle(arg, expected);
  return Quaternion::Angle(arg, expected) < 0.01f;
}

class TransformTest : public ludomat::testing::EngineTest {
 protected:
  // Creates an object and, if a parent is given, attaches it with its local values kept. A new
  // object therefore sits exactly on its parent until the test moves it.
  static Ref<Transform> Make(const char* name, const Ref<Transform>& parent = {}) {
    auto t = GameObject::Create(name)->transform();
    if (parent.isSet()) t->SetParent(parent, false);
    return t;
  }
};

TEST_F(TransformTest, WorldValuesOfAChildComposeThroughTheParent) {
  // A parent at (10, 0, 0), turned 90 degrees about Y (+Z turns to +X, so +X turns to
  // -Z), scaled 2: the child's local (1, 0, 0) lands at (10, 0, -2).
  auto parent = Make("parent");
  parent->setLocalPosition({10, 0, 0});
  parent->setLocalRotation(Quaternion::Euler(0, 90, 0));
  parent->setLocalScale({2, 2, 2});
  auto child = Make("child", parent);
  child->setLocalPosition({1, 0, 0});

  EXPECT_THAT(child->position(), Near(Vector3(10, 0, -2), 1e-5f));
  EXPECT_THAT(child->forward(), Near(Vector3(1, 0, 0), 1e-5f));
  EXPECT_THAT(child->lossyScale(), Near(Vector3(2, 2, 2), 1e-5f));
  // The three conversions differ in what they apply. A point is scaled, turned and moved: (0, 0,
  // 1) becomes (0, 0, 2), then (2, 0, 0), then (12, 0, 0). A direction is only turned and keeps
  // its length, and a vector is turned and scaled but not moved.
  EXPECT_THAT(parent->TransformPoint({0, 0, 1}), Near(Vector3(12, 0, 0), 1e-5f));
  EXPECT_THAT(parent->TransformDirection({0, 0, 1}), Near(Vector3(1, 0, 0), 1e-5f));
  EXPECT_THAT(parent->TransformVector({0, 0, 1}), Near(Vector3(2, 0, 0), 1e-5f));
}

struct Pose {
  Vector3 position;
  Vector3 euler;
  // One factor for all three axes. With uniform scales a turned chain has no shear, so the world
  // scale is simply the product of the factors.
  float scale;
};

struct ChainCase {
  const char* name;
  Pose grandparent, parent, child;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class TransformChainTest : public TransformTest, public ::testing::WithParamInterface<ChainCase> {};

// Compares the hierarchy's world values with ones multiplied together here from the same poses,
// then checks that setters and conversions undo each other.
TEST_P(TransformChainTest, WorldAndLocalRoundTripThroughTwoParents) {
  const ChainCase& c = GetParam();
  auto apply = [](const Ref<Transform>& t, const Pose& p) {
    t->setLocalPosition(p.position);
    t->setLocalEulerAngles(p.euler);
    t->setLocalScale({p.scale, p.scale, p.scale});
  };
  auto gp = Make("gp");
  auto p = Make("p", gp);
  auto ch = Make("c", p);
  // The poses are set after the chain is linked and from the top down, so the values read below
  // must reflect changes made to parents as well.
  apply(gp, c.grandparent);
  apply(p, c.parent);
  apply(ch, c.child);

  auto trs = [](const Pose& q) {
    return Matrix4x4::TRS(q.position, Quaternion::Euler(q.euler), {q.scale, q.scale, q.scale});
  };
  // The rightmost matrix acts first: a point in the child's space goes through the child, then the
  // parent, then the grandparent. The rotations below are multiplied in the same order.
  const Matrix4x4 world = trs(c.grandparent) * trs(c.parent) * trs(c.child);
  const Quaternion worldRotation =
      Quaternion::Euler(c.grandparent.euler) * Quaternion::Euler(c.parent.euler) * Quaternion::Euler(c.child.euler);
  // In the EverythingAtOnce case this is 2 * 0.5 * 3 = 3.
  const float worldScale = c.grandparent.scale * c.parent.scale * c.child.scale;

  EXPECT_THAT(ch->position(), Near(world.MultiplyPoint3x4(Vector3::zero()), 1e-3f));
  EXPECT_THAT(ch->rotation(), SameRotation(worldRotation));
  EXPECT_THAT(ch->lossyScale(), Near(Vector3(worldScale, worldScale, worldScale), 1e-4f));
  const Matrix4x4 m = ch->localToWorldMatrix();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], world[i], 1e-3f) << "element " << i;

  // Setting the world values it already has leaves the local values.
  const Vector3 local = ch->localPosition();
  const Quaternion localRotation = ch->localRotation();
  ch->setPosition(ch->position());
  ch->setRotation(ch->rotation());
  EXPECT_THAT(ch->localPosition(), Near(local, 1e-3f));
  EXPECT_THAT(ch->localRotation(), SameRotation(localRotation));

  // A world target is reached exactly and reads back.
  const Vector3 target(-3, 4, 5);
  const Quaternion targetRotation = Quaternion::Euler(10, 20, 30);
  ch->setPosition(target);
  // Turning an object about its own origin does not move it, so the position set just before still
  // holds.
  ch->setRotation(targetRotation);
  EXPECT_THAT(ch->position(), Near(target, 1e-3f));
  EXPECT_THAT(ch->rotation(), SameRotation(targetRotation));

  // Points go to world and back.
  const Vector3 point(0.5f, -2, 7);
  EXPECT_THAT(ch->InverseTransformPoint(ch->TransformPoint(point)), Near(point, 1e-3f));
  // Each pair has to leave out the same parts in both directions: directions ignore position and
  // scale, vectors ignore only position.
  EXPECT_THAT(ch->InverseTransformDirection(ch->TransformDirection(point)), Near(point, 1e-4f));
  EXPECT_THAT(ch->InverseTransformVector(ch->TransformVector(point)), Near(point, 1e-3f));
  EXPECT_THAT(ch->worldToLocalMatrix().MultiplyPoint3x4(ch->TransformPoint(point)), Near(point, 1e-3f));

  // Re-parented to the root, keeping the world pose.
  ch->SetParent(Ref<Transform>());
  // Without a parent, local and world values are the same, so the target pose now shows up in the
  // local fields and the scale of the whole chain has moved into localScale.
  EXPECT_THAT(ch->localPosition(), Near(target, 1e-3f));
  EXPECT_THAT(ch->localRotation(), SameRotation(targetRotation));
  EXPECT_THAT(ch->localScale(), Near(Vector3(worldScale, worldScale, worldScale), 1e-4f));
}

// The cases go from no change at all to every kind at once, so the first one that fails hints at
// the part that broke. GimbalLock uses pitches of 90 and 270 degrees, where yaw and roll turn
// about the same axis and Euler angles are no longer unique.
INSTANTIATE_TEST_SUITE_P(
    Chains, TransformChainTest,
    ::testing::Values(ChainCase{"Identity", {{0, 0, 0}, {0, 0, 0}, 1}, {{0, 0, 0}, {0, 0, 0}, 1}, {{0, 0, 0}, {0, 0, 0}, 1}},
                      ChainCase{"Translations", {{1, 2, 3}, {0, 0, 0}, 1}, {{4, 5, 6}, {0, 0, 0}, 1}, {{7, 8, 9}, {0, 0, 0}, 1}},
                      ChainCase{"RotationsAboutEachAxis", {{1, 0, 0}, {0, 90, 0}, 1}, {{0, 2, 0}, {90, 0, 0}, 1},
                                {{0, 0, 3}, {0, 0, 90}, 1}},
                      ChainCase{"EverythingAtOnce", {{1, -2, 3}, {30, 45, 60}, 2}, {{-4, 0.5f, 2}, {-20, 170, 5}, 0.5f},
                                {{0.25f, 3, -1}, {80, -30, 10}, 3}},
                      ChainCase{"GimbalLock", {{0, 0, 0}, {90, 0, 0}, 1}, {{1, 1, 1}, {0, 90, 0}, 2},
                                {{2, 0, 0}, {270, 45, 0}, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
  auto parent = Make("parent");
  parent->setPosition({5, 0, 0});
  parent->setRotation(Quaternion::Euler(0, 90, 0));
  auto stays = Make("stays");
  stays->setPosition({1, 2, 3});
  // By default the world pose is kept and the local values are recalculated to fit the new parent.
  stays->SetParent(parent);
  EXPECT_THAT(stays->position(), Near(Vector3(1, 2, 3), 1e-4f));
  EXPECT_TRUE(stays->parent() == parent);

  auto local = Make("local");
  local->setPosition({1, 2, 3});
  local->SetParent(parent, false);
  EXPECT_THAT(local->localPosition(), Near(Vector3(1, 2, 3), 1e-5f));
  // The kept local (1, 2, 3) is turned 90 degrees about Y to (3, 2, -1), and the parent's (5, 0,
  // 0) is added.
  EXPECT_THAT(local->position(), Near(Vector3(8, 2, -1), 1e-4f));
  EXPECT_EQ(parent->childCount(), 2);
  // A new child goes to the end of the list, after "stays".
  EXPECT_TRUE(parent->GetChild(1) == local);
}

TEST_F(TransformTest, NonUniformScaleWithoutRotationGivesExactLossyScale) {
  auto parent = Make("parent");
  parent->setLocalScale({2, 3, 4});
  auto child = Make("child", parent);
  child->setLocalScale({0.5f, 2, 1});
  // Without rotation the scales multiply axis by axis: 2 * 0.5 = 1, 3 * 2 = 6 and 4 * 1 = 4.
  EXPECT_THAT(child->lossyScale(), Near(Vector3(1, 6, 4), 1e-5f));
  child->setLocalPosition({1, 1, 1});
  EXPECT_THAT(child->position(), Near(Vector3(2, 3, 4), 1e-5f));
  // A zero scale maps back to zero, not to infinity.
  parent->setLocalScale({0, 1, 1});
  EXPECT_THAT(parent->InverseTransformPoint({3, 1, 1}), Near(Vector3(0, 1, 1), 1e-5f));
}

TEST_F(TransformTest, ParentInsideItsOwnSubtreeIsRefused) {
  auto log = engine::Debug::Record();
  auto a = Make("a");
  auto b = Make("b", a);
  auto c = Make("c", b);
  // Accepting this would close a ring from a through b and c back to a, and a walk up to the root
  // would never end. Both this call and the next leave the parent as it was and log one error
  // each.
  a->SetParent(c);
  a->SetParent(a);
  EXPECT_FALSE(a->parent().isSet());
  EXPECT_TRUE(c->root() == a);
  EXPECT_TRUE(c->IsChildOf(a));
  // An object counts as a child of itself here.
  EXPECT_TRUE(c->IsChildOf(c));
  EXPECT_FALSE(a->IsChildOf(c));
  EXPECT_EQ(log->count(engine::LogType::Error), 2u);
}

TEST_F(TransformTest, FindWalksChildNamesIncludingInactiveOnes) {
  auto a = Make("a");
  auto b = Make("b", a);
  auto c = Make("c", b);
  b->gameObject()->SetActive(false);
  EXPECT_TRUE(a->Find("b/c") == c);
  EXPECT_TRUE(a->Find("b") == b);
  // An empty path names the object the search starts from.
  EXPECT_TRUE(a->Find("") == a);
  // A bare name is matched against direct children only; "c" is a grandchild and needs the path
  // "b/c".
  EXPECT_FALSE(a->Find("c").isSet());
  EXPECT_FALSE(a->Find("b/x").isSet());
  // The only child has index 0. An index out of range throws, while a name that is not found gives
  // an unset reference.
  EXPECT_THROW(a->GetChild(1), engine::UnityException);
  EXPECT_THROW(a->GetChild(-1), engine::UnityException);
}

TEST_F(TransformTest, SiblingOrderAndDetachChildren) {
  auto p = Make("p");
  auto a = Make("a", p);
  auto b = Make("b", p);
  auto c = Make("c", p);
  c->SetAsFirstSibling();
  EXPECT_EQ(c->GetSiblingIndex(), 0);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  // Indices are clamped to the list. From c, a, b the 99 puts a last, giving c, b, a; the -5 below
  // puts b first, giving b, c, a.
  a->SetSiblingIndex(99);
  EXPECT_TRUE(p->GetChild(2) == a);
  b->SetSiblingIndex(-5);
  EXPECT_TRUE(p->GetChild(0) == b);

  p->setPosition({0, 10, 0});
  p->DetachChildren();
  EXPECT_EQ(p->childCount(), 0);
  EXPECT_FALSE(a->parent().isSet());
  // The children sat on the parent's origin, so each keeps the world position (0, 10, 0) after the
  // detach.
  EXPECT_THAT(a->position(), Near(Vector3(0, 10, 0), 1e-5f));
}

TEST_F(TransformTest, TranslateAndRotateInOwnOrWorldAxes) {
  auto t = Make("t");
  t->setRotation(Quaternion::Euler(0, 90, 0));
  // Without a space argument the move follows the object's own axes: after the turn its +Z is the
  // world +X. The world move that follows adds (0, 0, 1) unturned.
  t->Translate({0, 0, 1});
  EXPECT_THAT(t->position(), Near(Vector3(1, 0, 0), 1e-5f));
  t->Translate({0, 0, 1}, Space::World);
  EXPECT_THAT(t->position(), Near(Vector3(1, 0, 1), 1e-5f));

  // A pitch about the object's own X (now world -Z... its right is world -Z) versus
  // about the world X.
  auto self = Make("self");
  self->setRotation(Quaternion::Euler(0, 90, 0));
  self->Rotate({90, 0, 0});
  // The object's nose tips down about its own right axis, so it ends up facing straight down.
  EXPECT_THAT(self->forward(), Near(Vector3(0, -1, 0), 1e-5f));
  auto world = Make("world");
  world->setRotation(Quaternion::Euler(0, 90, 0));
  world->Rotate({90, 0, 0}, Space::World);
  // The object faces along world X, which is also the axis of this turn, so its forward stays put
  // and only its up swings from +Y to +Z.
  EXPECT_THAT(world->forward(), Near(Vector3(1, 0, 0), 1e-5f));
  EXPECT_THAT(world->up(), Near(Vector3(0, 0, 1), 1e-5f));

  auto axis = Make("axis");
  axis->Rotate(Vector3::up(), 90);
  EXPECT_THAT(axis->forward(), Near(Vector3(1, 0, 0), 1e-5f));
  axis->Rotate(Vector3::zero(), 45);  // no axis: nothing happens
  EXPECT_THAT(axis->forward(), Near(Vector3(1, 0, 0), 1e-5f));

  auto orbit = Make("orbit");
  orbit->setPosition({2, 0, 0});
  orbit->RotateAround({1, 0, 0}, Vector3::up(), 90);
  // The offset from the pivot is (1, 0, 0). A quarter turn about Y makes it (0, 0, -1), and adding
  // the pivot gives (1, 0, -1). The object itself turns by the same angle, as its forward shows.
  EXPECT_THAT(orbit->position(), Near(Vector3(1, 0, -1), 1e-5f));
  EXPECT_THAT(orbit->forward(), Near(Vector3(1, 0, 0), 1e-5f));
}

// The first three vectors are what goes into LookAt; forward and up are the world axes expected
// afterwards.
struct LookCase {
  const char* name;
  Vector3 from;
  Vector3 target;
  Vector3 worldUp;
  Vector3 forward;
  Vector3 up;
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class LookAtTest : public TransformTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookAtTest, PointsPlusZAtTheTarget) {
  const LookCase& c = GetParam();
  // Under a turned parent, so that the world rotation is what counts.
  auto parent = Make("parent");
  parent->setRotation(Quaternion::Euler(10, 20, 30));
  auto t = Make("t", parent);
  // This sets the world position, so the parent's rotation does not shift the starting point.
  t->setPosition(c.from);
  t->LookAt(c.target, c.worldUp);
  EXPECT_THAT(t->forward(), Near(c.forward, 1e-4f));
  EXPECT_THAT(t->up(), Near(c.up, 1e-4f));

  auto target = Make("target");
  target->setPosition(c.target);
  auto u = Make("u");
  u->setPosition(c.from);
  // The overload that takes a transform has to aim at that transform's world position, just like
  // the one that takes a point.
  u->LookAt(target, c.worldUp);
  EXPECT_THAT(u->forward(), Near(c.forward, 1e-4f));
}

// In DownAtFortyFive the way to the target is (0, 0, 1) - (0, 1, 0) = (0, -1, 1), with a length of
// the square root of 2, hence the 0.7071 in each part. The up there leans forward to stay at a
// right angle to it. WithAnotherUp keeps the forward axis and only rolls the object, so that its
// up is +X.
INSTANTIATE_TEST_SUITE_P(
    Targets, LookAtTest,
    ::testing::Values(LookCase{"Right", {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
                      LookCase{"Behind", {0, 0, 0}, {0, 0, -3}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
                      LookCase{"FromAnOffset", {1, 1, 1}, {1, 1, 5}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
                      LookCase{"DownAtFortyFive", {0, 1, 0}, {0, 0, 1}, {0, 1, 0},
                               {0, -0.70710678f, 0.70710678f}, {0, 0.70710678f, 0.70710678f}},
                      LookCase{"WithAnotherUp", {0, 0, 0}, {0, 0, 5}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, LookAtItsOwnPositionChangesNothing) {
  auto t = Make("t");
  t->setPosition({1, 2, 3});
  t->setRotation(Quaternion::Euler(0, 45, 0));
  // From its own position there is no direction to look in, so the old rotation has to stay.
  t->LookAt(Vector3(1, 2, 3));
  EXPECT_THAT(t->rotation(), SameRotation(Quaternion::Euler(0, 45, 0)));
}

TEST_F(TransformTest, AxisSettersTurnTheObject) {
  auto t = Make("t");
  t->setForward({1, 0, 0});
  EXPECT_THAT(t->forward(), Near(Vector3(1, 0, 0), 1e-5f));
  // Each setter starts from the rotation the previous one left. Only the axis just set is checked,
  // because a single axis does not fix the roll around it.
  t->setUp({0, 0, 1});
  EXPECT_THAT(t->up(), Near(Vector3(0, 0, 1), 1e-5f));
  t->setRight({0, 1, 0});
  EXPECT_THAT(t->right(), Near(Vector3(0, 1, 0), 1e-5f));
  t->setEulerAngles({0, 180, 0});
  EXPECT_THAT(t->eulerAngles(), Near(Vector3(0, 180, 0), 1e-3f));
}

TEST_F(TransformTest, ChangesMarkTheTransformAndItsChildren) {
  auto p = Make("p");
  auto c = Make("c", p);
  // The flags are cleared by hand first, so that what is read afterwards comes from the move alone
  // and not from setting up the objects.
  p->setHasChanged(false);
  c->setHasChanged(false);
  p->setLocalPosition({1, 0, 0});
  EXPECT_TRUE(p->hasChanged());
  EXPECT_TRUE(c->hasChanged());
  c->setHasChanged(false);
  c->setLocalScale({2, 2, 2});
  // Cleared after the child's first change, so only the second change could set it again. Marking
  // goes down to children and never up to the parent.
  p->setHasChanged(false);
  c->setLocalScale({3, 3, 3});
  EXPECT_FALSE(p->hasChanged());
}

TEST_F(TransformTest, DestroyingAParentDestroysItsChildren) {
  auto p = Make("p");
  auto c = Make("c", p);
  auto g = Make("g", c);
  // The whole subtree goes at once, without waiting for the end of a frame. The references to c
  // and g are still held, but they report that their objects no longer exist.
  engine::Object::DestroyImmediate(p->gameObject());
  EXPECT_FALSE(c.exists());
  EXPECT_FALSE(g.exists());
  EXPECT_FALSE(GameObject::Find("g").isSet());
}

TEST_F(TransformTest, DestroyingAChildLeavesTheParent) {
  auto p = Make("p");
  auto c = Make("c", p);
  engine::Object::DestroyImmediate(c->gameObject());
  EXPECT_TRUE(p.exists());
  // The parent's list lets go of the child straight away, so no dead entry is left to count.
  EXPECT_EQ(p->childCount(), 0);
}

}  // namespace
