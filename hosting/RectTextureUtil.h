#pragma once
// RectTextureUtil: rectangle tests and arithmetic on the engine's Rect (x, y, width,
// height; xMin = x, xMax = x + width), and a scan-line flood fill of a texture.

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/scene/Ref.h"

namespace engine {
class Texture2D;
}

namespace ludomat {

class RectTextureUtil {
 public:
  // Strictly inside: points on an edge are outside.
  static bool ContainsPoint(const engine::Rect& rect, float x, float y);
  // Edges included: a rectangle contains itself.
  static bool ContainsRect(const engine::Rect& outer, const engine::Rect& inner);
  // Touching edges count as overlapping.
  static bool Overlaps(const engine::Rect& a, const engine::Rect& b);
  static engine::Rect Union(const engine::Rect& a, const engine::Rect& b);
  static engine::Rect Scale(const engine::Rect& rect, float scale);
  // The rectangle grown to at least the given size (position kept). The two behave alike.
  static engine::Rect MinSize(const engine::Rect& rect, float minWidth, float minHeight);
  static engine::Rect MinSizeB(const engine::Rect& rect, float minWidth, float minHeight);

  // Fills the 4-connected region of the start pixel's colour with `fillColor`, working on
  // the texture's level-0 pixels in memory (GetPixels32, then SetPixels32 once). The
  // texture is not applied: the caller applies it when it wants the change uploaded.
  // Pixels match when all four 8-bit channels are equal. Filling with the start pixel's
  // own colour changes nothing. A missing texture does nothing; a start pixel outside the
  // texture, or a texture wider or taller than 65536 pixels, is refused with an engine
  // error and leaves the texture as it was.
  static void FloodFill(const engine::Ref<engine::Texture2D>& texture, int x, int y, engine::Color32 fillColor);
};

}  // namespace ludomat
