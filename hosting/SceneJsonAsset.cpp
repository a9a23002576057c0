#include "hosting/SceneJsonAsset.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/Resources.h"
#include "engine/scene/ScriptableObject.h"
#include "hosting/SceneJson.h"

namespace ludomat {

namespace {

engine::Ref<engine::Object> LoadJsonAsset(const std::string& filePath, const std::string&) {
  std::ifstream in(filePath, std::ios::binary);
  if (!in) return {};
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const SceneJsonReader reader(filePath);
  const engine::rt::Box asset = reader.ReadAsset(text, engine::rt::CachedCppType<engine::Object>());
  auto object = std::dynamic_pointer_cast<engine::Object>(asset.AsObject());
  if (!object) throw SceneJsonError(filePath + ": an asset is an engine object");
  // A data asset is created, then woken, as the engine does when it loads one.
  if (auto data = std::dynamic_pointer_cast<engine::ScriptableObject>(object))
    engine::ScriptableObject::CreateInstance(data);
  return engine::Ref<engine::Object>(std::move(object));
}

}  // namespace

void InstallJsonAssetLoader() { engine::Resources::SetLoader(".json", &LoadJsonAsset); }

}  // namespace ludomat
