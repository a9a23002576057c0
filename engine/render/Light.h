#pragma once
// engine::Light: a light of the scene, which the rasteriser uses for the direct light on
// the renderers it draws (render/Rasteriser.h). Its settings are the scene file's keys
// (type, color, intensity, range, spotAngle, shadows, shadowStrength, cookie, flare).
// The engine's limits apply on write: the intensity is at least 0, the range at least 0,
// the spot angle between 1 and 179 degrees, the shadow strength between 0 and 1.
// Shadows, cookies and flares are kept as settings; the rasteriser casts no shadows.

#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"

namespace engine::rt {
class TypeRegistry;
void RegisterEngineRenderTypes(TypeRegistry& reg);
}  // namespace engine::rt

namespace engine {

// The engine's values.
enum class LightType : int { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows : int { None = 0, Hard = 1, Soft = 2 };

// A lens flare asset (kept as a setting).
class Flare : public Object {
 public:
  Flare() = default;
  Flare(const Flare& other) = default;
  std::shared_ptr<Object> CloneInstance() const override { return std::make_shared<Flare>(*this); }
};

class Light : public Behaviour {
 public:
  Light() = default;
  Light(const Light& other) = default;

  LightType type() const noexcept { return type_; }
  void setType(LightType value) noexcept { type_ = value; }
  Color color() const noexcept { return color_; }
  void setColor(const Color& value) noexcept { color_ = value; }
  float intensity() const noexcept { return intensity_; }
  void setIntensity(float value) noexcept;
  float range() const noexcept { return range_; }
  void setRange(float value) noexcept;
  float spotAngle() const noexcept { return spotAngle_; }
  void setSpotAngle(float value) noexcept;
  LightShadows shadows() const noexcept { return shadows_; }
  void setShadows(LightShadows value) noexcept { shadows_ = value; }
  float shadowStrength() const noexcept { return shadowStrength_; }
  void setShadowStrength(float value) noexcept;
  Ref<Texture> cookie() const { return cookie_; }
  void setCookie(Ref<Texture> value) { cookie_ = std::move(value); }
  Ref<Flare> flare() const { return flare_; }
  void setFlare(Ref<Flare> value) { flare_ = std::move(value); }

 private:
  friend void rt::RegisterEngineRenderTypes(rt::TypeRegistry& reg);
  LightType type_ = LightType::Point;
  Color color_ = Color::white();
  float intensity_ = 1.0f;
  float range_ = 10.0f;
  float spotAngle_ = 30.0f;
  LightShadows shadows_ = LightShadows::None;
  float shadowStrength_ = 1.0f;
  Ref<Texture> cookie_;
  Ref<Flare> flare_;
};

}  // namespace engine
