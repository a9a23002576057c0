// The legacy animation stand-in: clips, the states an Animation component keeps for them
// by name, and copies of the component.

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/math/AnimationCurve.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Gives each test a Walker whose Animation has no clips yet. The base SetUp runs before any object
// is made.
class AnimationTest : public ludomat::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    animation = GameObject::Create("Walker")->AddComponent<Animation>();
  }
  Ref<Animation> animation;
};

TEST_F(AnimationTest, AClipBecomesAStateUnderTheGivenName) {
  auto walk = AnimationClip::Create("walk", 2.0f, WrapMode::Loop);
  auto jump = AnimationClip::Create("jump", 0.5f);
  animation->setWrapMode(WrapMode::ClampForever);
  animation->AddClip(walk, "walk");
  animation->AddClip(jump, "hop");

  ASSERT_EQ(animation->GetClipCount(), 2);
  const auto state = (*animation)["walk"];
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->name(), "walk");
  EXPECT_EQ(state->length(), 2.0f);
  EXPECT_EQ(state->time(), 0.0f);
  EXPECT_EQ(state->wrapMode(), WrapMode::Loop);
  // A clip with the Default mode takes the component's.
  EXPECT_EQ((*animation)["hop"]->wrapMode(), WrapMode::ClampForever);
  // GetClip looks up by the state's name and hands back the clip itself, here the one called
  // "jump".
  EXPECT_TRUE(animation->GetClip("hop") == jump);
  // Names are exact; the clip's own name does not count.
  EXPECT_EQ((*animation)["Walk"], nullptr);
  EXPECT_EQ((*animation)["jump"], nullptr);
  EXPECT_FALSE(animation->GetClip("jump").isSet());
}

TEST_F(AnimationTest, AddingUnderATakenNameReplacesThatStateInPlace) {
  animation->AddClip(AnimationClip::Create("a", 1.0f), "first");
  animation->AddClip(AnimationClip::Create("b", 1.0f), "second");
  (*animation)["first"]->setTime(0.7f);
  auto longer = AnimationClip::Create("c", 3.0f);
  animation->AddClip(longer, "first");

  ASSERT_EQ(animation->GetClipCount(), 2);
  // Replacing keeps the slot: "first" stays at index 0, ahead of "second". Its time is back at 0
  // instead of 0.7, so the old state's progress does not carry over to the new clip.
  EXPECT_EQ(animation->states()[0]->name(), "first");
  EXPECT_TRUE(animation->states()[0]->clip() == longer);
  EXPECT_EQ(animation->states()[0]->time(), 0.0f);
  EXPECT_EQ(animation->states()[0]->length(), 3.0f);
}

TEST_F(AnimationTest, MissingClipsAddNothingAndAGoneClipHasNoLength) {
  auto clip = AnimationClip::Create("idle", 1.5f);
  // An empty reference is ignored, so the count below is 1 and not 2.
  animation->AddClip({}, "none");
  Object::DestroyImmediate(AnimationClip::Create("gone", 1.0f));
  animation->AddClip(clip, "idle");
  EXPECT_EQ(animation->GetClipCount(), 1);
  // Takes effect within the call, with no frame needed. The state outlives its clip and then
  // reports length 0 instead of 1.5.
  Object::DestroyImmediate(clip);
  EXPECT_EQ((*animation)["idle"]->length(), 0.0f);
}

TEST_F(AnimationTest, ACopiedComponentHasStatesOfItsOwn) {
  animation->AddClip(AnimationClip::Create("walk", 2.0f), "walk");
  auto copy = Object::Instantiate(animation);
  ASSERT_TRUE(copy.exists());
  (*copy)["walk"]->setTime(1.0f);
  // Moving the copy to 1 s leaves the original at 0, so the states are separate; the clip under
  // them is shared, not duplicated.
  EXPECT_EQ((*animation)["walk"]->time(), 0.0f);
  EXPECT_TRUE((*copy)["walk"]->clip() == (*animation)["walk"]->clip());
}

TEST_F(AnimationTest, TheTypesAreRegisteredUnderTheEngineNames) {
  const auto& reg = rt::TypeRegistry::Instance();
  const rt::Type* animationType = reg.GetType("UnityEngine.Animation, UnityEngine");
  const rt::Type* clipType = reg.GetType("UnityEngine.AnimationClip, UnityEngine");
  const rt::Type* behaviourType = reg.GetType("UnityEngine.Behaviour, UnityEngine");
  const rt::Type* objectType = reg.GetType("UnityEngine.Object, UnityEngine");
  // Fatal checks, because both pointers are dereferenced below.
  ASSERT_NE(animationType, nullptr);
  ASSERT_NE(clipType, nullptr);
  EXPECT_TRUE(animationType->IsSubclassOf(*behaviourType));
  EXPECT_TRUE(clipType->IsSubclassOf(*objectType));
  EXPECT_NE(animationType->GetMethod("AddClip"), nullptr);
  EXPECT_NE(clipType->GetProperty("length"), nullptr);
}

}  // namespace

