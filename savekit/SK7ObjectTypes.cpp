/*
 * Stores materials, gradients and sprites and builds them again, passing nested textures, colours
 * and vectors to their own handlers. A material is the shader name followed by counted fields,
 * while gradients and sprites are fixed sequences without a count. The sprite code lives in two
 * free functions, so that more than one handler can share a single layout. In each pair the reads
 * must follow the order of the writes.
 */
#include "savekit/SK7ObjectTypes.h"

#include "engine/math/Gradient.h"
#include "engine/math/Rect.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "savekit/SK7HandlerKit.h"
#include "savekit/SaveKitTexts.h"

namespace ludomat::savekit {

using engine::rt::Box;
using namespace handlers;

namespace {

// The shader name a store names, or none when the engine does not know it.
std::string FoundShader(std::string_view name) {
  return engine::Shader::Find(name) ? std::string(name) : std::string();
}

// One texture entry: name (at least 1 byte), texture (field count), offset, scale.
constexpr std::size_t kMinTextureEntry = 1 + 1 + 8 + 8;

}  // namespace

// --- material ---------------------------------------------------------------------------

SK7MaterialType::SK7MaterialType() : SK7Type(SK7Api::TypeOf<engine::Ref<engine::Material>>()) { legacyCode_ = 27; }

void SK7MaterialType::Write(const Box& value, SK7Writer& writer) {
  // Classes derived from Material pass too, unlike the sprite check further down, which asks for
  // the exact class.
  const auto& material = ObjectIn<engine::Material>(value, *this, true);
  if (material.shader().empty()) throw engine::rt::NullReferenceException(std::string(texts::kMaterialNoShader));
  writer.WriteString(material.shader());
  // The two fields are the colour and the texture list. The shader name stands before the count,
  // so it is present whatever the count says.
  writer.WriteByte(2);
  const bool hasColor = material.HasProperty(engine::Material::kMainColor);
  // Tells the reader whether a colour follows, since not every shader has that property.
  writer.WriteBool(hasColor);
  if (hasColor) Put(writer, material.color());
  // The entries are gathered first because their number is written ahead of them, and skipped
  // properties must not be counted.
  std::vector<std::pair<std::string_view, engine::Ref<engine::Texture2D>>> entries;
  for (const std::string_view name : texts::kMaterialTextureProperties) {
    if (!material.HasProperty(name)) continue;
    const engine::Ref<engine::Texture> texture = material.GetTexture(name);
    auto* texture2D = texture.exists() ? dynamic_cast<engine::Texture2D*>(texture.get()) : nullptr;
    // Only textures of exactly the class Texture2D are kept, as the reader takes each one back as
    // that type. An unset property is skipped as well.
    if (!texture2D || &texture2D->GetType() != &SK7Api::TypeOf<engine::Ref<engine::Texture2D>>()) continue;
    entries.emplace_back(name, engine::Ref<engine::Texture2D>::From(texture.shared()));
  }
  writer.WriteInt32(static_cast<std::int32_t>(entries.size()));
  for (const auto& [name, texture] : entries) {
    writer.WriteString(name);
    Put(writer, texture);
    Put(writer, material.GetTextureOffset(name));
    Put(writer, material.GetTextureScale(name));
  }
}

Box SK7MaterialType::Read(SK7Reader& reader) {
  // The default shader is only a start: ReadInto sets the one named in the data.
  const Box material = Box::From(engine::Material::Create("", FoundShader(texts::kDefaultShader)));
  ReadInto(reader, material);
  return material;
}

void SK7MaterialType::ReadInto(SK7Reader& reader, const Box& target) {
  auto& material = ObjectIn<engine::Material>(target, *this, true);
  material.setShader(FoundShader(reader.ReadString()));
  ReadFields(
      reader,
      [&] {
        if (reader.ReadBool()) material.setColor(Take<engine::Color>(reader));
      },
      [&] {
        // An entry takes at least 18 bytes, so with 54 bytes left a count above 3 cannot be right.
        const std::int32_t n = reader.ReadCountOf(kMinTextureEntry);
        for (std::int32_t i = 0; i < n; ++i) {
          const std::string name = reader.ReadString();
          // Each entry is read whole before the material changes, so a failure inside one leaves
          // its property alone. Entries before it have already been applied.
          const auto texture = Take<engine::Ref<engine::Texture2D>>(reader);
          const auto offset = Take<engine::Vector2>(reader);
          const auto scale = Take<engine::Vector2>(reader);
          material.SetTexture(name, texture);
          material.SetTextureOffset(name, offset);
          material.SetTextureScale(name, scale);
        }
      });
}

// --- gradient ---------------------------------------------------------------------------

SK7GradientType::SK7GradientType() : SK7Type(SK7Api::TypeOf<engine::Gradient>()) {}

// Each array carries its own count, so the reader finds the end of the colour keys and the start
// of the alpha keys without a field count.
void SK7GradientType::Write(const Box& value, SK7Writer& writer) {
  const auto& gradient = ValueIn<engine::Gradient>(value, *this);
  WriteElements(writer, gradient.colorKeys());
  WriteElements(writer, gradient.alphaKeys());
}

Box SK7GradientType::Read(SK7Reader& reader) {
  auto colorKeys = ReadElements<engine::GradientColorKey>(reader);
  auto alphaKeys = ReadElements<engine::GradientAlphaKey>(reader);
  engine::Gradient gradient;
  gradient.SetKeys(std::move(colorKeys), std::move(alphaKeys));
  return Box::From(gradient);
}

// --- sprite -----------------------------------------------------------------------------

namespace handlers {

void WriteSprite(const Box& value, const SK7Type& handler, SK7Writer& writer) {
  const auto& sprite = ObjectIn<engine::Sprite>(value, handler, false);
  Put(writer, sprite.texture());
  const engine::Rect rect = sprite.rect();
  Put(writer, rect);
  // Pivot and pixels per unit as the sprite's box gives them; a sprite without extent
  // (no texture) keeps its own.
  const engine::Bounds bounds = sprite.bounds();
  engine::Vector2 pivot = sprite.pivot();
  float pixelsPerUnit = sprite.pixelsPerUnit();
  // Both extents must be non-zero because each is a divisor below.
  if (bounds.extents.x != 0.0f && bounds.extents.y != 0.0f) {
    // A centre at 0 gives 0.5, the middle. With a rect 100 wide, extents.x 0.5 and center.x 0.5,
    // the pivot's x is 0.5 - 1 * 0.5 = 0, the left edge, and pixels per unit is 100 / 1 = 100.
    pivot = {0.5f - (bounds.center.x / bounds.extents.x) * 0.5f, 0.5f - (bounds.center.y / bounds.extents.y) * 0.5f};
    pixelsPerUnit = rect.width / bounds.size().x;
  }
  Put(writer, pivot);
  writer.WriteFloat(pixelsPerUnit);
  writer.WriteString(sprite.name());
}

// The values are read into variables one by one because C++ does not fix the order in which call
// arguments are evaluated. The sprite is created only after the last read, so damaged data leaves
// none behind.
engine::Ref<engine::Sprite> ReadSprite(SK7Reader& reader) {
  const auto texture = Take<engine::Ref<engine::Texture2D>>(reader);
  const auto rect = Take<engine::Rect>(reader);
  const auto pivot = Take<engine::Vector2>(reader);
  const float pixelsPerUnit = reader.ReadFloat();
  std::string name = reader.ReadString();
  const engine::Ref<engine::Sprite> sprite = engine::Sprite::Create(texture, rect, pivot, pixelsPerUnit);
  sprite->setName(std::move(name));
  return sprite;
}

}  // namespace handlers

// Handles the same type under the same legacy code as SK7SpriteType, so the two must keep one
// layout. They do so by calling the same functions.
SK7DefaultSpriteType::SK7DefaultSpriteType() : SK7Type(SK7Api::TypeOf<engine::Ref<engine::Sprite>>()) {
  legacyCode_ = 31;
}

void SK7DefaultSpriteType::Write(const Box& value, SK7Writer& writer) { WriteSprite(value, *this, writer); }

Box SK7DefaultSpriteType::Read(SK7Reader& reader) { return Box::From(ReadSprite(reader)); }

}  // namespace ludomat::savekit
