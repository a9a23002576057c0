/*
 * Stores a corner and a size, and computes the far edges, centre and corners from them on each
 * call. The size may be negative, which puts xMax below xMin or yMax below yMin; the tests with
 * allowInverse account for that, and the plain ones compare the edges as they stand.
 */
#pragma once
// Axis-aligned 2D rectangle (x, y, width, height), as the engine's. Setting xMin/yMin keeps
// the far edge in place (the size changes); setting xMax/yMax moves the far edge only.
// Contains excludes the far edges; equality is exact.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(const Vector2& position, const Vector2& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static constexpr Rect zero() { return {}; }
  // Reversed bounds are kept as a negative size: xmin 5 and xmax 2 give width -3.
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr void Set(float newX, float newY, float newWidth, float newHeight) {
    x = newX; y = newY; width = newWidth; height = newHeight;
  }

  constexpr Vector2 position() const { return {x, y}; }
  constexpr void setPosition(const Vector2& v) { x = v.x; y = v.y; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr void setSize(const Vector2& v) { width = v.x; height = v.y; }
  constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  // Uses the current size, so when both change, set the size first; setSize keeps the corner and
  // would move the centre.
  constexpr void setCenter(const Vector2& v) { x = v.x - width / 2.0f; y = v.y - height / 2.0f; }

  constexpr float xMin() const { return x; }
  // The far edge has to be read before x changes, as xMax depends on x. With x = 2 and width = 3,
  // setting 4 leaves width 1, and setting 7 gives width -2.
  constexpr void setXMin(float value) { const float right = xMax(); x = value; width = right - x; }
  constexpr float yMin() const { return y; }
  constexpr void setYMin(float value) { const float bottom = yMax(); y = value; height = bottom - y; }
  constexpr float xMax() const { return width + x; }
  constexpr void setXMax(float value) { width = value - x; }
  constexpr float yMax() const { return height + y; }
  constexpr void setYMax(float value) { height = value - y; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr void setMin(const Vector2& v) { setXMin(v.x); setYMin(v.y); }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }
  constexpr void setMax(const Vector2& v) { setXMax(v.x); setYMax(v.y); }

  // Inside when min <= point < max on both axes.
  constexpr bool Contains(const Vector2& point) const {
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
  }
  // z is ignored.
  constexpr bool Contains(const Vector3& point) const { return Contains(Vector2(point.x, point.y)); }
  // With `allowInverse`, a negative width or height is read as the same rectangle mirrored.
  constexpr bool Contains(const Vector3& point, bool allowInverse) const {
    if (!allowInverse) return Contains(point);
    // The edge at x stays the included one when mirrored: x = 5 with width -3 accepts 5 but not 2.
    // Zero width accepts nothing.
    const bool inX = (width < 0.0f && point.x <= xMin() && point.x > xMax()) ||
                     (width >= 0.0f && point.x >= xMin() && point.x < xMax());
    const bool inY = (height < 0.0f && point.y <= yMin() && point.y > yMax()) ||
                     (height >= 0.0f && point.y >= yMin() && point.y < yMax());
    return inX && inY;
  }
  constexpr bool Overlaps(const Rect& other) const {
    // Strict comparisons, so rectangles that merely share an edge do not overlap.
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
  }
  constexpr bool Overlaps(const Rect& other, bool allowInverse) const {
    if (!allowInverse) return Overlaps(other);
    return OrderMinMax(*this).Overlaps(OrderMinMax(other));
  }

  // Point to 0..1 coordinates within the rectangle (clamped).
  static constexpr Vector2 PointToNormalized(const Rect& rect, const Vector2& point) {
    // With x = 10 and width 20, a point at 15 gives 0.25.
    return {InverseLerp(rect.x, rect.xMax(), point.x), InverseLerp(rect.y, rect.yMax(), point.y)};
  }
  // 0..1 coordinates (clamped) to a point within the rectangle.
  static constexpr Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalized) {
    return {Lerp(rect.x, rect.xMax(), normalized.x), Lerp(rect.y, rect.yMax(), normalized.y)};
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;

 private:
  static constexpr Rect OrderMinMax(Rect r) {
    // xMin is saved first because setXMin overwrites it. For x = 5 and width -3, setXMin(2) leaves
    // width 0 and setXMax(5) makes it 3. The parameter is a copy, so the caller's rectangle keeps
    // its form.
    if (r.xMin() > r.xMax()) { const float t = r.xMin(); r.setXMin(r.xMax()); r.setXMax(t); }
    if (r.yMin() > r.yMax()) { const float t = r.yMin(); r.setYMin(r.yMax()); r.setYMax(t); }
    return r;
  }
  static constexpr float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  // An empty extent yields 0 instead of dividing by zero. A negative extent still works, as
  // numerator and denominator change sign together.
  static constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
};

}  // namespace engine
