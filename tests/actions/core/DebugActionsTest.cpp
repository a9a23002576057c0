// The debug actions in running machines: the entries of the value loggers and their levels,
// the engine-log switch, logging switched off, the lines drawn every update and the gizmo
// shapes of the gizmo pass.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmLog.h"
#include "core/FsmState.h"
#include "engine/player/Debug.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/render/Gizmos.h"
#include "tests/actions/core/ActionCaseTable.h"

namespace ludomat::testing {
namespace {

// Runs debug actions inside a loaded machine and checks the traces they leave: machine-log
// entries, engine-log lines, drawn lines, gizmo shapes and the machine's label flag. A test loads
// its action JSON with LoadCase, advances frames, then reads those records. The engine log and the
// gizmo list are cleared after loading, just before the part under test, so earlier output cannot
// count. Loops over cases rebuild the fixture between rounds.
class DebugActionsTest : public ActionCaseTest {
 protected:
  // Matches by substring, so a case need not spell out whatever surrounds its text in the entry.
  // An empty text would match any entry, which is why callers test for silence separately.
  bool Logged(const std::string& text) {
    const auto messages = MachineMessagesOf("Object");
    return std::any_of(messages.begin(), messages.end(), [&](const std::string& m) { return m.find(text) != std::string::npos; });
  }
  bool InEngineLog(const std::string& line) {
    const auto lines = EngineLog();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; });
  }
};

// Actions refer to these variables by name through $var, so renaming one breaks the cases, and the
// expected texts are built from the values here: Aim [1, 2] must log as "Aim: (1.0, 2.0)".
const std::string kVars = R"({"IntVariables": [{"Name": "Score", "Value": 42}],
  "Vector2Variables": [{"Name": "Aim", "Value": [1, 2]}], "BoolVariables": [{"Name": "flag", "Value": true}]})";

