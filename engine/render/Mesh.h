#pragma once
// engine::Mesh: vertices (local coordinates) and triangles (three vertex indices each).
// The engine's primitive meshes are built here, centred on the origin, one unit across
// (the plane ten units):
//   Cube      24 vertices (four per face, so each face has its own normals)
//   Sphere    diameter 1; 17 rings of 33 vertices (poles and the seam repeated): 561
//   Quad      4 vertices in the XY plane, facing -Z
//   Plane     11 x 11 vertices in the XZ plane, 10 x 10 units: 121
//   Capsule   height 2, radius 0.5; two hemispheres of 10 rings of 33 vertices, the body
//             joining their equators: 660
//   Cylinder  height 2, radius 0.5; the side (2 rings of 33) and two caps (centre and a
//             ring of 33 each): 134
// The primitives carry texture coordinates (uv, one per vertex): each cube face and the
// quad span 0..1, the plane 0..1 over its ten units, the round shapes go once around (u)
// and from top to bottom (v).
// Vertex colours are optional (empty: none); a colour array must be as long as the vertex
// array, as the engine requires: another length is refused with an error in the log.
// MeshFilter: the component that holds a game object's mesh.

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

enum class PrimitiveType : int { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

class Mesh : public Object {
 public:
  Mesh() = default;
  Mesh(const Mesh& other) = default;

  // A new, empty mesh owned by the engine.
  static Ref<Mesh> Create();
  // A new mesh holding the primitive's vertices and triangles, named after it.
  static Ref<Mesh> CreatePrimitive(PrimitiveType type);

  int vertexCount() const noexcept { return static_cast<int>(vertices_.size()); }
  const std::vector<Vector3>& vertices() const noexcept { return vertices_; }
  void setVertices(std::vector<Vector3> vertices) { vertices_ = std::move(vertices); }
  const std::vector<int>& triangles() const noexcept { return triangles_; }
  void setTriangles(std::vector<int> triangles) { triangles_ = std::move(triangles); }
  // Texture coordinates per vertex (empty: none).
  const std::vector<Vector2>& uv() const noexcept { return uv_; }
  void setUv(std::vector<Vector2> uv) { uv_ = std::move(uv); }
  // Colours per vertex (empty: none).
  const std::vector<Color>& colors() const noexcept { return colors_; }
  // An empty array removes the colours; another length than the vertex count is refused.
  void setColors(std::vector<Color> colors);

  std::shared_ptr<Object> CloneInstance() const override { return std::make_shared<Mesh>(*this); }

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
};

class MeshFilter : public Component {
 public:
  // The built-in mesh a scene file gives the filter ("primitive": "Cube"); -1 for none.
  // Read when the filter's mesh is first asked for.
  int primitive = -1;

  MeshFilter() = default;
  MeshFilter(const MeshFilter& other) : Component(other), primitive(other.primitive), shared_(other.shared_) {}

  // The mesh the filter shares with others (an asset or a primitive).
  Ref<Mesh> sharedMesh() const;
  void setSharedMesh(Ref<Mesh> mesh);
  // The filter's own mesh: the first read makes it a copy of the shared mesh, so that
  // changes stay on this object.
  Ref<Mesh> mesh();
  void setMesh(Ref<Mesh> mesh);

 private:
  mutable Ref<Mesh> shared_;
  Ref<Mesh> own_;
};

}  // namespace engine
