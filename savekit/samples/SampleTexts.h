/*
 * Holds the strings from which the samples build their record keys, labels and log or exception
 * messages. A key is a file name followed by one of the tag parameters, and for per-item records
 * by a decimal index. The save and load paths use the same constants, so both arrive at the same
 * key; changing one means that records saved under the old key are no longer found.
 */
#pragma once
// The fixed texts of the save kit's sample components: file names, record keys (each a
// tag parameter joined to a file name, per-item keys then take the item's index), button
// labels and messages.

#include <string_view>

namespace ludomat::savekit::samples::texts {

// --- spawner ----------------------------------------------------------------------------
inline constexpr std::string_view kSpawnerFile = "spawner.sk7";
// Joined to the default file name this gives "spawner.sk7?tag=count".
inline constexpr std::string_view kSpawnerCountKey = "?tag=count";
inline constexpr std::string_view kSpawnLabel = "Spawn ";
inline constexpr std::string_view kDeleteLabel = "Delete all ";

// --- prefab manager ---------------------------------------------------------------------
inline constexpr std::string_view kNoSuchPrefab = "SaveDemo: no prefab of that name: ";
// Ends in a colon and a space because the requested name is appended.
inline constexpr std::string_view kPrefabWithoutTag = "SaveDemo: the prefab has no UniqueIdTag: ";
inline constexpr std::string_view kNotAnInstance = "SaveDemo: the object is not a live instance: ";

// --- scene saver ------------------------------------------------------------------------
inline constexpr std::string_view kSceneFile = "scene.sk7";
inline constexpr std::string_view kInstanceFile = "instances.sk7";
inline constexpr std::string_view kSceneCountKey = "?tag=sceneCount";
inline constexpr std::string_view kInstanceCountKey = "?tag=instanceCount";
// This and the four keys below take an index: the parent record of the third scene object is
// "scene.sk7?tag=parent2".
inline constexpr std::string_view kIdKey = "?tag=id";
inline constexpr std::string_view kPrefabNameKey = "?tag=prefab";
inline constexpr std::string_view kActiveKey = "?tag=active";
inline constexpr std::string_view kTransformKey = "?tag=transform";
inline constexpr std::string_view kParentKey = "?tag=parent";

// --- web texture ------------------------------------------------------------------------
inline constexpr std::string_view kWebTextureUrl = "http://127.0.0.1/stowkeep.php";
inline constexpr std::string_view kWebTextureFile = "texture.sk7";
// A bare tag without the "?tag=" part, since it is handed over through SetTag and not joined to a
// file name.
inline constexpr std::string_view kWebTextureTag = "texture";
inline constexpr std::string_view kNoTexture = "SaveDemo: the object's renderer has no material with a 2D texture";
inline constexpr std::string_view kNoMaterial = "SaveDemo: the object's renderer has no material for the texture";
inline constexpr std::string_view kUploaded = "SaveDemo: the texture was uploaded";
inline constexpr std::string_view kDownloaded = "SaveDemo: the texture was downloaded and deleted from the server";

}  // namespace ludomat::savekit::samples::texts
