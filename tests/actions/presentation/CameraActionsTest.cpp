// Camera and effect actions in running machines: a 1024 x 768 screen, a main camera, a
// second camera, an object with a renderer and the on-screen GUI component, with the GUI
// event loop installed so that every frame's repaint fills the draw list. The clock runs
// at 4 or 32 frames per second, so frame times add up exactly.

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "core/Fsm.h"
#include "core/SimpleVariables.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIDrawList.h"
#include "engine/gui/GuiSystem.h"
#include "engine/player/Application.h"
#include "engine/player/Screen.h"
#include "engine/player/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/ActionUtil.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {
namespace {

using engine::Color;
using engine::Vector3;
using Events = std::vector<std::string>;

class CameraActionsTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    Prepare(32);
  }
  void Prepare(int frameRate) {
    InstallKitModulesWithTestActions();
    engine::GuiSystem::Install();
    engine::Application::setTargetFrameRate(frameRate);
    engine::Screen::SetResolution(1024, 768, false);
  }
  void Again(int frameRate = 32) {
    Restart();
    Prepare(frameRate);
  }

  // Objects: "Main" (camera tagged MainCamera at the origin looking along +z, unless
  // `withMain` is false), "Second" (a disabled camera, $id 4), "Target" (a renderer,
  // $id 6), "Gui" (the on-screen GUI component) and "Object" with machine "Test": state
  // Test holds the actions (after RecordEvents with `record`); FINISHED and DONE go to
  // Done, AGAIN back to Test. Variables: vector v, floats x y z, game object g, int i.
  void Load(const std::string& actions, bool record = false, bool withMain = true) {
    LoadScene(std::string(R"({"$type": "Scene", "name": "Test", "objects": [
      {"$id": 1, "name": "Main", "tag": ")") +
              (withMain ? "MainCamera" : "Untagged") + R"(", "components": [{"$type": "UnityEngine.Camera", "$id": 2}]},
      {"$id": 3, "name": "Second", "position": [0, 0, -5],
       "components": [{"$type": "UnityEngine.Camera", "$id": 4, "enabled": false}]},
      {"$id": 5, "name": "Target", "position": [0, 0, 5], "components": [{"$type": "UnityEngine.MeshRenderer", "$id": 6}]},
      {"$id": 7, "name": "Gui", "components": [{"$type": "Ludomat.LudomatGUI", "$id": 8}]},
      {"$id": 9, "name": "Object", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 10, "fsm":
        {"Name": "Test", "StartState": "Test", "Events": ["DONE", "AGAIN"],
         "Variables": {"Vector3Variables": [{"Name": "v"}],
                       "FloatVariables": [{"Name": "x"}, {"Name": "y"}, {"Name": "z"}],
                       "GameObjectVariables": [{"Name": "g"}], "IntVariables": [{"Name": "i"}]},
         "States": [{"Name": "Test", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Done"},
                                                     {"FsmEvent": "DONE", "ToState": "Done"}],
                     "Actions": [)" +
              (record ? std::string(R"({"$type": "Ludomat.Tests.RecordEvents"}, )") : std::string()) + actions +
              R"(]}, {"Name": "Done", "Transitions": [{"FsmEvent": "AGAIN", "ToState": "Test"}]}]}}]}]})");
  }
  Fsm& Machine() { return MachineOf("Object"); }
  static engine::Ref<engine::Camera> CameraOn(const char* name) {
    return engine::GameObject::Find(name)->GetComponent<engine::Camera>();
  }
  static engine::Ref<engine::Renderer> TargetRenderer() {
    return engine::GameObject::Find("Target")->GetComponent<engine::Renderer>();
  }
  // The textures drawn in the last repaint.
  static std::vector<engine::GUIDrawItem> Quads() {
    std::vector<engine::GUIDrawItem> out;
    for (const auto& item : engine::GUIDrawList::LastFrame())
      if (item.kind == engine::GUIDrawKind::Texture) out.push_back(item);
    return out;
  }
};

void ExpectColorNear(const Color& a, const Color& b) {
  EXPECT_NEAR(a.r, b.r, 1e-4f);
  EXPECT_NEAR(a.g, b.g, 1e-4f);
  EXPECT_NEAR(a.b, b.b, 1e-4f);
  EXPECT_NEAR(a.a, b.a, 1e-4f);
}

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// ---- fades --------------------------------------------------------------------------------

TEST_F(CameraActionsTest, FadeInDrawsAFullScreenQuadThatClearsAndThenFinishes) {
  Load(R"({"$type": "Ludomat.Actions.CameraFadeIn", "color": [1, 0, 0, 1], "time": 2, "finishEvent": "DONE"})");
  Frames(1);
  // The first repaint follows one update: 1/32 of the way.
  ASSERT_EQ(Quads().size(), 1u);
  ExpectColorNear(Quads()[0].color, Color::Lerp(Color(1, 0, 0, 1), Color::clear(), 1.0f / 64.0f));
  EXPECT_EQ(Quads()[0].rect, engine::Rect(0, 0, 1024, 768));
  EXPECT_EQ(Quads()[0].image, engine::Ref<engine::Texture>(ActionUtil::WhiteTexture()));
  EXPECT_EQ(engine::GUI::color(), Color::white());  // restored after drawing

  Frames(31);  // one second of two
  ASSERT_EQ(Quads().size(), 1u);
  ExpectColorNear(Quads()[0].color, Color(0.5f, 0, 0, 0.5f));

  Frames(32);  // exactly two seconds: not more than the time yet
  EXPECT_EQ(ActiveState("Object"), "Test");
  ExpectColorNear(Quads()[0].color, Color::clear());
  Frames(1);
  EXPECT_EQ(ActiveState("Object"), "Done");
  EXPECT_EQ(EventNamesOf("Object"), Events{"DONE"});
  EXPECT_TRUE(Quads().empty());
}

TEST_F(CameraActionsTest, FadeOutKeepsTheFullColourAndSendsItsEventInEveryLaterUpdate) {
  Load(R"({"$type": "Ludomat.Actions.CameraFadeOut", "color": [0, 0, 1, 1], "time": 0.25, "finishEvent": "OVER"})",
       true);
  Frames(4);
  ExpectColorNear(Quads().at(0).color, Color(0, 0, 0.5f, 0.5f));
  Frames(4);  // 0.25 s: not past the time
  EXPECT_TRUE(RecordEvents::NamesFor("Test").empty());
  Frames(3);
  EXPECT_EQ(RecordEvents::NamesFor("Test"), (Events{"OVER", "OVER", "OVER"}));
  EXPECT_EQ(ActiveState("Object"), "Test");
  ExpectColorNear(Quads().at(0).color, Color(0, 0, 1, 1));
}

TEST_F(CameraActionsTest, RealTimeEffectsRunWhileTheGameIsPaused) {
  struct Case {
    const char* name;
    std::string actions;
    bool advances;  // at time scale 0, after seven frames of a quarter second
  };
  for (const Case& c : std::vector<Case>{
           {"fade in, game time", R"({"$type": "Ludomat.Actions.CameraFadeIn", "time": 10})", false},
           {"fade in, real time", R"({"$type": "Ludomat.Actions.CameraFadeIn", "time": 10, "realTime": true})", true},
           {"fade out, real time", R"({"$type": "Ludomat.Actions.CameraFadeOut", "time": 10, "realTime": true})", true},
           {"blink, game time",
            R"({"$type": "Ludomat.Actions.Blink", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 5}},
                "startOn": true, "timeOn": 1})",
            false},
           {"blink, real time",
            R"({"$type": "Ludomat.Actions.Blink", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 5}},
                "startOn": true, "timeOn": 1, "realTime": true})",
            true},
           {"flicker, real time",
            R"({"$type": "Ludomat.Actions.Flicker", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 5}},
                "frequency": 1, "amountOn": 0, "realTime": true})",
            true},
       }) {
    SCOPED_TRACE(c.name);
    Again(4);
    Load(c.actions);
    engine::Time::setTimeScale(0.0f);
    Frames(7);  // more than a second of the kit clock
    const bool fade = c.actions.find("Fade") != std::string::npos;
    if (fade) {
      const float alpha = Quads().at(0).color.a;
      // Fade in clears from alpha 1; fade out covers from alpha 0.
      const bool fadeIn = c.actions.find("FadeIn") != std::string::npos;
      EXPECT_EQ(fadeIn ? alpha < 1.0f : alpha > 0.0f, c.advances) << alpha;
    } else {
      EXPECT_EQ(!TargetRenderer()->enabled(), c.advances);
    }
  }
}

