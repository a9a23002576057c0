// The engine's camera, renderer, texture, cursor and input types under the engine's full
// names.

#include "engine/gui/GUIElement.h"
#include "engine/player/Cursor.h"
#include "engine/player/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/player/EngineTypes.h"
#include "engine/runtime/TypeBuilder.h"

namespace engine::rt {

// Declared by hand so that the last statement of the function below can call it; the signature
// must stay equal to the definition's.
void RegisterEngineUiTypes(TypeRegistry& reg);

// Each statement registers one type and chains its members onto it. The strings are the names by
// which data finds types and members, so renaming one changes what existing asset and scene files
// can set, while the C++ members behind them can be renamed freely. Binding a private member such
// as Renderer::materials_ works because its class declares this function a friend.
void RegisterEngineRenderTypes(TypeRegistry& reg) {
  // The rasteriser tells only Point apart: Bilinear and Trilinear both sample through
  // GetPixelBilinear.
  reg.type<FilterMode>("UnityEngine", "FilterMode")
      .value("Point", FilterMode::Point)
      .value("Bilinear", FilterMode::Bilinear)
      .value("Trilinear", FilterMode::Trilinear);
  // Repeat keeps the fraction of a coordinate (1.25 becomes 0.25), Clamp limits it to 0..1 (1.25
  // becomes 1).
  reg.type<TextureWrapMode>("UnityEngine", "TextureWrapMode")
      .value("Repeat", TextureWrapMode::Repeat)
      .value("Clamp", TextureWrapMode::Clamp);
  // Binds names to constants only; nothing about the size or channel order of a pixel is recorded
  // here.
  reg.type<TextureFormat>("UnityEngine", "TextureFormat")
      .value("Alpha8", TextureFormat::Alpha8)
      .value("ARGB4444", TextureFormat::ARGB4444)
      .value("RGB24", TextureFormat::RGB24)
      .value("RGBA32", TextureFormat::RGBA32)
      .value("ARGB32", TextureFormat::ARGB32)
      .value("RGB565", TextureFormat::RGB565)
      .value("RGBA4444", TextureFormat::RGBA4444)
      .value("BGRA32", TextureFormat::BGRA32);
  // SceneRasteriser::Draw does not read these flags: it draws over whatever the pixels already
  // hold, so any clearing has to happen before it.
  reg.type<CameraClearFlags>("UnityEngine", "CameraClearFlags")
      .value("Skybox", CameraClearFlags::Skybox)
      .value("SolidColor", CameraClearFlags::SolidColor)
      .value("Depth", CameraClearFlags::Depth)
      .value("Nothing", CameraClearFlags::Nothing);
  // This enum and TouchPhase stand alone: no member registered directly in this function is bound
  // to them.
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

  // The common base of textures, registered without a factory because it is used through a derived
  // type.
  reg.type<Texture>("UnityEngine", "Texture").base<engine::Object>().noFactory();
  // The texture type that the rasteriser can sample; a material's texture of another type is drawn
  // as if there were none.
  reg.type<Texture2D>("UnityEngine", "Texture2D").base<Texture>();

  // Materials and sprites are assets: their fields are an asset file's keys.
  reg.type<Material>("UnityEngine", "Material")
      .base<engine::Object>()
      .field("shader", &Material::shader_)
      .field("color", &Material::color_)
      .field("mainTexture", &Material::mainTexture_)
      .field("mainTextureOffset", &Material::mainOffset_)
      .field("mainTextureScale", &Material::mainScale_)
      .field("renderQueue", &Material::renderQueue_);
  // The pivot is a fraction of the sprite's size: with pivot.x 0.25 and a world width of 4, the
  // left edge lies at x = -1 in the object's space.
  reg.type<Sprite>("UnityEngine", "Sprite")
      .base<engine::Object>()
      .field("texture", &Sprite::texture_)
      .field("rect", &Sprite::rect_)
      .field("pivot", &Sprite::pivot_)
      .field("pixelsPerUnit", &Sprite::pixelsPerUnit_);
  // Has no members of its own; registering it gives the flare field of Light a known type to refer
  // to.
  reg.type<Flare>("UnityEngine", "Flare").base<engine::Object>();

  // A camera's settings are its fields, the keys of its scene-file entry; the pixel rect
  // and the aspect (0: from the pixel rect) follow from them and the screen.
  reg.type<Camera>("UnityEngine", "Camera")
      .base<Behaviour>()
      .field("fieldOfView", &Camera::fieldOfView_)
      .field("orthographic", &Camera::orthographic_)
      .field("orthographicSize", &Camera::orthographicSize_)
      .field("nearClipPlane", &Camera::near_)
      .field("farClipPlane", &Camera::far_)
      .field("rect", &Camera::rect_)
      .field("depth", &Camera::depth_)
      .field("backgroundColor", &Camera::background_)
      .field("clearFlags", &Camera::clearFlags_)
      .field("cullingMask", &Camera::cullingMask_)
      .property("pixelRect", &Camera::pixelRect, &Camera::setPixelRect)
      .property("aspect", &Camera::aspect, &Camera::setAspect)
      .staticProperty("main", &Camera::main)
      .staticProperty("allCamerasCount", &Camera::allCamerasCount)
      .method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
      .method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
      .method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
      .method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint);
  // sharedMaterials writes materials_ directly and leaves own_ at its old length, which is why
  // OwnElement resizes own_ before using it. enabled goes through setEnabled because a change must
  // also call RefreshState. Reading material or materials here has the same effect as in code: it
  // can replace shared materials by the renderer's own copies, so tools that only inspect should
  // read sharedMaterial.
  reg.type<Renderer>("UnityEngine", "Renderer")
      .base<Component>()
      .field("sharedMaterials", &Renderer::materials_)
      .property("enabled", &Renderer::enabled, &Renderer::setEnabled)
      .property("isVisible", &Renderer::isVisible)
      .property("bounds", &Renderer::bounds)
      .property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::setSharedMaterial)
      .property("material", [](Renderer& r) { return r.material(); }, &Renderer::setMaterial)
      .property("materials", [](Renderer& r) { return r.materials(); }, &Renderer::setMaterials);
  // Adds no members: the mesh to draw comes from the MeshFilter on the same object.
  reg.type<MeshRenderer>("UnityEngine", "MeshRenderer").base<Renderer>();
  // Plain fields are enough here, since the matching setters only assign and have no side effect.
  reg.type<SpriteRenderer>("UnityEngine", "SpriteRenderer")
      .base<Renderer>()
      .field("sprite", &SpriteRenderer::sprite_)
      .field("color", &SpriteRenderer::color_)
      .field("flipX", &SpriteRenderer::flipX_)
      .field("flipY", &SpriteRenderer::flipY_);
  // Area lights add nothing in the rasteriser; LightAt skips them.
  reg.type<LightType>("UnityEngine", "LightType")
      .value("Spot", LightType::Spot)
      .value("Directional", LightType::Directional)
      .value("Point", LightType::Point)
      .value("Area", LightType::Area);
  // Names for a stored setting: LightAt does no occlusion test, so the choice does not alter the
  // rasterised picture.
  reg.type<LightShadows>("UnityEngine", "LightShadows")
      .value("None", LightShadows::None)
      .value("Hard", LightShadows::Hard)
      .value("Soft", LightShadows::Soft);
  // The rasteriser uses type, color, intensity, range and spotAngle; the shadow settings, cookie
  // and flare are stored without affecting it. spotAngle is the full cone angle in degrees, halved
  // in CollectLights.
  reg.type<Light>("UnityEngine", "Light")
      .base<Behaviour>()
      .field("type", &Light::type_)
      .field("color", &Light::color_)
      .field("intensity", &Light::intensity_)
      .field("range", &Light::range_)
      .field("spotAngle", &Light::spotAngle_)
      .field("shadows", &Light::shadows_)
      .field("shadowStrength", &Light::shadowStrength_)
      .field("cookie", &Light::cookie_)
      .field("flare", &Light::flare_);
  // The shapes that the primitive field of MeshFilter can name.
  reg.type<PrimitiveType>("UnityEngine", "PrimitiveType")
      .value("Sphere", PrimitiveType::Sphere)
      .value("Capsule", PrimitiveType::Capsule)
      .value("Cylinder", PrimitiveType::Cylinder)
      .value("Cube", PrimitiveType::Cube)
      .value("Plane", PrimitiveType::Plane)
      .value("Quad", PrimitiveType::Quad);
  // Four flat pairs: boneIndex0 goes with weight0, and so on. A plain value type, hence no base.
  reg.type<BoneWeight>("UnityEngine", "BoneWeight")
      .field("boneIndex0", &BoneWeight::boneIndex0)
      .field("boneIndex1", &BoneWeight::boneIndex1)
      .field("boneIndex2", &BoneWeight::boneIndex2)
      .field("boneIndex3", &BoneWeight::boneIndex3)
      .field("weight0", &BoneWeight::weight0)
      .field("weight1", &BoneWeight::weight1)
      .field("weight2", &BoneWeight::weight2)
      .field("weight3", &BoneWeight::weight3);
  // Only counts and bounds are exposed, so vertices and triangles cannot be set through these
  // names. vertexCount and bounds have no setter and are read-only.
  reg.type<Mesh>("UnityEngine", "Mesh")
      .base<engine::Object>()
      .noFactory()
      .property("vertexCount", &Mesh::vertexCount)
      .property("subMeshCount", &Mesh::subMeshCount, &Mesh::setSubMeshCount)
      .property("bounds", [](const Mesh& m) { return m.bounds(); });
  // primitive is written straight to the member, while sharedMesh goes through its accessors; the
  // rasteriser asks for sharedMesh and skips the object when there is none.
  reg.type<MeshFilter>("UnityEngine", "MeshFilter")
      .base<Component>()
      .field("primitive", &MeshFilter::primitive)
      .property("sharedMesh", &MeshFilter::sharedMesh, &MeshFilter::setSharedMesh);
  // The shared base of the two GUI types below, which reach their state through accessors rather
  // than fields.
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
  // Runs last, when all the types above are already registered and can be referred to.
  RegisterEngineUiTypes(reg);
}

}  // namespace engine::rt
