#include "hosting/SceneJsonAsset.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/Resources.h"
#include "engine/scene/ScriptableObject.h"
#include "hosting/FsmTemplate.h"
#include "hosting/ReflectionUtil.h"
#include "hosting/SceneFile.h"
#include "hosting/SceneJson.h"

namespace ludomat {

namespace {

// The asset's "$type" names the template class or one derived from it.
bool NamesTemplate(const nlohmann::json& root) {
  const auto typeKey = root.is_object() ? root.find("$type") : root.end();
  if (!root.is_object() || typeKey == root.end() || !typeKey->is_string()) return false;
  const engine::rt::Type* type = ReflectionUtil::GetGlobalType(typeKey->get<std::string>());
  const engine::rt::Type* templateType = engine::rt::CachedCppType<FsmTemplate>();
  return type != nullptr && templateType != nullptr && templateType->IsAssignableFrom(*type);
}

engine::Ref<engine::Object> LoadJsonAsset(const std::string& filePath, const std::string&) {
  // An asset that names itself (a template running itself as a sub-machine) is refused by
  // the resources' re-entry guard, which every asset loader shares.
  std::ifstream in(filePath, std::ios::binary);
  if (!in) return {};
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const SceneJsonReader reader(filePath);
  nlohmann::json document = reader.Parse(text);
  std::shared_ptr<engine::Object> object;
  if (NamesTemplate(document)) {
    // A template's states list their actions as a host component's do.
    object = SceneFile::LoadTemplateDocument(std::move(document), filePath).shared();
  } else {
    const engine::rt::Box asset = reader.ReadAssetDocument(document, engine::rt::CachedCppType<engine::Object>());
    object = std::dynamic_pointer_cast<engine::Object>(asset.AsObject());
  }
  if (!object) throw SceneJsonError(filePath + ": an asset is an engine object");
  // A data asset is created, then woken, as the engine does when it loads one.
  if (auto data = std::dynamic_pointer_cast<engine::ScriptableObject>(object))
    engine::ScriptableObject::CreateInstance(data);
  return engine::Ref<engine::Object>(std::move(object));
}

}  // namespace

void InstallJsonAssetLoader() { engine::Resources::SetLoader(".json", &LoadJsonAsset); }

}  // namespace ludomat
