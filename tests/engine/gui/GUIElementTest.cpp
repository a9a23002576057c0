// The legacy screen-space GUI elements: the screen rectangle each covers.

#include "engine/gui/GUIElement.h"

#include <gtest/gtest.h>

#include "engine/player/Screen.h"
#include "engine/render/Font.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Uses a 200 by 100 screen, so the position (0.5, 0.5) that both tests give their object lands on
// pixel (100, 50).
class GUIElementTest : public ludomat::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetResolution(200, 100, false);
  }
};

TEST_F(GUIElementTest, ATextureCoversItsScaledRectangleGrownByThePixelInset) {
  auto object = GameObject::Create("Icon");
  object->transform()->setPosition({0.5f, 0.5f, 0.0f});
  object->transform()->setLocalScale({0.0f, 0.0f, 1.0f});
  auto texture = object->AddComponent<GUITexture>();
  // With zero scale the element has no size of its own, so the inset alone gives the rectangle: x
  // is 100 - 16 = 84, y is 50 - 8 = 42, and the size is the inset's.
  texture->setPixelInset({-16.0f, -8.0f, 32.0f, 16.0f});
  const Rect r = texture->GetScreenRect();
  EXPECT_FLOAT_EQ(r.x, 84.0f);
  EXPECT_FLOAT_EQ(r.y, 42.0f);
  EXPECT_FLOAT_EQ(r.width, 32.0f);
  EXPECT_FLOAT_EQ(r.height, 16.0f);
  EXPECT_TRUE(texture->HitTest({100.0f, 50.0f, 0.0f}));
  EXPECT_FALSE(texture->HitTest({116.0f, 50.0f, 0.0f}));  // the far edge is outside

  // Scale is a fraction of the screen, centred on the position.
  object->transform()->setLocalScale({0.5f, 0.2f, 1.0f});
  // Without an inset only the scale counts: 0.5 * 200 = 100 wide from 100 - 50, and 0.2 * 100 = 20
  // high from 50 - 10.
  texture->setPixelInset({});
  const Rect scaled = texture->GetScreenRect();
  EXPECT_FLOAT_EQ(scaled.x, 50.0f);
  EXPECT_FLOAT_EQ(scaled.y, 40.0f);
  EXPECT_FLOAT_EQ(scaled.width, 100.0f);
  EXPECT_FLOAT_EQ(scaled.height, 20.0f);
}

TEST_F(GUIElementTest, ATextHangsFromItsAnchor) {
  auto object = GameObject::Create("Caption");
  object->transform()->setPosition({0.5f, 0.5f, 0.0f});
  auto caption = object->AddComponent<GUIText>();
  caption->setText("Hello");
  caption->setFontSize(10);
  caption->setPixelOffset({2.0f, 0.0f});
  // The expected size comes from the font functions, so no glyph widths are written into the test.
  const float width = text::MeasureWidth("Hello", 10);
  const float height = text::LineHeight(10);
  Rect r = caption->GetScreenRect();  // upper left at the anchor point
  EXPECT_FLOAT_EQ(r.x, 102.0f);
  // Screen y grows upward, so text hanging below its anchor starts one line height under y 50.
  EXPECT_FLOAT_EQ(r.y, 50.0f - height);
  EXPECT_FLOAT_EQ(r.width, width);
  EXPECT_FLOAT_EQ(r.height, height);
  caption->setAnchor(TextAnchor::MiddleCenter);
  r = caption->GetScreenRect();
  EXPECT_FLOAT_EQ(r.x, 102.0f - width * 0.5f);
  EXPECT_FLOAT_EQ(r.y, 50.0f - height * 0.5f);
  caption->setAnchor(TextAnchor::LowerRight);
  r = caption->GetScreenRect();
  // The whole width now lies left of 100 + 2, and the bottom edge rests on the anchor.
  EXPECT_FLOAT_EQ(r.x, 102.0f - width);
  EXPECT_FLOAT_EQ(r.y, 50.0f);
}

}  // namespace
