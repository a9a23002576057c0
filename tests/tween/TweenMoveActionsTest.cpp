// The move tween actions: the tables they launch (destination, space, look and path
// entries, speed instead of time), the moves they make in a running machine and the path
// gizmo of the move-to action.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Gizmos.h"
#include "tests/tween/TweenActionTest.h"
#include "tween/Kinetra.h"

namespace ludomat::testing {
namespace {

using engine::Vector3;

using TweenMoveActionsTest = TweenActionTest;

TEST_F(TweenMoveActionsTest, MoveToTables) {
  RunCases({
      {"a vector alone, in world space, with the defaults",
       Act("TweenMoveTo", R"("vectorPosition": [1, 2, 3])"),
       {{"position", "(1.0, 2.0, 3.0)"}, {"islocal", "False"}, {"name", ""}, {"time", "1"}, {"speed", "-"},
        {"delay", "0"}, {"easetype", "linear"}, {"looptype", "none"}, {"realtime", "False"}, {"axis", ""},
        {"orienttopath", "True"}, {"looktarget", "-"}, {"looktime", "-"}, {"path", "-"}, {"movetopath", "-"},
        {"onstart", "KinetraOnTweenStart"}, {"oncomplete", "KinetraOnTweenComplete"}, {"onstartparams", "1"},
        {"oncompleteparams", "1"}}},
      {"an object and an offset", Act("TweenMoveTo", R"("transformPosition": {"$ref": 2}, "vectorPosition": [0, 1, 0])"),
       {{"position", "(5.0, 1.0, 0.0)"}}},
      {"an object and an offset in the space of the mover's parent",
       Act("TweenMoveTo", R"("transformPosition": {"$ref": 2}, "vectorPosition": [0, 1, 0], "space": "Self")"),
       {{"position", "(4.0, 1.0, 0.0)"}, {"islocal", "True"}},
       R"("parent": 4)"},
      {"a destroyed object counts as none", Act("TweenMoveTo", R"("transformPosition": {"$var": "gone"}, "vectorPosition": [0, 1, 0])"),
       {{"position", "(0.0, 1.0, 0.0)"}}},
      {"speed replaces time", Act("TweenMoveTo", R"("speed": 2, "id": "walk", "axis": "y")"),
       {{"speed", "2"}, {"time", "-"}, {"name", "walk"}, {"axis", "y"}}},
      {"a look point", Act("TweenMoveTo", R"("lookAtVector": [0, 0, 9])"),
       {{"looktarget", "(0.0, 0.0, 9.0)"}, {"looktime", "0"}}},
      {"a look object and a look offset", Act("TweenMoveTo", R"("lookAtObject": {"$ref": 2}, "lookAtVector": [0, 1, 0], "lookTime": 0.5)"),
       {{"looktarget", "(5.0, 1.0, 0.0)"}, {"looktime", "0.5"}}},
      {"a missing look object is not given", Act("TweenMoveTo", R"("lookAtObject": {"$var": "gone"}, "orientToPath": {"$none": true})"),
       {{"looktarget", "-"}, {"looktime", "-"}, {"orienttopath", "-"}}},
      {"a path of three nodes, reversed",
       Act("TweenMoveTo", R"("transforms": [{"$ref": 2}, {"$none": true}, {"$ref": 3}],
           "vectors": [[0, 0, 0], [7, 0, 0], [0, 1, 0]], "reverse": true)"),
       {{"path", "(1.0, 1.0, 4.0) (7.0, 0.0, 0.0) (5.0, 0.0, 0.0)"}, {"movetopath", "True"}, {"lookahead", "1"}}},
      {"a path in the parent's space",
       Act("TweenMoveTo", R"("transforms": [{"$ref": 2}, {"$ref": 3}], "vectors": [[0, 0, 0], [0, 1, 0]],
           "space": "Self", "moveToPath": false, "lookAhead": 0.2)"),
       {{"path", "(4.0, 0.0, 0.0) (0.0, 1.0, 4.0)"}, {"movetopath", "False"}, {"lookahead", "0.2"}},
       R"("parent": 4)"},
      {"one node is no path", Act("TweenMoveTo", R"("transforms": [{"$ref": 2}], "vectors": [[0, 0, 0]])"),
       {{"path", "-"}, {"lookahead", "-"}}},
  });
}

TEST_F(TweenMoveActionsTest, MoveFromAddAndByTables) {
  RunCases({
      // (The launch puts the mover on the point and tweens back to where it stood.)
      {"move from a point", Act("TweenMoveFrom", R"("vectorPosition": [0, 3, 0], "space": "Self", "lookAtVector": [1, 1, 1])"),
       {{"position", "(0.0, 0.0, 0.0)"}, {"islocal", "True"}, {"orienttopath", "True"}, {"looktime", "0"}}},
      {"move add", Act("TweenMoveAdd", R"("vector": [2, 0, 0], "space": "Self", "speed": 4)"),
       {{"amount", "(2.0, 0.0, 0.0)"}, {"space", "Self"}, {"islocal", "-"}, {"orienttopath", "False"},
        {"speed", "4"}, {"time", "-"}, {"looktarget", "-"}}},
      {"move by without a vector", Act("TweenMoveBy", ""),
       {{"amount", "(0.0, 0.0, 0.0)"}, {"space", "World"}, {"time", "1"}, {"easetype", "linear"}}},
  });
}

TEST_F(TweenMoveActionsTest, MovesInARunningMachine) {
  // Along a path of two nodes to its end, leaving the state on the finish event.
  RunAction(Act("TweenMoveTo", R"("transforms": [{"$none": true}, {"$ref": 2}], "vectors": [[0, 2, 0], [0, 0, 0]],
               "time": 0.5, "easeType": "linear", "finishEvent": "DONE")"));
  Frames(8);
  EXPECT_EQ(Seen("M"), (std::vector<std::string>{"5 DONE"}));
  ExpectNear(PositionOf("Mover"), Vector3(5, 0, 0));

  // Move from: at the point at once, back at the start at the end.
  Fresh();
  RunAction(Act("TweenMoveFrom", R"("vectorPosition": [0, 3, 0], "time": 0.5, "finishEvent": "DONE")"),
            R"("position": [1, 0, 0])");
  Frames(1);
  ExpectNear(PositionOf("Mover"), Vector3(0, 3, 0), "jumped");
  Frames(7);
  ExpectNear(PositionOf("Mover"), Vector3(1, 0, 0), "back");

  // Move by in the mover's own space: it is turned a quarter about y.
  Fresh();
  RunAction(Act("TweenMoveBy", R"("vector": [0, 0, 2], "space": "Self", "time": 0.3, "finishEvent": "DONE")"),
            R"("euler": [0, 90, 0])");
  Frames(6);
  ExpectNear(PositionOf("Mover"), Vector3(2, 0, 0));
}

TEST_F(TweenMoveActionsTest, ThePathGizmoIsYellow) {
  RunAction(Act("TweenMoveTo", R"("transforms": [{"$ref": 2}, {"$ref": 3}], "vectors": [[0, 0, 0], [0, 0, 0]])"));
  engine::Gizmos::ClearDrawn();
  // The editor's selected state gets the gizmo pass.
  MachineOf("Mover").EditState = MachineOf("Mover").GetState("Run");
  HostOf("Mover").OnDrawGizmos();
  const auto& shapes = engine::Gizmos::drawnShapes();
  ASSERT_FALSE(shapes.empty());
  for (const auto& shape : shapes) EXPECT_EQ(shape.color, engine::Color::yellow());
  // The curve runs from the first node to the last (its drawing steps start and stop a
  // little inside them).
  EXPECT_LT(Vector3::Distance(shapes.front().center, Vector3(5, 0, 0)), 0.2f);
  EXPECT_LT(Vector3::Distance(shapes.back().size, Vector3(1, 0, 4)), 0.2f);

  // Fewer than two nodes draw nothing.
  Fresh();
  RunAction(Act("TweenMoveTo", R"("transforms": [{"$ref": 2}], "vectors": [[0, 0, 0]])"));
  MachineOf("Mover").EditState = MachineOf("Mover").GetState("Run");
  engine::Gizmos::ClearDrawn();
  HostOf("Mover").OnDrawGizmos();
  EXPECT_TRUE(engine::Gizmos::drawnShapes().empty());
}

}  // namespace
}  // namespace ludomat::testing
