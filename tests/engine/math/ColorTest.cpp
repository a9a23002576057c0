/*
 * Checks colour comparison, arithmetic, and conversion to bytes and to hue, saturation and value.
 * Float colours may go beyond 0 to 1, and each operation has its own rule for clamping, so many
 * cases use inputs outside that range.
 */
#include <cmath>
#include <limits>

#include "tests/engine/math/MathTestSupport.h"

namespace {

using engine::Color;
using engine::Color32;

TEST(ColorTest, EqualityIsSquaredDistanceBelowTheTolerance) {
  // The squared differences below are about 2.5e-11, which is equal, and 4e-10, which is not.
  // Three of 6e-6 are 3.6e-11 each but 1.08e-10 together, enough to differ.
  const Color c(0.5f, 0.25f, 1, 1);
  EXPECT_TRUE(c == Color(0.5f + 5e-6f, 0.25f, 1, 1));
  EXPECT_TRUE(c != Color(0.5f, 0.25f, 1, 1 - 2e-5f));
  // The differences of all four components add up.
  EXPECT_TRUE(c != Color(0.5f + 6e-6f, 0.25f + 6e-6f, 1 + 6e-6f, 1));
  EXPECT_EQ(Color(1, 0, 0), Color::red());
  EXPECT_EQ(Color::grey(), Color::gray());
  EXPECT_EQ(Color::clear().a, 0.0f);
  EXPECT_FLOAT_EQ(Color::yellow().g, 0.921568632f);
}

TEST(ColorTest, ArithmeticLerpAndGrayscale) {
  EXPECT_EQ(Color(0.2f, 0.4f, 0.6f, 1) * 0.5f, Color(0.1f, 0.2f, 0.3f, 0.5f));
  EXPECT_EQ(Color(0.5f, 1, 0.5f, 1) * Color(0.5f, 0.5f, 0, 1), Color(0.25f, 0.5f, 0, 1));
  // Alpha is subtracted like the other components, so two opaque colours give alpha 0.
  EXPECT_EQ(Color::white() - Color::red(), Color(0, 1, 1, 0));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 4), Color::white());
  // Without the clamp, t = 2 goes past white to 2; alpha stays 1 because both ends have 1.
  EXPECT_EQ(Color::LerpUnclamped(Color::black(), Color::white(), 2), Color(2, 2, 2, 1));
  EXPECT_NEAR(Color::white().grayscale(), 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(Color(1, 0, 0).grayscale(), 0.299f);
  Color c;
  c[2] = 0.75f;
  EXPECT_EQ(c.b, 0.75f);
  EXPECT_THROW(c[4] = 1, engine::rt::IndexOutOfRangeException);
  const engine::Vector4 v = Color(1, 2, 3, 4);
  EXPECT_EQ(v, engine::Vector4(1, 2, 3, 4));
}

TEST(ColorTest, Color32ConversionClampsScalesAndTruncates) {
  struct Case {
    float in;
    std::uint8_t out;
  };
  const Case cases[] = {{0.0f, 0},   {1.0f, 255},  {0.5f, 127},  {0.999f, 254}, {-1.0f, 0},
                        {2.0f, 255}, {0.0039f, 0}, {0.004f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  // The product with 255 is cut off, not rounded: 0.5 gives 127.5 and so 127, 0.0039 gives 0.99
  // and so 0. NaN becomes 0.
  for (const Case& c : cases) EXPECT_EQ(Color32(Color(c.in, 0, 0, 0)).r, c.out) << c.in;
  const Color back = Color32(255, 51, 0, 128);
  EXPECT_EQ(back, Color(1, 0.2f, 0, 128 / 255.0f));
  // Halfway from 0 to 255 is 127.5, cut to 127 here as well.
  EXPECT_EQ(Color32::Lerp({0, 100, 200, 255}, {255, 0, 100, 255}, 0.5f), Color32(127, 50, 150, 255));
  EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 255, 255, 255}, 7), Color32(255, 255, 255, 255));
}

TEST(ColorTest, HsvConversionsRoundTrip) {
  struct Case {
    Color rgb;
    float h, s, v;
  };
  const Case cases[] = {{Color::red(), 0, 1, 1},          {Color::cyan(), 0.5f, 1, 1},
                        {Color::blue(), 2.0f / 3, 1, 1}, {{0.2f, 0.4f, 0.6f}, 0.583333f, 0.666667f, 0.6f},
                        {Color::gray(), 0, 0, 0.5f},     {Color::black(), 0, 0, 0},
                        {Color::magenta(), 5.0f / 6, 1, 1}};
  for (const Case& c : cases) {
    // Starting at -1 shows that all three outputs are written, even for greys and black, where hue
    // has no meaning and is set to 0.
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
    const Color back = Color::HSVToRGB(h, s, v);
    EXPECT_NEAR(back.r, c.rgb.r, 1e-5f);
    EXPECT_NEAR(back.g, c.rgb.g, 1e-5f);
    EXPECT_NEAR(back.b, c.rgb.b, 1e-5f);
    EXPECT_EQ(back.a, 1.0f);
  }
  EXPECT_EQ(Color::HSVToRGB(1, 1, 1), Color::red());  // hue 1 wraps to red
  EXPECT_EQ(Color::HSVToRGB(0, 0, 2, true).r, 2.0f);
  // The clamp comes after the conversion: value 2 with half saturation gives (1, 2, 2), then (1,
  // 1, 1). Clamping the value first would give red 0.5.
  EXPECT_EQ(Color::HSVToRGB(0.5f, 0.5f, 2, false), Color(1, 1, 1));
}

}  // namespace
