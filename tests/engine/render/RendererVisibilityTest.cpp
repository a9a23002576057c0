// The cameras' culling pass: which renderers an enabled camera sees (view volume, near and
// far planes, culling mask, orthographic size), boxes placed by the object's transform,
// and the OnBecameVisible / OnBecameInvisible messages once per change.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/player/Player.h"
#include "engine/player/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererVisibility.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Writes down each message with the object's name, such as "Box visible". The list belongs to the
// test and must be set before the first step, because both handlers use the pointer unchecked.
class VisibilityNotes final : public MonoBehaviour {
 public:
  std::vector<std::string>* notes = nullptr;
  void OnBecameVisible() override { notes->push_back(name() + " visible"); }
  void OnBecameInvisible() override { notes->push_back(name() + " invisible"); }
};

class RendererVisibilityTest : public ludomat::testing::EngineTest {
 protected:
  // A camera at the origin looking along +Z: field of view 60, planes 0.3 and 100.
  Ref<Camera> MakeCamera() {
    // The 4 : 3 screen gives the camera its aspect, on which the sideways limits in the tests
    // depend.
    Screen::SetResolution(800, 600, false);
    auto camera = GameObject::Create("Camera")->AddComponent<Camera>();
    // Only the far plane is set; the field of view, the near plane and the position are the ones a
    // new camera starts with.
    camera->setFarClipPlane(100.0f);
    return camera;
  }
  // Gives a bare object with one renderer and no mesh assigned; the type argument picks a renderer
  // with a different box.
  template <class R = MeshRenderer>
  Ref<R> Shape(const std::string& name, const Vector3& position) {
    auto object = GameObject::Create(name);
    object->transform()->setPosition(position);
    return object->AddComponent<R>();
  }
};

TEST_F(RendererVisibilityTest, AnEnabledCameraSeesTheBoxesInItsViewVolume) {
  struct Case {
    const char* name;
    Vector3 position;
    bool seen;
  };
  // Each box is one unit wide, so it reaches 0.5 from its position. At depth 5 the view is about
  // 2.89 high and 3.85 wide from the middle: the box at x 3.9 starts at 3.4 and is seen, the one
  // at 10 is not. Along z, 101 starts at 100.5, past the far plane, while 0.1 reaches 0.6, past
  // the near plane at 0.3.
  const Case cases[] = {
      {"ahead", {0, 0, 5}, true},
      {"behind", {0, 0, -5}, false},
      {"beyond the far plane", {0, 0, 101}, false},
      {"reaching past the near plane", {0, 0, 0.1f}, true},
      {"far to the side", {10, 0, 5}, false},
      {"half out at the side", {3.9f, 0, 5}, true},
      {"above the view", {0, 4, 5}, false},
  };
  auto camera = MakeCamera();
  std::vector<Ref<MeshRenderer>> shapes;
  for (const Case& c : cases) shapes.push_back(Shape(c.name, c.position));
  // One pass settles all the shapes, so they must exist before it; isVisible() reports the result
  // of the latest pass.
  RendererVisibility::Update();
  for (std::size_t i = 0; i < shapes.size(); ++i) EXPECT_EQ(shapes[i]->isVisible(), cases[i].seen) << cases[i].name;

  // An orthographic camera sees a box of its size times the aspect, whatever the depth.
  camera->setOrthographic(true);
  camera->setOrthographicSize(2.0f);
  // The change of projection shows only after another pass.
  RendererVisibility::Update();
  EXPECT_TRUE(shapes[0]->isVisible());
  EXPECT_TRUE(shapes[3]->isVisible());
  EXPECT_FALSE(shapes[4]->isVisible());  // x 10 > 2 * 4/3 + 0.5
  // The half width is 2 * 4/3, about 2.67. A unit box at x 2.9 starts at 2.4, inside; at 3.2 it
  // starts at 2.7, outside.
  EXPECT_TRUE(RendererVisibility::InView(*camera, Bounds({2.9f, 0, 50}, {1, 1, 1})));
  EXPECT_FALSE(RendererVisibility::InView(*camera, Bounds({3.2f, 0, 50}, {1, 1, 1})));
}

