#pragma once
// Base fixture of every test that touches the engine: each test starts from a clean engine.

#include <gtest/gtest.h>

namespace ludomat::testing {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace ludomat::testing
