#pragma once
// engine::Camera: projection between the world and the screen, with the engine's
// conventions: screen pixels with the origin at the bottom-left and y up (z the
// distance in world units in front of the camera), viewport coordinates 0..1 over the
// camera's rect, camera space looking down -z (worldToCameraMatrix flips z).

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine::rt {
class TypeRegistry;
void RegisterEngineRenderTypes(TypeRegistry& reg);
}  // namespace engine::rt

namespace engine {

// The engine's values.
enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Color = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
 public:
  Camera();
  Camera(const Camera& other);
  ~Camera() override;

  // The first enabled camera on an active object tagged "MainCamera"; unset when none.
  static Ref<Camera> main();
  // Enabled cameras on active objects, in creation order.
  static std::vector<Ref<Camera>> allCameras();
  static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

  float fieldOfView() const noexcept { return fieldOfView_; }
  void setFieldOfView(float value) noexcept { fieldOfView_ = value; }
  bool orthographic() const noexcept { return orthographic_; }
  void setOrthographic(bool value) noexcept { orthographic_ = value; }
  float orthographicSize() const noexcept { return orthographicSize_; }
  void setOrthographicSize(float value) noexcept { orthographicSize_ = value; }
  float nearClipPlane() const noexcept { return near_; }
  void setNearClipPlane(float value) noexcept { near_ = value; }
  float farClipPlane() const noexcept { return far_; }
  void setFarClipPlane(float value) noexcept { far_ = value; }
  // Normalised viewport rectangle on the screen.
  Rect rect() const noexcept { return rect_; }
  void setRect(const Rect& value) noexcept { rect_ = value; }
  Rect pixelRect() const;
  void setPixelRect(const Rect& value);
  int pixelWidth() const { return static_cast<int>(pixelRect().width); }
  int pixelHeight() const { return static_cast<int>(pixelRect().height); }
  // Width over height of the pixel rect unless set.
  float aspect() const;
  void setAspect(float value) noexcept { aspect_ = value; }
  void ResetAspect() noexcept { aspect_ = 0.0f; }
  float depth() const noexcept { return depth_; }
  void setDepth(float value) noexcept { depth_ = value; }
  Color backgroundColor() const noexcept { return background_; }
  void setBackgroundColor(const Color& value) noexcept { background_ = value; }
  CameraClearFlags clearFlags() const noexcept { return clearFlags_; }
  void setClearFlags(CameraClearFlags value) noexcept { clearFlags_ = value; }
  int cullingMask() const noexcept { return cullingMask_; }
  void setCullingMask(int value) noexcept { cullingMask_ = value; }

  Matrix4x4 projectionMatrix() const;
  void setProjectionMatrix(const Matrix4x4& value);
  void ResetProjectionMatrix() noexcept { customProjection_ = false; }
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

  Vector3 WorldToScreenPoint(const Vector3& position) const;
  Vector3 WorldToViewportPoint(const Vector3& position) const;
  Vector3 ScreenToWorldPoint(const Vector3& position) const;
  Vector3 ViewportToWorldPoint(const Vector3& position) const;
  Vector3 ScreenToViewportPoint(const Vector3& position) const;
  Vector3 ViewportToScreenPoint(const Vector3& position) const;
  // From the near plane through the point (perspective), or along the view direction.
  Ray ScreenPointToRay(const Vector3& position) const;
  Ray ViewportPointToRay(const Vector3& position) const;

  std::shared_ptr<Object> CloneInstance() const override { return std::make_shared<Camera>(*this); }

  // ---- engine internals ----
  // Every camera that exists, in creation order.
  static const std::vector<Camera*>& All() noexcept { return Registry(); }

 private:
  // Its settings are the scene file's fields.
  friend void rt::RegisterEngineRenderTypes(rt::TypeRegistry& reg);
  static std::vector<Camera*>& Registry() noexcept;

  float fieldOfView_ = 60.0f;
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
  float aspect_ = 0.0f;
  float depth_ = 0.0f;
  Color background_{0.192156866f, 0.301960796f, 0.474509805f, 0.0196078438f};
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  int cullingMask_ = -1;
  bool customProjection_ = false;
  Matrix4x4 projection_;
};

}  // namespace engine
