#pragma once
// The runner's build list: the scene files a run may load, by build index. The list of a
// scene file is the file "build.json" in the scene file's folder, when there is one
// (docs/BUILD_LIST.md):
//   {"$type": "BuildList", "scenes": ["menu.scene.json", "levels/one.scene.json"]}
// Paths are relative to the list's folder and may not leave it. Each scene's name is its
// file's "name" (or the file name without extensions when the file has none).

#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"

namespace ludomat::app {

struct BuildList {
  std::string folder;                      // the folder the paths are relative to
  std::vector<engine::BuildScene> scenes;  // path as the list gives it
};

// The list file that belongs to a scene file (it may not exist).
std::string BuildListPathFor(const std::string& scenePath);
// Reads a list file; false with the reason in `error` (naming the file) when it cannot.
bool ReadBuildList(const std::string& path, BuildList& out, std::string& error);

// Makes the scene manager load scenes from files: the first scene from `scenePath`, the
// others through the build list (an empty list: only the first scene, by its name).
void InstallSceneFiles(const std::string& scenePath, const std::string& sceneName, const BuildList& list);

}  // namespace ludomat::app
