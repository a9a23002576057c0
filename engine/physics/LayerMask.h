#pragma once
// engine::LayerMask: a 32-bit set of layers, one bit per layer number, with the layer
// names of the TagManager.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/PhysicsRegistration.h"
namespace engine {

struct LayerMask {
  LayerMask() = default;
  LayerMask(int mask) : mask_(mask) {}  // NOLINT: the engine converts masks and ints freely
  operator int() const noexcept { return mask_; }  // NOLINT

  int value() const noexcept { return mask_; }
  void setValue(int mask) noexcept { mask_ = mask; }

  // The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> layerNames);
  static int GetMask(const std::vector<std::string>& layerNames);
  // Empty for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // -1 for an unknown name.
  static int NameToLayer(std::string_view layerName);

  // Whether `layer` (0..31) is in `mask`.
  static constexpr bool Contains(int mask, int layer) noexcept {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
  }

 private:
  friend void rt::RegisterEnginePhysicsTypes(rt::TypeRegistry&);

  int mask_ = 0;
};

}  // namespace engine
