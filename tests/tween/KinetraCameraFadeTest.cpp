// The camera-fade overlay and the gizmo drawing of lines and paths.

#include <gtest/gtest.h>

#include "engine/gui/GUIElement.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Transform.h"
#include "tests/tween/TweenTestKit.h"
#include "tween/Kinetra.h"
#include "tween/KinetraRegistry.h"

namespace ludomat::tween {
namespace {

using engine::Color;
using engine::Vector3;
using KinetraCameraFadeTest = testing::TweenTest;

TEST_F(KinetraCameraFadeTest, OneFadeObjectAtATimeThatColourTweensFade) {
  // Fading needs the object that KinetraCameraFadeAdd makes. Without it the call logs an error and
  // registers no tween.
  Kinetra::KinetraCameraFadeTo(1.0f, 1.0f);  // no fade object yet
  EXPECT_EQ(engineLog->count(engine::LogType::Error), 1u);
  EXPECT_EQ(KinetraRegistry::Count(), 0);

  auto fade = Kinetra::KinetraCameraFadeAdd();
  ASSERT_TRUE(fade.exists());
  EXPECT_EQ(fade->transform()->position(), Vector3(0.5f, 0.5f, 999999.0f));
  auto overlay = fade->GetComponent<engine::GUITexture>();
  // Alpha 0 makes the new overlay invisible until a fade raises it.
  EXPECT_EQ(overlay->color(), Color(0.5f, 0.5f, 0.5f, 0.0f));
  // While the first fade object lives, a second Add returns an empty reference.
  EXPECT_FALSE(Kinetra::KinetraCameraFadeAdd().exists());
  Kinetra::KinetraCameraFadeDepth(10);
  EXPECT_EQ(fade->transform()->position(), Vector3(0.5f, 0.5f, 10.0f));

  Kinetra::KinetraCameraFadeTo(1.0f, 0.2f);
  // At 0.1 s a frame, 0.2 s takes two update frames and a completion frame that sets the exact end
  // value; the fourth frame is slack.
  Frames(4);
  EXPECT_FLOAT_EQ(overlay->color().a, 1.0f);

  Kinetra::KinetraCameraFadeDestroy();
  // The frame gives the destroyed object time to go before Add is tried again.
  Frames(1);
  EXPECT_TRUE(Kinetra::KinetraCameraFadeAdd().exists());
}

TEST_F(KinetraCameraFadeTest, LinesAndPathsDrawTheirSegments) {
  // The list of drawn shapes is shared by all drawing calls, so it is emptied before counting.
  engine::Gizmos::ClearDrawn();
  const std::vector<Vector3> one = {{0, 0, 0}};
  const std::vector<Vector3> three = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  Kinetra::KinetraDrawLine(one);
  EXPECT_TRUE(engine::Gizmos::drawnShapes().empty());
  Kinetra::KinetraDrawLine(three, Color(1, 0, 0, 1));
  // n points make n - 1 lines: one point draws nothing, three points draw two.
  ASSERT_EQ(engine::Gizmos::drawnShapes().size(), 2u);
  EXPECT_EQ(engine::Gizmos::drawnShapes()[1].color, Color(1, 0, 0, 1));

  engine::Gizmos::ClearDrawn();
  const std::vector<Vector3> two = {{0, 0, 0}, {4, 0, 0}};
  Kinetra::KinetraDrawPath(two);
  // A path is sampled as a curve with 20 steps per point, hence 2 * 20 = 40 shapes even for a
  // straight one.
  ASSERT_EQ(engine::Gizmos::drawnShapes().size(), 40u);
  EXPECT_EQ(engine::Gizmos::drawnShapes()[0].size, Vector3(0, 0, 0));  // the first segment ends at the start
  const std::vector<Vector3> four = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  Kinetra::KinetraDrawLineHandles(four);
  // Handle drawing logs one error per segment, and four points have three segments.
  EXPECT_EQ(engineLog->count(engine::LogType::Error), 3u);
}

}  // namespace
}  // namespace ludomat::tween
