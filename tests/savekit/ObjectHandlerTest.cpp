// Handlers of engine objects: meshes with their options, mesh colliders, and what a
// damaged mesh record does.

#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Stream.h"
#include "savekit/SK7Type.h"
#include "savekit/SK7Writer.h"
#include "tests/savekit/SaveKitTest.h"

namespace ludomat::savekit::testing {
namespace {

using engine::Mesh;
using engine::Ref;

class ObjectHandlerTest : public SaveKitTest {
 protected:
  // The data of the record under `tag` in a memory or file store's bytes.
  static Bytes DataAfterHeader(const Bytes& bytes, std::size_t from = 0) {
    const std::size_t tagLength = bytes.at(from + 1);
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from + 2 + tagLength + 4 + 5), bytes.end());
  }
};

// A quad of two submeshes with every per-vertex array and two bones.
Ref<Mesh> FullQuad() {
  Ref<Mesh> mesh = Mesh::Create();
  mesh->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  mesh->setSubMeshCount(2);
  mesh->SetTriangles({0, 2, 1}, 0);
  mesh->SetTriangles({2, 3, 1}, 1);
  mesh->setNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  mesh->setUv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  mesh->setUv2({{0.5f, 0}, {1, 0.5f}, {0, 0.5f}, {0.5f, 1}});
  mesh->setTangents({{1, 0, 0, -1}, {1, 0, 0, -1}, {1, 0, 0, -1}, {1, 0, 0, 1}});
  mesh->setColors32({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {10, 20, 30, 40}});
  engine::Matrix4x4 pose = engine::Matrix4x4::identity();
  pose.m03 = 2;
  mesh->setBindposes({engine::Matrix4x4::identity(), pose});
  mesh->setBoneWeights({{0, 1, 0, 0, 0.75f, 0.25f, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0},
                        {1, 0, 0, 0, 1, 0, 0, 0}});
  return mesh;
}

void ExpectSameMesh(const Mesh& a, const Mesh& b) {
  EXPECT_EQ(a.vertices(), b.vertices());
  EXPECT_EQ(a.triangles(), b.triangles());
  ASSERT_EQ(a.subMeshCount(), b.subMeshCount());
  for (int i = 0; i < a.subMeshCount(); ++i) EXPECT_EQ(a.GetTriangles(i), b.GetTriangles(i));
  EXPECT_EQ(a.normals(), b.normals());
  EXPECT_EQ(a.uv(), b.uv());
  EXPECT_EQ(a.uv2(), b.uv2());
  EXPECT_EQ(a.tangents(), b.tangents());
  EXPECT_EQ(a.colors32(), b.colors32());
  EXPECT_EQ(a.bindposes(), b.bindposes());
  EXPECT_EQ(a.boneWeights(), b.boneWeights());
}

