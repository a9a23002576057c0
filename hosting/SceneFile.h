#pragma once
// SceneFile: the scene files and prefabs of the engine's scenes. A scene file is a JSON
// object {"$type": "Scene", "name": ..., "objects": [...]}; each object lists its "$id",
// name, tag, layer, own active flag, parent ("$id" or null), local position, rotation (or
// "euler" in degrees), scale and its components in order, each a JSON object of its
// registered fields with "$type", "$id" and, for behaviours, "enabled". A host
// component's states give their actions in stored form ("ActionData") or readable form
// ("Actions": [{"$type": ..., "$name": ..., "$enabled": ..., "$open": ..., field: value}]),
// which the loader stores with the kit's writer so both forms go through the same rebuild.
//
// Loading is all or nothing: every object is built inactive in a staging list, then
// every component's fields are read, then OnAfterDeserialize runs on each host
// component, and only when all of that succeeded are the objects activated in scene order
// (Awake, OnEnable). Any problem raises SceneJsonError naming the file, the object and
// the field, and leaves nothing behind.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {
class GameObject;
struct SceneLoadRequest;
}  // namespace engine

namespace ludomat {

class FsmTemplate;

class SceneFile {
 public:
  SceneFile() = delete;

  // Loads the file's objects into the scene and activates them; returns them in file order.
  static std::vector<engine::Ref<engine::GameObject>> Load(const std::string& path, engine::Scene scene);
  // The same from text; `fileName` names the file in errors.
  static std::vector<engine::Ref<engine::GameObject>> LoadText(std::string_view text, const std::string& fileName,
                                                               engine::Scene scene);
  // A prefab: the file's objects built as an asset hierarchy (no messages); the first
  // object is the root, which is returned.
  static engine::Ref<engine::GameObject> LoadPrefabText(std::string_view text, const std::string& fileName);
  // A machine template asset ({"$type": "Ludomat.FsmTemplate", "Category": ..., "fsm":
  // {...}}), its states' actions given in either form, as in a host component. The
  // asset is not yet created with the engine (the asset loader does that).
  static engine::Ref<FsmTemplate> LoadTemplateText(std::string_view text, const std::string& fileName);
  // The same from its document, already parsed (with SceneJsonReader::Parse), which the
  // load takes apart.
  static engine::Ref<FsmTemplate> LoadTemplateDocument(nlohmann::json&& root, const std::string& fileName);

  // The scene's objects (roots in scene order, each followed by its children) in stored
  // form, every machine with its data version and its actions as stores.
  static nlohmann::json Write(engine::Scene scene);
  static void Save(engine::Scene scene, const std::string& path);

  // The scene file's "name", or an empty text when the file cannot be read as JSON.
  static std::string ReadSceneName(const std::string& path);
};

// Makes the SceneManager load scenes from files: `pathFor` gives the file of a requested
// scene (empty: the scene cannot be loaded). A failed load is logged as an engine error
// and recorded in LastSceneLoadError; the scene stays empty. It also sets the resources
// loader of prefabs, "<name>.prefab.json".
void InstallSceneFileLoader(std::function<std::string(const engine::SceneLoadRequest&)> pathFor);
// The error of the last failed scene load through that loader; empty after a success.
const std::string& LastSceneLoadError();

// The scene file, prefab or template being loaded (the innermost; with the host
// component's place while its machine's data is prepared), empty when none: the rebuild
// of its machines' actions names it in its error lines.
const std::string& FileBeingLoaded();

}  // namespace ludomat
