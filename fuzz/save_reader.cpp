// Fuzz harness over the save kit's record reader: any bytes as a store. The first byte
// picks the walk: whole-store reads (every record as an object, the tags, the headers,
// the tag index), typed lookups of every tag, record copying (merge and rename into a
// memory writer), or one header. Damaged stores must fail with the kit's own errors
// (engine::rt::Exception and its kinds), never crash, hang or allocate without bound.
// Records of components and textures read without a target make new objects; they are
// destroyed after each input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/player/Debug.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeRegistry.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Data.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7TagIndex.h"
#include "savekit/SK7Writer.h"
#include "savekit/actions/SK7Initializer.h"

namespace {

using namespace ludomat::savekit;

const std::shared_ptr<engine::RecordingLogSink>& Log() {
  static const std::shared_ptr<engine::RecordingLogSink> sink = engine::Debug::Record();
  return sink;
}

void Start() {
  static const bool started = [] {
    Log();
    SK7Initializer::RegisterHandlers();
    SK7Api::SetInitialized();
    return true;
  }();
  (void)started;
}

// Destroys every engine object (the kit's records of components and textures make them)
// and frees their memory; a component goes with its game object.
void DestroyObjects() {
  std::vector<engine::Ref<engine::Object>> made;
  engine::ObjectRegistry::ForEach([&](engine::Object& object) {
    made.emplace_back(std::static_pointer_cast<engine::Object>(object.shared_from_this()));
    return true;
  });
  for (const auto& object : made)
    if (object.exists()) engine::Object::DestroyImmediate(object);
  made.clear();
  engine::ObjectRegistry::ReleaseGraveyard();
}

SK7SettingsPtr Memory() {
  auto settings = SK7Settings::CtorLocation(kLocationMemory);
  settings->Path.FullPath = "fuzz-store";
  return settings;
}

void Walk(std::uint8_t mode, const std::vector<std::uint8_t>& store) {
  const auto& core = engine::rt::TypeRegistry::Instance().Core();
  switch (mode % 4) {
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
        reader.ReadRecord(*core.Int32, tag);
        reader.ReadRecord(*core.String, tag);
        bool found = false;
        reader.ReadRecord(SK7Shape::List, 1, *core.String, nullptr, tag, found);
        reader.ReadRecord(SK7Shape::Array, 2, *core.Int32, nullptr, tag, found);
        reader.ReadRecord(SK7Shape::Dictionary, 1, *core.String, core.String, tag, found);
        reader.ReadObject(tag);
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
    default:
      SK7Reader(store, Memory()).ReadHeader();
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Start();
  if (size == 0) return 0;
  const std::vector<std::uint8_t> store(data + 1, data + size);
  try {
    Walk(data[0], store);
  } catch (const engine::rt::Exception&) {
    // The kit's errors for a damaged store.
  }
  // Component and texture records make objects: they go with the input.
  DestroyObjects();
  SK7TagIndexCache::Clear();
  Log()->Clear();
  return 0;
}