// ---- conversions --------------------------------------------------------------------------

TEST_F(CameraActionsTest, ScreenToWorldPointScalesNormalisedInputAndOverridesAxes) {
  // Screen x 0.5 of 1024 pixels is 512: the world point lies on the camera's axis
  // horizontally; screen z is the distance in front of the camera.
  Load(R"({"$type": "Ludomat.Actions.ScreenToWorldPoint", "screenVector": [0.1, 0.5, 9], "screenX": 0.5,
           "screenZ": 4, "normalized": true, "storeWorldVector": {"$var": "v"}, "storeWorldX": {"$var": "x"},
           "storeWorldZ": {"$var": "z"}},
          {"$type": "Ludomat.Actions.WorldToScreenPoint", "worldPosition": {"$var": "v"},
           "storeScreenPoint": {"$var": "v"}, "storeScreenY": {"$var": "y"}})");
  Frames(1);
  EXPECT_NEAR(Machine().GetFsmFloat("x")->Value, 0.0f, 1e-5f);
  EXPECT_NEAR(Machine().GetFsmFloat("z")->Value, 4.0f, 1e-4f);
  ExpectNear(Machine().GetFsmVector3("v")->Value, Vector3(512, 384, 4), 1e-2f);
  EXPECT_NEAR(Machine().GetFsmFloat("y")->Value, 384.0f, 1e-2f);
  EXPECT_EQ(ActiveState("Object"), "Done");
}

