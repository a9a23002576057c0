// The pictures the presentation actions change, drawn by the rasteriser and compared with
// stored images: a lit cube and sphere with two materials under a directional light and
// fog (set by the render-settings actions), again after a light-colour action; a sprite
// with a UI image and text over it. Regenerate after an intended change of the drawing:
//   LUDOMAT_UPDATE_GOLDEN=1 <build dir>/tests/ludomat_actions_tests --gtest_filter='PresentationGolden*'

#include <gtest/gtest.h>

#include "engine/player/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/Rasteriser.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "tests/actions/presentation/GoldenCompare.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {
namespace {

using engine::Color;

// Draws whole scenes with the rasteriser and compares the captured screen with stored images. Each
// test loads a scene, attaches the materials or sprite that the scene text leaves out, runs a
// frame and only then captures. In the lit scene a state machine sets fog, ambient light and light
// colour through actions, so a change in those actions shows up in the pictures. The resolution is
// fixed in SetUp, because the stored images and the pixel rectangles of the UI depend on it.
class PresentationGoldenTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    InstallKitModulesWithTestActions();
    engine::Screen::SetResolution(160, 120, false);
  }
  static engine::Ref<engine::Texture2D> Checker(Color a, Color b) {
    auto tex = engine::Texture2D::Create(4, 4, engine::TextureFormat::RGBA32, false);
    // Point filtering keeps the edges between texels hard, so the squares do not blend into each
    // other.
    tex->setFilterMode(engine::FilterMode::Point);
    // An odd sum of x and y takes the first colour: (0, 0) gets b, (1, 0) gets a, and each colour
    // fills 8 of the 16 texels.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, (x + y) % 2 ? a : b);
    tex->Apply();
    return tex;
  }
};

// The machine sits on "Director", so the light action in Warm names its target by reference to id
// 3, the sun; a new id there needs the same change in the reference. Foggy is left only through
// WARM, which lets the test capture the first look before it asks for the second.
constexpr const char* kLitScene = R"({"$type": "Scene", "name": "Lit", "objects": [
  {"$id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 1.4, -3.6], "euler": [14, 0, 0],
   "components": [{"$type": "UnityEngine.Camera", "backgroundColor": [0.2, 0.3, 0.4, 1]}]},
  {"$id": 3, "name": "Sun", "euler": [50, -30, 0],
   "components": [{"$type": "UnityEngine.Light", "type": "Directional", "intensity": 1}]},
  {"$id": 4, "name": "Cube", "position": [-0.9, 0, 0], "euler": [20, 35, 0],
   "components": [{"$type": "UnityEngine.MeshFilter", "primitive": 3}, {"$type": "UnityEngine.MeshRenderer"}]},
  {"$id": 5, "name": "Sphere", "position": [1.2, 0, 2], "scale": [1.5, 1.5, 1.5],
   "components": [{"$type": "UnityEngine.MeshFilter", "primitive": 0}, {"$type": "UnityEngine.MeshRenderer"}]},
  {"$id": 6, "name": "Director", "components": [{"$type": "Ludomat.LudomatFSM", "fsm":
    {"Name": "Look", "StartState": "Foggy", "Events": ["WARM"],
     "States": [
       {"Name": "Foggy", "Transitions": [{"FsmEvent": "WARM", "ToState": "Warm"}],
        "Actions": [{"$type": "Ludomat.Actions.EnableFog"},
                    {"$type": "Ludomat.Actions.SetFogColor", "fogColor": [0.6, 0.6, 0.7, 1]},
                    {"$type": "Ludomat.Actions.SetFogDensity", "fogDensity": 0.12},
                    {"$type": "Ludomat.Actions.SetAmbientLight", "ambientColor": [0.25, 0.25, 0.3, 1]},
                    {"$type": "Ludomat.Tests.RecordEvents"}]},
       {"Name": "Warm", "Actions": [{"$type": "Ludomat.Actions.SetLightColor",
                                     "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 3}},
                                     "lightColor": [1, 0.55, 0.2, 1]}]}]}}]}]})";

TEST_F(PresentationGoldenTest, LitCubeAndSphereUnderFogThenAfterALightColourAction) {
  const auto objects = LoadScene(kLitScene);
  auto red = engine::Material::Create("Red");
  red->setColor(Color(0.9f, 0.25f, 0.2f, 1));
  auto checker = engine::Material::Create("Checker");
  checker->setColor(Color(0.4f, 0.6f, 1.0f, 1));
  checker->setMainTexture(Checker(Color::white(), Color(0.3f, 0.3f, 0.3f, 1)));
  // A scale of 2 runs the texture coordinates across the 4 by 4 checker twice in each direction.
  checker->setMainTextureScale(engine::Vector2(2, 2));
  // Materials are assigned before the first frame, so the first capture already shows them.
  engine::GameObject::Find("Cube")->GetComponent<engine::Renderer>()->setSharedMaterial(red);
  engine::GameObject::Find("Sphere")->GetComponent<engine::Renderer>()->setSharedMaterial(checker);
  Frames(1);
  ExpectGolden(engine::ScreenCapture::CaptureImage(), "actions/presentation", "lit_scene.png");

  // Warm changes nothing but the light's colour. Fog and ambient light stay as Foggy set them, so
  // the second picture differs from the first through that one action.
  MachineOf("Director").Event("WARM");
  Frames(1);
  ExpectGolden(engine::ScreenCapture::CaptureImage(), "actions/presentation", "lit_scene_warm.png");
}

TEST_F(PresentationGoldenTest, SpriteUnderAUiImageWithText) {
  // Panel and label use the same rectangle, which centres the text on the panel. It spans 8 to 152
  // of the 160 pixels across and 80 to 112 of the 120 down the other axis. The panel's alpha of
  // 0.8 also brings blending with what lies beneath into the picture.
  LoadScene(R"({"$type": "Scene", "name": "Flat", "objects": [
    {"$id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"$type": "UnityEngine.Camera", "orthographic": true, "orthographicSize": 1,
                     "backgroundColor": [0.1, 0.1, 0.15, 1]}]},
    {"$id": 2, "name": "Ship", "euler": [0, 0, 20],
     "components": [{"$type": "UnityEngine.SpriteRenderer", "color": [1, 1, 0.6, 1]}]},
    {"$id": 3, "name": "Canvas", "components": [{"$type": "UnityEngine.Canvas"}]},
    {"$id": 4, "name": "Panel", "parent": 3,
     "components": [{"$type": "UnityEngine.UI.Image", "rect": [8, 80, 144, 32], "color": [0.2, 0.6, 0.3, 0.8]}]},
    {"$id": 5, "name": "Label", "parent": 3,
     "components": [{"$type": "UnityEngine.UI.Text", "rect": [8, 80, 144, 32], "text": "Score 42",
                     "fontSize": 14, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]}]})");
  // The second colour has alpha 0, so half of the sprite's texels let the background through.
  auto tex = Checker(Color(1, 0.3f, 0.2f, 1), Color(1, 1, 1, 0));
  // Four texels at 4 pixels per unit make the sprite one unit wide. The camera's half height of 1
  // shows two units over 120 pixels, so the sprite covers about 60 pixels before its turn of 20
  // degrees.
  engine::GameObject::Find("Ship")->GetComponent<engine::SpriteRenderer>()->setSprite(
      engine::Sprite::Create(tex, engine::Rect(0, 0, 4, 4), engine::Vector2(0.5f, 0.5f), 4));
  Frames(1);
  ExpectGolden(engine::ScreenCapture::CaptureImage(), "actions/presentation", "sprite_ui.png");
}

}  // namespace
}  // namespace ludomat::testing
