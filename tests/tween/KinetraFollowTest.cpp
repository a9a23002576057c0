// Follow operations: plain followers, the smoothing step and the object followers with
// their table and short forms.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/scene/Transform.h"
#include "tests/tween/TweenTestKit.h"
#include "tween/KinetraFollow.h"

namespace ludomat::tween {
namespace {

using engine::Color;
using engine::Vector3;
using engine::rt::Box;

// Follow operations take their step inside the call, using the current frame time, so the tests
// read the result right away without running more frames.
class KinetraFollowTest : public testing::TweenTest {
 protected:
  void SetUp() override {
    // The base prepares the engine first; the frame below depends on it.
    TweenTest::SetUp();
    Frames(1);  // the frame time is now 0.1 s
  }
};

// One step at s = 0.05 and 0.1 s: x = 4, factor (1 + x) k = 5 / 27.72.
constexpr float kRemain = 5.0f / (1.0f + 4.0f + 0.48f * 16.0f + 0.235f * 64.0f);

TEST_F(KinetraFollowTest, PlainFollowersAndTheSmoothingStep) {
  // The step is distance * speed * frame time: 10 * 2 * 0.1 = 2. With speed 20 the same product is
  // 20, past the target of 10.
  EXPECT_FLOAT_EQ(KinetraFloatUpdate(0.0f, 10.0f, 2.0f), 2.0f);
  EXPECT_FLOAT_EQ(KinetraFloatUpdate(0.0f, 10.0f, 20.0f), 20.0f);  // no clamp
  EXPECT_EQ(KinetraVector3Update({0, 0, 0}, {10, 20, -10}, 2.0f), Vector3(2, 4, -2));
  // time 1 (s = 0.05) at 0.02 s: x = 0.8, k = 1 / 2.22752.
  EXPECT_NEAR(KinetraSmoothStep(0.0f, 10.0f, 0.05f, 0.02f), 10.0f - 10.0f * 1.8f / 2.22752f, 1e-4f);
  // The target 10 is taken as 370, 20 degrees ahead. kRemain is the share of the distance left
  // after one step, about 0.18, so the angle ends near 366.4.
  EXPECT_NEAR(KinetraSmoothStepAngle(350.0f, 10.0f, 0.05f, 0.1f), 370.0f - 20.0f * kRemain, 1e-3f);
}

TEST_F(KinetraFollowTest, MoveRotateAndScaleStepTowardsTheirTargets) {
  auto object = MakeObject();
  KinetraMoveUpdate(object, Vector3(10, 0, 0), 1.0f);
  EXPECT_NEAR(object->transform()->position().x, 10.0f - 10.0f * kRemain, 1e-4f);

  // 350 -> 10 goes up through 360.
  object->transform()->setEulerAngles({0, 350, 0});
  KinetraRotateUpdate(object, Vector3(0, 10, 0), 1.0f);
  // Angles are read back within a full turn, so about 366.4 appears as 6.4. The wider tolerance
  // allows for the conversion to a rotation and back.
  EXPECT_NEAR(object->transform()->eulerAngles().y, 10.0f - 20.0f * kRemain, 1e-2f);
  // No rotation given: towards (0, 0, 0).
  object->transform()->setEulerAngles({0, 40, 0});
  // The empty table has no time either, and the result matches the step for 1 s, which is thus the
  // default.
  KinetraRotateUpdate(object, KinetraArgs::Make({}));
  EXPECT_NEAR(object->transform()->eulerAngles().y, 40.0f * kRemain, 1e-2f);

  // A transform as position drives the local position towards its world position.
  auto parent = MakeObject("Parent");
  parent->transform()->setPosition({100, 0, 0});
  object->transform()->SetParent(parent->transform());
  // Set after parenting, so the step starts from local zero although the parent stands at x = 100.
  object->transform()->setLocalPosition({0, 0, 0});
  auto marker = MakeObject("Marker");
  marker->transform()->setPosition({0, 10, 0});
  KinetraMoveUpdate(object, KinetraArgs::Make({{"position", Box::From(marker->transform())},
                                               {"islocal", Box(true)}, {"time", Box(1)}}));
  EXPECT_NEAR(object->transform()->localPosition().y, 10.0f - 10.0f * kRemain, 1e-4f);
  // Had the marker been converted into the parent's space, x would be on its way to -100.
  EXPECT_NEAR(object->transform()->localPosition().x, 0.0f, 1e-5f);

  // An axis that is not given keeps its value: y goes from 1 towards 3, x stays at 1.
  KinetraScaleUpdate(object, KinetraArgs::Make({{"y", Box(3.0f)}}));
  EXPECT_NEAR(object->transform()->localScale().y, 3.0f - 2.0f * kRemain, 1e-4f);
  EXPECT_FLOAT_EQ(object->transform()->localScale().x, 1.0f);
}

TEST_F(KinetraFollowTest, LookFollowRestrictsToOneAxisOnlyForASingleAxisWord) {
  auto object = MakeObject();
  const Vector3 point{10, 10, 10};
  // The point lies up and to the side, so an unrestricted look would change both pitch and yaw.
  KinetraLookUpdate(object, KinetraArgs::Make({{"looktarget", Box::From(point)}, {"axis", Box("y")}}));
  const Vector3 yOnly = object->transform()->eulerAngles();
  EXPECT_FLOAT_EQ(yOnly.x, 0.0f);
  EXPECT_GT(yOnly.y, 1.0f);
  // Clears the first turn, so that any pitch found below comes from the second call.
  object->transform()->setEulerAngles({0, 0, 0});
  KinetraLookUpdate(object, KinetraArgs::Make({{"looktarget", Box::From(point)}, {"axis", Box("xz")}}));
  EXPECT_GT(object->transform()->eulerAngles().x, 1.0f);  // x turned too (towards above: 360 - pitch)

  // A move that faces its path turns towards its own next position, not the transform.
  auto mover = MakeObject("Mover2");
  KinetraMoveUpdate(mover, KinetraArgs::Make({{"position", Box::From(Vector3(10, 0, 0))},
                                              {"orienttopath", Box(true)},
                                              {"looktarget", Box::From(object->transform())}}));
  // From the origin the next position lies along +x, a yaw of 90 degrees, and one step covers 1 -
  // kRemain of it, about 74. The look target in the table has no say.
  EXPECT_NEAR(mover->transform()->eulerAngles().y, 90.0f * (1.0f - kRemain), 0.5f);
}

TEST_F(KinetraFollowTest, ColourReachesChildrenFirstAndFadeWritesTheAlphaKey) {
  auto parent = MakeObject("Parent");
  auto child = MakeObject("Child");
  child->transform()->SetParent(parent->transform());
  auto light = child->AddComponent<engine::Light>();
  light->setColor({1, 1, 1, 1});
  // The parent has no light of its own, so with children excluded there is nothing to colour.
  KinetraColorUpdate(parent, KinetraArgs::Make({{"r", Box(0.0f)}, {"includechildren", Box(false)}}));
  EXPECT_EQ(light->color(), Color(1, 1, 1, 1));
  // The short form includes the children. Red falls from 1 towards 0 and has kRemain left; alpha
  // already equals its target.
  KinetraColorUpdate(parent, Color(0, 0, 0, 1), 1.0f);
  EXPECT_NEAR(light->color().r, kRemain, 1e-5f);
  EXPECT_FLOAT_EQ(light->color().a, 1.0f);

  const ArgsPtr fade = KinetraArgs::Make({{"alpha", Box(0)}});
  // The alpha is stored under "a" in the caller's own table as a float.
  KinetraFadeUpdate(parent, fade);
  EXPECT_EQ(fade->Get("a"), Box(0.0f));  // cleaned in place too
  EXPECT_NEAR(light->color().a, kRemain, 1e-5f);
}

TEST_F(KinetraFollowTest, MissingSourcesAndWrongValuesChangeNothing) {
  auto object = MakeObject();
  object->transform()->setPosition({1, 2, 3});
  KinetraAudioUpdate(object, 0.5f, 1.0f, 1.0f);
  KinetraLookUpdate(object, KinetraArgs::Make({}));
  // The position is valid, but the text given as time makes the whole call fail.
  KinetraMoveUpdate(object, KinetraArgs::Make({{"position", Box::From(Vector3(9, 9, 9))}, {"time", Box("soon")}}));
  // A bad up word cancels the move to x = 5 too, so values are checked before the transform is
  // written.
  KinetraMoveUpdate(object, KinetraArgs::Make({{"x", Box(5.0f)}, {"looktarget", Box::From(Vector3(0, 0, 9))},
                                               {"up", Box("sideways")}}));
  // One error for each of the four calls: no audio source, no look target, a text as time, an
  // unknown up word.
  EXPECT_EQ(engineLog->count(engine::LogType::Error), 4u);
  EXPECT_EQ(object->transform()->position(), Vector3(1, 2, 3));
  EXPECT_EQ(object->transform()->eulerAngles(), Vector3(0, 0, 0));

  auto source = object->AddComponent<engine::AudioSource>();
  source->setVolume(1.0f);
  // With a source present the same operation works and takes one step from 1 towards 0.
  KinetraAudioUpdate(object, KinetraArgs::Make({{"volume", Box(0.0f)}}));
  EXPECT_NEAR(source->volume(), kRemain, 1e-5f);
}

}  // namespace
}  // namespace ludomat::tween
