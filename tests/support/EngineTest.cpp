/*
 * Resets the engine before and after each test, so none inherits state.
 */
#include "tests/support/EngineTest.h"

#include "engine/player/Engine.h"

namespace ludomat::testing {

void EngineTest::SetUp() { engine::Engine::Reset(); }
void EngineTest::TearDown() { engine::Engine::Reset(); }

}  // namespace ludomat::testing
