#pragma once
// Handlers of engine objects built from plain data: materials (shader name, field count
// 2: the main colour when the shader has one, the Texture2D textures of a fixed list of
// property names with their offsets and scales), gradients (colour keys, then alpha keys)
// and sprites (texture, rectangle, pivot, pixels per unit, name).

#include "engine/render/Sprite.h"
#include "savekit/SK7Type.h"

namespace ludomat::savekit {

LUDOMAT_SK7_DECLARE_COMPONENT_HANDLER(SK7MaterialType)
LUDOMAT_SK7_DECLARE_HANDLER(SK7GradientType)
// The kit's own sprite handler; the start-up registers the game's SK7SpriteType, of the
// same layout, in its place.
LUDOMAT_SK7_DECLARE_HANDLER(SK7DefaultSpriteType)

namespace handlers {
// The sprite layout, shared by the kit's and the game's sprite handlers.
void WriteSprite(const engine::rt::Box& value, const SK7Type& handler, SK7Writer& writer);
engine::Ref<engine::Sprite> ReadSprite(SK7Reader& reader);
}  // namespace handlers

}  // namespace ludomat::savekit
