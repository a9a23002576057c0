#pragma once
// engine::Sprite: a rectangle of a texture (in texture pixels, origin bottom-left) with a
// pivot (normalised in the rectangle) and the pixels that make one world unit. A sprite
// asset gives them by key:
//   {"$type": "UnityEngine.Sprite", "texture": {"$asset": "ship"}, "rect": [0, 0, 32, 32],
//    "pivot": [0.5, 0.5], "pixelsPerUnit": 100}
// A rectangle of zero width or height stands for the whole texture.

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Object.h"

namespace engine::rt {
class TypeRegistry;
void RegisterEngineRenderTypes(TypeRegistry& reg);
}  // namespace engine::rt

namespace engine {

class Sprite : public Object {
 public:
  Sprite() = default;
  Sprite(const Sprite& other) = default;

  // A new sprite owned by the engine (the engine's Sprite.Create).
  static Ref<Sprite> Create(Ref<Texture2D> texture, const Rect& rect, const Vector2& pivot = Vector2(0.5f, 0.5f),
                            float pixelsPerUnit = 100.0f);

  Ref<Texture2D> texture() const { return texture_; }
  // The rectangle in texture pixels (the whole texture for an empty rectangle).
  Rect rect() const;
  Vector2 pivot() const noexcept { return pivot_; }
  float pixelsPerUnit() const noexcept { return pixelsPerUnit_; }
  // The rectangle's size in world units (zero without a texture).
  Vector2 worldSize() const;
  // The box of the sprite in its own space (world units, the pivot at the origin, no
  // depth).
  Bounds bounds() const;
  // The rectangle as texture coordinates (0..1, origin bottom-left).
  Rect textureRect01() const;

  std::shared_ptr<Object> CloneInstance() const override { return std::make_shared<Sprite>(*this); }

 private:
  friend void rt::RegisterEngineRenderTypes(rt::TypeRegistry& reg);
  Ref<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
