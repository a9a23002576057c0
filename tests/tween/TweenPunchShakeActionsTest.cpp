// The punch and shake tween actions: their tables (no ease kind, no speed, the space and
// axis only on the forms that have them) and their jolts, which end where they began.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "tests/tween/TweenActionTest.h"
#include "tween/Kinetra.h"

namespace ludomat::testing {
namespace {

using engine::Quaternion;
using engine::Vector3;
using TweenPunchShakeActionsTest = TweenActionTest;

TEST_F(TweenPunchShakeActionsTest, Tables) {
  RunCases({
      // The action gives no ease kind: the punch launch sets its own (no curve).
      {"punch position with the defaults", Act("TweenPunchPosition", R"("vector": [0, 1, 0])"),
       {{"amount", "(0.0, 1.0, 0.0)"}, {"time", "1"}, {"delay", "0"}, {"looptype", "none"}, {"space", "World"},
        {"axis", ""}, {"easetype", "32"}, {"speed", "-"}, {"name", ""}, {"onstartparams", "1"}}},
      {"a time naming no variable is 1", Act("TweenShakePosition", R"("time": {"$none": true}, "axis": "x", "id": "quake")"),
       {{"amount", "(0.0, 0.0, 0.0)"}, {"time", "1"}, {"axis", "x"}, {"name", "quake"}, {"easetype", "-"}}},
      {"punch rotation has a space, no axis", Act("TweenPunchRotation", R"("vector": [0, 30, 0], "space": "Self")"),
       {{"space", "Self"}, {"axis", "-"}}},
      {"shake rotation", Act("TweenShakeRotation", R"("delay": 0.5)"), {{"space", "World"}, {"axis", "-"}, {"delay", "0.5"}}},
      {"the scale forms have neither", Act("TweenPunchScale", R"("loopType": "loop")"),
       {{"space", "-"}, {"axis", "-"}, {"looptype", "loop"}}},
      {"shake scale", Act("TweenShakeScale", R"("vector": [1, 1, 1])"), {{"space", "-"}, {"axis", "-"}}},
  });
}

TEST_F(TweenPunchShakeActionsTest, JoltsEndAtRest) {
  const std::vector<std::string> actions = {
      Act("TweenPunchPosition", R"("vector": [1, 0, 0], "time": 0.5, "finishEvent": "DONE")"),
      Act("TweenShakePosition", R"("vector": [1, 1, 0], "time": 0.5, "finishEvent": "DONE")"),
      Act("TweenPunchScale", R"("vector": [1, 1, 1], "time": 0.5, "finishEvent": "DONE")"),
      Act("TweenShakeScale", R"("vector": [1, 1, 1], "time": 0.5, "finishEvent": "DONE")"),
      Act("TweenPunchRotation", R"("vector": [0, 45, 0], "time": 0.5, "finishEvent": "DONE")"),
      Act("TweenShakeRotation", R"("vector": [0, 45, 0], "time": 0.5, "finishEvent": "DONE")"),
  };
  for (const std::string& action : actions) {
    Fresh();
    RunAction(action, R"("position": [0, 2, 0])");
    Frames(2);
    const auto& t = *Find("Mover")->transform();
    // On its way it has moved, turned or grown.
    EXPECT_TRUE(t.position() != Vector3(0, 2, 0) || t.localScale() != Vector3(1, 1, 1) ||
                t.eulerAngles() != Vector3())
        << action;
    Frames(6);
    EXPECT_EQ(Seen("M"), (std::vector<std::string>{"5 DONE"})) << action;
    ExpectNear(t.position(), Vector3(0, 2, 0), action);
    ExpectNear(t.localScale(), Vector3(1, 1, 1), action);
    EXPECT_NEAR(Quaternion::Angle(t.rotation(), Quaternion::identity()), 0.0f, 1e-2f) << action;
  }

  // A looping punch repeats until the state is left and never finishes its action.
  Fresh();
  RunAction(Act("TweenPunchPosition", R"("vector": [1, 0, 0], "time": 0.3, "loopType": "loop", "startEvent": "GO",
                "finishEvent": "DONE")"));
  Frames(12);
  EXPECT_EQ(Seen("M"), (std::vector<std::string>{"0 GO", "3 GO", "7 GO", "11 GO"}));
  EXPECT_EQ(ActiveState("Mover"), "Run");
}

}  // namespace
}  // namespace ludomat::testing
