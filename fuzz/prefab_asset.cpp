// Fuzz harness over the prefab reader (SceneFile::LoadPrefabText): any text. Loading
// either gives an inert asset hierarchy, whose root has no parent and which takes no
// part in the scene, or raises the scene-file error and leaves no object behind.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/runtime/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/Transform.h"
#include "fuzz/HarnessKit.h"
#include "hosting/SceneFile.h"
#include "hosting/SceneJson.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::InstallHarnessKit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t before = engine::ObjectRegistry::Count();
  engine::Ref<engine::GameObject> root;
  try {
    root = ludomat::SceneFile::LoadPrefabText(text, "fuzz.prefab.json");
  } catch (const ludomat::SceneJsonError&) {
  } catch (const engine::rt::Exception&) {
  }
  if (!root.isSet()) {
    if (engine::ObjectRegistry::Count() != before) std::abort();  // a failed load left objects
  } else {
    if (root->transformPtr()->parentPtr() != nullptr || root->activeInHierarchy()) std::abort();
    engine::Object::DestroyImmediate(root.as<engine::Object>());
  }
  fuzzing::EndInput();
  return 0;
}
