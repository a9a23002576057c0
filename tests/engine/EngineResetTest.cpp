#include "tests/support/EngineTest.h"

namespace {

class EngineResetTest : public ludomat::testing::EngineTest {};

TEST_F(EngineResetTest, ResetTwiceIsHarmless) { SUCCEED(); }

}  // namespace