TEST_F(ObjectHandlerTest, MeshesRoundTripWithEveryOption) {
  const Ref<Mesh> mesh = FullQuad();
  SK7Api::Save(mesh, "mesh.sav?tag=m");
  const Bytes data = DataAfterHeader(FileBytes(InFolder("mesh.sav")));
  EXPECT_EQ(Hex(Bytes(data.begin(), data.begin() + 8)), "07 01 01 01 01 01 01 01");
  EXPECT_EQ(Hex(Bytes(data.begin() + 8, data.begin() + 12)), Hex(Le32(4)));  // then the vertex count

  const auto back = SK7Api::Load<Ref<Mesh>>("mesh.sav?tag=m");
  ASSERT_TRUE(back);
  ExpectSameMesh(*mesh, *back);
  EXPECT_EQ(back->bounds().size(), engine::Vector3(1, 1, 0));

  // Into an existing mesh: everything it held before is replaced.
  const Ref<Mesh> target = Mesh::CreatePrimitive(engine::PrimitiveType::Cube);
  SK7Api::LoadInto("mesh.sav?tag=m", target);
  ExpectSameMesh(*mesh, *target);
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

TEST_F(ObjectHandlerTest, MeshOptionsDecideWhatIsStored) {
  const Ref<Mesh> mesh = FullQuad();
  // Normals off: the reader recalculates them (the quad faces -Z).
  SK7Api::Save(mesh, "opt.sav?tag=m&savenormals=false&saveuv2=false");
  const Bytes data = DataAfterHeader(FileBytes(InFolder("opt.sav")));
  EXPECT_EQ(Hex(Bytes(data.begin(), data.begin() + 8)), "07 00 01 00 01 01 01 01");
  const auto back = SK7Api::Load<Ref<Mesh>>("opt.sav?tag=m");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->vertices(), mesh->vertices());
  ASSERT_EQ(back->normals().size(), 4u);
  for (const auto& n : back->normals()) EXPECT_EQ(n, engine::Vector3(0, 0, -1));
  EXPECT_TRUE(back->uv2().empty());
  EXPECT_EQ(back->tangents(), mesh->tangents());

  // The options block is copied into the reader's settings, for its later values too.
  auto reader = SK7Reader::CreateFromPath("opt.sav");
  ASSERT_TRUE(reader->ScanToTag("m"));
  reader->ReadHeader();
  reader->Read(SK7TypeRegistry::Get(SK7Api::TypeOf<Ref<Mesh>>()), &SK7Api::TypeOf<Ref<Mesh>>());
  EXPECT_FALSE(reader->settings()->SaveNormals);
  EXPECT_FALSE(reader->settings()->SaveUV2);
  EXPECT_TRUE(reader->settings()->SaveUV);

  // An encrypted mesh keeps the operation's options as well.
  SK7Api::Save(mesh, "enc.sav?tag=m&encrypt=true&password=pw&savenormals=false");
  const auto decrypted = SK7Api::Load<Ref<Mesh>>("enc.sav?tag=m&encrypt=true&password=pw");
  ASSERT_TRUE(decrypted);
  EXPECT_EQ(decrypted->uv2(), mesh->uv2());
  EXPECT_EQ(decrypted->normals()[0], engine::Vector3(0, 0, -1));
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

TEST_F(ObjectHandlerTest, MeshCollidersStoreTheirMeshWithoutTangents) {
  const auto object = engine::GameObject::Create("rock");
  const auto collider = object->AddComponent<engine::MeshCollider>();
  collider->setSharedMesh(FullQuad());
  collider->setConvex(true);
  collider->setIsTrigger(true);

  // One writer: the collider's mesh and a plain mesh after it both go without tangents.
  auto writer = SK7Writer::CreateFromPath("col.sav");
  ASSERT_TRUE(writer->WriteRecord(engine::rt::Box::From(collider), "c"));
  ASSERT_TRUE(writer->WriteRecord(engine::rt::Box::From(FullQuad()), "m"));
  writer->Save();
  const Bytes bytes = FileBytes(InFolder("col.sav"));
  const Bytes colliderData = DataAfterHeader(bytes);
  EXPECT_EQ(Hex(Bytes(colliderData.begin(), colliderData.begin() + 9)), "04 07 01 01 01 00 01 01 01");
  const auto plain = SK7Api::Load<Ref<Mesh>>("col.sav?tag=m");
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->tangents().empty());

  // Into another collider, and as a new object.
  const auto other = engine::GameObject::Create("other")->AddComponent<engine::MeshCollider>();
  const Ref<Mesh> old = Mesh::CreatePrimitive(engine::PrimitiveType::Cube);
  other->setSharedMesh(old);
  SK7Api::LoadInto("col.sav?tag=c", other);
  ASSERT_TRUE(other->sharedMesh());
  EXPECT_NE(other->sharedMesh(), old);
  EXPECT_EQ(other->sharedMesh()->vertices(), collider->sharedMesh()->vertices());
  EXPECT_TRUE(other->convex());
  EXPECT_TRUE(other->isTrigger());
  const auto fresh = SK7Api::Load<Ref<engine::MeshCollider>>("col.sav?tag=c");
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->sharedMesh()->subMeshCount(), 2);

  // Without a mesh the save fails and the store keeps its records.
  const auto bare = engine::GameObject::Create("bare")->AddComponent<engine::MeshCollider>();
  EXPECT_THROW(SK7Api::Save(bare, "col.sav?tag=c"), engine::rt::NullReferenceException);
  EXPECT_EQ(FileBytes(InFolder("col.sav")), bytes);
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

TEST_F(ObjectHandlerTest, DamagedMeshDataChangesNothing) {
  const std::int32_t meshHash = SK7SuperFastHash("UnityEngine.Mesh");
  auto store = [&](const std::string& name, const Bytes& data) {
    const Bytes body = Cat({{0xFF}, Le32(meshHash), data, {0x7B}});
    WriteFile(InFolder(name), Cat({{0x7E, 1, 'm'}, Le32(static_cast<std::int32_t>(body.size())), body}));
  };
  // Four options, all off; submeshes, skinning and colours keep the reader's (on).
  const Bytes noOptions = {4, 0, 0, 0, 0};
  const Ref<Mesh> target = Mesh::CreatePrimitive(engine::PrimitiveType::Quad);
  const auto before = target->vertices();

  // A vertex count whose vertices cannot fit in the bytes left: nothing is allocated.
  store("huge.sav", Cat({noOptions, Le32(0x7FFFFFF0), Bytes(24, 0)}));
  EXPECT_THROW(SK7Api::LoadInto("huge.sav?tag=m", target), SK7Exception);
  // Data cut inside the triangles.
  store("cut.sav", Cat({noOptions, Le32(1), Bytes(12, 0), Le32(3), Le32(0)}));
  EXPECT_THROW(SK7Api::LoadInto("cut.sav?tag=m", target), SK7Exception);
  EXPECT_EQ(target->vertices(), before);

  // Triangles that name vertices the mesh lacks are refused by the mesh, not used.
  // (then no submeshes, bind poses, bone weights or colours)
  store("bad.sav", Cat({noOptions, Le32(1), Bytes(12, 0), Le32(3), Le32(0), Le32(5), Le32(0), Le32(0), Le32(0),
                        Le32(0), Le32(0)}));
  const auto bad = SK7Api::Load<Ref<Mesh>>("bad.sav?tag=m");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->vertexCount(), 1);
  EXPECT_TRUE(bad->triangles().empty());
  EXPECT_GE(ErrorCount(), 1u);
}

}  // namespace
}  // namespace ludomat::savekit::testing
