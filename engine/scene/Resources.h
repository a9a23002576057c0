#pragma once
// engine::Resources: assets by name. Load(name) looks first at the assets registered
// in code under that name, then for files "<root>/<name><extension>" for each
// extension that has a loader, in the order the loaders were set. A file asset is
// loaded once and shared until destroyed or reset; it is named after its file.
// Built-in loaders: ".txt", ".bytes" and the engine's other text extensions (".xml",
// ".csv", ".html", ".htm", ".yaml", ".fnt") as a TextAsset. Names use '/' and are
// case-sensitive; names leaving the root ("..", absolute) or holding control characters
// find nothing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/Exceptions.h"
#include "engine/scene/Object.h"

namespace engine {

// An asset that names itself while it loads, directly or through other assets: the
// message gives the chain of files ("a.prefab.json -> b.json -> a.prefab.json"). Unlike
// other loader errors it is not taken as "no asset": it ends every load of the chain.
class ResourceCycleError : public rt::FormatException {
 public:
  explicit ResourceCycleError(const std::string& message) : rt::FormatException(message) {}
};

class AsyncOperation;

class Resources {
 public:
  // Makes the asset of one file (not registered; Resources does that). An exception or
  // an unset result counts as "no asset", the exception being logged; a loader that
  // reaches a file whose load is under way raises ResourceCycleError instead.
  using Loader = std::function<Ref<Object>(const std::string& filePath, const std::string& assetName)>;

  // The first asset of that name for which `isType` holds; unset when none.
  static Ref<Object> Load(std::string_view name, const std::function<bool(const Object&)>& isType);
  static Ref<Object> Load(std::string_view name);
  template <class T>
  static Ref<T> Load(std::string_view name) {
    return Load(name, [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; }).template as<T>();
  }

  // Assets made in code. Registering marks the object as an asset: FindObjectsOfType
  // leaves it out. A game object (or a component of one) becomes a prefab: its whole
  // hierarchy leaves the scene and stops receiving messages (see
  // GameObject::MarkAsAssetHierarchy); Instantiate makes live copies of it.
  static void Register(std::string_view name, const Ref<Object>& asset);
  static bool Unregister(std::string_view name);

  // The resources folder; empty (the default) means no folder.
  static void setRoot(std::string path);
  static const std::string& root();

  // Sets (or with an empty loader removes) the loader of a file extension such as
  // ".json" or ".prefab.json". A new extension goes to the end of the search order.
  static void SetLoader(std::string_view extension, Loader loader);

  // Nothing to unload in the stand-in; the operation is already done.
  static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

  // No root, no registered or cached assets, the built-in loaders only.
  static void Reset();
};

}  // namespace engine
