/*
 * Builds sprites and derives their geometry from four stored values: texture, rectangle, pivot and
 * pixels per unit. Nothing is cached: rect() settles the effective rectangle on each call, and
 * worldSize(), bounds() and textureRect01() build on it, so a resized texture shows up at once.
 */
#include "engine/render/Sprite.h"

#include "engine/scene/ObjectRegistry.h"

namespace engine {

// The rectangle is stored as given, even when empty; rect() swaps in the texture's size later.
Ref<Sprite> Sprite::Create(Ref<Texture2D> texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture_ = std::move(texture);
  sprite->rect_ = rect;
  sprite->pivot_ = pivot;
  sprite->pixelsPerUnit_ = pixelsPerUnit;
  sprite->SetCloner(Object::ClonerFor<Sprite>());
  ObjectRegistry::Add(sprite);
  return Ref<Sprite>(sprite);
}

Rect Sprite::rect() const {
  if (rect_.width > 0.0f && rect_.height > 0.0f) return rect_;
  if (!texture_.exists()) return Rect();
  return Rect(0.0f, 0.0f, static_cast<float>(texture_->width()), static_cast<float>(texture_->height()));
}

Vector2 Sprite::worldSize() const {
  if (!texture_.exists() || pixelsPerUnit_ <= 0.0f) return Vector2(0.0f, 0.0f);
  const Rect r = rect();
  return Vector2(r.width / pixelsPerUnit_, r.height / pixelsPerUnit_);
}

// The first vector is the centre, offset from the pivot: 32 x 32 pixels at 100 per unit with pivot
// (0, 0) gives size 0.32 and centre (0.16, 0.16).
Bounds Sprite::bounds() const {
  const Vector2 size = worldSize();
  return Bounds(Vector3((0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y, 0.0f), Vector3(size.x, size.y, 0.0f));
}

// For example, (32, 0, 32, 32) in a 128 x 64 texture becomes (0.25, 0, 0.25, 0.5). Without a
// usable size it returns the full unit square, which avoids a division by zero.
Rect Sprite::textureRect01() const {
  if (!texture_.exists() || texture_->width() < 1 || texture_->height() < 1) return Rect(0.0f, 0.0f, 1.0f, 1.0f);
  const Rect r = rect();
  const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  return Rect(r.x / w, r.y / h, r.width / w, r.height / h);
}

}  // namespace engine
