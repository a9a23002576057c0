// The transform actions in running machines. The world: Parent at (10, 0, 0) turned 90
// degrees about Y and scaled 2, its Child at local (1, 0, 0), so at world (10, 0, -2);
// Goal at (0, 0, 10). The machine under test lives on Brain at the origin.
// Readers and setters run as tables of cases in both spaces; the movers and smooth
// turners run over frames until they reach their targets.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/SimpleVariables.h"
#include "engine/math/Quaternion.h"
#include "engine/player/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

bool Near(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) { return (a - b).magnitude() <= tolerance; }

std::string Text(const Vector3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

struct Case {
  const char* name;
  std::string action;
  std::function<void(class TransformActionsTest&)> check;
  int frames = 1;
};

class TransformActionsTest : public ActionTest {
 public:
  void SetUp() override {
    ActionTest::SetUp();
    InstallKitModulesWithTestActions();
  }

  // Variables: vectors `v`, `w`; floats `f`, `fx`, `fy`, `fz`; quaternion `q`; game
  // objects `child` (Child), `goal` (Goal), `parent` (Parent).
  void Load(const std::string& actions, const std::string& brainPose = R"("position": [0, 0, 0])") {
    const std::string scene = R"({"$type": "Scene", "name": "World", "objects": [
      {"$id": 1, "name": "Brain", )" + brainPose + R"(, "components": [{"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm":
        {"Name": "Test", "StartState": "Test",
         "Variables": {"Vector3Variables": [{"Name": "v"}, {"Name": "w"}],
                       "FloatVariables": [{"Name": "f"}, {"Name": "fx"}, {"Name": "fy"}, {"Name": "fz"}],
                       "QuaternionVariables": [{"Name": "q"}],
                       "GameObjectVariables": [{"Name": "child", "Value": {"$ref": 4}}, {"Name": "goal", "Value": {"$ref": 5}},
                                               {"Name": "parent", "Value": {"$ref": 3}}]},
         "States": [{"Name": "Test", "Actions": [{"$type": "Ludomat.Tests.RecordEvents"}, )" + actions + R"(]}]}}]},
      {"$id": 3, "name": "Parent", "position": [10, 0, 0], "euler": [0, 90, 0], "scale": [2, 2, 2]},
      {"$id": 4, "name": "Child", "parent": 3, "position": [1, 0, 0]},
      {"$id": 5, "name": "Goal", "position": [0, 0, 10]}
    ]})";
    ASSERT_FALSE(LoadScene(scene).empty());
  }

  void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Load(c.action);
      Frames(c.frames);
      c.check(*this);
      Restart();
      InstallKitModulesWithTestActions();
    }
  }

  Fsm& Machine() { return MachineOf("Brain"); }
  Vector3 V(const char* name) { return Machine().GetFsmVector3(name)->Value; }
  float F(const char* name) { return Machine().GetFsmFloat(name)->Value; }
  static Transform& T(const char* name) { return *GameObject::Find(name)->transformPtr(); }
  FsmStateAction& Tested(std::size_t index = 1) { return *Machine().GetState("Test")->GetActions().at(index); }
  std::vector<std::string> Seen() const { return RecordEvents::NamesFor("Test"); }
};

constexpr const char* kChild = R"("target": {"OwnerOption": 1, "GameObject": {"$var": "child"}})";