namespace {

using namespace engine;

// A clip moving x from `from` to `to` over 1 s.
Ref<AnimationClip> Slide(const std::string& name, float from, float to, WrapMode mode = WrapMode::Loop) {
  // Created with length 0: the clip gets its 1 s from the last key of the curve. The empty path in
  // SetCurve means the animated object itself; a child is addressed by its name.
  auto clip = AnimationClip::Create(name, 0.0f, mode);
  clip->SetCurve("", "UnityEngine.Transform", "m_LocalPosition.x", AnimationCurve::Linear(0, from, 1, to));
  return clip;
}

// Plays clips frame by frame and reads the result from the object's local x, the property that
// Slide animates. A frame of 0.25 s is exact in binary, so added frame times carry no rounding
// error.
class AnimationPlaybackTest : public ludomat::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Time::setCaptureFramerate(4);  // 0.25 s a frame
    object = GameObject::Create("Walker");
    animation = object->AddComponent<Animation>();
  }
  float X() const { return object->transformPtr()->localPosition().x; }
  Ref<GameObject> object;
  Ref<Animation> animation;
};

TEST_F(AnimationPlaybackTest, TimeAdvancesInTheAnimationStepByTheSpeed) {
  animation->AddClip(Slide("a", 0, 4), "a");
  animation->Play("a");
  (*animation)["a"]->setSpeed(2.0f);
  // The first frame after Play does not advance the state. From then on a frame adds 0.25 * 2 =
  // 0.5 s, so the times after four steps are 0, 0.5, 1 and 1.5.
  Player::Step();  // sampled at its start time
  EXPECT_EQ(X(), 0.0f);
  Player::Step();
  EXPECT_FLOAT_EQ((*animation)["a"]->time(), 0.5f);
  EXPECT_FLOAT_EQ(X(), 2.0f);
  // Loop: 1.5 s samples the clip at 0.5 s.
  Player::Run(2);
  EXPECT_FLOAT_EQ((*animation)["a"]->time(), 1.5f);
  EXPECT_FLOAT_EQ(X(), 2.0f);
  // Neither time is wrapped by the loop: both keep counting past the end, and only the sampled
  // position wraps.
  EXPECT_FLOAT_EQ((*animation)["a"]->normalizedTime(), 1.5f);
}

TEST_F(AnimationPlaybackTest, WeightsBlendAndHigherLayersComeFirst) {
  // Both clips hold a constant value, so x depends on the weights alone and not on how far the
  // states have played.
  animation->AddClip(Slide("zero", 0, 0), "zero");
  animation->AddClip(Slide("ten", 10, 10), "ten");
  animation->Play("zero");
  // A fade length of 0 gives "ten" its full weight at once, and "zero" keeps playing beside it.
  animation->Blend("ten", 1.0f, 0.0f);
  Player::Step();
  EXPECT_FLOAT_EQ(X(), 5.0f);  // equal weights on one layer
  (*animation)["ten"]->setWeight(3.0f);
  // Sample applies the current weights without running a frame. On one layer the weights are
  // normalized: (1 * 0 + 3 * 10) / 4 = 7.5.
  animation->Sample();
  EXPECT_FLOAT_EQ(X(), 7.5f);
  // A full-weight higher layer takes everything.
  (*animation)["ten"]->setWeight(1.0f);
  (*animation)["ten"]->setLayer(1);
  animation->Sample();
  EXPECT_FLOAT_EQ(X(), 10.0f);
  // Half weight above leaves half to the layer below; one state alone drives fully.
  (*animation)["ten"]->setWeight(0.5f);
  animation->Sample();
  // The upper layer gives 0.5 * 10 and the remaining half goes to "zero", which adds 0.
  EXPECT_FLOAT_EQ(X(), 5.0f);
  animation->Stop("zero");
  animation->Sample();
  // With nothing below to take the other half, the weight of 0.5 is scaled up to the whole.
  EXPECT_FLOAT_EQ(X(), 10.0f);
}

TEST_F(AnimationPlaybackTest, CrossFadeMovesTheWeightsAndStopsTheOldState) {
  animation->AddClip(Slide("zero", 0, 0), "zero");
  animation->AddClip(Slide("ten", 10, 10), "ten");
  animation->Play("zero");
  Player::Step();
  // A fade of 0.5 s takes two frames: the weights meet at 0.5 after the first and the old state is
  // stopped after the second.
  animation->CrossFade("ten", 0.5f);
  Player::Step();
  EXPECT_FLOAT_EQ((*animation)["ten"]->weight(), 0.5f);
  EXPECT_FLOAT_EQ((*animation)["zero"]->weight(), 0.5f);
  EXPECT_FLOAT_EQ(X(), 5.0f);
  Player::Step();
  EXPECT_FALSE(animation->IsPlaying("zero"));
  EXPECT_FLOAT_EQ(X(), 10.0f);
}

