// The follow actions (an object following a fixed or moving goal every frame, never
// finishing; a missing target finishing at once) and the control actions (pause, resume
// and stop: everything with the reset values, by kind in the scene or on an object and its
// children, by name first).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/scene/Object.h"
#include "tests/tween/TweenActionTest.h"
#include "tween/Kinetra.h"
#include "tween/KinetraArgs.h"

namespace ludomat::testing {
namespace {

using engine::Vector3;
using engine::rt::Box;
using tween::Kinetra;

class TweenFollowControlActionsTest : public TweenActionTest {
 protected:
  // A named move by on the object, of `time` seconds.
  static void Walk(const engine::Ref<engine::GameObject>& object, const Vector3& by, float time, const char* name = nullptr) {
    auto table = tween::KinetraArgs::Make({{"amount", Box::From(by)}, {"time", Box(time)}, {"easetype", Box("linear")}});
    if (name != nullptr) table->Set("name", Box(name));
    Kinetra::KinetraMoveBy(object, table);
  }
  // A machine "C" on "Control" ($id 9) that waits in "Wait" and on each event runs that
  // event's action in a state of the event's name, returning on FINISHED (no recorder:
  // the state finishes with its action); "A" ($id 2)
  // with its child "B" ($id 3), and "Other" ($id 4).
  void Controls(const std::vector<std::pair<std::string, std::string>>& actions) {
    std::string wait = R"({"Name": "Wait", "Actions": [], "Transitions": [)";
    std::string states;
    for (std::size_t i = 0; i < actions.size(); ++i) {
      const auto& [event, action] = actions[i];
      wait += std::string(i == 0 ? "" : ", ") + R"({"FsmEvent": ")" + event + R"(", "ToState": ")" + event + R"("})";
      states += R"(, {"Name": ")" + event + R"(", "Actions": [)" + action +
                R"(], "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Wait"}]})";
    }
    Load({Object(9, "Control", "C", {}, wait + "]}" + states, {}, false), Plain(2, "A"), Plain(3, "B", R"("parent": 2)"),
          Plain(4, "Other")});
  }
  void Send(const std::string& event) { HostOf("Control").SendEvent(std::string_view(event)); }
  static int Count(const char* object) { return Kinetra::KinetraCount(Find(object)); }
};

TEST_F(TweenFollowControlActionsTest, MoveUpdateFollowsAPointAndFacesIt) {
  RunAction(Act("TweenMoveUpdate", R"("vectorPosition": [5, 0, 0])"));
  Frames(1);
  const float first = PositionOf("Mover").x;
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 5.0f);
  Frames(30);
  EXPECT_NEAR(PositionOf("Mover").x, 5.0f, 0.05f);
  // orientToPath starts true: it turned to face where it went.
  EXPECT_NEAR(Find("Mover")->transform()->eulerAngles().y, 90.0f, 0.5f);
  // It never finishes.
  EXPECT_EQ(ActiveState("Mover"), "Run");
}

TEST_F(TweenFollowControlActionsTest, FollowersTrackAMovingObject) {
  // The marker walks away along z; the follower's goal is read again every frame.
  RunAction(Act("TweenMoveUpdate", R"("transformPosition": {"$ref": 2}, "time": 0.2, "orientToPath": false)"));
  Walk(Find("Marker"), Vector3(0, 0, 6), 1.0f);
  Frames(40);
  ExpectNear(PositionOf("Mover"), Vector3(5, 0, 6), "follows the marker");

  // With an offset: the marker's position plus the offset, each frame.
  Fresh();
  RunAction(Act("TweenMoveUpdate", R"("transformPosition": {"$ref": 2}, "vectorPosition": [0, 1, 0], "time": 0.2)"));
  Walk(Find("Marker"), Vector3(0, 0, 6), 1.0f);
  Frames(40);
  ExpectNear(PositionOf("Mover"), Vector3(5, 1, 6), "marker plus offset");

  // Rotate, scale and look followers, each towards an object that changes.
  struct Case {
    std::string action;
    std::string what;
  };
  for (const Case& c : std::vector<Case>{
           {Act("TweenRotateUpdate", R"("transformRotation": {"$ref": 2}, "time": 0.2)"), "rotation"},
           {Act("TweenScaleUpdate", R"("transformScale": {"$ref": 2}, "vectorScale": [1, 0, 0], "time": 0.2)"), "scale"},
           {Act("TweenLookUpdate", R"("transformTarget": {"$ref": 2}, "time": 0.2)"), "look"}}) {
    Fresh();
    RunAction(c.action);
    Frames(2);
    const auto marker = Find("Marker");
    marker->transform()->setEulerAngles(Vector3(0, 60, 0));
    marker->transform()->setLocalScale(Vector3(2, 2, 2));
    marker->transform()->setPosition(Vector3(0, 0, -5));
    Frames(40);
    const auto& t = *Find("Mover")->transform();
    if (c.what == "rotation") ExpectNear(t.eulerAngles(), Vector3(0, 60, 0), c.what);
    if (c.what == "scale") ExpectNear(t.localScale(), Vector3(3, 2, 2), c.what);
    if (c.what == "look") {
      EXPECT_NEAR(t.eulerAngles().y, 180.0f, 0.1f) << c.what;
    }
  }
}

TEST_F(TweenFollowControlActionsTest, LookUpdateWithNoTargetFacesTheOrigin) {
  RunAction(Act("TweenLookUpdate", R"("time": 0.2)"), R"("position": [5, 0, 0])");
  Frames(40);
  EXPECT_NEAR(Find("Mover")->transform()->eulerAngles().y, 270.0f, 0.1f);
}

TEST_F(TweenFollowControlActionsTest, AMissingTargetFinishesAtOnceAndALostOneStopsTheSteps) {
  Load({Object(1, "Mover", "M", R"({"GameObjectVariables": [{"Name": "who"}]})",
               R"({"Name": "Run", "Actions": [)" +
                   Act("TweenMoveUpdate", R"("gameObject": {"OwnerOption": 1, "GameObject": {"$var": "who"}},
                       "vectorPosition": [1, 0, 0])") +
                   R"(], "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Done"}]}, {"Name": "Done", "Actions": []})",
               {}, false)});
  Frames(2);
  EXPECT_EQ(ActiveState("Mover"), "Done");

  // The followed object's own target destroyed while the state runs: no step, no error.
  Fresh();
  RunAction(Act("TweenMoveUpdate", R"("gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 2}}, "vectorPosition": [1, 0, 0])"));
  Frames(2);
  engine::Object::Destroy(Find("Marker"));
  Frames(3);
  EXPECT_EQ(ActiveState("Mover"), "Run");
  for (const std::string& line : EngineLog()) EXPECT_EQ(line.find("[Error]"), std::string::npos) << line;
}