TEST_F(CameraActionsTest, WorldToScreenPointNormalisedKeepsTheDepthAndFollowsEveryFrame) {
  Load(R"({"$type": "Ludomat.Actions.WorldToScreenPoint", "worldPosition": [0, 0, 6], "worldX": {"$var": "x"},
           "normalize": true, "storeScreenPoint": {"$var": "v"}, "storeScreenX": {"$var": "y"}, "everyFrame": true})");
  Frames(1);
  ExpectNear(Machine().GetFsmVector3("v")->Value, Vector3(0.5f, 0.5f, 6), 1e-5f);
  // A point at the right edge of the view at that depth.
  const engine::Ref<engine::Camera> main = CameraOn("Main");
  Machine().GetFsmFloat("x")->Value = main->ViewportToWorldPoint({1, 0.5f, 6}).x;
  Frames(1);
  ExpectNear(Machine().GetFsmVector3("v")->Value, Vector3(1, 0.5f, 6), 1e-4f);
  EXPECT_NEAR(Machine().GetFsmFloat("y")->Value, 1.0f, 1e-4f);
  EXPECT_EQ(ActiveState("Object"), "Test");
}

TEST_F(CameraActionsTest, ConversionsWithoutAMainCameraLogAnErrorAndFinish) {
  for (const char* action :
       {R"({"$type": "Ludomat.Actions.ScreenToWorldPoint", "storeWorldVector": {"$var": "v"}, "everyFrame": true})",
        R"({"$type": "Ludomat.Actions.WorldToScreenPoint", "storeScreenPoint": {"$var": "v"}, "everyFrame": true})"}) {
    SCOPED_TRACE(action);
    Again();
    Load(action, false, false);
    Frames(1);
    EXPECT_EQ(ActiveState("Object"), "Done");
    EXPECT_THAT(MachineMessagesOf("Object"), ::testing::Contains(::testing::HasSubstr("No main camera")));
    EXPECT_EQ(Machine().GetFsmVector3("v")->Value, Vector3::zero());
  }
}

// ---- main camera and switching ------------------------------------------------------------

