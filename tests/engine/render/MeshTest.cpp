// The primitive meshes: vertex counts, extents, and triangles that index real vertices;
// a filter's own mesh is a copy of the shared one.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Mesh;
using engine::PrimitiveType;
using engine::Vector3;

using MeshTest = ludomat::testing::EngineTest;

TEST_F(MeshTest, PrimitivesHaveTheirSizesAndValidTriangles) {
  struct Case {
    PrimitiveType type;
    int vertices;
    Vector3 extent;  // half size along each axis
  };
  for (const Case& c : {Case{PrimitiveType::Cube, 24, {0.5f, 0.5f, 0.5f}}, Case{PrimitiveType::Sphere, 561, {0.5f, 0.5f, 0.5f}},
                        Case{PrimitiveType::Quad, 4, {0.5f, 0.5f, 0.0f}}, Case{PrimitiveType::Plane, 121, {5.0f, 0.0f, 5.0f}},
                        Case{PrimitiveType::Capsule, 660, {0.5f, 1.0f, 0.5f}},
                        Case{PrimitiveType::Cylinder, 134, {0.5f, 1.0f, 0.5f}}}) {
    const auto mesh = Mesh::CreatePrimitive(c.type);
    SCOPED_TRACE(mesh->name());
    EXPECT_EQ(mesh->vertexCount(), c.vertices);
    Vector3 max;
    for (const Vector3& v : mesh->vertices())
      max = {std::max(max.x, std::fabs(v.x)), std::max(max.y, std::fabs(v.y)), std::max(max.z, std::fabs(v.z))};
    EXPECT_NEAR(max.x, c.extent.x, 1e-5f);
    EXPECT_NEAR(max.y, c.extent.y, 1e-5f);
    EXPECT_NEAR(max.z, c.extent.z, 1e-5f);
    ASSERT_FALSE(mesh->triangles().empty());
    EXPECT_EQ(mesh->triangles().size() % 3, 0u);
    for (int i : mesh->triangles()) ASSERT_TRUE(i >= 0 && i < mesh->vertexCount());
  }
}

TEST_F(MeshTest, AFiltersOwnMeshIsACopyOfTheSharedOne) {
  auto go = engine::GameObject::Create("thing");
  auto filter = go->AddComponent<engine::MeshFilter>();
  filter->primitive = static_cast<int>(PrimitiveType::Quad);
  const auto shared = filter->sharedMesh();
  auto own = filter->mesh();
  own->setVertices({});
  EXPECT_EQ(shared->vertexCount(), 4);
  EXPECT_EQ(filter->mesh()->vertexCount(), 0);
  EXPECT_EQ(own->name(), "Quad Instance");
}

TEST_F(MeshTest, VertexColoursMustMatchTheVertexCountAndAreCopiedToTheOwnMesh) {
  auto go = engine::GameObject::Create("thing");
  auto filter = go->AddComponent<engine::MeshFilter>();
  filter->primitive = static_cast<int>(PrimitiveType::Quad);
  const auto shared = filter->sharedMesh();
  EXPECT_TRUE(shared->colors().empty());
  const std::vector<engine::Color> four(4, engine::Color(1, 0, 0, 1));
  shared->setColors(four);
  EXPECT_EQ(filter->mesh()->colors(), four);

  shared->setColors(std::vector<engine::Color>(3));  // refused, logged
  EXPECT_EQ(shared->colors(), four);
  shared->setColors({});
  EXPECT_TRUE(shared->colors().empty());
}

}  // namespace
