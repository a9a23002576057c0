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
  const int n = kSegments + 1;
  for (int r = 0; r + 1 < rings; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      const int a = first + r * n + s, b = a + 1, c = a + n, d = c + 1;
      tris.insert(tris.end(), {a, c, b, b, c, d});
    }
  }
}

void AddRing(std::vector<Vector3>& v, float y, float radius) {
  for (int s = 0; s <= kSegments; ++s) {
    const float a = 2.0f * Mathf::PI * static_cast<float>(s) / kSegments;
    v.push_back({radius * std::cos(a), y, radius * std::sin(a)});
  }
}

void Sphere(std::vector<Vector3>& v, std::vector<int>& t) {
  constexpr int rings = 17;
  for (int r = 0; r < rings; ++r) {
    const float lat = Mathf::PI * static_cast<float>(r) / (rings - 1);
    AddRing(v, 0.5f * std::cos(lat), 0.5f * std::sin(lat));
  }
  StitchRings(t, 0, rings);
}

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
  for (const float y : {1.0f, -1.0f}) {
    const int centre = static_cast<int>(v.size());
    v.push_back({0.0f, y, 0.0f});
    AddRing(v, y, 0.5f);
    for (int s = 0; s < kSegments; ++s) {
      const int a = centre + 1 + s, b = a + 1;
      if (y > 0) t.insert(t.end(), {centre, b, a});
      else t.insert(t.end(), {centre, a, b});
    }
  }
}

void Cube(std::vector<Vector3>& v, std::vector<int>& t) {
  // Each face: its normal axis and two in-plane axes.
  const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
  for (const Vector3& n : normals) {
    const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    const Vector3 w = Vector3::Cross(n, u);
    const int base = static_cast<int>(v.size());
    for (const auto& [a, b] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}})
      v.push_back(n * 0.5f + u * a + w * b);
    t.insert(t.end(), {base, base + 2, base + 1, base + 2, base + 3, base + 1});
  }
}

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

void Quad(std::vector<Vector3>& v, std::vector<int>& t) {
  v = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
  t = {0, 3, 1, 3, 0, 2};
}

// Texture coordinates of a primitive's vertices.
std::vector<Vector2> UvOf(PrimitiveType type, const std::vector<Vector3>& v) {
  std::vector<Vector2> uv;
  uv.reserve(v.size());
  const int n = kSegments + 1;
  float top = 0.0f, bottom = 0.0f;
  for (const Vector3& p : v) {
    top = std::max(top, p.y);
    bottom = std::min(bottom, p.y);
  }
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
        uv.emplace_back(static_cast<float>(static_cast<int>(i) % n) / kSegments, (p.y - bottom) / height);
        break;
      case PrimitiveType::Cylinder: {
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
  mesh->setUv(UvOf(type, v));
  mesh->setVertices(std::move(v));
  mesh->setTriangles(std::move(t));
  return mesh;
}

void Mesh::setColors(std::vector<Color> colors) {
  if (!colors.empty() && colors.size() != vertices_.size()) {
    Debug::LogError(
        "Mesh.colors is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.");
    return;
  }
  colors_ = std::move(colors);
}

Ref<Mesh> MeshFilter::sharedMesh() const {
  if (!shared_.isSet() && primitive >= static_cast<int>(PrimitiveType::Sphere) &&
      primitive <= static_cast<int>(PrimitiveType::Quad))
    shared_ = Mesh::CreatePrimitive(static_cast<PrimitiveType>(primitive));
  return shared_;
}

void MeshFilter::setSharedMesh(Ref<Mesh> mesh) {
  shared_ = std::move(mesh);
  own_ = Ref<Mesh>();
}

Ref<Mesh> MeshFilter::mesh() {
  if (own_.exists()) return own_;
  const Ref<Mesh> shared = sharedMesh();
  if (!shared.exists()) return Ref<Mesh>();
  own_ = Mesh::Create();
  own_->setName(shared->name() + " Instance");
  own_->setVertices(shared->vertices());
  own_->setTriangles(shared->triangles());
  own_->setUv(shared->uv());
  own_->setColors(shared->colors());
  return own_;
}

void MeshFilter::setMesh(Ref<Mesh> mesh) {
  own_ = mesh;
  shared_ = std::move(mesh);
}

}  // namespace engine
