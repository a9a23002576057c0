// The engine's camera, texture, cursor and input types under the engine's full names.

#include "engine/audio/AudioSource.h"
#include "engine/gui/GUIElement.h"
#include "engine/player/Cursor.h"
#include "engine/player/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/player/EngineTypes.h"
#include "engine/runtime/TypeBuilder.h"

namespace engine::rt {

void RegisterEngineRenderTypes(TypeRegistry& reg) {
  reg.type<FilterMode>("UnityEngine", "FilterMode")
      .value("Point", FilterMode::Point)
      .value("Bilinear", FilterMode::Bilinear)
      .value("Trilinear", FilterMode::Trilinear);
  reg.type<TextureWrapMode>("UnityEngine", "TextureWrapMode")
      .value("Repeat", TextureWrapMode::Repeat)
      .value("Clamp", TextureWrapMode::Clamp);
  reg.type<TextureFormat>("UnityEngine", "TextureFormat")
      .value("Alpha8", TextureFormat::Alpha8)
      .value("ARGB4444", TextureFormat::ARGB4444)
      .value("RGB24", TextureFormat::RGB24)
      .value("RGBA32", TextureFormat::RGBA32)
      .value("ARGB32", TextureFormat::ARGB32)
      .value("RGB565", TextureFormat::RGB565)
      .value("RGBA4444", TextureFormat::RGBA4444)
      .value("BGRA32", TextureFormat::BGRA32);
  reg.type<CameraClearFlags>("UnityEngine", "CameraClearFlags")
      .value("Skybox", CameraClearFlags::Skybox)
      .value("SolidColor", CameraClearFlags::SolidColor)
      .value("Depth", CameraClearFlags::Depth)
      .value("Nothing", CameraClearFlags::Nothing);
  reg.type<CursorLockMode>("UnityEngine", "CursorLockMode")
      .value("None", CursorLockMode::None)
      .value("Locked", CursorLockMode::Locked)
      .value("Confined", CursorLockMode::Confined);
  reg.type<TouchPhase>("UnityEngine", "TouchPhase")
      .value("Began", TouchPhase::Began)
      .value("Moved", TouchPhase::Moved)
      .value("Stationary", TouchPhase::Stationary)
      .value("Ended", TouchPhase::Ended)
      .value("Canceled", TouchPhase::Canceled);

  // Texture and Texture2D are registered once the kit's tests stop standing in their own
  // class under the name "UnityEngine.Texture".

  reg.type<Camera>("UnityEngine", "Camera")
      .base<Behaviour>()
      .noFactory()
      .property("fieldOfView", &Camera::fieldOfView, &Camera::setFieldOfView)
      .property("orthographic", &Camera::orthographic, &Camera::setOrthographic)
      .property("orthographicSize", &Camera::orthographicSize, &Camera::setOrthographicSize)
      .property("nearClipPlane", &Camera::nearClipPlane, &Camera::setNearClipPlane)
      .property("farClipPlane", &Camera::farClipPlane, &Camera::setFarClipPlane)
      .property("rect", &Camera::rect, &Camera::setRect)
      .property("pixelRect", &Camera::pixelRect, &Camera::setPixelRect)
      .property("aspect", &Camera::aspect, &Camera::setAspect)
      .property("depth", &Camera::depth, &Camera::setDepth)
      .property("backgroundColor", &Camera::backgroundColor, &Camera::setBackgroundColor)
      .property("clearFlags", &Camera::clearFlags, &Camera::setClearFlags)
      .property("cullingMask", &Camera::cullingMask, &Camera::setCullingMask)
      .method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
      .method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
      .method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
      .method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint);
  reg.type<Renderer>("UnityEngine", "Renderer")
      .base<Component>()
      .property("enabled", &Renderer::enabled, &Renderer::setEnabled)
      .property("isVisible", &Renderer::isVisible);
  reg.type<Light>("UnityEngine", "Light").base<Behaviour>();
  reg.type<PrimitiveType>("UnityEngine", "PrimitiveType")
      .value("Sphere", PrimitiveType::Sphere)
      .value("Capsule", PrimitiveType::Capsule)
      .value("Cylinder", PrimitiveType::Cylinder)
      .value("Cube", PrimitiveType::Cube)
      .value("Plane", PrimitiveType::Plane)
      .value("Quad", PrimitiveType::Quad);
  reg.type<Mesh>("UnityEngine", "Mesh").base<engine::Object>().noFactory().property("vertexCount", &Mesh::vertexCount);
  reg.type<MeshFilter>("UnityEngine", "MeshFilter")
      .base<Component>()
      .field("primitive", &MeshFilter::primitive)
      .property("sharedMesh", &MeshFilter::sharedMesh, &MeshFilter::setSharedMesh);
  reg.type<AudioSource>("UnityEngine", "AudioSource").base<Behaviour>();
  reg.type<GUIElement>("UnityEngine", "GUIElement").base<Behaviour>();
  reg.type<GUITexture>("UnityEngine", "GUITexture")
      .base<GUIElement>()
      .property("color", &GUITexture::color, &GUITexture::setColor)
      .property("pixelInset", &GUITexture::pixelInset, &GUITexture::setPixelInset);
  reg.type<GUIText>("UnityEngine", "GUIText")
      .base<GUIElement>()
      .property("text", &GUIText::text, &GUIText::setText)
      .property("color", &GUIText::color, &GUIText::setColor)
      .property("pixelOffset", &GUIText::pixelOffset, &GUIText::setPixelOffset)
      .property("fontSize", &GUIText::fontSize, &GUIText::setFontSize);
}

}  // namespace engine::rt
