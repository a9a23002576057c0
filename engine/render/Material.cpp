/*
 * Stores shader properties in two places: the main colour and main texture names are routed to
 * dedicated fields, and other names go to maps that grow when a setter is called. Getters never
 * insert, so reading an unknown name returns a default and leaves the material unchanged. The two
 * factories also register the new material with the object registry, which plain construction here
 * does not do.
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"
#include "engine/scene/ObjectRegistry.h"

namespace engine {

Ref<Material> Material::Create(std::string name, std::string shader) {
  auto material = std::make_shared<Material>(std::move(name));
  material->shader_ = std::move(shader);
  material->SetCloner(Object::ClonerFor<Material>());
  ObjectRegistry::Add(material);
  return Ref<Material>(material);
}

// The copy constructor brings over the fields and maps; the cloner and the registration are then
// set up for the new object, just as in Create.
Ref<Material> Material::CreateCopy(const Material& source) {
  auto material = std::make_shared<Material>(source);
  material->SetCloner(Object::ClonerFor<Material>());
  ObjectRegistry::Add(material);
  return Ref<Material>(material);
}

// The tables are searched first, so a name set by hand counts even when the shader does not
// declare it.
bool Material::HasProperty(std::string_view name) const {
  if (colors_.contains(name) || floats_.contains(name) || textures_.contains(name)) return true;
  // A built-in shader declares its own properties; any other is taken to have the main ones.
  if (const Shader* shader = Shader::Find(shader_)) return shader->Declares(name);
  return name == kMainColor || name == kMainTexture;
}

Color Material::GetColor(std::string_view name) const {
  if (name == kMainColor) return color_;
  const auto it = colors_.find(name);
  return it != colors_.end() ? it->second : Color::black();
}

// The main colour is kept out of the map, so color() and GetColor("_Color") cannot disagree.
void Material::SetColor(std::string_view name, const Color& value) {
  if (name == kMainColor) color_ = value;
  else colors_.insert_or_assign(std::string(name), value);
}

float Material::GetFloat(std::string_view name) const {
  const auto it = floats_.find(name);
  return it != floats_.end() ? it->second : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) { floats_.insert_or_assign(std::string(name), value); }

// Null means no slot exists. A returned pointer stays valid while other slots are added, because
// std::map does not move its nodes.
Material::TextureSlot* Material::FindSlot(std::string_view name) {
  const auto it = textures_.find(name);
  return it != textures_.end() ? &it->second : nullptr;
}

const Material::TextureSlot* Material::FindSlot(std::string_view name) const {
  const auto it = textures_.find(name);
  return it != textures_.end() ? &it->second : nullptr;
}

// Creates the slot on first write. Setting just an offset therefore leaves a slot with no texture
// and scale (1, 1), and HasProperty reports that name from then on.
Material::TextureSlot& Material::Slot(std::string_view name) {
  if (TextureSlot* slot = FindSlot(name)) return *slot;
  return textures_.emplace(std::string(name), TextureSlot{}).first->second;
}

Ref<Texture> Material::GetTexture(std::string_view name) const {
  if (name == kMainTexture) return mainTexture_;
  const TextureSlot* slot = FindSlot(name);
  return slot != nullptr ? slot->texture : Ref<Texture>();
}

void Material::SetTexture(std::string_view name, Ref<Texture> value) {
  if (name == kMainTexture) mainTexture_ = std::move(value);
  else Slot(name).texture = std::move(value);
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  if (name == kMainTexture) return mainOffset_;
  const TextureSlot* slot = FindSlot(name);
  return slot != nullptr ? slot->offset : Vector2(0.0f, 0.0f);
}

void Material::SetTextureOffset(std::string_view name, const Vector2& value) {
  if (name == kMainTexture) mainOffset_ = value;
  else Slot(name).offset = value;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
  if (name == kMainTexture) return mainScale_;
  const TextureSlot* slot = FindSlot(name);
  return slot != nullptr ? slot->scale : Vector2(1.0f, 1.0f);
}

void Material::SetTextureScale(std::string_view name, const Vector2& value) {
  if (name == kMainTexture) mainScale_ = value;
  else Slot(name).scale = value;
}

}  // namespace engine