std::string With(const char* type, const std::string& rest) {
  return std::string(R"({"$type": "Ludomat.Actions.)") + type + R"(", )" + kChild + (rest.empty() ? "" : ", ") + rest + "}";
}

TEST_F(TransformActionsTest, ReadersInWorldAndLocalSpace) {
  RunCases({
      {"GetPosition world, with components", With("GetPosition", R"("vector": {"$var": "v"}, "x": {"$var": "fx"},
           "y": {"$var": "fy"}, "z": {"$var": "fz"})"),
       [](TransformActionsTest& t) {
         EXPECT_TRUE(Near(t.V("v"), {10, 0, -2})) << Text(t.V("v"));
         EXPECT_NEAR(t.F("fx"), 10.0f, 1e-4f);
         EXPECT_NEAR(t.F("fz"), -2.0f, 1e-4f);
       }},
      {"GetPosition self", With("GetPosition", R"("vector": {"$var": "v"}, "space": "Self")"),
       [](TransformActionsTest& t) { EXPECT_TRUE(Near(t.V("v"), {1, 0, 0})); }},
      {"GetRotation world and self", With("GetRotation", R"("eulerAngles": {"$var": "v"}, "quaternion": {"$var": "q"})") +
                                         ", " + With("GetRotation", R"("eulerAngles": {"$var": "w"}, "space": 1)"),
       [](TransformActionsTest& t) {
         EXPECT_TRUE(Near(t.V("v"), {0, 90, 0}, 1e-3f)) << Text(t.V("v"));
         EXPECT_LT(Quaternion::Angle(t.Machine().GetFsmQuaternion("q")->Value, Quaternion::Euler(0, 90, 0)), 0.01f);
         EXPECT_TRUE(Near(t.V("w"), {0, 0, 0}, 1e-3f)) << Text(t.V("w"));
       }},
      {"GetScale world (lossy) and self", With("GetScale", R"("vector": {"$var": "v"})") + ", " +
                                              With("GetScale", R"("vector": {"$var": "w"}, "space": 1)"),
       [](TransformActionsTest& t) {
         EXPECT_TRUE(Near(t.V("v"), {2, 2, 2}));
         EXPECT_TRUE(Near(t.V("w"), {1, 1, 1}));
       }},
      {"TransformPoint and InverseTransformPoint round trip through the parent",
       With("TransformPoint", R"("localPosition": [0, 0, 1], "storeResult": {"$var": "v"})") + ", " +
           With("InverseTransformPoint", R"("worldPosition": {"$var": "v"}, "storeResult": {"$var": "w"})"),
       [](TransformActionsTest& t) {
         // Local +Z of Child is world +X, scaled 2 by the parent.
         EXPECT_TRUE(Near(t.V("v"), {12, 0, -2})) << Text(t.V("v"));
         EXPECT_TRUE(Near(t.V("w"), {0, 0, 1})) << Text(t.V("w"));
       }},
      {"TransformDirection turns without scaling, InverseTransformDirection turns back",
       With("TransformDirection", R"("localDirection": [0, 0, 1], "storeResult": {"$var": "v"})") + ", " +
           With("InverseTransformDirection", R"("worldDirection": [1, 0, 0], "storeResult": {"$var": "w"})"),
       [](TransformActionsTest& t) {
         EXPECT_TRUE(Near(t.V("v"), {1, 0, 0})) << Text(t.V("v"));
         EXPECT_TRUE(Near(t.V("w"), {0, 0, 1})) << Text(t.V("w"));
       }},
      {"GetDistance and GetAngleToTarget", With("GetDistance", R"("otherObject": {"$var": "goal"}, "storeResult": {"$var": "f"})") +
                                               R"(, {"$type": "Ludomat.Actions.GetAngleToTarget", "targetObject": {"$var": "goal"},
                                                     "storeAngle": {"$var": "fx"}},
                                                  {"$type": "Ludomat.Actions.GetAngleToTarget", "targetPosition": [5, 7, 0],
                                                     "storeAngle": {"$var": "fy"}})",
       [](TransformActionsTest& t) {
         EXPECT_NEAR(t.F("f"), std::sqrt(100.0f + 144.0f), 1e-3f);
         EXPECT_NEAR(t.F("fx"), 0.0f, 1e-3f);   // Goal lies straight ahead of Brain
         EXPECT_NEAR(t.F("fy"), 90.0f, 1e-3f);  // a point to the side, its height ignored
       }},
  });
}

