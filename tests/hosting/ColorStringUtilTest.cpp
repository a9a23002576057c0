// Colour comparison and construction, and the next name of a numbered series.

#include "hosting/ColorStringUtil.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ludomat::testing {
namespace {

using engine::Color;

TEST(ColorStringUtilTest, ApproximateEqualityComparesEveryChannel) {
  struct Case {
    Color a, b;
    bool equal;
  };
  const std::vector<Case> cases = {
      {{1, 0, 0, 1}, {1, 0, 0, 0.9999999f}, true},
      {{1, 0, 0, 1}, {1, 0, 0, 0.99f}, false},
      {{0, 0, 0, 0}, {0, 0, 0, 0}, true},
      {{0.25f, 0.5f, 0.75f, 1}, {0.25f, 0.5f, 0.7500001f, 1}, true},
      {{0.25f, 0.5f, 0.75f, 1}, {0.25f, 0.51f, 0.75f, 1}, false},
      {{0, 0, 0, 1}, {1e-6f, 0, 0, 1}, false},  // near zero the tolerance is tiny
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColorStringUtil::ColorsApproximatelyEqual(c.a, c.b), c.equal) << c.a.r << " " << c.b.r;
    EXPECT_EQ(ColorStringUtil::ColorsApproximatelyEqual(c.b, c.a), c.equal);
  }
}

TEST(ColorStringUtilTest, ColorFromIntsDividesBy255WithoutClamping) {
  EXPECT_EQ(ColorStringUtil::ColorFromInts(255, 128, 0, 255), Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
  EXPECT_EQ(ColorStringUtil::ColorFromInts(510, -255, 0, 0), Color(2.0f, -1.0f, 0.0f, 0.0f));
}

TEST(ColorStringUtilTest, NextNumberedNameRaisesTheTrailingNumber) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"State", "State 1"},
      {"State 1", "State 2"},
      {"State 9", "State 10"},
      {"Item 007", "Item 008"},
      {"Item 099", "Item 100"},
      {"Item9", "Item10"},
      {"12", "13"},
      {"", " 1"},
      {"Level 2a", "Level 2a 1"},
      {"Z\xC3\xBCge 4", "Z\xC3\xBCge 5"},
      // The largest 32-bit number still has a successor.
      {"Max 2147483647", "Max 2147483648"},
      // Too long to parse: counts as 1, keeping the digit count.
      {"Big 99999999999", "Big 00000000002"},
  };
  for (const auto& c : cases) EXPECT_EQ(ColorStringUtil::NextNumberedName(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace ludomat::testing
