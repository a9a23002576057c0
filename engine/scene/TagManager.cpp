/*
 * Holds the tag list and the 32 layer names in one shared state that lives for the whole process,
 * until Reset puts the built-in lists back.
 */
#include "engine/scene/TagManager.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

struct TagState {
  std::vector<std::string> tags{"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player",
                                "GameController"};
  std::array<std::string, 32> layers{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};

TagState& S() {
  static TagState state;
  return state;
}

}  // namespace

bool TagManager::IsDefined(std::string_view tag) {
  const auto& tags = S().tags;
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

void TagManager::AddTag(std::string_view tag) {
  // Keeps tags unique; new ones go to the end, so the built-in tags stay first.
  if (tag.empty() || IsDefined(tag)) return;
  S().tags.emplace_back(tag);
}

const std::vector<std::string>& TagManager::tags() { return S().tags; }

int TagManager::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this check an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  const auto& layers = S().layers;
  for (int i = 0; i < 32; ++i)
    if (layers[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

std::string TagManager::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return {};
  return S().layers[static_cast<std::size_t>(layer)];
}

void TagManager::SetLayerName(int layer, std::string_view name) {
  if (layer < 0 || layer > 31) return;
  S().layers[static_cast<std::size_t>(layer)] = std::string(name);
}

// Drops added tags and renamed layers together.
void TagManager::Reset() { S() = TagState{}; }

}  // namespace engine
