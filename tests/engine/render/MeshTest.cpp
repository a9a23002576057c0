// The primitive meshes: vertex counts, extents, and triangles that index real vertices;
// a filter's own mesh is a copy of the shared one.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.h"
#include "engine/player/Debug.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Mesh;
using engine::PrimitiveType;
using engine::Vector3;

using MeshTest = ludomat::testing::EngineTest;

// Each mesh is measured by its largest absolute coordinate per axis, so the table holds half
// sizes: the cube's 0.5 is one unit across, the plane's 5 is ten units, and the capsule's 1 in y
// makes it two units tall.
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
    // Starts at zero, so an axis on which the mesh is flat stays at 0, as z does for the quad.
    Vector3 max;
    for (const Vector3& v : mesh->vertices())
      max = {std::max(max.x, std::fabs(v.x)), std::max(max.y, std::fabs(v.y)), std::max(max.z, std::fabs(v.z))};
    EXPECT_NEAR(max.x, c.extent.x, 1e-5f);
    EXPECT_NEAR(max.y, c.extent.y, 1e-5f);
    EXPECT_NEAR(max.z, c.extent.z, 1e-5f);
    // An empty list would pass both checks below without testing anything.
    ASSERT_FALSE(mesh->triangles().empty());
    EXPECT_EQ(mesh->triangles().size() % 3, 0u);
    for (int i : mesh->triangles()) ASSERT_TRUE(i >= 0 && i < mesh->vertexCount());
  }
}

TEST_F(MeshTest, AFiltersOwnMeshIsACopyOfTheSharedOne) {
  auto go = engine::GameObject::Create("thing");
  auto filter = go->AddComponent<engine::MeshFilter>();
  // The field holds the enum as an int, and it is set before sharedMesh() is asked for the mesh it
  // selects.
  filter->primitive = static_cast<int>(PrimitiveType::Quad);
  const auto shared = filter->sharedMesh();
  auto own = filter->mesh();
  // Emptying the own mesh shows both sides: the shared quad keeps its 4 vertices, and the next
  // mesh() returns the emptied object and not a new copy.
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
  // The colours go onto the shared mesh before mesh() is first called, because that call makes the
  // copy and takes along what the shared mesh holds at that moment.
  shared->setColors(four);
  EXPECT_EQ(filter->mesh()->colors(), four);

  shared->setColors(std::vector<engine::Color>(3));  // refused, logged
  EXPECT_EQ(shared->colors(), four);
  // An empty array is accepted for any vertex count and clears the colours, unlike the array of 3
  // for 4 vertices above, which left the old ones.
  shared->setColors({});
  EXPECT_TRUE(shared->colors().empty());
}

TEST_F(MeshTest, PerVertexArraysSubmeshesAndNormals) {
  // The test keeps its own reference to the sink so that it can count the logged errors at the
  // end.
  const auto log = std::make_shared<engine::RecordingLogSink>();
  engine::Debug::AddSink(log);
  const auto mesh = Mesh::Create();
  mesh->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  // A per-vertex array of another length, or triangles outside the vertices, are refused.
  mesh->setNormals({{0, 0, 1}});
  // The four vertices allow indices 0 to 3, so 7 is out of range, and the whole list is refused
  // along with it: the triangles stay empty.
  mesh->setTriangles({0, 1, 7});
  mesh->setTangents({{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
  EXPECT_TRUE(mesh->normals().empty());
  EXPECT_TRUE(mesh->triangles().empty());
  EXPECT_EQ(mesh->tangents().size(), 4u);
  // Triangles live in submeshes; the whole list joins them in order.
  mesh->setSubMeshCount(2);
  mesh->SetTriangles({0, 2, 1}, 0);
  mesh->SetTriangles({2, 3, 1}, 1);
  mesh->SetTriangles({0, 1, 2}, 2);  // no such submesh
  EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1}));
  EXPECT_EQ(mesh->GetTriangles(1), (std::vector<int>{2, 3, 1}));
  mesh->RecalculateNormals();
  // The winding decides the side. For 0, 2, 1 the edges from vertex 0 are (0, 1, 0) and (1, 0, 0),
  // whose cross product is (0, 0, -1); the second triangle gives the same, so shared vertices
  // agree too.
  for (const Vector3& n : mesh->normals()) EXPECT_EQ(n, Vector3(0, 0, -1));
  EXPECT_EQ(mesh->bounds().size(), Vector3(1, 1, 0));
  mesh->setColors32({{255, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
  EXPECT_EQ(mesh->colors()[0], engine::Color(1, 0, 0, 1));
  // Going down to one submesh drops the triangles of the second, which leaves 0, 2, 1 in the list
  // checked below.
  mesh->setSubMeshCount(1);
  // With five vertices the normals and colours made for four no longer fit and are cleared, while
  // the remaining triangle is kept.
  mesh->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 2, 2}});
  EXPECT_TRUE(mesh->normals().empty());
  EXPECT_TRUE(mesh->colors().empty());
  EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 2, 1}));
  // Normals of triangles whose vertices are gone are left out.
  mesh->setVertices({{0, 0, 0}});
  mesh->RecalculateNormals();
  // Only vertex 0 is left, and the triangle 0, 2, 1 needs two that are gone, so nothing adds to
  // its normal and it stays zero.
  EXPECT_EQ(mesh->normals(), std::vector<Vector3>{Vector3()});
  // The three errors are the single normal for four vertices, the index 7, and the submesh 2 when
  // only 0 and 1 exist. The calls after those must log none.
  EXPECT_EQ(log->count(engine::LogType::Error), 3u) << ::testing::PrintToString(log->lines());
}

TEST_F(MeshTest, AMeshColliderTakesTheBoxOfItsMesh) {
  auto go = engine::GameObject::Create("rock");
  go->transform()->setPosition({5, 0, 0});
  auto collider = go->AddComponent<engine::MeshCollider>();
  // Without a mesh the collider's box has no size.
  EXPECT_EQ(collider->bounds().size(), Vector3());
  collider->setSharedMesh(Mesh::CreatePrimitive(PrimitiveType::Quad));
  // The quad's box is centred on its own origin, so the object's position alone moves the centre
  // to x 5, and the size stays 1 x 1 with no depth.
  EXPECT_EQ(collider->bounds().center, Vector3(5, 0, 0));
  EXPECT_EQ(collider->bounds().size(), Vector3(1, 1, 0));
}

}  // namespace
