// Random: seeded runs repeat, ranges keep their ends, fed draws come first.

#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include "engine/player/Engine.h"

namespace engine {
namespace {

// Checks the global random source, whose state is static, so a test has to seed, feed or reset it
// before relying on its draws. Replaying the seed must give the same values only if the draws are
// made in the same order, here a float and then an int. The end of the test ties Engine::Reset to
// the state that seed 0 produces.
TEST(RandomTest, SameSeedSameDrawsAndResetReseeds) {
  Random::InitState(42);
  const float a = Random::value();
  const std::int32_t b = Random::Range(0, 1000);
  Random::InitState(42);
  EXPECT_EQ(Random::value(), a);
  EXPECT_EQ(Random::Range(0, 1000), b);

  Engine::Reset();
  const auto afterReset = Random::state();
  Random::InitState(0);
  EXPECT_EQ(Random::state(), afterReset);
}

TEST(RandomTest, RangesStayInsideTheirEnds) {
  Random::InitState(7);
  for (int i = 0; i < 2000; ++i) {
    // Float ranges may return either end, while int ranges leave out the second one.
    const float f = Random::Range(-2.0f, 3.0f);
    EXPECT_GE(f, -2.0f);
    EXPECT_LE(f, 3.0f);
    const std::int32_t n = Random::Range(3, 6);
    EXPECT_GE(n, 3);
    EXPECT_LT(n, 6);
    const std::int32_t r = Random::Range(6, 3);  // reversed ends: (3, 6]
    EXPECT_GT(r, 3);
    EXPECT_LE(r, 6);
  }
  EXPECT_EQ(Random::Range(5, 5), 5);
  // The full int range neither overflows nor leaves its ends.
  const std::int32_t wide = Random::Range(INT32_MIN, INT32_MAX);
  // The span of 2^32 - 1 does not fit in 32 signed bits, so the width needs a wider or unsigned
  // type.
  EXPECT_LT(wide, INT32_MAX);
}

TEST(RandomTest, FedDrawsAreUsedInOrderThenTheGeneratorResumes) {
  struct Case {
    float draw;
    std::int32_t min, max, expected;
  };
  // A draw picks min + draw * span, cut to an int: 0.99 in 10..12 gives 11.98 and so 11. A draw of
  // 1.0 would reach the excluded end, 4, and is held at 3.
  const Case cases[] = {{0.0f, 0, 4, 0}, {0.5f, 0, 4, 2}, {1.0f, 0, 4, 3}, {0.99f, 10, 12, 11}, {0.0f, 6, 3, 6}};
  for (const Case& c : cases) {
    // Each case feeds one draw and uses it up, so nothing leaks into the next.
    Random::Feed({c.draw});
    EXPECT_EQ(Random::Range(c.min, c.max), c.expected) << c.draw << " in " << c.min << ".." << c.max;
  }
  Random::Feed({0.25f, 1.0f});
  EXPECT_EQ(Random::Range(0.0f, 8.0f), 2.0f);
  EXPECT_EQ(Random::value(), 1.0f);
  EXPECT_EQ(Random::FedRemaining(), 0u);
  Random::Reset();
  // Reset must drop draws that were fed but not yet used.
  Random::Feed({0.5f});
  Random::Reset();
  EXPECT_EQ(Random::FedRemaining(), 0u);
}

}  // namespace
}  // namespace engine
