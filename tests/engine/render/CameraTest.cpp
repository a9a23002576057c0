/*
 * Checks a camera's conversions between world, screen and viewport points, partly by converting
 * there and back and partly against values worked out by hand. The z of a screen or viewport point
 * is its depth along the camera's forward axis, so many tolerances grow with it. MakeCamera sets
 * the screen size together with the camera, and the looping tests call Engine::Reset before it so
 * that each round starts with one camera. A separate test covers which camera counts as the main
 * one.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/player/Engine.h"
#include "engine/player/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

class CameraTest : public ludomat::testing::EngineTest {
 protected:
  // The camera is moved and turned about two axes, so a swapped axis, a wrong sign or a wrong
  // order of rotation and translation cannot cancel out. The 800 by 600 screen is what the pixel
  // values in the tests rely on.
  Ref<Camera> MakeCamera(bool ortho) {
    Screen::SetResolution(800, 600, false);
    auto go = GameObject::Create("cam");
    go->setTag("MainCamera");
    auto cam = go->AddComponent<Camera>();
    cam->setOrthographic(ortho);
    go->transform()->setPosition({1, 2, -10});
    go->transform()->setRotation(Quaternion::Euler(10, 20, 0));
    return cam;
  }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, ScreenWorldScreenRoundTrips) {
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    Engine::Reset();
    auto cam = MakeCamera(ortho);
    for (const Vector3& s : {Vector3(400, 300, 5), Vector3(0, 0, 1), Vector3(799, 10, 50), Vector3(123, 456, 0.5f)}) {
      const Vector3 w = cam->ScreenToWorldPoint(s);
      // The tolerance is in pixels and follows the depth: 0.1 at depth 50, but never less than
      // 0.002.
      ExpectNear(cam->WorldToScreenPoint(w), s, 2e-3f * std::max(1.0f, s.z));
      // The point lies on the ray through that screen point, at that depth in front.
      const Ray ray = cam->ScreenPointToRay(s);
      // Measured from the ray's own origin and not from the camera, because in an orthographic
      // view each pixel's ray starts at a different point.
      const Vector3 toPoint = w - ray.origin();
      EXPECT_NEAR(Vector3::Dot(toPoint.normalized(), ray.direction()), 1.0f, 1e-4f);
      // Depth is the distance along the forward axis, not the straight distance to the camera,
      // which would be larger for points off the axis.
      EXPECT_NEAR(Vector3::Dot(w - cam->transform()->position(), cam->transform()->forward()), s.z, 1e-3f * s.z + 1e-4f);
    }
    const Vector3 vp = cam->WorldToViewportPoint(cam->transform()->position() + cam->transform()->forward() * 7.0f);
    ExpectNear(vp, Vector3(0.5f, 0.5f, 7.0f), 1e-4f);
    // 0.25 of 800 is 200 and 0.5 of 600 is 300; the depth passes through unchanged.
    ExpectNear(cam->ViewportToScreenPoint({0.25f, 0.5f, 3}), Vector3(200, 300, 3), 1e-4f);
    ExpectNear(cam->ScreenToViewportPoint({200, 300, 3}), Vector3(0.25f, 0.5f, 3), 1e-6f);
  }
}

TEST_F(CameraTest, ProjectionFollowsFieldOfViewAndSize) {
  auto cam = MakeCamera(false);
  cam->transform()->setRotation(Quaternion::identity());
  cam->transform()->setPosition({0, 0, 0});
  // Half the 60 degree field of view up at distance 1: the top edge of the screen.
  const float top = std::tan(30.0f * 3.14159265f / 180.0f);
  ExpectNear(cam->WorldToScreenPoint({0, top, 1}), Vector3(400, 600, 1), 1e-2f);
  cam->setOrthographic(true);
  cam->setOrthographicSize(2);
  // Size 2 is half the visible height, so half the width is 2 * 800 / 600, about 2.67. The point
  // (2.67, -2) is therefore the bottom right corner, and depth 4 does not shift it.
  ExpectNear(cam->WorldToScreenPoint({2.0f * 800 / 600, -2, 4}), Vector3(800, 0, 4), 1e-2f);
  const Ray r = cam->ScreenPointToRay({0, 600, 0});
  ExpectNear(r.direction(), Vector3(0, 0, 1), 1e-5f);
  // The orthographic ray starts at the pixel's own place, here the top left corner, and 0.3 in
  // front of the camera.
  ExpectNear(r.origin(), Vector3(-2.0f * 800 / 600, 2, 0.3f), 1e-4f);
  // A viewport rect moves the pixel rect.
  cam->setRect(Rect(0.5f, 0, 0.5f, 1));
  EXPECT_EQ(cam->pixelRect(), Rect(400, 0, 400, 600));
  // The aspect follows the viewport's pixels, 400 by 600, and not the whole screen.
  EXPECT_FLOAT_EQ(cam->aspect(), 400.0f / 600.0f);
}

// An untagged camera is never a fallback, even when it was created first. Disabling the tagged one
// takes it out of allCameras as well, which leaves only the other.
TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_FALSE(Camera::main().exists());
  auto other = GameObject::Create("other")->AddComponent<Camera>();
  EXPECT_FALSE(Camera::main().exists());
  auto cam = MakeCamera(false);
  EXPECT_EQ(Camera::main(), cam);
  cam->setEnabled(false);
  EXPECT_FALSE(Camera::main().exists());
  EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST_F(CameraTest, RoundTripsThroughViewportRectsAndProjections) {
  struct Case {
    const char* name;
    bool ortho;
    Rect rect;
    // Degrees of vertical field of view for a perspective case, half the visible height for an
    // orthographic one.
    float fovOrSize;
  };
  for (const Case& c : std::vector<Case>{
           {"perspective, full screen, 60 degrees", false, Rect(0, 0, 1, 1), 60},
           {"perspective, right half, 30 degrees", false, Rect(0.5f, 0, 0.5f, 1), 30},
           {"perspective, centred 4:3 box, 90 degrees", false, Rect(0.125f, 0.1f, 0.75f, 0.8f), 90},
           {"orthographic, full screen, size 5", true, Rect(0, 0, 1, 1), 5},
           {"orthographic, top left quarter, size 2", true, Rect(0, 0.5f, 0.5f, 0.5f), 2},
       }) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    auto cam = MakeCamera(c.ortho);
    cam->setRect(c.rect);
    if (c.ortho) cam->setOrthographicSize(c.fovOrSize);
    else cam->setFieldOfView(c.fovOrSize);
    // Read after setRect, since the pixel rect derives from it: the top left quarter becomes (0,
    // 300, 400, 300).
    const Rect px = cam->pixelRect();
    // The centre of the viewport rect lies on the camera's axis.
    const Vector3 centre(px.x + px.width * 0.5f, px.y + px.height * 0.5f, 8);
    ExpectNear(cam->ScreenToWorldPoint(centre), cam->transform()->position() + cam->transform()->forward() * 8.0f, 1e-3f);
    // The last point lies outside the viewport on purpose: the conversions must not clamp to 0 to
    // 1.
    for (const Vector3& v : {Vector3(0, 0, 1), Vector3(1, 1, 20), Vector3(0.3f, 0.8f, 0.5f), Vector3(-0.5f, 1.5f, 3)}) {
      const Vector3 world = cam->ViewportToWorldPoint(v);
      ExpectNear(cam->WorldToViewportPoint(world), v, 1e-4f * std::max(1.0f, v.z));
      const Vector3 screen = cam->ViewportToScreenPoint(v);
      // Screen points include the viewport's offset, so in the right-half case viewport x 0 is
      // pixel 400. Going back to the same world point shows that both routes agree on it.
      ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-3f * std::max(1.0f, v.z));
      ExpectNear(cam->WorldToScreenPoint(world), screen, 2e-3f * std::max(1.0f, v.z));
    }
    // The viewport's corners at a depth span the view volume: the field of view (or twice
    // the orthographic size) vertically, that times the aspect horizontally.
    const Vector3 lo = cam->transform()->InverseTransformPoint(cam->ViewportToWorldPoint({0, 0, 4}));
    // Taken into the camera's own space, where the corners differ by plain width and height
    // whatever the camera's rotation.
    const Vector3 hi = cam->transform()->InverseTransformPoint(cam->ViewportToWorldPoint({1, 1, 4}));
    // For 30 degrees at depth 4 this is 8 * tan(15 degrees), about 2.14, and the width is 400/600
    // of that, about 1.43. For orthographic size 2 it is 4 at any depth.
    const float height = c.ortho ? 2.0f * c.fovOrSize : 2.0f * 4.0f * std::tan(c.fovOrSize * 0.5f * 3.14159265f / 180.0f);
    EXPECT_NEAR(hi.y - lo.y, height, 1e-3f * height);
    EXPECT_NEAR(hi.x - lo.x, height * px.width / px.height, 1e-3f * height);
  }
}

}  // namespace