TEST_F(AnimationPlaybackTest, QueuedPlaysWaitForTheOthersToEnd) {
  animation->AddClip(Slide("first", 0, 1, WrapMode::Once), "first");
  animation->AddClip(Slide("second", 5, 6, WrapMode::Once), "second");
  animation->Play("first");
  animation->PlayQueued("second");
  // The start frame samples time 0, so four frames only reach 0.75 s and "first" is still playing;
  // the fifth brings it to 1 s.
  Player::Run(4);
  EXPECT_TRUE(animation->IsPlaying("first"));
  EXPECT_FALSE(animation->IsPlaying("second"));
  Player::Step();  // first ends at 1 s, with its end pose, and second starts
  EXPECT_FALSE(animation->IsPlaying("first"));
  EXPECT_TRUE(animation->IsPlaying("second"));
  EXPECT_FLOAT_EQ(X(), 1.0f);
  Player::Step();
  // The queued clip became active one frame ago, but its start pose only reaches the transform
  // now.
  EXPECT_FLOAT_EQ(X(), 5.0f);
}

TEST_F(AnimationPlaybackTest, MixingTransformsAdditiveStatesAndFloatFields) {
  auto child = GameObject::Create("Arm");
  child->transformPtr()->SetParent(object->transform());
  // One clip drives the same property on two objects, the Walker and its child. The mixing
  // transform added below limits the state to the child, so the Walker's x stays 0 while the Arm
  // goes to 3.
  auto clip = AnimationClip::Create("both", 0.0f, WrapMode::Loop);
  clip->SetCurve("", "Transform", "m_LocalPosition.x", AnimationCurve::Constant(0, 1, 3));
  clip->SetCurve("Arm", "Transform", "m_LocalPosition.x", AnimationCurve::Constant(0, 1, 3));
  animation->AddClip(clip, "both");
  animation->Play("both");
  (*animation)["both"]->AddMixingTransform(child->transform());
  Player::Step();
  EXPECT_EQ(X(), 0.0f);
  EXPECT_EQ(child->transformPtr()->localPosition().x, 3.0f);

  // Additive: the change since the clip's start, on top of the property's own value.
  animation->Stop();
  // Set after Stop and before the next Play: this 1 is the base that the additive change is laid
  // over.
  object->transformPtr()->setLocalPosition({1, 0, 0});
  animation->AddClip(Slide("push", 0, 4), "push");
  (*animation)["push"]->setBlendMode(AnimationBlendMode::Additive);
  animation->Play("push");
  Player::Run(3);
  EXPECT_FLOAT_EQ(X(), 3.0f);  // 1 + 4 * 0.5
  Player::Step();
  // 1 + 4 * 0.75 = 4. Adding each frame's change to the previous frame's result would give 1 + 0 +
  // 1 + 2 + 3 = 7.
  EXPECT_FLOAT_EQ(X(), 4.0f);  // does not pile up frame by frame

  // A float field of a component, by the component's class name.
  animation->Stop();
  auto camera = object->AddComponent<Camera>();
  auto zoom = AnimationClip::Create("zoom", 0.0f, WrapMode::ClampForever);
  zoom->SetCurve("", "UnityEngine.Camera", "fieldOfView", AnimationCurve::Linear(0, 60, 1, 20));
  animation->AddClip(zoom, "zoom");
  animation->Play("zoom");
  // Three frames sample 0, 0.25 and 0.5 s, and halfway from 60 to 20 is 40.
  Player::Run(3);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 40.0f);
}

TEST_F(AnimationPlaybackTest, SampleAnimationAppliesAClipWithoutAComponent) {
  auto clip = AnimationClip::Create("pose", 0.0f);
  // A quaternion holds the sine and cosine of half the angle. Both are 0.7071 at 45 degrees, so y
  // and w together make a turn of 90 degrees about y; x and z have no curve and stay 0.
  clip->SetCurve("", "Transform", "m_LocalRotation.y", AnimationCurve::Constant(0, 1, 0.70710678f));
  clip->SetCurve("", "Transform", "m_LocalRotation.w", AnimationCurve::Constant(0, 1, 0.70710678f));
  clip->SetCurve("", "Transform", "m_LocalScale.z", AnimationCurve::Linear(0, 1, 1, 3));
  // Poses the object directly at 0.5 s: no state, no Play and no frame are involved. The z scale
  // is then halfway from 1 to 3.
  clip->SampleAnimation(*object, 0.5f);
  EXPECT_NEAR(object->transformPtr()->localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(object->transformPtr()->localScale().z, 2.0f);
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
}

}  // namespace
