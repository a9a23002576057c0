// The legacy animation stand-in: clips, the states an Animation component keeps for them
// by name, and copies of the component.

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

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
  EXPECT_EQ(animation->states()[0]->name(), "first");
  EXPECT_TRUE(animation->states()[0]->clip() == longer);
  EXPECT_EQ(animation->states()[0]->time(), 0.0f);
  EXPECT_EQ(animation->states()[0]->length(), 3.0f);
}

TEST_F(AnimationTest, MissingClipsAddNothingAndAGoneClipHasNoLength) {
  auto clip = AnimationClip::Create("idle", 1.5f);
  animation->AddClip({}, "none");
  Object::DestroyImmediate(AnimationClip::Create("gone", 1.0f));
  animation->AddClip(clip, "idle");
  EXPECT_EQ(animation->GetClipCount(), 1);
  Object::DestroyImmediate(clip);
  EXPECT_EQ((*animation)["idle"]->length(), 0.0f);
}

TEST_F(AnimationTest, ACopiedComponentHasStatesOfItsOwn) {
  animation->AddClip(AnimationClip::Create("walk", 2.0f), "walk");
  auto copy = Object::Instantiate(animation);
  ASSERT_TRUE(copy.exists());
  (*copy)["walk"]->setTime(1.0f);
  EXPECT_EQ((*animation)["walk"]->time(), 0.0f);
  EXPECT_TRUE((*copy)["walk"]->clip() == (*animation)["walk"]->clip());
}

TEST_F(AnimationTest, TheTypesAreRegisteredUnderTheEngineNames) {
  const auto& reg = rt::TypeRegistry::Instance();
  const rt::Type* animationType = reg.GetType("UnityEngine.Animation, UnityEngine");
  const rt::Type* clipType = reg.GetType("UnityEngine.AnimationClip, UnityEngine");
  const rt::Type* behaviourType = reg.GetType("UnityEngine.Behaviour, UnityEngine");
  const rt::Type* objectType = reg.GetType("UnityEngine.Object, UnityEngine");
  ASSERT_NE(animationType, nullptr);
  ASSERT_NE(clipType, nullptr);
  EXPECT_TRUE(animationType->IsSubclassOf(*behaviourType));
  EXPECT_TRUE(clipType->IsSubclassOf(*objectType));
  EXPECT_NE(animationType->GetMethod("AddClip"), nullptr);
  EXPECT_NE(clipType->GetProperty("length"), nullptr);
}

}  // namespace
