// The game's scene components: the 4:3 viewport for each screen of the table, on a camera
// in a running scene, and the canvas bound to the tagged camera.

#include <cmath>

#include <gtest/gtest.h>

#include "actions/ActionLibrary.h"
#include "engine/player/Screen.h"
#include "engine/render/Camera.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/GameComponents.h"
#include "game/GameModule.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::game {
namespace {

// Puts the kit's types and the game's own into the registry through one function, which can then
// be installed as a single module.
void RegisterWithGame(engine::rt::TypeRegistry& reg) {
  actions::RegisterKitModuleWithActions(reg);
  RegisterGameTypes(reg);
}

class GameComponentsTest : public ludomat::testing::ActionTest {
 protected:
  void InstallModules() override {
    actions::InstallKitModulesWithActions();
    // The scenes below give game types in "$type" and the last test looks two up by name, so the
    // installed list has to contain RegisterGameTypes, which it does through RegisterWithGame.
    engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterWithGame});
  }
};

constexpr const char* kFitterScene = R"({"$type": "Scene", "name": "Fit", "objects": [
  {"$id": 1, "name": "Cam", "components": [
    {"$type": "UnityEngine.Camera", "$id": 2},
    {"$type": "ViewportAspectFitter", "$id": 3}]}]})";

TEST_F(GameComponentsTest, TheViewportFollowsTheScreenThroughTheTable) {
  struct Case {
    int width, height;
    float x, y, w, h;
    // Zero asks for exact equality of the whole rectangle; other values bound the error of each of
    // its four numbers.
    float tolerance;
  };
  // Above a ratio of 1.333 the width is 4/3 divided by the ratio; otherwise the height is the
  // ratio divided by 4/3. The rest is split evenly on both sides. 1136 x 640 is 1.775, so the
  // width is 0.7512 and x is (1 - 0.7512) / 2 = 0.1244. 768 x 1024 is 0.75, so the height is
  // 0.5625 and y is 0.21875.
  const Case cases[] = {
      // 1.3333334 takes the wide branch and fills the screen exactly.
      {1024, 768, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f},
      {2048, 1536, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f},
      {1136, 640, 0.1244f, 0.0f, 0.7512f, 1.0f, 1e-4f},
      {768, 1024, 0.0f, 0.21875f, 1.0f, 0.5625f, 1e-6f},
      // Between 1.333 and 4/3: a width just above 1, x just below 0.
      {13331, 10000, -0.0000875f, 0.0f, 1.000175f, 1.0f, 1e-6f},
      // Exactly 1.333 is not wider than the bound: bars top and bottom.
      {1333, 1000, 0.0f, 0.000125f, 1.0f, 0.99975f, 1e-6f},
  };
  // The scene is loaded once for all rows, so each row starts from the rectangle the row before
  // left behind and also shows that no earlier fit carries over.
  LoadScene(kFitterScene);
  const auto cam = engine::GameObject::Find("Cam")->GetComponent<engine::Camera>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    engine::Screen::SetResolution(c.width, c.height);
    // The component fits the camera while a frame runs, so the new resolution shows in the
    // rectangle only after this.
    Frames(1);
    const engine::Rect r = cam->rect();
    if (c.tolerance == 0.0f) {
      EXPECT_EQ(r, engine::Rect(c.x, c.y, c.w, c.h));
    } else {
      EXPECT_NEAR(r.x, c.x, c.tolerance);
      EXPECT_NEAR(r.y, c.y, c.tolerance);
      EXPECT_NEAR(r.width, c.w, c.tolerance);
      EXPECT_NEAR(r.height, c.h, c.tolerance);
    }
    // Fitting again at the same size sets the same rectangle.
    cam->gameObject()->GetComponent<ViewportAspectFitter>()->Fit();
    EXPECT_EQ(cam->rect(), r);
  }
  // The function needs no scene. The overshoot between 1.333 and 4/3 is kept as it is and not
  // clamped to the screen.
  EXPECT_LT(ViewportAspectFitter::ViewportFor(13331.0f / 10000.0f).x, 0.0f);
  EXPECT_GT(ViewportAspectFitter::ViewportFor(13331.0f / 10000.0f).width, 1.0f);
}

TEST_F(GameComponentsTest, AFitterWithoutACameraEndsItsMessageEveryFrame) {
  LoadScene(R"({"$type": "Scene", "name": "Fit", "objects": [
    {"$id": 1, "name": "Bare", "components": [{"$type": "ViewportAspectFitter", "$id": 2}]}]})");
  // Two frames tell a message that fails each time from a component that is switched off after its
  // first exception, which would log only one.
  Frames(2);
  std::size_t exceptions = 0;
  for (const auto& line : EngineLog())
    if (line.rfind("[Exception]", 0) == 0) ++exceptions;
  EXPECT_EQ(exceptions, 2u);
}

TEST_F(GameComponentsTest, TheBinderGivesTheTaggedCanvasTheTaggedCamera) {
  LoadScene(R"({"$type": "Scene", "name": "Bind", "tags": ["UICamera", "UICanvas"], "objects": [
    {"$id": 1, "name": "Main", "tag": "MainCamera", "components": [{"$type": "UnityEngine.Camera", "$id": 2}]},
    {"$id": 3, "name": "UiCam", "tag": "UICamera", "components": [{"$type": "UnityEngine.Camera", "$id": 4}]},
    {"$id": 5, "name": "Hud", "tag": "UICanvas", "components": [{"$type": "UnityEngine.Canvas", "$id": 6}]},
    {"$id": 7, "name": "Binder", "components": [{"$type": "CanvasWorldCameraBinder", "$id": 8}]}]})");
  const auto canvas = engine::GameObject::Find("Hud")->GetComponent<engine::Canvas>();
  // Loading alone binds nothing; the camera is set during the first frame.
  EXPECT_FALSE(canvas->worldCamera().exists());
  Frames(1);
  const auto uiCamera = engine::GameObject::Find("UiCam")->GetComponent<engine::Camera>();
  // The scene also holds a camera tagged MainCamera, listed first, so taking just the first camera
  // found would fail here.
  EXPECT_EQ(canvas->worldCamera(), uiCamera);
  const auto binder = engine::GameObject::Find("Binder")->GetComponent<CanvasWorldCameraBinder>();
  EXPECT_EQ(binder->camera, uiCamera);
  EXPECT_EQ(binder->canvas, canvas);
}

TEST_F(GameComponentsTest, ThePresetHolderStartsFromTheGamesData) {
  // Made directly and not loaded from a scene, so the values come from the class's own defaults.
  PresetArrayHolder holder;
  EXPECT_EQ(holder.values, (std::vector<std::int32_t>{3, 5, 8, 13, 21}));
  EXPECT_EQ(holder.label, "PRESETS");
  const auto* type = engine::rt::TypeRegistry::Instance().GetType("PresetArrayHolder");
  ASSERT_NE(type, nullptr);
  EXPECT_NE(engine::rt::TypeRegistry::Instance().GetType("EmptyRecord"), nullptr);
}

}  // namespace
}  // namespace ludomat::game
