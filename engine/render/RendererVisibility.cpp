#include "engine/render/RendererVisibility.h"

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/player/ObjectMessages.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"

namespace engine {
namespace {

// The six planes of a view volume as (a, b, c, d): a point p is inside when
// a p.x + b p.y + c p.z + d >= 0 for all six.
struct ViewVolume {
  Vector4 planes[6];
  int cullingMask = 0;
};

ViewVolume VolumeOf(const Camera& camera) {
  const Matrix4x4 m = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  ViewVolume volume;
  volume.planes[0] = r3 + r0;  // left
  volume.planes[1] = r3 - r0;  // right
  volume.planes[2] = r3 + r1;  // bottom
  volume.planes[3] = r3 - r1;  // top
  volume.planes[4] = r3 + r2;  // near
  volume.planes[5] = r3 - r2;  // far
  volume.cullingMask = camera.cullingMask();
  return volume;
}

// The box is outside when it lies wholly behind one plane: its corner furthest along the
// plane's normal is behind it.
bool Intersects(const ViewVolume& volume, const Bounds& box) {
  const Vector3 lo = box.min(), hi = box.max();
  for (const Vector4& plane : volume.planes) {
    const float x = plane.x >= 0.0f ? hi.x : lo.x;
    const float y = plane.y >= 0.0f ? hi.y : lo.y;
    const float z = plane.z >= 0.0f ? hi.z : lo.z;
    if (plane.x * x + plane.y * y + plane.z * z + plane.w < 0.0f) return false;
  }
  return true;
}

bool Counts(const Component& component) {
  const GameObject* object = component.owner();
  return object != nullptr && !object->isAsset();
}

}  // namespace

bool RendererVisibility::InView(const Camera& camera, const Bounds& box) { return Intersects(VolumeOf(camera), box); }

void RendererVisibility::Update() {
  // Kept between frames: the pass allocates nothing once they have grown.
  static std::vector<ViewVolume> volumes;
  static std::vector<Ref<Renderer>> changed;
  volumes.clear();
  for (const Camera* camera : Camera::All())
    if (Counts(*camera) && camera->isActiveAndEnabled()) volumes.push_back(VolumeOf(*camera));

  // First every flag, with no message sent: nothing created or destroyed meanwhile.
  for (Renderer* renderer : Renderer::All()) {
    bool seen = false;
    if (renderer->isLive() && Counts(*renderer)) {
      const int layerBit = 1 << (renderer->owner()->layer() & 31);
      const Bounds box = renderer->bounds();
      for (const ViewVolume& volume : volumes) {
        if ((volume.cullingMask & layerBit) != 0 && Intersects(volume, box)) {
          seen = true;
          break;
        }
      }
    }
    renderer->seen_ = seen;
    if (renderer->reportedVisible_ != renderer->isVisible()) {
      renderer->reportedVisible_ = renderer->isVisible();
      changed.push_back(RefTo(renderer));
    }
  }

  // Then the messages; a receiver may change the scene.
  for (const Ref<Renderer>& renderer : changed) {
    if (!renderer.exists() || renderer.ptr()->owner() == nullptr) continue;
    GameObject& object = *renderer.ptr()->owner();
    if (renderer.ptr()->reportedVisible_)
      ObjectMessages::SendToAll(object, [](MonoBehaviour& b) { b.OnBecameVisible(); });
    else
      ObjectMessages::SendToAll(object, [](MonoBehaviour& b) { b.OnBecameInvisible(); });
  }
  changed.clear();
}

}  // namespace engine