TEST_F(DebugActionsTest, ValueLoggers) {
  struct Case {
    const char* name;
    std::string action;
    std::string entry;       // a machine-log entry contains it; empty: no entry at all
    std::string engineLine;  // an engine-log line contains it; empty: no engine line
  };
  for (const Case& c : std::vector<Case>{
           {"int: name, separator, value", R"({"$type": "Ludomat.Actions.DebugInt", "intVariable": {"$var": "Score"}})",
            "Score: 42", ""},
           {"int at error level with the switch reaches the engine log",
            R"({"$type": "Ludomat.Actions.DebugInt", "logLevel": "Error", "intVariable": {"$var": "Score"}, "alsoToEngineLog": true})",
            "Score: 42", "[Error]"},
           {"a bool that is not given logs the none text",
            R"({"$type": "Ludomat.Actions.DebugBool", "boolVariable": {"$none": true}})", "None", ""},
           {"bool", R"({"$type": "Ludomat.Actions.DebugBool", "boolVariable": {"$var": "flag"}})", "flag: True", ""},
           {"a text", R"({"$type": "Ludomat.Actions.DebugLog", "text": "hello", "alsoToEngineLog": true})", "hello", "hello"},
           {"an empty text logs nothing", R"({"$type": "Ludomat.Actions.DebugLog", "text": "", "alsoToEngineLog": true})", "", ""},
           {"Vector2 never uses the switch", R"({"$type": "Ludomat.Actions.DebugVector2", "vector2Variable": {"$var": "Aim"}})",
            "Aim: (1.0, 2.0)", ""},
           {"a holder's debug text",
            R"({"$type": "Ludomat.Actions.DebugFsmVariable", "variable": {"Type": "Int", "UseVariable": true, "VariableName": "Score"}})",
            "Score = 42", ""},
       }) {
    SCOPED_TRACE(c.name);
    LoadCase({"", kVars, c.action});
    // Must follow LoadCase: a line written while loading would otherwise fail the cases that
    // expect an empty engine log.
    engineLog->Clear();
    Frames(1);
    // Searching for "" would succeed on any entry, so silence is checked as an empty list.
    if (c.entry.empty()) {
      EXPECT_TRUE(MachineMessagesOf("Object").empty());
    } else {
      EXPECT_TRUE(Logged(c.entry)) << ::testing::PrintToString(MachineMessagesOf("Object"));
    }
    if (c.engineLine.empty()) {
      EXPECT_TRUE(EngineLog().empty()) << ::testing::PrintToString(EngineLog());
    } else {
      EXPECT_TRUE(InEngineLog(c.engineLine)) << ::testing::PrintToString(EngineLog());
    }
    // Holds for the empty text too: an action that logs nothing must still finish.
    EXPECT_TRUE(LastAction().Finished);
    // The framework calls SetUp and TearDown once per test, not per loop round. This pair gives
    // the next case a fresh fixture and leaves one standing for the final TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(DebugActionsTest, WithLoggingOffNothingIsLogged) {
  // Both actions ask for the engine log, so its staying empty below is due to the global setting,
  // not to a switch left off.
  LoadCase({"", kVars, R"({"$type": "Ludomat.Actions.DebugInt", "logLevel": 2, "intVariable": {"$var": "Score"}, "alsoToEngineLog": true},
                          {"$type": "Ludomat.Actions.DebugLog", "text": "hello", "alsoToEngineLog": true})"});
  FsmLog::SetLoggingEnabled(false);
  engineLog->Clear();
  engine::Player::Step();
  EXPECT_TRUE(MachineMessagesOf("Object").empty());
  EXPECT_TRUE(EngineLog().empty());
  EXPECT_TRUE(LastAction().Finished);
}

TEST_F(DebugActionsTest, LinesAndRaysAreDrawnAtEveryUpdate) {
  LoadCase({"", kVars, R"({"$type": "Ludomat.Actions.DrawDebugLine", "fromPosition": [1, 2, 3], "toObject": {"$ref": 1},
                           "toPosition": [0, 1, 0], "color": [1, 0, 0, 1]},
                          {"$type": "Ludomat.Actions.DrawDebugRay", "fromPosition": [0, 0, 0], "direction": [0, 0, 5]})"});
  // One line and one ray in each of three frames makes six draws; finding two afterwards shows
  // that older frames are dropped.
  Frames(3);
  const auto& lines = engine::Debug::drawnLines();
  ASSERT_EQ(lines.size(), 2u);  // those of the last frame only
  // The frame counter has already moved past the frame that drew, hence the minus one.
  EXPECT_EQ(lines[0].frame, engine::Time::frameCount() - 1);
  EXPECT_EQ(lines[0].start, engine::Vector3(1, 2, 3));
  EXPECT_EQ(lines[0].end, engine::Vector3(0, 1, 0));  // the object is at the origin
  EXPECT_EQ(lines[0].color, engine::Color(1, 0, 0, 1));
  // The ray is stored as a line whose end is start plus direction: (0, 0, 0) + (0, 0, 5).
  EXPECT_EQ(lines[1].end, engine::Vector3(0, 0, 5));
  EXPECT_FALSE(LastAction().Finished);
}

TEST_F(DebugActionsTest, ShapesInTheGizmoPass) {
  // 0 to 3 index the kinds listed below; 4 lies past them and must draw nothing.
  for (int shape : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(shape);
    // Radius and size are both given every time, so the checks show which one each shape reads.
    LoadCase({"", kVars, R"({"$type": "Ludomat.Actions.DebugDrawShape", "shape": )" + std::to_string(shape) +
                             R"(, "radius": 2, "size": [1, 2, 3]})"});
    Frames(1);
    engine::Gizmos::ClearDrawn();
    // The editor's selected state gets the gizmo pass.
    MachineOf("Object").EditState = MachineOf("Object").GetState("Test");
    // Called directly, so EditState has to be set first.
    HostOf("Object").OnDrawGizmos();
    const auto& shapes = engine::Gizmos::drawnShapes();
    if (shape == 4) {
      EXPECT_TRUE(shapes.empty());
    } else {
      // An assertion that stops the test, because shapes[0] is read next.
      ASSERT_EQ(shapes.size(), 1u);
      // Sphere, cube, wire sphere, wire cube.
      const std::vector<engine::GizmoShape::Kind> kinds = {engine::GizmoShape::Kind::Sphere, engine::GizmoShape::Kind::Cube,
                                                           engine::GizmoShape::Kind::WireSphere,
                                                           engine::GizmoShape::Kind::WireCube};
      EXPECT_EQ(shapes[0].kind, kinds[static_cast<std::size_t>(shape)]);
      // The JSON gives no color, so this is the action's default.
      EXPECT_EQ(shapes[0].color, engine::Color(0.5f, 0.5f, 0.5f, 1));
      // Even numbers are the spheres (0 solid, 2 wire) and use the radius; odd ones are the cubes
      // (1 solid, 3 wire) and use the size.
      if (shape % 2 == 0) {
        EXPECT_EQ(shapes[0].radius, 2.0f);
      } else {
        EXPECT_EQ(shapes[0].size, engine::Vector3(1, 2, 3));
      }
    }
    TearDown();
    SetUp();
  }
}

TEST_F(DebugActionsTest, StateLabelAndComment) {
  RunCases({{"label off, comment", kVars,
             R"({"$type": "Ludomat.Actions.DrawStateLabel", "showLabel": false},
                {"$type": "Ludomat.Actions.Comment", "comment": "for designers"})",
             1, {}, {}, {}, true}});
  // Loaded again without the comment action, so the flag read below is the label action's own
  // result.
  LoadCase({"", kVars, R"({"$type": "Ludomat.Actions.DrawStateLabel", "showLabel": false})"});
  Frames(1);
  EXPECT_FALSE(MachineOf("Object").ShowStateLabel);
}

}  // namespace
}  // namespace ludomat::testing
