#include "hosting/RectTextureUtil.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/player/Debug.h"
#include "engine/render/Texture2D.h"
#include "hosting/HostingTexts.h"

namespace ludomat {

bool RectTextureUtil::ContainsPoint(const engine::Rect& rect, float x, float y) {
  return rect.xMin() < x && x < rect.xMax() && rect.yMin() < y && y < rect.yMax();
}

bool RectTextureUtil::ContainsRect(const engine::Rect& outer, const engine::Rect& inner) {
  return outer.xMin() <= inner.xMin() && outer.yMin() <= inner.yMin() && inner.xMax() <= outer.xMax() &&
         inner.yMax() <= outer.yMax();
}

bool RectTextureUtil::Overlaps(const engine::Rect& a, const engine::Rect& b) {
  return b.xMin() <= a.xMax() && a.xMin() <= b.xMax() && b.yMin() <= a.yMax() && a.yMin() <= b.yMax();
}

engine::Rect RectTextureUtil::Union(const engine::Rect& a, const engine::Rect& b) {
  const float xMin = std::min(a.xMin(), b.xMin());
  const float yMin = std::min(a.yMin(), b.yMin());
  const float xMax = std::max(a.xMax(), b.xMax());
  const float yMax = std::max(a.yMax(), b.yMax());
  return {xMin, yMin, xMax - xMin, yMax - yMin};
}

engine::Rect RectTextureUtil::Scale(const engine::Rect& rect, float scale) {
  return {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
}

engine::Rect RectTextureUtil::MinSize(const engine::Rect& rect, float minWidth, float minHeight) {
  return {rect.x, rect.y, std::max(rect.width, minWidth), std::max(rect.height, minHeight)};
}

engine::Rect RectTextureUtil::MinSizeB(const engine::Rect& rect, float minWidth, float minHeight) {
  return MinSize(rect, minWidth, minHeight);
}

namespace {

// Packed pixel coordinates: row in the upper 16 bits, column in the lower 16.
using Packed = std::uint32_t;
constexpr int kMaxSide = 65536;

constexpr Packed Pack(int column, int row) {
  return (static_cast<Packed>(row) << 16) | static_cast<Packed>(column);
}

// A first-in first-out queue over one growing ring buffer: no allocation per point once
// it has reached the fill's peak size.
class PointQueue {
 public:
  explicit PointQueue(std::size_t capacity) : items_(std::max<std::size_t>(capacity, 16)) {}
  bool empty() const noexcept { return count_ == 0; }
  void push(Packed p) {
    if (count_ == items_.size()) Grow();
    items_[(head_ + count_) % items_.size()] = p;
    ++count_;
  }
  Packed pop() {
    const Packed p = items_[head_];
    head_ = (head_ + 1) % items_.size();
    --count_;
    return p;
  }

 private:
  void Grow() {
    std::vector<Packed> bigger(items_.size() * 2);
    for (std::size_t i = 0; i < count_; ++i) bigger[i] = items_[(head_ + i) % items_.size()];
    items_.swap(bigger);
    head_ = 0;
  }
  std::vector<Packed> items_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace

void RectTextureUtil::FloodFill(const engine::Ref<engine::Texture2D>& texture, int x, int y,
                                engine::Color32 fillColor) {
  if (!texture.exists()) return;
  const int w = texture->width();
  const int h = texture->height();
  if (w > kMaxSide || h > kMaxSide) {
    engine::Debug::LogError(texts::kFloodFillSizeError, texture);
    return;
  }
  if (x < 0 || y < 0 || x >= w || y >= h) {
    engine::Debug::LogError(texts::kFloodFillStartError, texture);
    return;
  }
  std::vector<engine::Color32> pixels = texture->GetPixels32(0);
  const auto at = [&](int i, int j) -> engine::Color32& {
    return pixels[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(w)];
  };
  const engine::Color32 target = at(x, y);
  // A pixel still to fill: of the target colour and not yet of the fill colour (when the
  // two are equal nothing qualifies, so nothing changes).
  const auto open = [&](int i, int j) {
    const engine::Color32 c = at(i, j);
    return c == target && !(c == fillColor);
  };

  PointQueue queue(static_cast<std::size_t>(w) * 2);
  queue.push(Pack(x, y));
  // Fills pixel (i, r) when it is open and queues its open neighbours above and below;
  // false ends the run.
  const auto fill = [&](int i, int r) {
    if (!open(i, r)) return false;
    at(i, r) = fillColor;
    if (r + 1 < h && open(i, r + 1)) queue.push(Pack(i, r + 1));
    if (r > 0 && open(i, r - 1)) queue.push(Pack(i, r - 1));
    return true;
  };
  while (!queue.empty()) {
    const Packed p = queue.pop();
    const int c = static_cast<int>(p & 0xFFFFu);
    const int r = static_cast<int>(p >> 16);
    for (int i = c; i < w && fill(i, r); ++i) {
    }
    for (int i = c - 1; i >= 0 && fill(i, r); --i) {
    }
  }
  texture->SetPixels32(pixels, 0);
}

}  // namespace ludomat
