/*
 * Keeps one set of render settings for the whole process behind static accessors. Getters and
 * setters all go through Current(), so a write is seen by the next read anywhere, including the
 * rasteriser, which reads fog and ambient light while it draws. Nothing here locks, so threads
 * must order their own access.
 */
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

struct Settings {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogDensity = 0.01f;
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  float flareStrength = 1.0f;
  float haloStrength = 0.5f;
  Ref<Material> skybox;
};

// Built on the first call, so code run during static initialisation can already use it.
Settings& Current() {
  static Settings settings;
  return settings;
}

}  // namespace

bool RenderSettings::fog() noexcept { return Current().fog; }
void RenderSettings::setFog(bool value) noexcept { Current().fog = value; }
Color RenderSettings::fogColor() noexcept { return Current().fogColor; }
void RenderSettings::setFogColor(const Color& value) noexcept { Current().fogColor = value; }
float RenderSettings::fogDensity() noexcept { return Current().fogDensity; }
void RenderSettings::setFogDensity(float value) noexcept { Current().fogDensity = value; }
Color RenderSettings::ambientLight() noexcept { return Current().ambientLight; }
void RenderSettings::setAmbientLight(const Color& value) noexcept { Current().ambientLight = value; }
float RenderSettings::flareStrength() noexcept { return Current().flareStrength; }
void RenderSettings::setFlareStrength(float value) noexcept { Current().flareStrength = value; }
float RenderSettings::haloStrength() noexcept { return Current().haloStrength; }
void RenderSettings::setHaloStrength(float value) noexcept { Current().haloStrength = value; }
Ref<Material> RenderSettings::skybox() { return Current().skybox; }
void RenderSettings::setSkybox(Ref<Material> value) { Current().skybox = std::move(value); }

// A fresh Settings brings back the member initialisers above and drops the skybox reference; a new
// member needs no change here.
void RenderSettings::Reset() { Current() = Settings(); }

}  // namespace engine
