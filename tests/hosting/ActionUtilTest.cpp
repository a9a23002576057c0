// The action helpers: host components by machine name, weighted random indices, layer
// masks, the per-frame mouse pick, animation and position questions, the setup checks,
// labels, the log helpers and the white texture.

#include "hosting/ActionUtil.h"

#include <climits>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CoreTexts.h"
#include "core/FsmArray.h"
#include "core/FsmExecutionStack.h"
#include "core/FsmLog.h"
#include "core/FsmLogEntry.h"
#include "core/FsmOwnerRef.h"
#include "core/SimpleVariables.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/player/Engine.h"
#include "engine/player/Input.h"
#include "engine/player/Screen.h"
#include "engine/player/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Transform.h"
#include "hosting/HostingTexts.h"
#include "hosting/LudomatFSM.h"
#include "tests/core/support/MachineTest.h"

namespace ludomat::testing {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using engine::WrapMode;

// Shared fixture for these tests. The helpers under test keep static state between calls, for
// instance the cached mouse pick, so every test has to start from a reset.
class ActionUtilTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // Runs after the base setup and before the derived fixture builds its scene, so a pick cached
    // by an earlier test cannot answer for this one.
    ActionUtil::ResetStatics();
  }
  // Returns the warning texts in a vector, so comparing it with an expected list checks their
  // number, wording and order at once.
  std::vector<std::string> EngineWarnings() const { return engineLog->messages(engine::LogType::Warning); }
};

// ---- host components by machine name -------------------------------------------------------

TEST_F(ActionUtilTest, FindsTheFirstHostOfTheNameOrFallsBackToTheFirstHost) {
  // The hosts are added in the order A, B, A. The name "A" is therefore ambiguous on purpose, and
  // only the order of the components can decide which host is returned.
  auto first = Host(NewFsm("A"), "Hosts");
  auto go = first->gameObject();
  auto b = AddHost(go, NewFsm("B"));
  auto secondA = AddHost(go, NewFsm("A"));
  auto bare = GameObject::Create("Bare");
  engineLog->Clear();

  struct Case {
    Ref<GameObject> object;
    std::string name;
    Ref<LudomatFSM> expected;
    // A warning belongs to a name that was asked for and not found. An empty name asks for
    // whatever host comes first, so it stays silent even on an object that has none.
    bool warns;
  };
  // Names match by exact case: "b" does not find "B", so it warns and falls back to the first
  // host. On the bare object there is nothing to fall back to, and the result is an unset
  // reference.
  const std::vector<Case> cases = {
      {go, "", first, false},        {go, "B", b, false},      {go, "A", first, false},
      {go, "Missing", first, true},  {go, "b", first, true},   {bare, "", {}, false},
      {bare, "Missing", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object->name() + " / '" + c.name + "'");
    // Cleared for each case, or a warning from the case before would be counted here.
    engineLog->Clear();
    EXPECT_TRUE(ActionUtil::FindFsmOnGameObject(c.object, c.name) == c.expected);
    if (c.warns)
      EXPECT_EQ(EngineWarnings(), std::vector<std::string>{std::string(texts::kFsmNameNotFound) + c.name});
    else
      EXPECT_TRUE(EngineWarnings().empty());
  }
  // Without this the "A" cases above would prove nothing: they show that the first host wins only
  // if the two hosts are different components.
  EXPECT_FALSE(secondA == first);  // two machines share the name
}

// Two lookups share one name but differ in their rules. The helper ignores the enabled flag, while
// the static lookup of the host class skips a disabled host and returns null instead of falling
// back to host A.
TEST_F(ActionUtilTest, FindingByNameCountsDisabledHostsUnlikeTheHostsOwnLookup) {
  auto a = Host(NewFsm("A"), "Hosts");
  auto b = AddHost(a->gameObject(), NewFsm("B"));
  b->setEnabled(false);
  EXPECT_TRUE(ActionUtil::FindFsmOnGameObject(a->gameObject(), "B") == b);
  EXPECT_EQ(LudomatFSM::FindFsmOnGameObject(a->gameObject().ptr(), "B"), nullptr);
}

// An unset object throws, unlike an object without hosts, which gives an unset result.
TEST_F(ActionUtilTest, FindingOnNoObjectIsTheCallersError) {
  EXPECT_THROW(ActionUtil::FindFsmOnGameObject({}, "A"), engine::rt::NullReferenceException);
}

