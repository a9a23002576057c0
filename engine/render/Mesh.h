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
// Every per-vertex array (normals, uv, uv2, tangents, colours, bone weights) is optional
// (empty: none) and must be as long as the vertex array, as the engine requires: another
// length is refused with an error in the log. Vertices of another count than before drop
// the per-vertex arrays (the triangles stay). Triangles live in submeshes (one by
// default); `triangles` is all of them in submesh order, and triangles with an index
// outside the vertices are refused the same way.
// MeshFilter: the component that holds a game object's mesh.

#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

enum class PrimitiveType : int { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

// Up to four bones that move a vertex, with their weights.
struct BoneWeight {
  int boneIndex0 = 0;
  int boneIndex1 = 0;
  int boneIndex2 = 0;
  int boneIndex3 = 0;
  float weight0 = 0.0f;
  float weight1 = 0.0f;
  float weight2 = 0.0f;
  float weight3 = 0.0f;
  friend bool operator==(const BoneWeight&, const BoneWeight&) = default;
};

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
  void setVertices(std::vector<Vector3> vertices);
  // Every submesh's triangles, in submesh order.
  const std::vector<int>& triangles() const noexcept { return triangles_; }
  // The mesh becomes one submesh holding these triangles.
  void setTriangles(std::vector<int> triangles);
  int subMeshCount() const noexcept { return static_cast<int>(submeshes_.size()); }
  // New submeshes are empty; dropped ones take their triangles along.
  void setSubMeshCount(int count);
  // An index outside 0..subMeshCount-1 is refused with an error in the log (empty result).
  std::vector<int> GetTriangles(int submesh) const;
  void SetTriangles(std::vector<int> triangles, int submesh);

  // Per-vertex arrays (empty: none).
  const std::vector<Vector3>& normals() const noexcept { return normals_; }
  void setNormals(std::vector<Vector3> normals);
  const std::vector<Vector2>& uv() const noexcept { return uv_; }
  void setUv(std::vector<Vector2> uv);
  const std::vector<Vector2>& uv2() const noexcept { return uv2_; }
  void setUv2(std::vector<Vector2> uv2);
  const std::vector<Vector4>& tangents() const noexcept { return tangents_; }
  void setTangents(std::vector<Vector4> tangents);
  const std::vector<Color>& colors() const noexcept { return colors_; }
  void setColors(std::vector<Color> colors);
  // The colours as bytes, converted on the way in and out.
  std::vector<Color32> colors32() const;
  void setColors32(const std::vector<Color32>& colors);
  const std::vector<BoneWeight>& boneWeights() const noexcept { return boneWeights_; }
  void setBoneWeights(std::vector<BoneWeight> weights);
  // One matrix per bone (any number).
  const std::vector<Matrix4x4>& bindposes() const noexcept { return bindposes_; }
  void setBindposes(std::vector<Matrix4x4> poses) { bindposes_ = std::move(poses); }

  // The box around the vertices, as last computed: assigning vertices and triangles and
  // RecalculateBounds update it.
  const Bounds& bounds() const noexcept { return bounds_; }
  void RecalculateBounds();
  // Each vertex's normal: the normalised sum of the (area-weighted) normals of the
  // triangles that use it; a vertex of no triangle gets (0, 0, 0).
  void RecalculateNormals();
  // Everything back to an empty mesh of one empty submesh.
  void Clear();
  // Every array, the submeshes and the bounds of `other` (not its name).
  void CopyDataFrom(const Mesh& other);

  std::shared_ptr<Object> CloneInstance() const override { return std::make_shared<Mesh>(*this); }

 private:
  // Whether a per-vertex array fits; an error in the log when it does not.
  bool FitsVertices(std::size_t size, const char* name) const;
  bool IndicesFit(const std::vector<int>& triangles, const char* name) const;
  void JoinTriangles();
  void ClearVertexArrays();

  std::vector<Vector3> vertices_;
  std::vector<std::vector<int>> submeshes_{1};
  std::vector<int> triangles_;  // the submeshes joined
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Vector2> uv2_;
  std::vector<Vector4> tangents_;
  std::vector<Color> colors_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<Matrix4x4> bindposes_;
  Bounds bounds_;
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
