/*
 * Converts meshes and mesh colliders to and from store data. A mesh passes through an intermediate
 * MeshData: ReadMeshData fills it from the reader, then Apply moves it into a new or existing
 * mesh. The option flags at the head of the data decide which blocks follow, so Write and
 * ReadMeshData must test the same options in the same order. A collider nests its mesh through the
 * mesh's own handler.
 */
#include "savekit/SK7MeshTypes.h"

#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "savekit/SK7HandlerKit.h"
#include "savekit/SaveKitTexts.h"

namespace ludomat::savekit {

using engine::rt::Box;
using namespace handlers;

namespace {

void WriteInts(SK7Writer& writer, const std::vector<int>& items) {
  WriteArray(writer, items, [](SK7Writer& w, int i) { w.WriteInt32(i); });
}

std::vector<int> ReadInts(SK7Reader& reader) {
  return ReadArray<int>(reader, 4, [](SK7Reader& r) { return r.ReadInt32(); });
}

// Everything a mesh's data holds, read before the target changes.
struct MeshData {
  std::vector<engine::Vector3> vertices;
  std::vector<int> triangles;
  // The options are copied next to the arrays so that Apply can tell "not stored" from "stored but
  // empty" without looking at the settings.
  bool submeshes = false, skinning = false, normals = false, uv = false, uv2 = false, tangents = false,
       colors = false;
  std::vector<std::vector<int>> submeshTriangles;
  std::vector<engine::Matrix4x4> bindposes;
  std::vector<engine::BoneWeight> boneWeights;
  std::vector<engine::Vector3> normalValues;
  std::vector<engine::Vector2> uvValues, uv2Values;
  std::vector<engine::Vector4> tangentValues;
  std::vector<engine::Color32> colorValues;
};

MeshData ReadMeshData(SK7Reader& reader) {
  const std::vector<std::uint8_t> flags = reader.ReadMeshFlags();
  SK7Settings& settings = *reader.settings();
  // This must come before the optional blocks: the conditions below read the options it sets, and
  // a wrong option would shift every later read.
  settings.UnpackMeshFlags(flags);
  MeshData d;
  d.vertices = ReadElements<engine::Vector3>(reader);
  d.triangles = ReadInts(reader);
  // The single "=" is intended: it records the option in the data and tests it in one step.
  if ((d.submeshes = settings.SaveSubmeshes)) {
    // With 12 bytes left, for example, a count above 3 cannot be right.
    const std::int32_t count = reader.ReadCountOf(4);  // each holds at least its own count
    for (std::int32_t i = 0; i < count; ++i) d.submeshTriangles.push_back(ReadInts(reader));
  }
  if ((d.skinning = settings.SaveSkinning)) {
    d.bindposes = ReadElements<engine::Matrix4x4>(reader);
    d.boneWeights = ReadElements<engine::BoneWeight>(reader);
  }
  if ((d.normals = settings.SaveNormals)) d.normalValues = ReadElements<engine::Vector3>(reader);
  if ((d.uv = settings.SaveUV)) d.uvValues = ReadElements<engine::Vector2>(reader);
  if ((d.uv2 = settings.SaveUV2)) d.uv2Values = ReadElements<engine::Vector2>(reader);
  if ((d.tangents = settings.SaveTangents)) d.tangentValues = ReadElements<engine::Vector4>(reader);
  if ((d.colors = settings.SaveColors)) d.colorValues = ReadElements<engine::Color32>(reader);
  return d;
}

// Moves the arrays out of `d`, so the data can be applied only once.
void Apply(MeshData& d, engine::Mesh& mesh) {
  // Old contents go first, so that old triangles never refer to the new vertices. Vertices are
  // then set before the triangles that index them.
  mesh.Clear();
  mesh.setVertices(std::move(d.vertices));
  mesh.setTriangles(std::move(d.triangles));
  if (d.submeshes) {
    // The submesh count is set first, so that each index in the loop names an existing submesh.
    mesh.setSubMeshCount(static_cast<int>(d.submeshTriangles.size()));
    for (std::size_t i = 0; i < d.submeshTriangles.size(); ++i)
      mesh.SetTriangles(std::move(d.submeshTriangles[i]), static_cast<int>(i));
    mesh.RecalculateBounds();
  }
  if (d.skinning) {
    mesh.setBindposes(std::move(d.bindposes));
    mesh.setBoneWeights(std::move(d.boneWeights));
  }
  // Missing normals are worked out from the geometry, which is why this follows the vertices and
  // triangles.
  if (d.normals) mesh.setNormals(std::move(d.normalValues));
  else mesh.RecalculateNormals();
  if (d.uv) mesh.setUv(std::move(d.uvValues));
  if (d.uv2) mesh.setUv2(std::move(d.uv2Values));
  if (d.tangents) mesh.setTangents(std::move(d.tangentValues));
  if (d.colors) mesh.setColors32(d.colorValues);
}

}  // namespace

// --- mesh -------------------------------------------------------------------------------

SK7MeshType::SK7MeshType() : SK7Type(SK7Api::TypeOf<engine::Ref<engine::Mesh>>()) { legacyCode_ = 15; }

void SK7MeshType::Write(const Box& value, SK7Writer& writer) {
  const auto& mesh = ObjectIn<engine::Mesh>(value, *this, false);
  const SK7Settings& settings = *writer.settings();
  // The flags come from the same settings that the conditions below test, so they match the blocks
  // that follow.
  writer.WriteRaw(settings.PackMeshFlags());
  WriteElements(writer, mesh.vertices());
  WriteInts(writer, mesh.triangles());
  if (settings.SaveSubmeshes) {
    // The submesh lists are stored in addition to the full triangle list above, which is written
    // in either case.
    writer.WriteInt32(mesh.subMeshCount());
    for (int i = 0; i < mesh.subMeshCount(); ++i) WriteInts(writer, mesh.GetTriangles(i));
  }
  if (settings.SaveSkinning) {
    WriteElements(writer, mesh.bindposes());
    WriteElements(writer, mesh.boneWeights());
  }
  if (settings.SaveNormals) WriteElements(writer, mesh.normals());
  if (settings.SaveUV) WriteElements(writer, mesh.uv());
  if (settings.SaveUV2) WriteElements(writer, mesh.uv2());
  if (settings.SaveTangents) WriteElements(writer, mesh.tangents());
  if (settings.SaveColors) WriteElements(writer, mesh.colors32());
}

Box SK7MeshType::Read(SK7Reader& reader) {
  // Reading comes first, so damaged data throws before a mesh is created.
  MeshData data = ReadMeshData(reader);
  const engine::Ref<engine::Mesh> mesh = engine::Mesh::Create();
  Apply(data, *mesh);
  return Box::From(mesh);
}

void SK7MeshType::ReadInto(SK7Reader& reader, const Box& target) {
  // The target is checked before the first byte is read, so a wrong target leaves the reader where
  // it was.
  auto& mesh = ObjectIn<engine::Mesh>(target, *this, false);
  MeshData data = ReadMeshData(reader);
  Apply(data, mesh);
}

// --- mesh collider ----------------------------------------------------------------------

SK7MeshColliderType::SK7MeshColliderType() : SK7Type(SK7Api::TypeOf<engine::Ref<engine::MeshCollider>>()) {
  legacyCode_ = 24;
}

void SK7MeshColliderType::Write(const Box& value, SK7Writer& writer) {
  const auto& c = ObjectIn<engine::MeshCollider>(value, *this, false);
  writer.WriteByte(4);
  // Must come before the mesh is put, because the mesh's flags are packed from these settings.
  writer.settings()->SaveTangents = false;
  const engine::Ref<engine::Mesh> mesh = c.sharedMesh();
  if (!mesh.exists()) throw engine::rt::NullReferenceException(std::string(texts::kMeshColliderNoMesh));
  Put(writer, mesh);
  writer.WriteBool(c.convex());
  // Holds the place of the third field, which ReadInto reads and throws away.
  writer.WriteBool(false);
  writer.WriteBool(c.isTrigger());
}

Box SK7MeshColliderType::Read(SK7Reader& reader) { return NewComponentRead<engine::MeshCollider>(*this, reader); }

void SK7MeshColliderType::ReadInto(SK7Reader& reader, const Box& target) {
  auto& c = ObjectIn<engine::MeshCollider>(target, *this, false);
  // A lower count stops early: with 2, the mesh and the convex flag are read, and the trigger flag
  // keeps the target's value.
  ReadFields(reader,
      // The new mesh is read whole before the old one is let go.
      [&] { c.setSharedMesh(Take<engine::Ref<engine::Mesh>>(reader)); },
      [&] { c.setConvex(reader.ReadBool()); },
      [&] { reader.ReadBool(); },
      [&] { c.setIsTrigger(reader.ReadBool()); });
}

}  // namespace ludomat::savekit