// ---- weighted random index ---------------------------------------------------------------

TEST_F(ActionUtilTest, WeightedIndexFollowsTheDrawAcrossTheWeights) {
  struct Case {
    std::vector<float> weights;
    float draw;  // Random.value: the draw is draw * sum of weights
    int expected;
  };
  // Worked through: weights {1, 3} sum to 4, so 0.2 draws 0.8, which lies below 1 and gives index
  // 0, while 0.3 draws 1.2 and gives index 1. With {1, 1} a draw of 0.5 lands exactly on 1 and
  // belongs to index 1. With {2, 0, 2} it lands on 2, where the empty range of the zero weight is
  // passed over. A draw equal to the whole sum lies in no range, hence -1.
  const std::vector<Case> cases = {
      {{0, 1, 0}, 0.0f, 1},    {{0, 1, 0}, 0.999f, 1}, {{0, 1, 0}, 1.0f, -1},  // the top end picks nothing
      {{0, 0}, 0.5f, -1},      {{}, 0.5f, -1},                                 // nothing to pick
      {{1, 3}, 0.2f, 0},       {{1, 3}, 0.3f, 1},      {{1, 1}, 0.5f, 1},       // a boundary goes to the later index
      {{2, 0, 2}, 0.5f, 2},                                                     // a zero weight is never picked
  };
  for (const Case& c : cases) {
    std::vector<Var<FsmFloat>> weights;
    for (float w : c.weights) weights.emplace_back(w);
    // Feeds the value the next random draw returns, which makes the expected index exact instead
    // of statistical.
    engine::Random::Feed({c.draw});
    EXPECT_EQ(ActionUtil::GetRandomWeightedIndex(weights), c.expected) << "draw " << c.draw;
  }
  // A missing weight variable is not treated as a zero weight; it throws.
  std::vector<Var<FsmFloat>> withHole = {1.0f, nullptr};
  EXPECT_THROW(ActionUtil::GetRandomWeightedIndex(withHole), engine::rt::NullReferenceException);
}

// ---- layer masks and wrap modes -----------------------------------------------------------

TEST_F(ActionUtilTest, LayerMasksFromLayerLists) {
  struct Case {
    std::vector<int> layers;
    bool invert;
    int expected;
  };
  std::vector<int> all;
  for (int i = 0; i < 32; ++i) all.push_back(i);
  // Layers 0 and 8 give 1 + 256 = 257, and inverting gives -258. A mask that ends up as 0, from no
  // layers or from all 32 inverted, is replaced by -5, which is every bit except bit 2; inverting
  // layer 2 alone reaches the same number directly. Layer numbers wrap at 32: 40 acts as 8, and -1
  // acts as 31, the sign bit, so the mask is INT_MIN.
  const std::vector<Case> cases = {
      {{0, 8}, false, 257}, {{0, 8}, true, -258}, {{}, false, -5},       {all, true, -5},
      {{40}, false, 256},   {{31}, false, INT_MIN}, {{-1}, false, INT_MIN}, {{2}, true, -5},
  };
  for (const Case& c : cases) {
    std::vector<Var<FsmInt>> layers;
    for (int l : c.layers) layers.emplace_back(l);
    EXPECT_EQ(ActionUtil::LayerArrayToLayerMask(layers, c.invert), c.expected)
        << c.layers.size() << " layers, invert " << c.invert;
  }
}