TEST_F(RendererVisibilityTest, OnlyEnabledCamerasOnActiveObjectsThatRenderTheLayerCount) {
  auto camera = MakeCamera();
  auto shape = Shape("Box", {0, 0, 5});
  RendererVisibility::Update();
  EXPECT_TRUE(shape->isVisible());
  // Clears bit 5 and leaves the other layers set, so the box is lost only once it moves to layer
  // 5.
  camera->setCullingMask(~(1 << 5));
  shape->gameObject()->setLayer(5);
  RendererVisibility::Update();
  EXPECT_FALSE(shape->isVisible()) << "layer 5 is not rendered";
  // Each condition is put back before the next is broken, so that every failed sight below has a
  // single cause.
  shape->gameObject()->setLayer(0);
  camera->setEnabled(false);
  RendererVisibility::Update();
  EXPECT_FALSE(shape->isVisible()) << "a disabled camera sees nothing";
  camera->setEnabled(true);
  camera->gameObject()->SetActive(false);
  RendererVisibility::Update();
  EXPECT_FALSE(shape->isVisible()) << "nor one on an inactive object";
  camera->gameObject()->SetActive(true);
  shape->setEnabled(false);
  RendererVisibility::Update();
  EXPECT_FALSE(shape->isVisible()) << "a disabled renderer is never visible";
}

TEST_F(RendererVisibilityTest, BoundsFollowTheTransformAndTheShape) {
  auto mesh = Shape("Mesh", {1, 2, 3});
  mesh->transform()->setLocalScale({2, 1, 1});
  // The quarter turn about y lays the doubled x axis along z. The box stays aligned to the world
  // axes, so its size becomes 1, 1, 2 around an unchanged centre.
  mesh->transform()->setRotation(Quaternion::Euler(0, 90, 0));
  const Bounds box = mesh->bounds();
  EXPECT_NEAR(box.center.x, 1, 1e-5f);
  EXPECT_NEAR(box.center.z, 3, 1e-5f);
  EXPECT_NEAR(box.size().x, 1, 1e-5f);
  EXPECT_NEAR(box.size().y, 1, 1e-5f);
  EXPECT_NEAR(box.size().z, 2, 1e-5f);
  auto sprite = Shape<SpriteRenderer>("Sprite", {0, 0, 0});
  EXPECT_EQ(sprite->bounds().size(), Vector3(1, 1, 0));
  // A plain renderer is a point at its object.
  auto plain = Shape<Renderer>("Plain", {4, 5, 6});
  EXPECT_EQ(plain->bounds().center, Vector3(4, 5, 6));
  EXPECT_EQ(plain->bounds().size(), Vector3());
}

TEST_F(RendererVisibilityTest, TheObjectHearsOnceWhenItsRendererBecomesVisibleOrInvisible) {
  // The returned reference is dropped, but the camera stays in the scene and takes part in the
  // steps.
  MakeCamera();
  std::vector<std::string> notes;
  auto shape = Shape("Box", {0, 0, 5});
  shape->gameObject()->AddComponent<VisibilityNotes>()->notes = &notes;
  Player::Step();
  // The second step changes nothing and must add no note: a message marks a change, not a state.
  Player::Step();
  EXPECT_EQ(notes, (std::vector<std::string>{"Box visible"}));
  shape->transform()->setPosition({0, 0, -5});
  Player::Step();
  Player::Step();
  EXPECT_EQ(notes, (std::vector<std::string>{"Box visible", "Box invisible"}));
  shape->transform()->setPosition({0, 0, 5});
  Player::Step();
  // The box is still in view here, so disabling the renderer alone is enough to bring the
  // invisible message.
  shape->setEnabled(false);
  Player::Step();
  EXPECT_EQ(notes, (std::vector<std::string>{"Box visible", "Box invisible", "Box visible", "Box invisible"}));
}

TEST_F(RendererVisibilityTest, CamerasAndShapeRenderersAreSceneComponents) {
  const auto& reg = rt::TypeRegistry::Instance();
  const rt::Type* camera = reg.GetType("UnityEngine.Camera, UnityEngine");
  ASSERT_NE(camera, nullptr);
  // The type must be creatable through the registry, not just listed there.
  EXPECT_FALSE(camera->CreateInstance().IsNone());
  // These names are looked up as public instance fields, so renaming one in the registration
  // breaks the lookup by name.
  for (const char* field : {"fieldOfView", "orthographic", "orthographicSize", "nearClipPlane", "farClipPlane", "rect",
                            "depth", "backgroundColor", "clearFlags", "cullingMask"})
    EXPECT_NE(camera->GetField(field, rt::kPublicInstance), nullptr) << field;
  for (const char* name : {"UnityEngine.MeshRenderer, UnityEngine", "UnityEngine.SpriteRenderer, UnityEngine"}) {
    const rt::Type* type = reg.GetType(name);
    ASSERT_NE(type, nullptr) << name;
    EXPECT_TRUE(type->IsSubclassOf(*reg.GetType("UnityEngine.Renderer, UnityEngine")));
    EXPECT_FALSE(type->CreateInstance().IsNone()) << name;
  }
}

}  // namespace