TEST_F(CameraActionsTest, GetAndSetMainCameraMoveTheTag) {
  Load(R"({"$type": "Ludomat.Actions.SetMainCamera", "gameObject": {"$ref": 3}},
          {"$type": "Ludomat.Actions.GetMainCamera", "storeGameObject": {"$var": "g"}})");
  CameraOn("Second")->setEnabled(true);
  Frames(1);
  EXPECT_EQ(engine::GameObject::Find("Main")->tag(), "Untagged");
  EXPECT_EQ(engine::GameObject::Find("Second")->tag(), "MainCamera");
  EXPECT_EQ(Machine().GetFsmGameObject("g")->Value, engine::GameObject::Find("Second"));

  Again();
  Load(R"({"$type": "Ludomat.Actions.GetMainCamera", "storeGameObject": {"$var": "g"}})", false, false);
  Machine().GetFsmGameObject("g")->Value = engine::GameObject::Find("Main");
  Frames(1);
  EXPECT_FALSE(Machine().GetFsmGameObject("g")->Value.exists());
}

TEST_F(CameraActionsTest, CutToCameraSwitchesTagsAndCutsBackOnExit) {
  Load(R"({"$type": "Ludomat.Actions.CutToCamera", "camera": {"$ref": 4}, "cutBackOnExit": true},
          {"$type": "Ludomat.Actions.Wait", "time": 0.5, "finishEvent": "DONE"})");
  Frames(1);
  EXPECT_FALSE(CameraOn("Main")->enabled());
  EXPECT_TRUE(CameraOn("Second")->enabled());
  EXPECT_EQ(engine::GameObject::Find("Second")->tag(), "MainCamera");
  EXPECT_EQ(engine::GameObject::Find("Main")->tag(), "MainCamera");  // the old camera keeps its tag
  EXPECT_EQ(engine::Camera::main(), CameraOn("Second"));
  Frames(16);
  EXPECT_EQ(ActiveState("Object"), "Done");
  EXPECT_TRUE(CameraOn("Main")->enabled());
  EXPECT_FALSE(CameraOn("Second")->enabled());
  EXPECT_EQ(engine::GameObject::Find("Second")->tag(), "MainCamera");  // tags are not changed back

  // Without cut back, and without making it main.
  Again();
  Load(R"({"$type": "Ludomat.Actions.CutToCamera", "camera": {"$ref": 4}, "makeMainCamera": false})");
  Frames(2);
  EXPECT_EQ(ActiveState("Object"), "Done");
  EXPECT_TRUE(CameraOn("Second")->enabled());
  EXPECT_EQ(engine::GameObject::Find("Second")->tag(), "Untagged");
  EXPECT_FALSE(engine::Camera::main().exists());

  // No camera: an error, and the state stays.
  Again();
  Load(R"({"$type": "Ludomat.Actions.CutToCamera"})");
  Frames(3);
  EXPECT_EQ(ActiveState("Object"), "Test");
  EXPECT_TRUE(CameraOn("Main")->enabled());
  EXPECT_THAT(MachineMessagesOf("Object"), ::testing::Contains(::testing::HasSubstr("No camera")));

  // An entry that did not cut does not cut back to the camera of an earlier entry.
  Again();
  Load(R"({"$type": "Ludomat.Actions.CutToCamera", "camera": {"$ref": 4}, "cutBackOnExit": true},
          {"$type": "Ludomat.Actions.Wait", "time": 10})");
  Frames(1);
  Machine().Event("DONE");
  EXPECT_TRUE(CameraOn("Main")->enabled());
  engine::Object::DestroyImmediate(CameraOn("Second"));
  Machine().Event("AGAIN");
  EXPECT_EQ(ActiveState("Object"), "Test");
  CameraOn("Main")->setEnabled(false);
  Machine().Event("DONE");
  EXPECT_FALSE(CameraOn("Main")->enabled());
}

// ---- camera setters -----------------------------------------------------------------------