TEST_F(TweenFollowControlActionsTest, PauseAndResumeWithTheResetValuesActOnTheWholeScene) {
  Controls({{"PAUSE", Act("TweenPause")}, {"RESUME", Act("TweenResume")}});
  Walk(Find("A"), Vector3(2, 0, 0), 1.0f);
  Walk(Find("Other"), Vector3(0, 2, 0), 1.0f);
  Frames(3);
  Send("PAUSE");
  const Vector3 a = PositionOf("A"), other = PositionOf("Other");
  EXPECT_GT(a.x, 0.0f);
  Frames(5);
  EXPECT_EQ(PositionOf("A"), a);
  EXPECT_EQ(PositionOf("Other"), other);
  EXPECT_EQ(ActiveState("Control"), "Wait");
  Send("RESUME");
  Frames(12);
  ExpectNear(PositionOf("A"), Vector3(2, 0, 0));
  ExpectNear(PositionOf("Other"), Vector3(0, 2, 0));
}

TEST_F(TweenFollowControlActionsTest, ControlByKindNameAndObject) {
  // Each case: the action, then the tweens left on A, B and Other.
  struct Case {
    std::string what;
    std::string action;
    std::vector<int> left;  // A, B, Other
  };
  const std::string a = RefTo(2);
  const std::vector<Case> cases = {
      {"stop with the reset values stops everything", Act("TweenStop"), {0, 0, 0}},
      {"stop by id first, whatever the rest says",
       Act("TweenStop", R"("id": "walk", "kind": "scale", "inScene": true)"), {1, 0, 1}},
      {"an empty id stops the tweens named with the empty text", Act("TweenStop", R"("id": "")"), {2, 1, 0}},
      {"stop a kind in the scene", Act("TweenStop", R"("kind": "move", "inScene": true)"), {1, 0, 0}},
      {"stop a kind on an object", Act("TweenStop", R"("kind": "move", "gameObject": )" + a), {1, 1, 1}},
      {"... and its children",
       Act("TweenStop", R"("kind": "move", "includeChildren": true, "gameObject": )" + a), {1, 0, 1}},
      {"a kind on a missing object does nothing",
       Act("TweenStop", R"("kind": "move", "gameObject": {"OwnerOption": 1, "GameObject": {"$none": true}})"),
       {2, 1, 1}},
  };
  for (const Case& c : cases) {
    Fresh();
    Controls({{"GO", c.action}});
    // A: a move named "walk" and an unnamed scale; B: a move named "walk"; Other: a
    // move named with the empty text.
    Walk(Find("A"), Vector3(1, 0, 0), 5.0f, "walk");
    Kinetra::KinetraScaleTo(Find("A"), Vector3(2, 2, 2), 5.0f);
    Walk(Find("B"), Vector3(1, 0, 0), 5.0f, "walk");
    Walk(Find("Other"), Vector3(1, 0, 0), 5.0f, "");
    Frames(2);
    Send("GO");
    Frames(1);
    EXPECT_EQ((std::vector<int>{Count("A"), Count("B"), Count("Other")}), c.left) << c.what;
    EXPECT_EQ(ActiveState("Control"), "Wait") << c.what;
  }

  // Pause by kind on an object alone: its child's move goes on.
  Fresh();
  Controls({{"GO", Act("TweenPause", R"("kind": "move", "gameObject": )" + a)}});
  Walk(Find("A"), Vector3(1, 0, 0), 1.0f);
  Walk(Find("B"), Vector3(0, 1, 0), 1.0f);
  Frames(2);
  Send("GO");
  const Vector3 before = Find("A")->transform()->localPosition();
  const Vector3 child = Find("B")->transform()->localPosition();
  Frames(3);
  EXPECT_EQ(Find("A")->transform()->localPosition(), before);
  EXPECT_GT(Find("B")->transform()->localPosition().y, child.y);
}

}  // namespace
}  // namespace ludomat::testing
