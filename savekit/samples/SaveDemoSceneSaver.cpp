/*
 * Writes the manager's scene objects and live instances to two files and rebuilds them from there.
 * Each file holds a count and, per object, five records that share the object's index. Loading
 * runs in two passes: the first finds or creates each object and restores its id, active flag and
 * transform, the second links parents by id. The ids tie the passes together, so they must be
 * unique among the tagged objects.
 */
#include "savekit/samples/SaveDemoSceneSaver.h"

#include "engine/scene/Transform.h"
#include "savekit/SK7Api.h"
#include "savekit/samples/SampleTexts.h"
#include "savekit/samples/SaveDemoPrefabManager.h"
#include "savekit/samples/UniqueIdTag.h"

namespace ludomat::savekit::samples {

namespace {
// File "scene.sk7", key "?tag=id" and index 2 give "scene.sk7?tag=id2".
std::string Key(const std::string& file, std::string_view key, std::size_t index) {
  return file + std::string(key) + std::to_string(index);
}
}  // namespace

SaveDemoSceneSaver::SaveDemoSceneSaver() : sceneFile(texts::kSceneFile), instanceFile(texts::kInstanceFile) {}

void SaveDemoSceneSaver::SaveAll() {
  const auto& sceneObjects = SaveDemoPrefabManager::SceneObjects();
  // The count bounds the loading loop: after a save of 3 objects only indexes 0 to 2 are read,
  // whatever other records the file holds.
  SK7Api::Save(static_cast<std::int32_t>(sceneObjects.size()), sceneFile + std::string(texts::kSceneCountKey));
  for (std::size_t i = 0; i < sceneObjects.size(); ++i) SaveObject(sceneObjects[i], i, sceneFile);
  const auto& instances = SaveDemoPrefabManager::Instances();
  SK7Api::Save(static_cast<std::int32_t>(instances.size()), instanceFile + std::string(texts::kInstanceCountKey));
  for (std::size_t i = 0; i < instances.size(); ++i) SaveObject(instances[i], i, instanceFile);
}

// The object must carry a UniqueIdTag, as its id and prefab name are read without a test.
void SaveDemoSceneSaver::SaveObject(const engine::Ref<engine::GameObject>& object, std::size_t index,
                                    const std::string& file) {
  const engine::Ref<UniqueIdTag> tag = object->GetComponent<UniqueIdTag>();
  SK7Api::Save(tag->id, Key(file, texts::kIdKey, index));
  SK7Api::Save(tag->prefabName, Key(file, texts::kPrefabNameKey, index));
  SK7Api::Save(object->activeSelf(), Key(file, texts::kActiveKey, index));
  SK7Api::Save(object->transform(), Key(file, texts::kTransformKey, index));
  const engine::Ref<UniqueIdTag> parent = UniqueIdTag::FindByTransform(object->transform()->parent());
  // A parent without a tag has no id to save and is recorded as -1, just like no parent.
  SK7Api::Save(parent.exists() ? parent->id : std::int32_t{-1}, Key(file, texts::kParentKey, index));
}

SaveDemoSceneSaver::Loaded SaveDemoSceneSaver::LoadObject(std::size_t index, const std::string& file) {
  const auto id = SK7Api::Load<std::int32_t>(Key(file, texts::kIdKey, index));
  const auto prefabName = SK7Api::Load<std::string>(Key(file, texts::kPrefabNameKey, index));
  Loaded loaded;
  // An empty prefab name marks an object that belongs to the scene and is looked up by its id; any
  // other name makes a new instance, which also joins the manager's live list.
  loaded.object = prefabName.empty() ? UniqueIdTag::FindTransformById(id)->gameObject()
                                     : SaveDemoPrefabManager::Instantiate(prefabName);
  // A new instance takes its saved id back, so that the saved parent ids name the objects
  // they named when the scene was saved.
  loaded.object->GetComponent<UniqueIdTag>()->id = id;
  loaded.object->SetActive(SK7Api::Load<bool>(Key(file, texts::kActiveKey, index)));
  SK7Api::LoadInto(Key(file, texts::kTransformKey, index), loaded.object->transform());
  loaded.parentId = SK7Api::Load<std::int32_t>(Key(file, texts::kParentKey, index));
  return loaded;
}

void SaveDemoSceneSaver::LoadAll() {
  std::vector<Loaded> loaded;
  const auto loadFile = [&loaded](const std::string& file, std::string_view countKey) {
    // Without a file, as on a first run, the scene stays as it was built.
    if (!SK7Api::Exists(file)) return;
    const auto count = SK7Api::Load<std::int32_t>(file + std::string(countKey));
    for (std::int32_t i = 0; i < count; ++i) loaded.push_back(LoadObject(static_cast<std::size_t>(i), file));
  };
  loadFile(sceneFile, texts::kSceneCountKey);
  loadFile(instanceFile, texts::kInstanceCountKey);
  // Parents once every object is there (a parent may come later in the files), keeping
  // the local pose each object was saved with.
  for (const Loaded& item : loaded) {
    // Item 0 may name id 12 while the object with id 12 is item 3; by now all ids are restored, so
    // the lookup can find it. If nothing is found, the item's parent is left alone.
    const engine::Ref<engine::Transform> parent = UniqueIdTag::FindTransformById(item.parentId);
    if (parent.exists()) item.object->transform()->SetParent(parent, false);
  }
}

}  // namespace ludomat::savekit::samples
