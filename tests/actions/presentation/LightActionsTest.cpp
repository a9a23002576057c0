// Light and render-settings setters: what each writes, every frame or once.

#include <functional>

#include <gmock/gmock.h>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "tests/actions/presentation/PresentationTest.h"

namespace ludomat::testing {
namespace {

using engine::Color;
using engine::Light;
using engine::LightType;
using engine::RenderSettings;

// Loads JSON action lists into the machine of one object, runs a frame or a few, and reads the
// outcome back from that object's light or from the global render settings. LoadLit puts a
// directional light beside the machine and TheLight fetches it again; a test that wants no light
// calls Load directly. Reaching state Done shows that an action finished, while staying in Test
// shows that it keeps updating. A test that loads a second scene calls Restart and installs the
// modules again first, since SetUp ran only for the first.
class LightActionsTest : public PresentationTest {
 protected:
  // The component text ends in a comma because Load pastes it directly in front of the machine's
  // own component in the same JSON array.
  void LoadLit(const std::string& actions) {
    Load(actions, R"({"$type": "UnityEngine.Light", "type": "Directional"}, )");
  }
  engine::Ref<Light> TheLight() { return HostOf("Object").gameObject()->GetComponent<Light>(); }
};

TEST_F(LightActionsTest, EachSetterWritesItsProperty) {
  // Some rows pin limits: an intensity of -3 reads back as 0 and a spot angle of 500 as 179. Rows
  // without a value pin the action's default, such as 0.8 for the shadow strength.
  const struct {
    const char* action;
    std::function<bool(const Light&)> check;
  } cases[] = {
      {R"({"$type": "Ludomat.Actions.SetLightColor", "lightColor": [1, 0.5, 0, 1]})",
       [](const Light& l) { return l.color() == Color(1, 0.5f, 0, 1); }},
      {R"({"$type": "Ludomat.Actions.SetLightIntensity", "lightIntensity": 2.5})",
       [](const Light& l) { return l.intensity() == 2.5f; }},
      {R"({"$type": "Ludomat.Actions.SetLightIntensity", "lightIntensity": -3})",
       [](const Light& l) { return l.intensity() == 0.0f; }},
      {R"({"$type": "Ludomat.Actions.SetLightRange", "lightRange": 7})", [](const Light& l) { return l.range() == 7.0f; }},
      {R"({"$type": "Ludomat.Actions.SetLightSpotAngle", "lightSpotAngle": 500})",
       [](const Light& l) { return l.spotAngle() == 179.0f; }},
      {R"({"$type": "Ludomat.Actions.SetShadowStrength"})", [](const Light& l) { return l.shadowStrength() == 0.8f; }},
      {R"({"$type": "Ludomat.Actions.SetLightType"})", [](const Light& l) { return l.type() == LightType::Point; }},
      {R"({"$type": "Ludomat.Actions.SetLightType", "lightType": 0})",
       [](const Light& l) { return l.type() == LightType::Spot; }},
  };
  // A new engine for each row keeps a value written by one row from satisfying the check of the
  // next.
  for (const auto& c : cases) {
    Restart();
    InstallKitModulesWithTestActions();
    LoadLit(c.action);
    Frames(1);
    EXPECT_TRUE(c.check(*TheLight())) << c.action;
    EXPECT_EQ(ActiveState("Object"), "Done") << c.action;
  }
}

TEST_F(LightActionsTest, RenderSettingSetters) {
  const auto sky = engine::Material::Create("Sky");
  // A skybox is set beforehand, so that finding none at the end is the work of the action. The
  // variable "m" is not assigned in this test, which makes it the empty material.
  RenderSettings::setSkybox(sky);
  Load(R"({"$type": "Ludomat.Actions.EnableFog"}, {"$type": "Ludomat.Actions.SetFogColor", "fogColor": [0.1, 0.2, 0.3, 1]},
          {"$type": "Ludomat.Actions.SetFogDensity"}, {"$type": "Ludomat.Actions.SetAmbientLight"},
          {"$type": "Ludomat.Actions.SetFlareStrength", "flareStrength": 0.7},
          {"$type": "Ludomat.Actions.SetHaloStrength", "haloStrength": 0.9},
          {"$type": "Ludomat.Actions.SetSkybox", "skybox": {"$var": "m"}})");
  Frames(1);
  EXPECT_TRUE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::fogColor(), Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.5f);
  EXPECT_EQ(RenderSettings::ambientLight(), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_FLOAT_EQ(RenderSettings::flareStrength(), 0.7f);
  EXPECT_FLOAT_EQ(RenderSettings::haloStrength(), 0.9f);
  EXPECT_FALSE(RenderSettings::skybox().exists()) << "an empty material clears the skybox";
  EXPECT_EQ(ActiveState("Object"), "Done");
}

TEST_F(LightActionsTest, EveryFrameIntensityFollowsAnAnimatedVariable) {
  // The add stands before the setter, so the light takes the sum of the same frame; in the other
  // order it would trail the variable by one step.
  LoadLit(R"({"$type": "Ludomat.Actions.FloatAdd", "floatVariable": {"$var": "f"}, "amount": 1, "everyFrame": true},
             {"$type": "Ludomat.Actions.SetLightIntensity", "lightIntensity": {"$var": "f"}, "everyFrame": true})");
  for (int n = 1; n <= 4; ++n) {
    Frames(1);
    EXPECT_FLOAT_EQ(TheLight()->intensity(), Machine().GetFsmFloat("f")->Value) << "frame " << n;
  }
  // Four frames of adding 1 give at least 4, which rules out that both sides simply stayed at
  // zero.
  EXPECT_GE(TheLight()->intensity(), 4.0f);
}

TEST_F(LightActionsTest, WithoutALightTheSetterWarnsAndFinishesOrWarnsEachUpdate) {
  Load(R"({"$type": "Ludomat.Actions.SetLightColor"})");
  Frames(1);
  EXPECT_EQ(ActiveState("Object"), "Done");
  EXPECT_THAT(MachineMessagesOf("Object"), ::testing::Contains(::testing::HasSubstr("Light")));

  Restart();
  InstallKitModulesWithTestActions();
  Load(R"({"$type": "Ludomat.Actions.SetLightRange", "everyFrame": true})");
  Frames(3);
  EXPECT_EQ(ActiveState("Object"), "Test");
  const auto messages = MachineMessagesOf("Object");
  // With everyFrame the warning comes back on each update, so three frames give at least three
  // messages and the state is not left.
  EXPECT_GE(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& m) { return m.find("Light") != std::string::npos; }),
            3);
}

}  // namespace
}  // namespace ludomat::testing
