#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// NaN keeps the old value: a limit cannot be applied to it.
void Assign(float& field, float value, float lo, float hi) {
  if (!std::isnan(value)) field = std::clamp(value, lo, hi);
}

}  // namespace

void Light::setIntensity(float value) noexcept { Assign(intensity_, value, 0.0f, HUGE_VALF); }
void Light::setRange(float value) noexcept { Assign(range_, value, 0.0f, HUGE_VALF); }
void Light::setSpotAngle(float value) noexcept { Assign(spotAngle_, value, 1.0f, 179.0f); }
void Light::setShadowStrength(float value) noexcept { Assign(shadowStrength_, value, 0.0f, 1.0f); }

}  // namespace engine
