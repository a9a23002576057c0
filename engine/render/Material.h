#pragma once
// engine::Material: a shader name and the shader's properties by name: colours, floats,
// textures with their offset and scale, and the render queue. The standard shader's main
// colour ("_Color") and main texture ("_MainTex") are the fields `color`, `mainTexture`,
// `mainTextureOffset` and `mainTextureScale`, so a material asset gives them by key:
//   {"$type": "UnityEngine.Material", "shader": "Standard", "color": [1, 0, 0, 1],
//    "mainTexture": {"$asset": "checker"}, "mainTextureScale": [2, 2]}
// Other names live in tables of their own. A colour or float never set reads as the
// engine's defaults (black, 0; the main colour white); a texture never set as none; an
// offset (0, 0) and a scale (1, 1).

#include <map>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"

namespace engine::rt {
class TypeRegistry;
void RegisterEngineRenderTypes(TypeRegistry& reg);
}  // namespace engine::rt

namespace engine {

class Material : public Object {
 public:
  static constexpr std::string_view kMainColor = "_Color";
  static constexpr std::string_view kMainTexture = "_MainTex";
  static constexpr std::string_view kStandardShader = "Standard";
  // The geometry queue of the engine.
  static constexpr int kGeometryQueue = 2000;

  Material() = default;
  explicit Material(std::string name) : Object(std::move(name)) {}
  // A copy with the source's shader and every property (named as the source).
  Material(const Material& other) = default;

  // A new material owned by the engine, with the named shader.
  static Ref<Material> Create(std::string name = "", std::string shader = std::string(kStandardShader));
  // A new material owned by the engine, a copy of `source` (the engine's new Material(source)).
  static Ref<Material> CreateCopy(const Material& source);

  const std::string& shader() const noexcept { return shader_; }
  void setShader(std::string value) { shader_ = std::move(value); }
  int renderQueue() const noexcept { return renderQueue_; }
  void setRenderQueue(int value) noexcept { renderQueue_ = value; }

  Color color() const noexcept { return color_; }
  void setColor(const Color& value) noexcept { color_ = value; }
  Ref<Texture> mainTexture() const { return mainTexture_; }
  void setMainTexture(Ref<Texture> value) { mainTexture_ = std::move(value); }
  Vector2 mainTextureOffset() const noexcept { return mainOffset_; }
  void setMainTextureOffset(const Vector2& value) noexcept { mainOffset_ = value; }
  Vector2 mainTextureScale() const noexcept { return mainScale_; }
  void setMainTextureScale(const Vector2& value) noexcept { mainScale_ = value; }

  // Properties by name (the main names reach the fields above). A material has a
  // property its built-in shader declares (engine/render/Shader.h) or that was set; with
  // a shader of another name, also the main colour and main texture.
  bool HasProperty(std::string_view name) const;
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, const Color& value);
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  Ref<Texture> GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, Ref<Texture> value);
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureOffset(std::string_view name, const Vector2& value);
  Vector2 GetTextureScale(std::string_view name) const;
  void SetTextureScale(std::string_view name, const Vector2& value);

  std::shared_ptr<Object> CloneInstance() const override { return std::make_shared<Material>(*this); }

 private:
  friend void rt::RegisterEngineRenderTypes(rt::TypeRegistry& reg);
  struct TextureSlot {
    Ref<Texture> texture;
    Vector2 offset{0.0f, 0.0f};
    Vector2 scale{1.0f, 1.0f};
  };
  TextureSlot* FindSlot(std::string_view name);
  const TextureSlot* FindSlot(std::string_view name) const;
  TextureSlot& Slot(std::string_view name);

  std::string shader_{kStandardShader};
  int renderQueue_ = kGeometryQueue;
  Color color_ = Color::white();
  Ref<Texture> mainTexture_;
  Vector2 mainOffset_{0.0f, 0.0f};
  Vector2 mainScale_{1.0f, 1.0f};
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, TextureSlot, std::less<>> textures_;
};

}  // namespace engine
