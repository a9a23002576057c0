// Fuzz harness over the save kit's record reader: any bytes as a store. The first byte
// picks the walk: whole-store reads (every record as an object, the tags, the headers,
// the tag index), typed lookups of every tag (as every handled type too), record copying
// (merge and rename into a memory writer), one header, or every tag read into existing
// objects (mesh, texture, material, transform, the four colliders). Damaged stores must
// fail with the kit's own errors (engine::rt::Exception and its kinds), never crash, hang
// or allocate without bound: texture sizes, mesh arrays and audio sample counts are
// checked against the bytes before anything is allocated. Records of components, meshes,
// textures and clips read without a target make new objects; they go after each input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectRegistry.h"
#include "fuzz/HarnessKit.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Data.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7TagIndex.h"
#include "savekit/SK7Writer.h"

namespace {

using namespace ludomat::savekit;
using engine::rt::Box;

SK7SettingsPtr Memory() {
  auto settings = SK7Settings::CtorLocation(kLocationMemory);
  settings->Path.FullPath = "fuzz-store";
  return settings;
}

// Existing objects of every kind a record can be read into.
std::vector<Box> Targets() {
  const auto object = engine::GameObject::Create("target");
  std::vector<Box> targets = {
      Box::From(engine::Mesh::CreatePrimitive(engine::PrimitiveType::Quad)),
      Box::From(engine::Texture2D::Create(2, 2)),
      Box::From(engine::Material::Create("target")),
      Box::From(object->transform()),
      Box::From(object->AddComponent<engine::BoxCollider>()),
      Box::From(object->AddComponent<engine::SphereCollider>()),
      Box::From(object->AddComponent<engine::CapsuleCollider>()),
  };
  const auto collider = object->AddComponent<engine::MeshCollider>();
  collider->setSharedMesh(engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cube));
  targets.push_back(Box::From(collider));
  return targets;
}

// One read that may fail with the kit's errors; the walk goes on after it.
template <class Read>
void Try(Read read) {
  try {
    read();
  } catch (const engine::rt::Exception&) {
  }
}

void Walk(std::uint8_t mode, const std::vector<std::uint8_t>& store) {
  const auto& core = engine::rt::TypeRegistry::Instance().Core();
  switch (mode % 5) {
    case 0: {
      SK7Reader(store, Memory()).ReadAll();
      SK7Reader(store, Memory()).ReadHeaders();
      SK7Reader reader(store, Memory());
      reader.GetTags();
      reader.BuildTagIndex();
      break;
    }
    case 1: {
      std::vector<std::string> tags = SK7Reader(store, Memory()).GetTags();
      for (const std::string& tag : tags) {
        SK7Reader reader(store, Memory());
        Try([&] { reader.ReadRecord(*core.Int32, tag); });
        Try([&] { reader.ReadRecord(*core.String, tag); });
        bool found = false;
        Try([&] { reader.ReadRecord(SK7Shape::List, 1, *core.String, nullptr, tag, found); });
        Try([&] { reader.ReadRecord(SK7Shape::Array, 2, *core.Int32, nullptr, tag, found); });
        Try([&] { reader.ReadRecord(SK7Shape::Dictionary, 1, *core.String, core.String, tag, found); });
        Try([&] { reader.ReadObject(tag); });
        // As every handled type: each handler's data layout.
        for (const SK7TypePtr& handler : SK7TypeRegistry::Handlers())
          Try([&] { SK7Reader(store, Memory()).ReadRecord(handler->handledType(), tag); });
      }
      break;
    }
    case 2: {
      std::vector<std::string> tags = SK7Reader(store, Memory()).GetTags();
      SK7Writer merged(SK7Settings::CtorLocation(kLocationMemory));
      SK7Reader(store, Memory()).CopyRecordsExcept({tags.empty() ? std::string() : tags.front()}, merged);
      if (!tags.empty()) {
        SK7Writer renamed(SK7Settings::CtorLocation(kLocationMemory));
        auto settings = Memory();
        settings->StoreMethod = static_cast<std::int32_t>(store.size() % 2);
        if (!SK7Reader(store, settings).RenameTag(tags.back(), tags.back() + "~", renamed)) std::abort();
        // The renamed store holds the same tags, the last one's first record renamed.
        const std::vector<std::uint8_t> bytes = renamed.stream().ReadAll();
        if (SK7Reader(bytes, Memory()).GetTags().size() != tags.size()) std::abort();
      }
      break;
    }
    case 3:
      SK7Reader(store, Memory()).ReadHeader();
      break;
    default: {
      const std::vector<Box> targets = Targets();
      for (const std::string& tag : SK7Reader(store, Memory()).GetTags())
        for (const Box& target : targets)
          Try([&] { SK7Reader(store, Memory()).ReadRecordInto(*target.GetType(), tag, target); });
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::StartSaveKit();
  if (size == 0) return 0;
  const std::vector<std::uint8_t> store(data + 1, data + size);
  try {
    Walk(data[0], store);
  } catch (const engine::rt::Exception&) {
    // The kit's errors for a damaged store.
  }
  // Records of objects make them, and the walk's targets are made per input: all go.
  fuzzing::DestroyObjectsAfter(0);
  SK7TagIndexCache::Clear();
  fuzzing::EndInput();
  return 0;
}