TEST_F(TransformActionsTest, SettersInWorldAndLocalSpace) {
  RunCases({
      {"SetPosition self by default", With("SetPosition", R"("vector": [0, 0, 1])"),
       [](TransformActionsTest&) { EXPECT_TRUE(Near(T("Child").position(), {12, 0, 0})); }},
      {"SetPosition world", With("SetPosition", R"("vector": [1, 2, 3], "space": 0)"),
       [](TransformActionsTest&) {
         EXPECT_TRUE(Near(T("Child").position(), {1, 2, 3}));
         EXPECT_TRUE(Near(T("Child").localPosition(), T("Parent").InverseTransformPoint({1, 2, 3})));
       }},
      {"SetPosition with only y moves vertically", With("SetPosition", R"("y": 7, "space": 0)"),
       [](TransformActionsTest&) { EXPECT_TRUE(Near(T("Child").position(), {10, 7, -2})) << Text(T("Child").position()); }},
      {"SetPosition in late update works there once", With("SetPosition", R"("vector": [0, 3, 0], "lateUpdate": true)"),
       [](TransformActionsTest& t) {
         EXPECT_TRUE(Near(T("Child").localPosition(), {0, 3, 0}));
         EXPECT_TRUE(t.Tested().Finished);
       }},
      {"SetRotation world from Euler angles, one axis replaced",
       With("SetRotation", R"("eulerAngles": [0, 0, 30], "y": 45)"),
       [](TransformActionsTest&) { EXPECT_TRUE(Near(T("Child").eulerAngles(), {0, 45, 30}, 1e-3f)); }},
      {"SetRotation self from a quaternion", With("SetRotation", R"("quaternion": [0, 0.70710677, 0, 0.70710677], "space": 1)"),
       [](TransformActionsTest&) {
         EXPECT_TRUE(Near(T("Child").localEulerAngles(), {0, 90, 0}, 1e-3f));
         EXPECT_TRUE(Near(T("Child").eulerAngles(), {0, 180, 0}, 1e-3f));
       }},
      {"SetScale is always local; with late update and no every frame it works on entry",
       With("SetScale", R"("vector": [3, 3, 3], "z": 1, "lateUpdate": true)"),
       [](TransformActionsTest&) {
         EXPECT_TRUE(Near(T("Child").localScale(), {3, 3, 1}));
         EXPECT_TRUE(Near(T("Child").lossyScale(), {6, 6, 2}));
       }},
      {"SetRandomRotation: whole degrees below 360 on the chosen axes", With("SetRandomRotation", R"("y": false)"),
       [](TransformActionsTest&) {
         const Vector3 e = T("Child").localEulerAngles();
         for (float a : {e.x, e.z}) {
           EXPECT_NEAR(a, std::round(a), 2e-3f);
           EXPECT_LT(a, 360.0f);
         }
       }},
      {"LookAt turns +Z to the target, level with keep vertical",
       R"({"$type": "Ludomat.Actions.LookAt", "targetPosition": [10, 5, 0]})",
       [](TransformActionsTest& t) {
         EXPECT_TRUE(Near(T("Brain").forward(), {1, 0, 0}));
         EXPECT_FALSE(t.Tested().Finished);
       }},
      {"LookAt2d to the right, above, above with an offset",
       R"({"$type": "Ludomat.Actions.LookAt2d", "vector2Target": [0, 4], "rotationOffset": 90, "everyFrame": false},
          {"$type": "Ludomat.Actions.LookAt2d", "target": {"OwnerOption": 1, "GameObject": {"$var": "goal"}},
           "vector2Target": [0, 20], "vector3Target": [0, 0, 10], "everyFrame": false})",
       [](TransformActionsTest&) {
         EXPECT_NEAR(T("Brain").eulerAngles().z, 0.0f, 1e-3f);
         EXPECT_NEAR(T("Goal").eulerAngles().z, 90.0f, 1e-3f);
       }},
  });
}

TEST_F(TransformActionsTest, RotateAndTranslateRepeatInTheirPass) {
  // Rotate with the defaults turns 90 degrees about its own y every frame; per second, 90
  // degrees per second of game time.
  Load(R"({"$type": "Ludomat.Actions.Rotate", "y": 90})");
  Frames(1);
  EXPECT_TRUE(Near(T("Brain").eulerAngles(), {0, 90, 0}, 1e-3f));
  Frames(1);
  EXPECT_TRUE(Near(T("Brain").eulerAngles(), {0, 180, 0}, 1e-3f));
  Restart();
  InstallKitModulesWithTestActions();
  Load(R"({"$type": "Ludomat.Actions.Rotate", "y": 90, "perSecond": true})");
  Frames(15);  // half a second at 30 frames a second
  EXPECT_NEAR(T("Brain").eulerAngles().y, 45.0f, 1e-2f);
  Restart();
  InstallKitModulesWithTestActions();

  // Translate in fixed update moves 0.02 x speed per physics step, and only then; the
  // machine gets fixed updates because the action asks for them in its preprocess hook.
  Load(R"({"$type": "Ludomat.Actions.Translate", "z": 5, "fixedUpdate": true})");
  EXPECT_TRUE(Machine().HandleFixedUpdate);
  int steps = 0;
  float previous = T("Brain").position().z;
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    const float now = T("Brain").position().z;
    const float moved = now - previous;
    // Each frame holds one or two fixed steps of 0.02 s (a frame is 1/30 s).
    const float perStep = 0.02f * 5.0f;
    const int stepsThisFrame = static_cast<int>(std::lround(moved / perStep));
    EXPECT_NEAR(moved, stepsThisFrame * perStep, 1e-4f) << "frame " << frame;
    steps += stepsThisFrame;
    previous = now;
  }
  EXPECT_NEAR(T("Brain").position().z, steps * 0.1f, 1e-3f);
  EXPECT_GE(steps, 49);
  EXPECT_LE(steps, 51);
  Restart();
  InstallKitModulesWithTestActions();

  // Chosen for the fixed update and not repeated: one fixed step, then finished.
  Load(R"({"$type": "Ludomat.Actions.Translate", "vector": [1, 0, 0], "perSecond": false, "everyFrame": false,
           "fixedUpdate": true, "space": "World"})");
  Frames(5);
  EXPECT_TRUE(Near(T("Brain").position(), {1, 0, 0}));
  EXPECT_TRUE(Tested().Finished);
}

