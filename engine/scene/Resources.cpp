/*
 * Finds assets by name, first among the objects registered in code, then among files under the
 * root folder. Registered assets, the file cache, the loaders and the list of files now loading
 * live in one state object, so a load started inside a loader meets the same cache and cycle
 * guard. A file passes from path to loader to fresh object, which is then marked as an asset,
 * named, entered in the object registry and cached. A candidate of the wrong type or a failed load
 * moves the search on to the next extension.
 */
#include "engine/scene/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/player/Debug.h"
#include "engine/player/YieldInstruction.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/TextAsset.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode so that the bytes arrive unaltered. A file that cannot be opened gives an
// unset handle, which Load skips; an empty file still gives an asset.
Ref<Object> LoadTextAsset(const std::string& file, const std::string& name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Ref<Object>(std::make_shared<TextAsset>(name, std::move(bytes)));
}

// The registered list is a vector because one name may hold several assets, tried in the order
// they were added. The cache is keyed by full file path with extension, so "a.txt" and "a.csv" are
// separate entries.
struct ResourceState {
  std::string root;
  std::vector<std::pair<std::string, Ref<Object>>> registered;
  std::unordered_map<std::string, Ref<Object>> cache;
  std::vector<std::pair<std::string, Resources::Loader>> loaders;
  // The files whose loaders are running, outermost first: the re-entry guard of every
  // loader (prefabs, templates, globals, preferences...).
  std::vector<std::string> loading;
};

ResourceState Fresh() {
  ResourceState s;
  // This order is also the search order: with both "a.txt" and "a.xml" present, "a" finds the text
  // file first.
  for (const char* ext : {".txt", ".bytes", ".xml", ".csv", ".html", ".htm", ".yaml", ".fnt"})
    s.loaders.emplace_back(ext, LoadTextAsset);
  return s;
}

ResourceState& S() {
  static ResourceState state = Fresh();
  return state;
}

// A name that stays inside the resources folder.
bool SafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  // The cast keeps bytes of 0x80 and above, as in UTF-8 names, from counting as negative and so as
  // control characters.
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  std::size_t start = 0;
  // Start may equal the size: "a/" leaves an empty last part, which is accepted. Whole parts are
  // compared, so "a/../b" is refused while "a..b" passes.
  while (start <= name.size()) {
    const std::size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::string BaseName(std::string_view name) {
  const auto slash = name.rfind('/');
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

}  // namespace

// Registering the same object again under the same name adds no second entry; another object under
// that name is appended and found after the earlier ones.
void Resources::Register(std::string_view name, const Ref<Object>& asset) {
  if (!asset.exists()) return;
  asset.ptr()->isAsset_ = true;
  // A game object (or a component of one) is a prefab: its hierarchy leaves the scene.
  GameObject* go = dynamic_cast<GameObject*>(asset.ptr());
  if (!go) {
    if (auto* c = dynamic_cast<Component*>(asset.ptr())) go = c->owner();
  }
  if (go) go->MarkAsAssetHierarchy();
  if (!asset.ptr()->isRegistered()) ObjectRegistry::Add(asset.shared());
  for (const auto& [n, a] : S().registered)
    if (n == name && a == asset) return;
  S().registered.emplace_back(std::string(name), asset);
}

bool Resources::Unregister(std::string_view name) {
  auto& reg = S().registered;
  const auto before = reg.size();
  // Removes all entries of the name. Assets cached from files are untouched, and the removed
  // objects stay marked as assets.
  std::erase_if(reg, [&](const auto& entry) { return entry.first == name; });
  return reg.size() != before;
}

void Resources::setRoot(std::string path) {
  S().root = std::move(path);
  // The cache keys contain the old root.
  S().cache.clear();
}

const std::string& Resources::root() { return S().root; }

void Resources::SetLoader(std::string_view extension, Loader loader) {
  auto& loaders = S().loaders;
  // Replacing a loader keeps its place in the search order; removing and setting it again moves it
  // to the end.
  for (auto it = loaders.begin(); it != loaders.end(); ++it) {
    if (it->first != extension) continue;
    if (loader)
      it->second = std::move(loader);
    else
      loaders.erase(it);
    return;
  }
  if (loader) loaders.emplace_back(std::string(extension), std::move(loader));
}

Ref<Object> Resources::Load(std::string_view name) {
  return Load(name, [](const Object&) { return true; });
}

Ref<Object> Resources::Load(std::string_view name, const std::function<bool(const Object&)>& isType) {
  auto& s = S();
  for (const auto& [n, asset] : s.registered)
    if (n == name && asset.exists() && isType(*asset.ptr())) return asset;
  if (s.root.empty() || !SafeName(name)) return {};

  // A copy: a loader may set other loaders.
  const auto loaders = s.loaders;
  for (const auto& [extension, loader] : loaders) {
    const std::string file = (fs::path(s.root) / (std::string(name) + extension)).string();
    Ref<Object> asset;
    // A cached asset that has since been destroyed fails this test and is loaded afresh.
    if (auto it = s.cache.find(file); it != s.cache.end() && it->second.exists()) {
      asset = it->second;
    } else {
      // With the error code a file system error does not throw; it counts as a missing file.
      std::error_code ec;
      if (!fs::is_regular_file(file, ec)) continue;
      const std::string shown = std::string(name) + extension;
      // If a.json loads b.json, which asks for a.json again, the list holds both files and the
      // message reads "a.json -> b.json -> a.json".
      if (std::find(s.loading.begin(), s.loading.end(), shown) != s.loading.end()) {
        std::string chain;
        for (const std::string& f : s.loading) chain += f + " -> ";
        throw ResourceCycleError((fs::path(s.root) / shown).string() + ": the asset names itself while it loads: " +
                                 chain + shown);
      }
      s.loading.push_back(shown);
      try {
        asset = loader(file, BaseName(name));
      } catch (const ResourceCycleError&) {
        s.loading.pop_back();
        throw;
      } catch (const std::exception& e) {
        s.loading.pop_back();
        Debug::LogException(e);
        continue;
      }
      s.loading.pop_back();
      if (!asset.exists()) continue;
      Object& o = *asset.ptr();
      o.isAsset_ = true;
      if (o.name().empty()) o.setName(BaseName(name));
      if (!o.isRegistered()) ObjectRegistry::Add(asset.shared());
      // Cached before the type test, so a file of another type is not read again by the next
      // request.
      s.cache[file] = asset;
    }
    if (isType(*asset.ptr())) return asset;
  }
  return {};
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
  auto op = std::make_shared<AsyncOperation>();
  op->SetDone();
  return op;
}

// Assigns into the same static object, so references obtained from S() stay valid.
void Resources::Reset() { S() = Fresh(); }

}  // namespace engine
