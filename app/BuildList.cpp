/*
 * Reads a JSON build list, checks it, and passes its scenes to the engine. ReadBuildList stops at
 * the first problem with a message that starts with the list's path. InstallSceneFiles then takes
 * the filled list and installs a loader that turns scene requests into file paths.
 */
#include "app/BuildList.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "hosting/SceneFile.h"

namespace ludomat::app {
namespace {

namespace fs = std::filesystem;

// Relative, without "..": the file stays under the list's folder.
bool StaysInFolder(const std::string& path) {
  const fs::path p(path);
  if (p.empty() || p.is_absolute()) return false;
  // Whole parts are compared, so "a/../b.json" is refused and "a..b.json" is accepted.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::string NameOf(const std::string& file) {
  std::string name = SceneFile::ReadSceneName(file);
  if (!name.empty()) return name;
  std::string stem = fs::path(file).filename().string();
  // Cuts at the first dot: "level1.scene.json" gives "level1".
  return stem.substr(0, stem.find('.'));
}

}  // namespace

std::string BuildListPathFor(const std::string& scenePath) {
  return (fs::path(scenePath).parent_path() / "build.json").string();
}

bool ReadBuildList(const std::string& path, BuildList& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    error = path + ": " + e.what();
    return false;
  } catch (const nlohmann::json::out_of_range&) {
    // The JSON library reports a number too large for a double, such as 1e999, with this type,
    // which the parse_error handler does not catch.
    error = path + ": a number is out of range";
    return false;
  }
  // The object test must come first, because value() throws on other kinds. The size test refuses
  // extra keys.
  if (!root.is_object() || root.value("$type", nlohmann::json()) != "BuildList" || !root.contains("scenes") ||
      !root["scenes"].is_array() || root.size() != 2) {
    error = path + ": a build list is {\"$type\": \"BuildList\", \"scenes\": [paths]}";
    return false;
  }
  // A failure further down leaves out partly filled, so use it only after true.
  out = BuildList{};
  out.folder = fs::path(path).parent_path().string();
  for (const auto& entry : root["scenes"]) {
    if (!entry.is_string() || !StaysInFolder(entry.get<std::string>())) {
      error = path + ": each scene is a relative path inside the list's folder: " + entry.dump();
      return false;
    }
    const std::string relative = entry.get<std::string>();
    const std::string file = (fs::path(out.folder) / relative).string();
    if (!fs::is_regular_file(file)) {
      error = path + ": no scene file " + relative;
      return false;
    }
    out.scenes.push_back({NameOf(file), relative});
  }
  return true;
}

void InstallSceneFiles(const std::string& scenePath, const std::string& sceneName, const BuildList& list) {
  engine::SceneManager::SetBuildList(list.scenes);
  // The loader is kept after this call, so it captures copies. A request's path wins over its
  // name; a name other than sceneName gives an empty string.
  InstallSceneFileLoader([scenePath, sceneName, folder = list.folder](const engine::SceneLoadRequest& request) {
    if (!request.path.empty()) return (fs::path(folder) / request.path).string();
    return request.name == sceneName ? scenePath : std::string();
  });
}

}  // namespace ludomat::app