TEST_F(TransformActionsTest, MoversAndSmoothTurnersReachTheirTargetsAndSendTheirFinishEvent) {
  // MoveTowards at 10 units a second reaches a target 5 units away within half a second
  // and sends its event once, within the finish distance.
  Load(R"({"$type": "Ludomat.Actions.MoveTowards", "targetObject": {"$var": "goal"}, "finishDistance": 0.01,
           "finishEvent": "ARRIVED"})",
       R"("position": [0, 0, 5])");
  Frames(16);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"ARRIVED"}));
  EXPECT_TRUE(Near(T("Brain").position(), {0, 0, 10}));
  EXPECT_TRUE(Tested().Finished);
  Restart();
  InstallKitModulesWithTestActions();

  // SmoothLookAt turns towards Parent's position and, once within a degree, sends its
  // event every frame without finishing.
  Load(R"({"$type": "Ludomat.Actions.SmoothLookAt", "targetObject": {"$var": "parent"}, "finishEvent": "FACING"})");
  Frames(60);
  EXPECT_LT(Vector3::Angle(T("Brain").forward(), {1, 0, 0}), 1.0f);
  const auto seen = Seen();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_LT(seen.size(), 60u);  // not from the first frame on
  Frames(3);
  EXPECT_EQ(Seen().size(), seen.size() + 3);
  EXPECT_FALSE(Tested().Finished);
  Restart();
  InstallKitModulesWithTestActions();

  // SmoothLookAtDirection with a zero direction sends its event on the first frame.
  Load(R"({"$type": "Ludomat.Actions.SmoothLookAtDirection", "targetDirection": [0, 0, 0], "finishEvent": "DONE",
           "finish": true})");
  Frames(1);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"DONE"}));
  EXPECT_TRUE(Tested().Finished);
  Restart();
  InstallKitModulesWithTestActions();

  // SmoothFollow settles behind Goal (which faces +Z) at the distance and above it at the
  // height, looking at it.
  Load(R"({"$type": "Ludomat.Actions.SmoothFollow", "targetObject": {"$var": "goal"}, "distance": 4, "height": 3})",
       R"("position": [20, 0, 0])");
  Frames(300);
  EXPECT_TRUE(Near(T("Brain").position(), {0, 3, 6}, 1e-2f)) << Text(T("Brain").position());
  EXPECT_LT(Vector3::Angle(T("Brain").forward(), T("Goal").position() - T("Brain").position()), 0.1f);
}

TEST_F(TransformActionsTest, MoveObjectEndsExactlyOnTheDestinationCapturedAtEntry) {
  // Goal walks away during the move; Brain still lands where Goal was at entry, and
  // finishes with its event one frame after the ease ended.
  Load(R"({"$type": "Ludomat.Actions.MoveObject", "time": 1, "easeType": "easeInOutQuad", "finishEvent": "MOVED",
           "destination": {"$var": "goal"}},
          {"$type": "Ludomat.Actions.Translate", "target": {"OwnerOption": 1, "GameObject": {"$var": "goal"}}, "x": 3})",
       R"("position": [0, 1, 0])");
  std::vector<Vector3> path;
  for (int frame = 0; frame < 40 && !Tested().Finished; ++frame) {
    Frames(1);
    path.push_back(T("Brain").position());
  }
  ASSERT_TRUE(Tested().Finished);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"MOVED"}));
  const Vector3 end = T("Brain").position();  // exactly, not nearly
  EXPECT_EQ(end.x, 0.0f);
  EXPECT_EQ(end.y, 0.0f);
  EXPECT_EQ(end.z, 10.0f);
  ASSERT_GE(path.size(), 3u);
  EXPECT_EQ(path[path.size() - 2].z, path.back().z);  // the finishing frame moves nothing
  EXPECT_GT(T("Goal").position().x, 2.0f);
  // On the way it passed between the two ends.
  EXPECT_GT(path[path.size() / 2].z, 2.0f);
  EXPECT_LT(path[path.size() / 2].z, 8.0f);
}

}  // namespace
}  // namespace ludomat::testing
