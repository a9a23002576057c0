/*
 * Builds layer masks from names looked up in TagManager, with one template behind both GetMask
 * overloads.
 */
#include "engine/physics/LayerMask.h"

#include "engine/scene/TagManager.h"

namespace engine {
namespace {

template <class Names>
int MaskOf(const Names& names) {
  unsigned mask = 0;
  for (const auto& name : names) {
    const int layer = TagManager::NameToLayer(name);
    // A negative layer must not reach the shift. Layers 0 and 8 give 1 | 256 = 257, and a repeated
    // name changes nothing.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) { return MaskOf(layerNames); }
int LayerMask::GetMask(const std::vector<std::string>& layerNames) { return MaskOf(layerNames); }
std::string LayerMask::LayerToName(int layer) { return TagManager::LayerToName(layer); }
int LayerMask::NameToLayer(std::string_view layerName) { return TagManager::NameToLayer(layerName); }

}  // namespace engine