TEST_F(ActionUtilTest, AnimationFinishesOnceWhenItRunsOutWithoutLooping) {
  auto clip = engine::AnimationClip::Create("clip", 2.0f);
  struct Case {
    WrapMode mode;
    float previous, current;
    bool expected;
  };
  // The clip is 2 seconds long. It finishes in the step that reaches the end, as in 1.9 to 2.0; a
  // step from 2.0 to 2.1 started at the end and is not reported a second time. Once and Default
  // also finish when the time falls back to 0 from a positive value, whereas 0 to 0 means nothing
  // was playing. ClampForever does not count a return to 0, and looping modes do not finish.
  const std::vector<Case> cases = {
      {WrapMode::Once, 0.5f, 0.0f, true},          {WrapMode::Default, 0.5f, 0.0f, true},
      {WrapMode::Once, 0.0f, 0.0f, false},         {WrapMode::ClampForever, 0.5f, 0.0f, false},
      {WrapMode::Once, 1.9f, 2.0f, true},          {WrapMode::ClampForever, 1.9f, 2.1f, true},
      {WrapMode::Once, 2.0f, 2.1f, false},         {WrapMode::Loop, 1.9f, 2.0f, false},
      {WrapMode::Loop, 0.5f, 0.0f, false},         {WrapMode::PingPong, 1.9f, 2.0f, false},
  };
  for (const Case& c : cases) {
    const engine::AnimationState state(clip, "clip", c.mode);
    EXPECT_EQ(ActionUtil::IsAnimationFinished(state, c.previous, c.current), c.expected)
        << "mode " << static_cast<int>(c.mode) << ", " << c.previous << " -> " << c.current;
  }
  // Goes through the modes used above, so the looping test and the finish test agree on which
  // modes repeat.
  for (WrapMode mode : {WrapMode::Default, WrapMode::Once, WrapMode::Loop, WrapMode::PingPong, WrapMode::ClampForever})
    EXPECT_EQ(ActionUtil::IsLoopingWrapMode(mode), mode == WrapMode::Loop || mode == WrapMode::PingPong);
}

// ---- positions -----------------------------------------------------------------------------

TEST_F(ActionUtilTest, PositionsFromAnOptionalObjectAndAnOptionalVector) {
  auto go = GameObject::Create("Anchor");
  go->transform()->setPosition({1, 2, 3});
  go->transform()->setRotation(engine::Quaternion::Euler(0, 90, 0));
  FsmGameObject object;
  FsmGameObject noObject;
  object.Value = go;
  FsmVector3 offset;
  offset.Value = {1, 0, 0};
  FsmVector3 none;
  none.UseVariable = true;  // names no variable: not given, yet keeps a value
  none.Value = {7, 8, 9};

  // With an object, the vector is an offset in that object's own axes: (1, 0, 0) turns into (0, 0,
  // -1), and adding the position (1, 2, 3) gives (1, 2, 2). The rotation leaves rounding errors,
  // hence the tolerance.
  const Vector3 local = ActionUtil::GetPosition(object, offset);
  EXPECT_NEAR(local.x, 1.0f, 1e-5f);
  EXPECT_NEAR(local.y, 2.0f, 1e-5f);
  EXPECT_NEAR(local.z, 2.0f, 1e-5f);  // +X turned 90 degrees about Y points to -Z
  EXPECT_EQ(ActionUtil::GetPosition(object, none), Vector3(1, 2, 3));
  // Without an object the vector is taken as a world position, with no rotation applied.
  EXPECT_EQ(ActionUtil::GetPosition(noObject, offset), Vector3(1, 0, 0));
  // With neither given, the value still held by the unnamed variable is returned, not zero.
  EXPECT_EQ(ActionUtil::GetPosition(noObject, none), Vector3(7, 8, 9));
  // A destroyed object counts as no object even though the variable still refers to it, so the
  // offset alone is the answer.
  engine::Object::DestroyImmediate(go);
  EXPECT_EQ(ActionUtil::GetPosition(object, offset), Vector3(1, 0, 0));
}

// ---- mouse pick ----------------------------------------------------------------------------

// Runs a test's code inside a frame's Update, where actions ask for picks.
class FrameProbe final : public engine::MonoBehaviour {
 public:
  std::function<void()> update;
  void Update() override {
    // The probe is updated in every frame, also in those without work, and calling an empty
    // std::function would throw.
    if (update) update();
  }
};

