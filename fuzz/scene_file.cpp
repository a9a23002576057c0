// Fuzz harness over the scene-file loader (SceneFile): any text. Loading either builds
// the scene's objects or raises the scene-file error and leaves nothing behind; a scene
// that loaded writes out as JSON that loads again and writes out the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/FsmEvent.h"
#include "engine/player/Engine.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/SceneManager.h"
#include "fuzz/HarnessKit.h"
#include "hosting/LudomatFSM.h"
#include "hosting/SceneFile.h"
#include "hosting/SceneJson.h"

namespace {

// The scene a loaded input is written out and loaded again into, made once.
engine::Scene CopyScene() {
  static const engine::Scene copy = engine::SceneManager::CreateScene("Copy");
  return copy;
}

// Destroys what an input loaded, as a scene unload does (much cheaper than an engine
// reset, which registers every type again).
void Clear(engine::Scene scene) {
  for (const auto& root : scene.GetRootGameObjects()) engine::Object::DestroyImmediate(root.as<engine::Object>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ludomat::InstallKitModulesWithHost();
  engine::Engine::Reset();
  fuzzing::MarkBaseEvents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Scene scene = engine::SceneManager::GetActiveScene();
  const int before = scene.rootCount();
  bool loaded = false;
  try {
    ludomat::SceneFile::LoadText(text, "fuzz.json", scene);
    loaded = true;
  } catch (const ludomat::SceneJsonError&) {
  } catch (const engine::rt::Exception&) {
    // A value the classes refuse (an argument or cast error of a setter).
  }
  if (!loaded && scene.rootCount() != before) std::abort();  // a failed load left objects
  if (loaded) {
    const nlohmann::json first = ludomat::SceneFile::Write(scene);
    engine::Scene copy = CopyScene();
    ludomat::SceneFile::LoadText(first.dump(), "saved.json", copy);
    nlohmann::json second = ludomat::SceneFile::Write(copy);
    second["name"] = first["name"];
    if (first != second) std::abort();
    Clear(copy);
  }
  Clear(scene);
  engine::ObjectRegistry::ReleaseGraveyard();
  fuzzing::ForgetNewEvents();
  return 0;
}