TEST_F(CameraActionsTest, CullingMaskFromLayers) {
  struct Case {
    const char* layers;
    bool invert;
    int mask;
  };
  for (const Case& c : std::vector<Case>{
           {"[]", false, -5},
           {"[0, 3]", false, 9},
           {"[33]", false, 2},
           {"[0]", true, ~1},
           {"[{\"$var\": \"i\"}]", false, 1},
       }) {
    SCOPED_TRACE(c.layers);
    Again();
    Load(std::string(R"({"$type": "Ludomat.Actions.SetCameraCullingMask", "gameObject": {"OwnerOption": 1,
                         "GameObject": {"$ref": 1}}, "cullingMask": )") +
         c.layers + ", \"invertMask\": " + (c.invert ? "true" : "false") + "}");
    Frames(1);
    EXPECT_EQ(CameraOn("Main")->cullingMask(), c.mask);
  }
}

TEST_F(CameraActionsTest, BackgroundColourAndFieldOfViewFollowTheirVariablesEveryFrame) {
  Load(R"({"$type": "Ludomat.Actions.SetBackgroundColor", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 1}},
           "backgroundColor": [0.25, 0.5, 1, 1], "everyFrame": true},
          {"$type": "Ludomat.Actions.SetCameraFOV", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 1}},
           "fieldOfView": {"$var": "x"}, "everyFrame": true},
          {"$type": "Ludomat.Actions.SetCameraFOV", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 5}}})");
  Machine().GetFsmFloat("x")->Value = 30.0f;
  Frames(1);
  EXPECT_EQ(CameraOn("Main")->backgroundColor(), Color(0.25f, 0.5f, 1, 1));
  EXPECT_EQ(CameraOn("Main")->fieldOfView(), 30.0f);
  Machine().GetFsmFloat("x")->Value = 90.0f;
  Frames(1);
  EXPECT_EQ(CameraOn("Main")->fieldOfView(), 90.0f);
  // The object without a camera is reported once, at its one lookup.
  EXPECT_EQ(MachineMessagesOf("Object").size(), 1u);
  EXPECT_THAT(MachineMessagesOf("Object"), ::testing::Each(::testing::HasSubstr("Target")));
}

// ---- effects ------------------------------------------------------------------------------

TEST_F(CameraActionsTest, BlinkSwitchesOffAfterTimeOnAndBackAfterTimeOff) {
  Again(4);  // frame time 0.25 s
  Load(R"({"$type": "Ludomat.Actions.Blink", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 5}},
           "timeOn": 0.5, "timeOff": 0.25, "startOn": true})");
  std::string seen;
  for (int i = 0; i < 9; ++i) {
    Frames(1);
    seen += TargetRenderer()->enabled() ? '+' : '-';
  }
  // On at entry (the first update is the first frame's): off in the third update after
  // that, on in the second after that.
  EXPECT_EQ(seen, "++--+++--");
  EXPECT_EQ(ActiveState("Object"), "Test");

  // The whole object, starting off; left as it was when the state is left.
  Again(4);
  Load(R"({"$type": "Ludomat.Actions.Blink", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 5}},
           "rendererOnly": false},
          {"$type": "Ludomat.Actions.Wait", "time": 0.25, "finishEvent": "DONE"})");
  const auto target = engine::GameObject::Find("Target");
  Frames(2);
  EXPECT_EQ(ActiveState("Object"), "Done");
  EXPECT_FALSE(target->activeSelf());
}

TEST_F(CameraActionsTest, FlickerDrawsOnlyAfterTheFrequencyAndFollowsTheAmount) {
  for (const float amount : {0.0f, 1.5f}) {
    SCOPED_TRACE(amount);
    Again(4);
    Load(R"({"$type": "Ludomat.Actions.Flicker", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 5}},
             "frequency": 0.5, "amountOn": )" +
         std::to_string(amount) + "}");
    const auto renderer = TargetRenderer();
    std::string seen;
    for (int i = 0; i < 7; ++i) {
      renderer->setEnabled(amount == 0.0f);  // the opposite of what a draw sets
      Frames(1);
      seen += renderer->enabled() == (amount == 0.0f) ? '.' : 'x';
    }
    // 0.75 s is more than the frequency; 0.5 s is not.
    EXPECT_EQ(seen, "..x..x.");
  }
}

}  // namespace
}  // namespace ludomat::testing