// A camera at the origin looking along +Z, the mouse in the middle of the screen, and a
// unit box straight ahead whose near face the ray (from the near plane at 0.3) meets
// after 69.2.
class MousePickTest : public ActionUtilTest {
 protected:
  void SetUp() override {
    ActionUtilTest::SetUp();
    // The fixed size makes (400, 300) the exact centre, so the ray runs straight along +Z.
    engine::Screen::SetResolution(800, 600, false);
    auto cameraObject = GameObject::Create("Camera");
    // The tag is what makes this the main camera, through which the pick casts its ray.
    cameraObject->setTag("MainCamera");
    camera = cameraObject->AddComponent<engine::Camera>();
    box = GameObject::Create("Box");
    box->AddComponent<engine::BoxCollider>();
    // The near face is at 70 - 0.5 = 69.5, and taking off the near plane's 0.3 leaves 69.2. Rays
    // of 80 and 100 therefore reach the box, and a ray of 50 does not.
    box->transform()->setPosition({0, 0, 70});
    probe = GameObject::Create("Probe")->AddComponent<FrameProbe>();
    // The move is only queued here; it takes effect when a frame runs, so a pick made before the
    // first frame would not use this position.
    engine::Input::QueueMouseMove(400, 300);
  }
  // One frame whose Update runs `work`.
  void InFrame(std::function<void()> work) {
    // Work is set for a single frame and removed afterwards. The lambdas capture locals of the
    // test by reference, so running them again in a later frame would repeat their checks and
    // could touch variables that no longer exist.
    probe->update = std::move(work);
    Frame();
    probe->update = nullptr;
  }
  // Moves the box out of the ray's way: only a new raycast can notice.
  void MoveBoxAside() { box->transform()->setPosition({50, 0, 70}); }
  // False means that the box was not picked, whether the ray hit nothing or something else. Tests
  // move the box between calls to tell a cached answer from a new raycast.
  bool Picks(float distance, int mask = -5) { return ActionUtil::MousePickObject(distance, mask) == box; }

  Ref<engine::Camera> camera;
  Ref<GameObject> box;
  Ref<FrameProbe> probe;
};

TEST_F(MousePickTest, OneRaycastServesEveryActionOfTheFrameWithNoLongerRay) {
  // Three actions of one state pick in the same update; the first then moves the box,
  // which only a new raycast would notice.
  std::vector<std::string> seen;
  auto pickAs = [&](float distance, bool thenMove) {
    auto action = Act("Pick" + std::to_string(static_cast<int>(distance)));
    // The two parameters are copied because they are gone once pickAs returns, while the action
    // runs frames later. The list and the fixture outlive those frames and can be held by
    // reference.
    action->onUpdate = [&, distance, thenMove](RecordingAction&) {
      seen.push_back(std::to_string(static_cast<int>(distance)) + (Picks(distance) ? " box" : " none"));
      if (thenMove) MoveBoxAside();
    };
    return action;
  };
  auto fsm = NewFsm("Picker");
  // The order of the actions matters: the longest ray comes first and fills the cache for the
  // frame, then moves the box before the others ask.
  AddState(*fsm, "Picking", {pickAs(100, true), pickAs(80, false), pickAs(50, false), pickAs(100, false)});
  auto host = Host(fsm);
  Frame();  // start; the mouse arrives
  seen.clear();
  // The first action may already have moved the box in the starting frame, so it is put back
  // before the frame that is measured.
  box->transform()->setPosition({0, 0, 70});
  Frame();
  // The first ray of 100 hits at 69.2. The request for 80 is shorter and reuses that hit; the one
  // for 50 reuses it too but rejects it as too far away; the last one asks for 100, which is no
  // longer than the cached ray.
  EXPECT_EQ(seen, (std::vector<std::string>{"100 box", "80 box", "50 none", "100 box"}));
  // The next frame picks again and sees the box gone.
  seen.clear();
  Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"100 none", "80 none", "50 none", "100 none"}));
}

TEST_F(MousePickTest, TheHitStaysAsPickedAndALongerRayOrAnotherMaskPicksAgain) {
  box->setLayer(8);
  InFrame([&] {
    EXPECT_TRUE(Picks(100, 1 << 8));
    MoveBoxAside();
    EXPECT_TRUE(ActionUtil::IsMouseOver(box, 100, 1 << 8));
    // The cached hit at 69.2 lies beyond 50, so the distance is checked against the stored hit
    // without a new ray.
    EXPECT_FALSE(ActionUtil::IsMouseOver(box, 50, 1 << 8));
    // Whatever the distance asked, the hit is the cached one.
    const engine::RaycastHit hit = ActionUtil::MousePickHit(50, 1 << 8);
    EXPECT_NEAR(hit.distance(), 69.2f, 1e-4f);
    EXPECT_TRUE(hit.collider() == box->GetComponent<engine::BoxCollider>());
    EXPECT_FALSE(Picks(200, 1 << 8));  // a longer ray: picked again
    box->transform()->setPosition({0, 0, 70});
    EXPECT_FALSE(Picks(100, ~(1 << 8)));  // another mask: picked again, the box is not on it
    // Going back to the first mask has to cast again as well: the pick just before missed, so only
    // a new ray can find the box that was put back.
    EXPECT_TRUE(Picks(100, 1 << 8));
  });
}

