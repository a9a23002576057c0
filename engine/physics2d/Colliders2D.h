#pragma once
// The 2D collider shapes: box (size, rotated with its transform), circle (radius, scaled by
// the larger of the x and y scales), polygon (an outline of points: one convex shape of at
// most eight corners, else a fan of triangles from its first point, so outlines are meant
// to be convex or star-shaped from that point) and edge (a chain of two-sided segments).

#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() = default;
  BoxCollider2D(const BoxCollider2D&) = default;
  const Vector2& size() const noexcept { return size_; }
  void setSize(const Vector2& value);
  ShapeKind kind() const override { return ShapeKind::Box; }
  void Outline(std::vector<Vector2>& points, float& radius) const override;

 private:
  friend void rt::RegisterEnginePhysics2DTypes(rt::TypeRegistry&);
  Vector2 size_{1.0f, 1.0f};
};

class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() = default;
  CircleCollider2D(const CircleCollider2D&) = default;
  float radius() const noexcept { return radius_; }
  void setRadius(float value);
  ShapeKind kind() const override { return ShapeKind::Circle; }
  void Outline(std::vector<Vector2>& points, float& radius) const override;

 private:
  friend void rt::RegisterEnginePhysics2DTypes(rt::TypeRegistry&);
  float radius_ = 0.5f;
};

class PolygonCollider2D : public Collider2D {
 public:
  PolygonCollider2D();
  PolygonCollider2D(const PolygonCollider2D&) = default;
  const std::vector<Vector2>& points() const noexcept { return points_; }
  void setPoints(std::vector<Vector2> value);
  ShapeKind kind() const override { return ShapeKind::Polygon; }
  void Outline(std::vector<Vector2>& points, float& radius) const override;

 private:
  friend void rt::RegisterEnginePhysics2DTypes(rt::TypeRegistry&);
  std::vector<Vector2> points_;
};

class EdgeCollider2D : public Collider2D {
 public:
  EdgeCollider2D();
  EdgeCollider2D(const EdgeCollider2D&) = default;
  const std::vector<Vector2>& points() const noexcept { return points_; }
  void setPoints(std::vector<Vector2> value);
  int pointCount() const noexcept { return static_cast<int>(points_.size()); }
  int edgeCount() const noexcept { return points_.empty() ? 0 : static_cast<int>(points_.size()) - 1; }
  ShapeKind kind() const override { return ShapeKind::Edge; }
  void Outline(std::vector<Vector2>& points, float& radius) const override;

 private:
  friend void rt::RegisterEnginePhysics2DTypes(rt::TypeRegistry&);
  std::vector<Vector2> points_;
};

}  // namespace engine
