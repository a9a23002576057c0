/*
 * Builds primitive meshes and keeps a mesh's arrays consistent with each other. The helpers append
 * positions and indices, UvOf derives texture coordinates from them, and CreatePrimitive passes
 * the results through the public setters. Those setters check sizes and indices against the
 * current vertices, so vertices must be set first; a rejected array is logged and the old data
 * stays. The submesh lists are the source for the flat triangle list, which is rebuilt when they
 * change. MeshFilter hands out either the shared mesh or a copy of its own made on demand.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/player/Debug.h"
#include "engine/scene/ObjectRegistry.h"

namespace engine {
namespace {

constexpr int kSegments = 32;  // around the axis; each ring has kSegments + 1 vertices (the seam twice)

// Quads between consecutive rings of kSegments + 1 vertices, from ring `first` on.
void StitchRings(std::vector<int>& tris, int first, int rings) {
  // In each quad a and b are neighbours on one ring, and c and d lie below them on the next. With
  // first, r and s all 0, a = 0, b = 1, c = 33 and d = 34, giving triangles (0, 33, 1) and (1, 33,
  // 34).
  const int n = kSegments + 1;
  for (int r = 0; r + 1 < rings; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      const int a = first + r * n + s, b = a + 1, c = a + n, d = c + 1;
      tris.insert(tris.end(), {a, c, b, b, c, d});
    }
  }
}

// The inclusive bound adds a last vertex at the full turn, in the same place as the first, so the
// texture can end at 1 there while it starts at 0. StitchRings and UvOf both rely on this count of
// 33.
void AddRing(std::vector<Vector3>& v, float y, float radius) {
  for (int s = 0; s <= kSegments; ++s) {
    const float a = 2.0f * Mathf::PI * static_cast<float>(s) / kSegments;
    v.push_back({radius * std::cos(a), y, radius * std::sin(a)});
  }
}

// Rings run from pole to pole in 16 bands, giving 17 x 33 = 561 vertices. The pole rings shrink to
// practically a point but keep all their vertices, so the stitching needs no special case.
void Sphere(std::vector<Vector3>& v, std::vector<int>& t) {
  constexpr int rings = 17;
  for (int r = 0; r < rings; ++r) {
    const float lat = Mathf::PI * static_cast<float>(r) / (rings - 1);
    AddRing(v, 0.5f * std::cos(lat), 0.5f * std::sin(lat));
  }
  StitchRings(t, 0, rings);
}

// Radius 0.5 and total height 2. Both hemispheres include their equator, at y = 0.5 and y = -0.5,
// and stitching all 20 rings in one go turns the gap between those two into the straight side.
void Capsule(std::vector<Vector3>& v, std::vector<int>& t) {
  constexpr int half = 10;
  for (int r = 0; r < half; ++r) {  // top hemisphere, pole to equator
    const float lat = 0.5f * Mathf::PI * static_cast<float>(r) / (half - 1);
    AddRing(v, 0.5f + 0.5f * std::cos(lat), 0.5f * std::sin(lat));
  }
  for (int r = 0; r < half; ++r) {  // bottom hemisphere, equator to pole
    const float lat = 0.5f * Mathf::PI * static_cast<float>(r) / (half - 1);
    AddRing(v, -0.5f - 0.5f * std::sin(lat), 0.5f * std::cos(lat));
  }
  StitchRings(t, 0, 2 * half);
}

void Cylinder(std::vector<Vector3>& v, std::vector<int>& t) {
  AddRing(v, 1.0f, 0.5f);
  AddRing(v, -1.0f, 0.5f);
  StitchRings(t, 0, 2);
  // The caps get rims of their own instead of reusing the side's vertices, so RecalculateNormals
  // does not blend cap and side normals at the edge.
  for (const float y : {1.0f, -1.0f}) {
    // Taken before the push, this is the centre's index; its rim starts at centre + 1.
    const int centre = static_cast<int>(v.size());
    v.push_back({0.0f, y, 0.0f});
    AddRing(v, y, 0.5f);
    for (int s = 0; s < kSegments; ++s) {
      const int a = centre + 1 + s, b = a + 1;
      // The index order is swapped between the caps so that they face opposite ways.
      if (y > 0) t.insert(t.end(), {centre, b, a});
      else t.insert(t.end(), {centre, a, b});
    }
  }
}

// Each face has four vertices of its own, 24 in all, because the corners need separate texture
// coordinates and normals per face.
void Cube(std::vector<Vector3>& v, std::vector<int>& t) {
  // Each face: its normal axis and two in-plane axes.
  const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
  for (const Vector3& n : normals) {
    // The in-plane axis must not be parallel to the normal, or the cross product would be zero;
    // hence x for the top and bottom faces and y for the others. For normal (0, 0, -1), u is (0,
    // 1, 0) and w is (1, 0, 0).
    const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    const Vector3 w = Vector3::Cross(n, u);
    const int base = static_cast<int>(v.size());
    for (const auto& [a, b] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}})
      v.push_back(n * 0.5f + u * a + w * b);
    t.insert(t.end(), {base, base + 2, base + 1, base + 2, base + 3, base + 1});
  }
}

// 11 vertices a side make 10 x 10 unit squares. Both coordinates run from 5 down to -5, and the
// vertex at column x of row z has index z * 11 + x.
void Plane(std::vector<Vector3>& v, std::vector<int>& t) {
  constexpr int n = 11;
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) v.push_back({5.0f - static_cast<float>(x), 0.0f, 5.0f - static_cast<float>(z)});
  for (int z = 0; z + 1 < n; ++z)
    for (int x = 0; x + 1 < n; ++x) {
      const int a = z * n + x, b = a + 1, c = a + n, d = c + 1;
      t.insert(t.end(), {a, b, c, b, d, c});
    }
}

// Assigns both arrays outright, where the other builders append.
void Quad(std::vector<Vector3>& v, std::vector<int>& t) {
  v = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
  t = {0, 3, 1, 3, 0, 2};
}

// Texture coordinates of a primitive's vertices.
std::vector<Vector2> UvOf(PrimitiveType type, const std::vector<Vector3>& v) {
  std::vector<Vector2> uv;
  uv.reserve(v.size());
  const int n = kSegments + 1;
  // Starting both at 0 works because these primitives either straddle y = 0 or lie in it.
  float top = 0.0f, bottom = 0.0f;
  for (const Vector3& p : v) {
    top = std::max(top, p.y);
    bottom = std::min(bottom, p.y);
  }
  // A flat shape has no height, so 1 stands in to avoid dividing by zero.
  const float height = top - bottom > 0.0f ? top - bottom : 1.0f;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Vector3& p = v[i];
    switch (type) {
      case PrimitiveType::Cube: {
        // Four vertices per face, in the order (-,-), (+,-), (-,+), (+,+) of its axes.
        const int corner = static_cast<int>(i % 4);
        uv.emplace_back((corner & 1) != 0 ? 1.0f : 0.0f, (corner & 2) != 0 ? 1.0f : 0.0f);
        break;
      }
      case PrimitiveType::Quad: uv.emplace_back(p.x + 0.5f, p.y + 0.5f); break;
      case PrimitiveType::Plane: uv.emplace_back((p.x + 5.0f) / 10.0f, (p.z + 5.0f) / 10.0f); break;
      case PrimitiveType::Sphere:
      case PrimitiveType::Capsule:
        // These shapes consist purely of rings, so the index modulo 33 is the position around the
        // axis. On the capsule, the upper equator at y = 0.5 gets (0.5 + 1) / 2 = 0.75.
        uv.emplace_back(static_cast<float>(static_cast<int>(i) % n) / kSegments, (p.y - bottom) / height);
        break;
      case PrimitiveType::Cylinder: {
        // The cap centres break the regular ring layout, so the angle comes from the position.
        // atan2 gives -pi to pi, and adding 1 to negative results brings u into 0..1: a quarter
        // turn backwards, -0.25, becomes 0.75.
        float u = std::atan2(p.z, p.x) / (2.0f * Mathf::PI);
        if (u < 0.0f) u += 1.0f;
        uv.emplace_back(u, (p.y - bottom) / height);
        break;
      }
    }
  }
  return uv;
}

const char* NameOf(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Cube: return "Cube";
    case PrimitiveType::Plane: return "Plane";
    case PrimitiveType::Quad: return "Quad";
  }
  return "";
}

}  // namespace

Ref<Mesh> Mesh::Create() {
  auto mesh = std::make_shared<Mesh>();
  mesh->SetCloner(Object::ClonerFor<Mesh>());
  ObjectRegistry::Add(mesh);
  return Ref<Mesh>(mesh);
}

// Normals are left empty; a caller that needs them has to call RecalculateNormals.
Ref<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
  Ref<Mesh> mesh = Create();
  std::vector<Vector3> v;
  std::vector<int> t;
  switch (type) {
    case PrimitiveType::Sphere: Sphere(v, t); break;
    case PrimitiveType::Capsule: Capsule(v, t); break;
    case PrimitiveType::Cylinder: Cylinder(v, t); break;
    case PrimitiveType::Cube: Cube(v, t); break;
    case PrimitiveType::Plane: Plane(v, t); break;
    case PrimitiveType::Quad: Quad(v, t); break;
  }
  mesh->setName(NameOf(type));
  // Must come before the vertices are moved into the mesh, since it reads them.
  std::vector<Vector2> uv = UvOf(type, v);
  mesh->setVertices(std::move(v));
  mesh->setTriangles(std::move(t));
  mesh->setUv(std::move(uv));
  return mesh;
}

// An empty array is accepted whatever the vertex count, which is how a caller removes an
// attribute.
bool Mesh::FitsVertices(std::size_t size, const char* name) const {
  if (size == 0 || size == vertices_.size()) return true;
  Debug::LogError(std::string("Mesh.") + name +
                  " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.");
  return false;
}

// An empty list passes both checks. The vertex count is the current one, so indices for vertices
// not yet set are refused.
bool Mesh::IndicesFit(const std::vector<int>& triangles, const char* name) const {
  if (triangles.size() % 3 != 0) {
    Debug::LogError(std::string("Failed setting ") + name + ". The number of supplied triangle indices must be a multiple of 3.");
    return false;
  }
  const int n = vertexCount();
  if (std::ranges::any_of(triangles, [n](int i) { return i < 0 || i >= n; })) {
    Debug::LogError(std::string("Failed setting ") + name +
                    ". Some indices are referencing out of bounds vertices.");
    return false;
  }
  return true;
}

// Concatenates the submeshes in order. Any code that edits submeshes_ has to refresh triangles_
// too, or the two drift apart.
void Mesh::JoinTriangles() {
  triangles_.clear();
  for (const auto& sub : submeshes_) triangles_.insert(triangles_.end(), sub.begin(), sub.end());
}

// Bind poses are not per-vertex data, so they are left alone here and Clear empties them
// separately.
void Mesh::ClearVertexArrays() {
  normals_.clear();
  uv_.clear();
  uv2_.clear();
  tangents_.clear();
  colors_.clear();
  boneWeights_.clear();
}

void Mesh::setVertices(std::vector<Vector3> vertices) {
  // The sizes have to be compared before the assignment. With an equal count the other arrays are
  // kept, so moving vertices does not lose the texture coordinates, but normals stay as they were
  // until recalculated.
  if (vertices.size() != vertices_.size()) ClearVertexArrays();
  vertices_ = std::move(vertices);
  RecalculateBounds();
}

void Mesh::setTriangles(std::vector<int> triangles) {
  if (!IndicesFit(triangles, "triangles")) return;
  // Replaces all submeshes with a single one.
  submeshes_.assign(1, std::move(triangles));
  JoinTriangles();
  RecalculateBounds();
}

// Shrinking drops the last submeshes with their triangles, growing adds empty ones, and a negative
// count acts as 0.
void Mesh::setSubMeshCount(int count) {
  submeshes_.resize(static_cast<std::size_t>(std::max(count, 0)));
  JoinTriangles();
}

std::vector<int> Mesh::GetTriangles(int submesh) const {
  if (submesh < 0 || submesh >= subMeshCount()) {
    Debug::LogError("Failed getting triangles. Submesh index is out of bounds.");
    return {};
  }
  return submeshes_[static_cast<std::size_t>(submesh)];
}

void Mesh::SetTriangles(std::vector<int> triangles, int submesh) {
  if (submesh < 0 || submesh >= subMeshCount()) {
    Debug::LogError("Failed setting triangles. Submesh index is out of bounds.");
    return;
  }
  if (!IndicesFit(triangles, "triangles")) return;
  submeshes_[static_cast<std::size_t>(submesh)] = std::move(triangles);
  JoinTriangles();
  RecalculateBounds();
}

void Mesh::setNormals(std::vector<Vector3> normals) {
  if (FitsVertices(normals.size(), "normals")) normals_ = std::move(normals);
}

void Mesh::setUv(std::vector<Vector2> uv) {
  if (FitsVertices(uv.size(), "uv")) uv_ = std::move(uv);
}

void Mesh::setUv2(std::vector<Vector2> uv2) {
  if (FitsVertices(uv2.size(), "uv2")) uv2_ = std::move(uv2);
}

void Mesh::setTangents(std::vector<Vector4> tangents) {
  if (FitsVertices(tangents.size(), "tangents")) tangents_ = std::move(tangents);
}

void Mesh::setColors(std::vector<Color> colors) {
  if (FitsVertices(colors.size(), "colors")) colors_ = std::move(colors);
}

// Colours are stored as Color only, so this converts the whole array on each call.
std::vector<Color32> Mesh::colors32() const { return {colors_.begin(), colors_.end()}; }

void Mesh::setColors32(const std::vector<Color32>& colors) {
  if (FitsVertices(colors.size(), "colors32")) colors_.assign(colors.begin(), colors.end());
}

void Mesh::setBoneWeights(std::vector<BoneWeight> weights) {
  if (FitsVertices(weights.size(), "boneWeights")) boneWeights_ = std::move(weights);
}

// Covers every vertex, whether or not a triangle uses it.
void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from a real vertex instead of zero keeps the origin out of the box when the mesh lies
  // away from it.
  Vector3 lo = vertices_.front(), hi = vertices_.front();
  for (const Vector3& v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_ = Bounds();
  bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> sums(vertices_.size());
  const int n = vertexCount();
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    // setVertices does not recheck existing triangles, so after a shrink some indices can point
    // past the end; those triangles are skipped.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    // The cross product's length is twice the triangle's area, so larger triangles weigh more in
    // the sum at a shared vertex.
    const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    for (int k : {a, b, c}) sums[static_cast<std::size_t>(k)] = sums[static_cast<std::size_t>(k)] + face;
  }
  // A vertex without any triangle area around it gets a zero normal, as it has no direction to
  // normalise.
  for (Vector3& s : sums) s = s.magnitude() > 0.0f ? s.normalized() : Vector3();
  normals_ = std::move(sums);
}

// The name is not copied; mesh() sets it on its own.
void Mesh::CopyDataFrom(const Mesh& other) {
  vertices_ = other.vertices_;
  submeshes_ = other.submeshes_;
  triangles_ = other.triangles_;
  normals_ = other.normals_;
  uv_ = other.uv_;
  uv2_ = other.uv2_;
  tangents_ = other.tangents_;
  colors_ = other.colors_;
  boneWeights_ = other.boneWeights_;
  bindposes_ = other.bindposes_;
  bounds_ = other.bounds_;
}

void Mesh::Clear() {
  vertices_.clear();
  // One empty submesh remains, so SetTriangles with index 0 works straight after a clear.
  submeshes_.assign(1, {});
  triangles_.clear();
  ClearVertexArrays();
  bindposes_.clear();
  bounds_ = Bounds();
}

// Builds the primitive on first request and keeps it for later calls. The range check relies on
// Sphere and Quad being the lowest and highest enumerators; a number outside leaves the filter
// without a mesh.
Ref<Mesh> MeshFilter::sharedMesh() const {
  if (!shared_.isSet() && primitive >= static_cast<int>(PrimitiveType::Sphere) &&
      primitive <= static_cast<int>(PrimitiveType::Quad))
    shared_ = Mesh::CreatePrimitive(static_cast<PrimitiveType>(primitive));
  return shared_;
}

void MeshFilter::setSharedMesh(Ref<Mesh> mesh) {
  shared_ = std::move(mesh);
  // Drops the private copy, so the next mesh() call copies the new shared mesh instead of
  // returning the old one.
  own_ = Ref<Mesh>();
}

// The first call makes a private copy, so edits through it leave the shared mesh untouched; later
// calls return that same copy while it exists. Without a shared mesh the result is an empty
// reference.
Ref<Mesh> MeshFilter::mesh() {
  if (own_.exists()) return own_;
  const Ref<Mesh> shared = sharedMesh();
  if (!shared.exists()) return Ref<Mesh>();
  own_ = Mesh::Create();
  own_->setName(shared->name() + " Instance");
  own_->setName(shared->name() + " Instance");
  own_->CopyDataFrom(*shared);
  return own_;
}

// Both references point to the given mesh, so mesh() returns it directly without copying.
void MeshFilter::setMesh(Ref<Mesh> mesh) {
  own_ = mesh;
  shared_ = std::move(mesh);
}

}  // namespace engine