TEST_F(MousePickTest, WithoutAMainCameraThePreviousPickStays) {
  InFrame([&] { EXPECT_TRUE(Picks(100)); });
  // With its only camera disabled the scene has no main camera, so no ray can be cast. The old hit
  // then survives a new frame, the moved box and even a longer distance, each of which would
  // otherwise cause a new pick.
  camera->setEnabled(false);
  MoveBoxAside();
  InFrame([&] {
    EXPECT_TRUE(Picks(100));
    EXPECT_TRUE(Picks(500));
  });
}

TEST_F(MousePickTest, AnObjectDestroyedAfterThePickIsNotReturned) {
  InFrame([&] {
    EXPECT_TRUE(Picks(100));
    // Distance and mask stay the same within the frame, so the cached hit still answers. The
    // helpers must notice that its object is gone and return an unset reference.
    engine::Object::DestroyImmediate(box);
    EXPECT_FALSE(ActionUtil::MousePickObject(100, -5).isSet());
    EXPECT_FALSE(ActionUtil::IsMouseOver(box, 100, -5));
  });
}

TEST_F(MousePickTest, FramesStayApartAfterSixteenMillionFrames) {
  InFrame([] {});  // the mouse arrives
  // From 2^24 on, consecutive frame numbers are the same float.
  while (engine::Time::frameCount() < (1 << 24)) engine::Time::EndFrame();
  InFrame([&] { EXPECT_TRUE(Picks(100)); });
  MoveBoxAside();
  InFrame([&] {
    // A float has 24 significant bits, so 2^24 + 1 rounds to 2^24 and this frame looks equal to
    // the one before. A cache that compared frame numbers as floats would still return the box
    // here.
    ASSERT_EQ(static_cast<float>(engine::Time::frameCount()), static_cast<float>(1 << 24));
    EXPECT_FALSE(Picks(100));
  });
}

TEST_F(MousePickTest, AnEngineResetEmptiesTheCache) {
  InFrame([&] { EXPECT_TRUE(Picks(100)); });
  engine::Engine::Reset();
  EXPECT_FALSE(ActionUtil::mousePickInfo.collider().isSet());
  // With a used distance of 0, any positive distance counts as a longer ray, so the next pick
  // starts afresh.
  EXPECT_EQ(ActionUtil::mousePickDistanceUsed, 0.0f);
}

// ---- setup checks --------------------------------------------------------------------------

TEST_F(ActionUtilTest, RayDistanceMustBePositive) {
  // The setup checks return a message, and an empty string means there is nothing to report.
  EXPECT_EQ(ActionUtil::CheckRayDistance(0.0f), texts::kRayDistanceError);
  EXPECT_EQ(ActionUtil::CheckRayDistance(-1.0f), texts::kRayDistanceError);
  EXPECT_EQ(ActionUtil::CheckRayDistance(0.001f), "");
  // Comparisons with NaN are false, so it does not count as zero or less and gives no message.
  EXPECT_EQ(ActionUtil::CheckRayDistance(std::numeric_limits<float>::quiet_NaN()), "");
}

TEST_F(ActionUtilTest, AnEventIsValidWhenATransitionOfTheStateOrAGlobalOneUsesIt) {
  auto fsm = NewFsm("M");
  auto idle = AddState(*fsm, "Idle");
  auto other = AddState(*fsm, "Other");
  AddTransition(*fsm, idle.get(), "GO", "Other");
  // A null source state makes the transition global, so its event is valid from every state.
  AddTransition(*fsm, nullptr, "ANY", "Idle");
  AddTransition(*fsm, other.get(), "BACK", "Idle");

  EXPECT_EQ(ActionUtil::CheckForValidEvent(nullptr, "GO"), texts::kEventCheckWithoutState);
  for (const char* fine : {"", "GO", "ANY"}) EXPECT_EQ(ActionUtil::CheckForValidEvent(idle.get(), fine), "") << fine;
  // BACK is used, but only by a transition of the other state, and "go" differs from "GO" by case.
  // Each message ends with the event's name.
  for (const char* unused : {"BACK", "go", "NOPE"})
    EXPECT_EQ(ActionUtil::CheckForValidEvent(idle.get(), unused), std::string(texts::kEventNotUsed) + unused);
}

