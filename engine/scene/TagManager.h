#pragma once
// The project's tags and layer names. Built in: the engine's seven tags ("Untagged",
// "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController") and its
// named layers (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI").

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TagManager {
 public:
  // The built-in tags come first in tags().
  static constexpr std::size_t kBuiltInTagCount = 7;
  static bool IsDefined(std::string_view tag);
  // Adds a tag (a scene's or a test's); an existing or empty one is ignored.
  static void AddTag(std::string_view tag);
  static const std::vector<std::string>& tags();

  // Layer names, 32 slots; unnamed slots are empty.
  static int NameToLayer(std::string_view name);  // -1 when unknown
  static std::string LayerToName(int layer);      // empty when out of range or unnamed
  static void SetLayerName(int layer, std::string_view name);

  static void Reset();
};

}  // namespace engine
