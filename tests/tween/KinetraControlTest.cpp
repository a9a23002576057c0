// Stopping, pausing, resuming and counting tweens by object, children, type, name and
// scene-wide; the type words and the prefix rule.

#include <gtest/gtest.h>

#include "engine/runtime/BoxTraits.h"
#include "engine/scene/Transform.h"
#include "tests/tween/TweenTestKit.h"
#include "tween/Kinetra.h"
#include "tween/KinetraRegistry.h"
#include "tween/TweenTexts.h"

namespace ludomat::tween {
namespace {

using engine::Vector3;
using engine::rt::Box;

// Adds a short way to launch long-running tweens, so that the tests end or pause them themselves.
class KinetraControlTest : public testing::TweenTest {
 protected:
  // At 0.1 s a frame the default 5 s needs about 50 frames, more than the tests here run, so a
  // tween that disappears was stopped and did not simply finish.
  void Tween(const engine::Ref<engine::GameObject>& object, const char* type, const char* method,
             std::initializer_list<std::pair<std::string_view, Box>> more = {}) {
    ArgsPtr table = KinetraArgs::Make({{"type", Box(type)}, {"method", Box(method)}, {"time", Box(5.0f)},
                                       {"amount", Box::From(Vector3(1, 1, 1))}});
    // Set, unlike Add, lets an extra pair replace one of the defaults above.
    for (const auto& [k, v] : more) table->Set(k, v);
    Kinetra::KinetraLaunch(object, KinetraCleanArgs(table));
  }
};

TEST_F(KinetraControlTest, NoTypeWordIsThePrefixOfAnotherTypesWords) {
  const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> words = {
      {texts::kTypeValue, {"float", "vector2", "vector3", "color", "rect"}},
      {texts::kTypeColor, {"to"}},
      {texts::kTypeAudio, {"to"}},
      {texts::kTypeMove, {"to", "by", "add"}},
      {texts::kTypeScale, {"to", "by", "add"}},
      {texts::kTypeRotate, {"to", "add", "by"}},
      {texts::kTypeShake, {"position", "scale", "rotation"}},
      {texts::kTypePunch, {"position", "rotation", "scale"}},
      {texts::kTypeLook, {"to"}},
      {texts::kTypeSound, {""}},
  };
  // A filter matches when it is a prefix of the type and method joined together. Were one type's
  // word a prefix of another type's joined words, stopping the first type would stop the second as
  // well. The loops try each type word against the words of all the other types.
  for (const auto& [type, _] : words)
    for (const auto& [other, methods] : words)
      for (std::string_view method : methods)
        if (type != other) {
          EXPECT_FALSE(Kinetra::KinetraTypeMatches(other, method, type)) << type << " ~ " << other;
        }
  // Case is ignored. "move" and "moveto" are both prefixes of "moveto", while "movetoo" is longer
  // than the joined words and fails.
  EXPECT_TRUE(Kinetra::KinetraTypeMatches("move", "to", "MoVe"));
  EXPECT_TRUE(Kinetra::KinetraTypeMatches("move", "to", "moveto"));
  EXPECT_FALSE(Kinetra::KinetraTypeMatches("move", "to", "movetoo"));
  EXPECT_TRUE(Kinetra::KinetraTypeMatches("move", "by", ""));
}

TEST_F(KinetraControlTest, StopByTypeNameObjectChildrenAndScene) {
  auto parent = MakeObject("Parent");
  auto child = MakeObject("Child");
  child->transform()->SetParent(parent->transform());
  Tween(parent, "move", "by", {{"name", Box("Walk")}});
  Tween(parent, "scale", "add");
  Tween(child, "move", "add");
  // Lets the three tweens start: moveby and scaleadd on the parent, moveadd on the child.
  Frames(1);
  EXPECT_EQ(Kinetra::KinetraCount(parent), 2);
  // Without an object the count covers the scene: the parent's moveby and the child's moveadd.
  EXPECT_EQ(Kinetra::KinetraCountByType("MOVE"), 2);
  EXPECT_EQ(Kinetra::KinetraCount(parent, "moveby"), 1);

  Kinetra::KinetraStopByName(parent, std::string("walk"));  // names are case-sensitive
  Frames(1);
  EXPECT_EQ(Kinetra::KinetraCount(parent), 2);
  // Takes the parent's moveby and the child's moveadd together and leaves the parent's scale
  // tween.
  Kinetra::KinetraStopByType(parent, "Move", true);  // the object, then its children
  // Counts are read a frame after a stop, when the stopped components are gone.
  Frames(1);
  EXPECT_EQ(Kinetra::KinetraCount(parent), 1);
  EXPECT_EQ(Kinetra::KinetraCount(child), 0);
  Kinetra::KinetraStopByType(parent, "");  // the empty type is every tween
  Frames(1);
  EXPECT_EQ(Kinetra::KinetraCount(parent), 0);

  Tween(parent, "move", "by");
  Tween(child, "move", "by");
  Frames(1);
  Kinetra::KinetraStop();
  Frames(1);
  EXPECT_EQ(Kinetra::KinetraCount(), 0);
  EXPECT_EQ(Kinetra::KinetraCount(parent) + Kinetra::KinetraCount(child), 0);
}

TEST_F(KinetraControlTest, PauseAndResumeKeepTheRemainingDelay) {
  auto object = MakeObject();
  Tween(object, "move", "by", {{"delay", Box(1.0f)}, {"onstart", Box("Began")}});
  Tween(object, "scale", "add");
  Frames(5);  // 0.4 s into the delay
  Kinetra::KinetraPause();
  // A second pause must not take the elapsed 0.4 s off again, which would leave 0.2 s instead of
  // the 0.6 s checked below.
  Kinetra::KinetraPause(object);  // once more: no change
  auto tweens = object->GetComponents<Kinetra>();
  ASSERT_EQ(tweens.size(), 2u);
  // The delay began with the first frame at 0.1 s and the clock now shows 0.5 s, so 1.0 - 0.4 =
  // 0.6 s remain.
  EXPECT_NEAR(tweens[0]->delay(), 0.6f, 1e-5f);
  EXPECT_TRUE(tweens[1]->paused());
  const float scaleBefore = object->transform()->localScale().x;
  Frames(3);
  EXPECT_FLOAT_EQ(object->transform()->localScale().x, scaleBefore);
  // Resuming by type has to leave the scale tween on the same object paused.
  Kinetra::KinetraResumeByType("move");
  EXPECT_TRUE(tweens[1]->paused());
  Frames(6);  // the remaining 0.6 s
  // Frames count from 0 and frame n is at (n + 1) * 0.1 s. Eight frames had run at the resume, so
  // 0.8 + 0.6 = 1.4 s is frame 13.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"13 Began"}));
  Kinetra::KinetraResume(object);
  Frames(1);
  EXPECT_GT(object->transform()->localScale().x, scaleBefore);
}

}  // namespace
}  // namespace ludomat::tween