// Adds nothing to the base class: the 2D check looks for a component of the collider base type, so
// no particular shape is needed.
class TestCollider2D final : public engine::Collider2D {};

TEST_F(ActionUtilTest, PhysicsSetupNeedsABodyOrACollider) {
  auto bare = GameObject::Create("Bare");
  auto withCollider = GameObject::Create("Collider");
  withCollider->AddComponent<engine::BoxCollider>();
  auto withBody = GameObject::Create("Body");
  withBody->AddComponent<engine::Rigidbody>();
  auto with2dCollider = GameObject::Create("Collider2D");
  with2dCollider->AddComponent<TestCollider2D>();
  auto with2dBody = GameObject::Create("Body2D");
  with2dBody->AddComponent<engine::Rigidbody2D>();

  // The unset reference passes too, because without an object there is nothing to check.
  for (const auto& go : {withCollider, withBody, Ref<GameObject>()}) {
    EXPECT_EQ(ActionUtil::CheckOwnerPhysicsSetup(go), "");
    EXPECT_EQ(ActionUtil::CheckPhysicsSetup(go), "");
  }
  for (const auto& go : {with2dCollider, with2dBody, Ref<GameObject>()})
    EXPECT_EQ(ActionUtil::CheckOwnerPhysics2dSetup(go), "");
  EXPECT_EQ(ActionUtil::CheckOwnerPhysicsSetup(bare), texts::kOwnerPhysicsSetupError);
  EXPECT_EQ(ActionUtil::CheckPhysicsSetup(bare), texts::kGameObjectPhysicsSetupError);
  // The 2D and 3D checks do not stand in for each other: a 2D body fails the 3D check, and a 3D
  // collider fails the 2D one.
  EXPECT_EQ(ActionUtil::CheckOwnerPhysicsSetup(with2dBody), texts::kOwnerPhysicsSetupError);
  EXPECT_EQ(ActionUtil::CheckOwnerPhysics2dSetup(bare), texts::kPhysics2dSetupError);
  EXPECT_EQ(ActionUtil::CheckOwnerPhysics2dSetup(withCollider), texts::kPhysics2dSetupError);

  // The owner reference picks the owner's or the game object's text.
  FsmOwnerRef ref;
  EXPECT_EQ(ActionUtil::CheckPhysicsSetup(static_cast<const FsmOwnerRef*>(nullptr)), "");
  ref.GameObject->Value = bare;
  EXPECT_EQ(ActionUtil::CheckPhysicsSetup(&ref), texts::kOwnerPhysicsSetupError);
  // The option changes only the wording. The object examined is the one held in GameObject both
  // times, as the bare object fails in either case.
  ref.OwnerOption = 1;
  EXPECT_EQ(ActionUtil::CheckPhysicsSetup(&ref), texts::kGameObjectPhysicsSetupError);
  ref.GameObject->Value = withBody;
  EXPECT_EQ(ActionUtil::CheckPhysicsSetup(&ref), "");
}

// ---- labels --------------------------------------------------------------------------------

