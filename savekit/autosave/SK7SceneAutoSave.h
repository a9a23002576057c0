#pragma once
// Scene auto-save: one manager per scene keeps the state of every object that carries an
// SK7AutoSaveTarget in one record of one store, and restores it into a fresh scene.
// Objects the game spawned from prefabs are written with their prefab name and made again
// from the prefab list on load; scene objects are found again by their target's id.
//
// Engine messages (the hook of each mode):
//   Awake                 registers the scene targets (the manager becomes the current one)
//   OnLevelWasLoaded      load mode 0: restores once the scene's objects have all woken
//   OnApplicationQuit     save mode 0
//   OnApplicationPause    mode 1: pausing saves, resuming loads
//   Start                 load mode 2
//   OnDestroy             save mode 2 (the manager goes away with its scene)
//
// The record's data (SK7SceneRecord.cpp) is a sequence of object blocks closed by "null";
// every block carries its length. A restore reads and checks the whole record before it
// changes anything, so a damaged record leaves the scene as it was.

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Ref.h"
#include "savekit/SK7Type.h"
#include "savekit/autosave/SK7AutoSaveTarget.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::savekit {

class SK7Reader;
class SK7Writer;

class SK7AutoSavePrefabList final : public engine::MonoBehaviour {
 public:
  // Targets on prefab objects, each carrying its prefab's name.
  std::vector<engine::Ref<SK7AutoSaveTarget>> prefabTargets;
};

// A map that walks its entries in the order their keys were first entered. Handles are
// keys by the object they name.
template <class K>
class SK7InsertionMap {
  static bool Same(const K& a, const K& b) {
    if constexpr (std::is_same_v<K, std::string>) return a == b;
    else return a.ptr() == b.ptr();
  }

 public:
  void Set(const K& key, const engine::Ref<SK7AutoSaveTarget>& value) {
    for (auto& entry : entries_)
      if (Same(entry.first, key)) {
        entry.second = value;
        return;
      }
    entries_.emplace_back(key, value);
  }
  engine::Ref<SK7AutoSaveTarget> Get(const K& key) const {
    for (const auto& entry : entries_)
      if (Same(entry.first, key)) return entry.second;
    return {};
  }
  bool Contains(const K& key) const {
    for (const auto& entry : entries_)
      if (Same(entry.first, key)) return true;
    return false;
  }
  void Remove(const K& key) {
    std::erase_if(entries_, [&](const auto& entry) { return Same(entry.first, key); });
  }
  const std::vector<std::pair<K, engine::Ref<SK7AutoSaveTarget>>>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }

 private:
  std::vector<std::pair<K, engine::Ref<SK7AutoSaveTarget>>> entries_;
};

class SK7SceneAutoSave final : public engine::MonoBehaviour {
 public:
  SK7SceneAutoSave();

  std::int32_t loadMode = 0;
  std::int32_t saveMode = 0;
  std::string path;
  std::string tag;
  bool encrypt = false;
  std::string encryptionPassword;
  std::int32_t encryptionKind = 0;
  bool destroySpawnedSwitch = false;
  std::vector<engine::Ref<SK7AutoSaveTarget>> sceneTargets;
  SK7InsertionMap<std::string> targetsById;
  SK7InsertionMap<engine::Ref<engine::Transform>> targetsByTransform;
  engine::Ref<SK7AutoSavePrefabList> prefabList;

  // The current manager; without one (or once it is destroyed) the first manager a search
  // of the scene finds. Null when the scene has none.
  static SK7SceneAutoSave* Instance();
  static void ResetInstance();
  void Register(const engine::Ref<SK7AutoSaveTarget>& target, const std::string& targetId);
  void RegisterTargets();
  void SetPath(std::string value) { path = std::move(value); }

  void Save();
  void Load();

  // The record's data (SK7SceneRecord.cpp).
  void WriteObjects(SK7Writer& writer);
  void ReadObjects(SK7Reader& reader);

  // Hooks.
  void LoadHook0() {
    if (loadMode == 0) Load();
  }
  void PauseHook(bool paused) {
    if (!paused && loadMode == 1) Load();
    if (paused && saveMode == 1) Save();
  }
  void SaveHook0() {
    if (saveMode == 0) Save();
  }
  void LoadHook2() {
    if (loadMode == 2) Load();
  }
  void SaveHook2() {
    if (saveMode == 2) Save();
  }

  void Awake() override { RegisterTargets(); }
  void OnLevelWasLoaded(int) override { LoadHook0(); }
  void OnApplicationQuit() override { SaveHook0(); }
  void OnApplicationPause(bool paused) override { PauseHook(paused); }
  void Start() override { LoadHook2(); }
  void OnDestroy() override { SaveHook2(); }

 private:
  void WriteTree(const engine::Ref<engine::Transform>& transform, SK7AutoSaveTarget& target, SK7Writer& writer);
  void WriteObject(SK7AutoSaveTarget& target, const engine::Ref<engine::Transform>& transform, SK7Writer& writer);
  void WriteAllComponents(SK7AutoSaveTarget& target, SK7Writer& writer);
  void WriteMember(SK7AutoSaveTarget& target, SK7AutoSaveMember& record, SK7Writer& writer,
                   const engine::rt::Box& value);
};

// The value handler of the manager's type: its data is the scene record.
class SK7SceneAutoSaveType final : public SK7Type {
 public:
  SK7SceneAutoSaveType();
  void Write(const engine::rt::Box& value, SK7Writer& writer) override;
  // Creates nothing: skips to the end of the record.
  engine::rt::Box Read(SK7Reader& reader) override;
  void ReadInto(SK7Reader& reader, const engine::rt::Box& target) override;
};

void RegisterSceneAutoSaveTypes(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::savekit
