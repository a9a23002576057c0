// Gradients: keys sorted by time, linear blends held at the ends, the default white.

#include <gtest/gtest.h>

#include "engine/math/Gradient.h"

namespace {

using engine::Color;
using engine::Gradient;

TEST(GradientTest, EvaluatesColourAndAlphaKeys) {
  Gradient g;
  EXPECT_EQ(g.Evaluate(0.3f), Color(1, 1, 1, 1));
  g.SetKeys({{Color(0, 0, 1, 1), 1.0f}, {Color(1, 0, 0, 1), 0.0f}}, {{0.0f, 0.5f}});
  EXPECT_EQ(g.colorKeys().front().time, 0.0f);  // sorted
  const Color mid = g.Evaluate(0.25f);
  EXPECT_FLOAT_EQ(mid.r, 0.75f);
  EXPECT_FLOAT_EQ(mid.b, 0.25f);
  EXPECT_FLOAT_EQ(mid.a, 0.0f);  // one alpha key holds everywhere
  EXPECT_EQ(g.Evaluate(2.0f), Color(0, 0, 1, 0));  // clamped to the last key
  // An empty list keeps that channel.
  g.SetKeys({}, {{1.0f, 0.0f}});
  EXPECT_FLOAT_EQ(g.Evaluate(1.0f).b, 1.0f);
  EXPECT_FLOAT_EQ(g.Evaluate(1.0f).a, 1.0f);
}

}  // namespace