TEST_F(ActionUtilTest, ValueLabels) {
  FsmFloat number;
  number.Value = 2.5f;
  FsmFloat named("speed");
  FsmFloat none;
  none.UseVariable = true;
  FsmString text;
  text.Value = "hi";
  FsmString noText;
  // An absent text is different from an empty one: it gets the null label instead of a pair of
  // quotes.
  noText.Value.reset();
  FsmGameObject noObject;
  FsmArray array;
  array.SetType(VariableType::Float);

  EXPECT_EQ(ActionUtil::GetValueLabel(static_cast<const NamedVariable*>(nullptr)), texts::kLabelNoParameter);
  EXPECT_EQ(ActionUtil::GetValueLabel(&none), texts::kLabelNoneParameter);
  // A name takes precedence over the value, so a named variable is labelled by its name alone.
  EXPECT_EQ(ActionUtil::GetValueLabel(&named), "speed");
  EXPECT_EQ(ActionUtil::GetValueLabel(&number), "2.5");
  EXPECT_EQ(ActionUtil::GetValueLabel(&text), "\"hi\"");
  EXPECT_EQ(ActionUtil::GetValueLabel(&noText), texts::kLabelNullValue);
  EXPECT_EQ(ActionUtil::GetValueLabel(&noObject), texts::kLabelNullValue);
  EXPECT_EQ(ActionUtil::GetValueLabel(&array), texts::kLabelArray);
  EXPECT_EQ(ActionUtil::GetValueLabel(Var<FsmFloat>(3.0f)), "3");

  // A new owner reference stands for the owner and gets a fixed label. With option 1 the label is
  // that of the variable inside, here its name.
  FsmOwnerRef owner;
  EXPECT_EQ(ActionUtil::GetValueLabel(static_cast<const FsmOwnerRef*>(nullptr)), texts::kLabelNoOwnerRef);
  EXPECT_EQ(ActionUtil::GetValueLabel(&owner), texts::kLabelOwner);
  owner.OwnerOption = 1;
  owner.GameObject = std::make_shared<FsmGameObject>("target");
  EXPECT_EQ(ActionUtil::GetValueLabel(&owner), "target");
}

// ---- logging -------------------------------------------------------------------------------

TEST_F(ActionUtilTest, DebugLogWritesTheLevelsEntryWhileLoggingIsOn) {
  std::vector<std::string> seen;
  auto logger = Act("Logger");
  logger->onEnter = [&](RecordingAction& action) {
    // Levels 0, 1 and 2 become Info, Warning and Error. The levels 3 and -1 lie outside that range
    // and write nothing, so five calls leave three entries.
    for (int level : {0, 1, 2, 3, -1}) ActionUtil::DebugLog(action.Fsm, level, "level " + std::to_string(level), false);
    ActionUtil::DebugLog(nullptr, 2, "no machine", false);
    // Logging is switched back on at the end of the action, so only the two calls in between are
    // silenced.
    FsmLog::SetLoggingEnabled(false);
    ActionUtil::DebugLog(action.Fsm, 2, "switched off", false);
    ActionUtil::LogError("switched off");
    FsmLog::SetLoggingEnabled(true);
  };
  auto fsm = NewFsm("M");
  AddState(*fsm, "Idle", {logger});
  auto host = Host(fsm);  // the host switches logging off when it wakes
  FsmLog::SetLoggingEnabled(true);
  engineLog->Clear();
  Frame();

  std::vector<std::pair<FsmLogType, std::string>> entries;
  for (std::size_t i = 0; i < fsm->GetMyLog()->Entries()->size(); ++i) {
    FsmLogEntry* entry = (*fsm->GetMyLog()->Entries())[i];
    // The machine's log can also hold entries about its own running. Types up to Error keep just
    // those written by the helper.
    if (entry->LogType <= FsmLogType::Error) entries.emplace_back(entry->LogType, entry->Text());
  }
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].first, FsmLogType::Info);
  EXPECT_EQ(entries[1].first, FsmLogType::Warning);
  EXPECT_EQ(entries[2].first, FsmLogType::Error);
  EXPECT_NE(entries[2].second.find("level 2"), std::string::npos);
  // Warnings and errors reach the engine log although the last argument is false. The counts of
  // one also show that neither the call without a machine nor the silenced ones got through.
  EXPECT_EQ(engineLog->count(engine::LogType::Warning), 1u);
  EXPECT_EQ(engineLog->count(engine::LogType::Error), 1u);
  EXPECT_EQ(engineLog->count(engine::LogType::Log), 0u);  // info goes there only when asked
}

