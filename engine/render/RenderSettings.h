#pragma once
// engine::RenderSettings: the scene-wide settings of the rasteriser: fog (exponential
// squared: a surface at distance d keeps exp(-(density * d)^2) of its colour, the rest is
// the fog colour), the ambient light that lights every surface besides the lights, the
// skybox material (kept as a setting; cameras clear with their background colour), and
// the flare and halo strengths (kept as settings). The engine's defaults; an engine reset
// restores them.

#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace engine {

class RenderSettings {
 public:
  static bool fog() noexcept;
  static void setFog(bool value) noexcept;
  static Color fogColor() noexcept;
  static void setFogColor(const Color& value) noexcept;
  static float fogDensity() noexcept;
  static void setFogDensity(float value) noexcept;
  static Color ambientLight() noexcept;
  static void setAmbientLight(const Color& value) noexcept;
  static float flareStrength() noexcept;
  static void setFlareStrength(float value) noexcept;
  static float haloStrength() noexcept;
  static void setHaloStrength(float value) noexcept;
  static Ref<Material> skybox();
  static void setSkybox(Ref<Material> value);

  // Back to the defaults (Engine::Reset).
  static void Reset();
};

}  // namespace engine
