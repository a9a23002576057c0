/*
 * Converts points between world, viewport and screen space, and builds rays from screen positions.
 * A world point passes through worldToCameraMatrix and projectionMatrix to the viewport, then
 * through pixelRect to pixels; the way back inverts the projection and picks the point at the
 * wanted distance. The screen methods chain the viewport ones, so a change to the matrix work
 * belongs in the latter. Cameras also enter a static registry when constructed and leave it when
 * destroyed.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/player/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

// Created on first use, so it exists before the first camera registers. The pointers own nothing,
// which is why the destructor has to remove them.
std::vector<Camera*>& Camera::Registry() noexcept {
  static std::vector<Camera*> cameras;
  return cameras;
}

Camera::Camera() { Registry().push_back(this); }

Camera::Camera(const Camera& other)
    : Behaviour(other),
      fieldOfView_(other.fieldOfView_),
      orthographic_(other.orthographic_),
      orthographicSize_(other.orthographicSize_),
      near_(other.near_),
      far_(other.far_),
      rect_(other.rect_),
      aspect_(other.aspect_),
      depth_(other.depth_),
      background_(other.background_),
      clearFlags_(other.clearFlags_),
      cullingMask_(other.cullingMask_),
      customProjection_(other.customProjection_),
      projection_(other.projection_) {
  // Copying does not run the default constructor, so a clone has to register itself.
  Registry().push_back(this);
}

Camera::~Camera() {
  auto& cameras = Registry();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Ref<Camera> Camera::main() {
  for (auto& c : Object::FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
  return {};
}

std::vector<Ref<Camera>> Camera::allCameras() {
  std::vector<Ref<Camera>> out;
  for (auto& c : Object::FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

void Camera::setPixelRect(const Rect& value) {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Stored as fractions of the screen, so the pixel rect follows later size changes: 512 pixels on
  // a screen 1024 wide is kept as 0.5.
  rect_ = {value.x / w, value.y / h, value.width / w, value.height / h};
}

float Camera::aspect() const {
  // Zero or less means that no aspect was set, and the pixel rect decides; a rect without height
  // gives 1 rather than a division by zero.
  if (aspect_ > 0.0f) return aspect_;
  const Rect p = pixelRect();
  return p.height > 0.0f ? p.width / p.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
  if (customProjection_) return projection_;
  if (orthographic_) {
    // The orthographic size is half the view's height: size 5 with aspect 1.5 covers -7.5 to 7.5
    // across and -5 to 5 upwards.
    const float h = orthographicSize_, w = h * aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, near_, far_);
  }
  return Matrix4x4::Perspective(fieldOfView_, aspect(), near_, far_);
}

void Camera::setProjectionMatrix(const Matrix4x4& value) {
  projection_ = value;
  // From here on the lens settings no longer affect the projection, until ResetProjectionMatrix
  // clears the flag.
  customProjection_ = true;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // The flip is the left factor, so it applies last, to the point already in local space.
  return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * transform()->worldToLocalMatrix();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
  const Vector3 cam = worldToCameraMatrix().MultiplyPoint3x4(position);
  const Vector4 clip = projectionMatrix() * Vector4(cam.x, cam.y, cam.z, 1.0f);
  const float w = clip.w != 0.0f ? clip.w : 1.0f;
  // After the division by w, the range -1..1 is mapped to 0..1, so 0.5 becomes 0.75. The z
  // returned is the distance in front of the camera, negative for a point behind it.
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -cam.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
  const Rect r = pixelRect();
  return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
  const Rect r = pixelRect();
  return {r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f, r.height != 0.0f ? (p.y - r.y) / r.height : 0.0f, p.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
  return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
  // Normalised device x, y at the given distance, through the inverse projection.
  const Matrix4x4 invProj = projectionMatrix().inverse();
  const float nx = p.x * 2.0f - 1.0f, ny = p.y * 2.0f - 1.0f;
  const Vector4 nearH = invProj * Vector4(nx, ny, -1.0f, 1.0f);
  const Vector4 farH = invProj * Vector4(nx, ny, 1.0f, 1.0f);
  const Vector3 a(nearH.x / nearH.w, nearH.y / nearH.w, nearH.z / nearH.w);
  const Vector3 b(farH.x / farH.w, farH.y / farH.w, farH.z / farH.w);
  // Camera space looks down -z: the point whose -z equals the distance.
  const float dz = b.z - a.z;
  // With a.z = -0.3, b.z = -1000 and a distance of 10, t is -9.7 / -999.7, about 0.0097. It is not
  // clamped, so distances outside the clip planes extend the same line.
  const float t = dz != 0.0f ? (-p.z - a.z) / dz : 0.0f;
  const Vector3 cam = a + (b - a) * t;
  return cameraToWorldMatrix().MultiplyPoint3x4(cam);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(const Vector3& p) const {
  // Two points at the same viewport position, one unit of depth apart, give the direction; the z
  // passed in is not used.
  const Vector3 a = ViewportToWorldPoint({p.x, p.y, near_});
  const Vector3 b = ViewportToWorldPoint({p.x, p.y, near_ + 1.0f});
  return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
  return ViewportPointToRay(ScreenToViewportPoint(position));
}

}  // namespace engine