TEST_F(ActionUtilTest, LogHelpersAndRuntimeErrorsGoToTheExecutingMachine) {
  auto reporter = Act("Reporter");
  reporter->onEnter = [](RecordingAction& action) {
    // No machine is passed, so the helper has to find the one that is executing. That is why the
    // call is made from inside an action.
    ActionUtil::LogWarning("careful");
    ActionUtil::RuntimeError(action, "broken");
  };
  auto fsm = NewFsm("M");
  AddState(*fsm, "Idle", {reporter});
  auto host = Host(fsm);
  FsmLog::SetLoggingEnabled(true);
  engineLog->Clear();
  Frame();

  const auto& entries = *fsm->GetMyLog()->Entries();
  std::vector<FsmLogEntry*> reported;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i]->LogType == FsmLogType::Warning || entries[i]->LogType == FsmLogType::Error)
      reported.push_back(entries[i]);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_NE(reported[0]->Text().find("careful"), std::string::npos);
  // A runtime error names its source: the action's text and a separator come before the message.
  EXPECT_NE(reported[1]->Text().find(reporter->ToString() + texts::kLogActionSeparator + "broken"), std::string::npos)
      << reported[1]->Text();
  EXPECT_EQ(engineLog->count(engine::LogType::Warning), 1u);
  EXPECT_EQ(engineLog->count(engine::LogType::Error), 1u);
  // Outside any machine there is nothing to write to.
  engineLog->Clear();
  // Logging is still on here, so the silence comes from there being no executing machine.
  ActionUtil::LogWarning("nobody");
  EXPECT_TRUE(engineLog->entries().empty());
}

// ---- renderer, animation, texture ---------------------------------------------------------

TEST_F(ActionUtilTest, VisibilityNeedsASeenRenderer) {
  auto go = GameObject::Create("Mesh");
  EXPECT_FALSE(ActionUtil::IsVisible({}));
  EXPECT_FALSE(ActionUtil::IsVisible(go));
  auto renderer = go->AddComponent<engine::Renderer>();
  EXPECT_FALSE(ActionUtil::IsVisible(go));
  renderer->SetSeenByCamera(true);
  EXPECT_TRUE(ActionUtil::IsVisible(go));
  // The renderer is still marked as seen, so this shows that being enabled is a separate
  // condition.
  renderer->setEnabled(false);
  EXPECT_FALSE(ActionUtil::IsVisible(go));
  engine::Object::DestroyImmediate(go);
  // A destroyed object simply counts as not visible; the question does not throw.
  EXPECT_FALSE(ActionUtil::IsVisible(go));
}

TEST_F(ActionUtilTest, AddAnimationClipUsesTheClipsNameAndNeedsAnAnimation) {
  auto clip = engine::AnimationClip::Create("wave", 1.0f);
  auto plain = GameObject::Create("Plain");
  ActionUtil::AddAnimationClip(plain, clip);  // no Animation: nothing
  auto animated = GameObject::Create("Animated");
  auto animation = animated->AddComponent<engine::Animation>();
  // A missing clip or a missing Animation is ignored, while a missing object throws, as the last
  // check shows.
  ActionUtil::AddAnimationClip(animated, {});
  EXPECT_EQ(animation->GetClipCount(), 0);
  ActionUtil::AddAnimationClip(animated, clip);
  ASSERT_NE((*animation)["wave"], nullptr);
  EXPECT_TRUE((*animation)["wave"]->clip() == clip);
  EXPECT_THROW(ActionUtil::AddAnimationClip({}, clip), engine::rt::NullReferenceException);
}

TEST_F(ActionUtilTest, TheWhiteTextureIsMadeOnceAndAgainWhenDestroyed) {
  auto texture = ActionUtil::WhiteTexture();
  ASSERT_TRUE(texture.exists());
  EXPECT_EQ(texture->width(), 1);
  EXPECT_EQ(texture->height(), 1);
  EXPECT_EQ(texture->GetPixel(0, 0), engine::Color(1, 1, 1, 1));
  // Applied once while being made; a pixel that is set but not applied would not reach the texture
  // that is drawn.
  EXPECT_EQ(texture->applyCount(), 1);
  EXPECT_TRUE(ActionUtil::WhiteTexture() == texture);
  // The cached reference is still held but its texture no longer exists, so the next call has to
  // test for existence and build a new one, white pixel included.
  engine::Object::DestroyImmediate(texture);
  auto remade = ActionUtil::WhiteTexture();
  ASSERT_TRUE(remade.exists());
  EXPECT_FALSE(remade == texture);
  EXPECT_EQ(remade->GetPixel(0, 0), engine::Color(1, 1, 1, 1));
}

}  // namespace
}  // namespace ludomat::testing
