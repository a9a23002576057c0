/*
 * Gives the light and render-settings actions their default values, the engine call that pushes a
 * parameter out, and their entries in the type registry. The base templates in the header decide
 * when a push happens: they call Write on entry and, for actions that repeat, again on update. A
 * light Write receives a Light that has already been found, while a render-settings Write takes no
 * argument and goes to static RenderSettings setters, so it changes global state rather than one
 * object. Registration ties string names to members, so a renamed or added parameter has to be
 * changed there as well.
 */
#include "actions/presentation/LightActions.h"

#include "actions/ActionTexts.h"
#include "hosting/HostingTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "core/Fsm.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/DesignerAttributes.h"

namespace ludomat::actions {

// Reset installs a new owner reference instead of changing the old one, so another holder of the
// previous shared_ptr keeps its object unchanged. The values here repeat the member initialisers
// in the header; change both together, or a reset action will differ from a newly built one.
void SetLightColor::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  lightColor = engine::Color::white();
  everyFrame = false;
}
// ValueOf runs on each call, so with everyFrame set, a colour that changes between updates reaches
// the light at the next one.
void SetLightColor::Write(engine::Light& light) { light.setColor(ValueOf(lightColor)); }

void SetLightIntensity::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  lightIntensity = 1.0f;
  everyFrame = false;
}
void SetLightIntensity::Write(engine::Light& light) { light.setIntensity(ValueOf(lightIntensity)); }

void SetLightRange::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  lightRange = 20.0f;
  everyFrame = false;
}
void SetLightRange::Write(engine::Light& light) { light.setRange(ValueOf(lightRange)); }

void SetLightSpotAngle::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  lightSpotAngle = 20.0f;
  everyFrame = false;
}
// No range check is made here: whatever ValueOf yields goes to the engine as it is.
void SetLightSpotAngle::Write(engine::Light& light) { light.setSpotAngle(ValueOf(lightSpotAngle)); }

void SetShadowStrength::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  shadowStrength = 0.8f;
  everyFrame = false;
}
void SetShadowStrength::Write(engine::Light& light) { light.setShadowStrength(ValueOf(shadowStrength)); }

void SetLightCookie::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  lightCookie = NoneVar<FsmTexture>();
}
void SetLightCookie::Write(engine::Light& light) {
  // An empty parameter is not skipped. It becomes an empty texture reference and setCookie is
  // still called with it, replacing whatever cookie the light had. The test also keeps the arrow
  // call off an empty Var.
  light.setCookie(lightCookie ? lightCookie->ValueAsTexture().as<engine::Texture>() : engine::Ref<engine::Texture>());
}

void SetLightFlare::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  lightFlare = {};
}
// lightFlare is a plain engine reference, not a Var, so it needs no ValueOf. After Reset it is
// empty and is written as such.
void SetLightFlare::Write(engine::Light& light) { light.setFlare(lightFlare); }

void SetLightType::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  // The enum variable takes a runtime type and an integer, hence the type lookup and the cast of
  // Point to int32.
  lightType = std::make_shared<FsmEnum>(std::string_view(), engine::rt::CachedCppType<engine::LightType>(),
                                        static_cast<std::int32_t>(engine::LightType::Point));
}
void SetLightType::Write(engine::Light& light) {
  // Unlike a missing cookie, a missing variable leaves the light as it was, since there is no
  // empty LightType to write.
  if (!lightType) return;
  const engine::rt::Box& value = lightType->Value();
  // The boxed value wins when there is one, otherwise the raw IntValue is used. With a None box
  // and IntValue 1 the light gets the LightType numbered 1; with a box holding 2, IntValue is
  // ignored. The cast does not check that the number is a declared enumerator.
  light.setType(static_cast<engine::LightType>(value.IsNone() ? lightType->IntValue : value.EnumValue()));
}

// ---- render settings ----------------------------------------------------------------------

void EnableFog::Reset() {
  enableFog = true;
  everyFrame = false;
}
void EnableFog::Write() { engine::RenderSettings::setFog(ValueOf(enableFog)); }

void SetFogColor::Reset() {
  fogColor = engine::Color::white();
  everyFrame = false;
}
void SetFogColor::Write() { engine::RenderSettings::setFogColor(ValueOf(fogColor)); }

void SetFogDensity::Reset() {
  fogDensity = 0.5f;
  everyFrame = false;
}
void SetFogDensity::Write() { engine::RenderSettings::setFogDensity(ValueOf(fogDensity)); }

void SetAmbientLight::Reset() {
  ambientColor = engine::Color::gray();
  everyFrame = false;
}
void SetAmbientLight::Write() { engine::RenderSettings::setAmbientLight(ValueOf(ambientColor)); }

void SetFlareStrength::Reset() {
  flareStrength = 0.2f;
  everyFrame = false;
}
void SetFlareStrength::Write() { engine::RenderSettings::setFlareStrength(ValueOf(flareStrength)); }

void SetHaloStrength::Reset() {
  haloStrength = 0.5f;
  everyFrame = false;
}
void SetHaloStrength::Write() { engine::RenderSettings::setHaloStrength(ValueOf(haloStrength)); }

void SetSkybox::Reset() { skybox = NoneVar<FsmMaterial>(); }
void SetSkybox::Write() {
  engine::RenderSettings::setSkybox(skybox ? skybox->ValueAsMaterial().as<engine::Material>()
                                           : engine::Ref<engine::Material>());
}

void RegisterLightActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto lights = ActionCategoryAttribute(ActionCategory::Lights);
  const auto render = ActionCategoryAttribute(ActionCategory::Renderer);
  const auto required = ParamRequiredAttribute();
  using Base = CachedComponentAction<engine::Light>;

  // The registered base is CachedComponentAction, not the LightSetter template that sits between
  // the two in C++; the template instances get no entry of their own here.
  reg.type<SetLightColor>(ns, "SetLightColor")
      .base<Base>()
      .attributes(lights)
      .field("gameObject", &SetLightColor::gameObject, required)
      .field("lightColor", &SetLightColor::lightColor, required)
      .field("everyFrame", &SetLightColor::everyFrame);
  // From here to SetLightType only gameObject is marked required; the value parameters are not,
  // unlike lightColor above.
  reg.type<SetLightIntensity>(ns, "SetLightIntensity")
      .base<Base>()
      .attributes(lights)
      .field("gameObject", &SetLightIntensity::gameObject, required)
      .field("lightIntensity", &SetLightIntensity::lightIntensity)
      .field("everyFrame", &SetLightIntensity::everyFrame);
  reg.type<SetLightRange>(ns, "SetLightRange")
      .base<Base>()
      .attributes(lights)
      .field("gameObject", &SetLightRange::gameObject, required)
      .field("lightRange", &SetLightRange::lightRange)
      .field("everyFrame", &SetLightRange::everyFrame);
  reg.type<SetLightSpotAngle>(ns, "SetLightSpotAngle")
      .base<Base>()
      .attributes(lights)
      .field("gameObject", &SetLightSpotAngle::gameObject, required)
      .field("lightSpotAngle", &SetLightSpotAngle::lightSpotAngle)
      .field("everyFrame", &SetLightSpotAngle::everyFrame);
  reg.type<SetShadowStrength>(ns, "SetShadowStrength")
      .base<Base>()
      .attributes(lights)
      .field("gameObject", &SetShadowStrength::gameObject, required)
      .field("shadowStrength", &SetShadowStrength::shadowStrength)
      .field("everyFrame", &SetShadowStrength::everyFrame);
  // No everyFrame entry: the class has no such member, because it is built on LightSetter with
  // kEveryFrame false.
  reg.type<SetLightCookie>(ns, "SetLightCookie")
      .base<Base>()
      .attributes(lights)
      .field("gameObject", &SetLightCookie::gameObject, required)
      .field("lightCookie", &SetLightCookie::lightCookie);
  reg.type<SetLightFlare>(ns, "SetLightFlare")
      .base<Base>()
      .attributes(lights)
      .field("gameObject", &SetLightFlare::gameObject, required)
      .field("lightFlare", &SetLightFlare::lightFlare);
  reg.type<SetLightType>(ns, "SetLightType")
      .base<Base>()
      .attributes(lights)
      .field("gameObject", &SetLightType::gameObject, required)
      .field("lightType", &SetLightType::lightType);

  // These entries have no gameObject because RenderSettings is not reached through a target, so
  // their registered base is FsmStateAction without the component cache.
  reg.type<EnableFog>(ns, "EnableFog")
      .base<FsmStateAction>()
      .attributes(render)
      .field("enableFog", &EnableFog::enableFog)
      .field("everyFrame", &EnableFog::everyFrame);
  reg.type<SetFogColor>(ns, "SetFogColor")
      .base<FsmStateAction>()
      .attributes(render)
      .field("fogColor", &SetFogColor::fogColor, required)
      .field("everyFrame", &SetFogColor::everyFrame);
  reg.type<SetFogDensity>(ns, "SetFogDensity")
      .base<FsmStateAction>()
      .attributes(render)
      .field("fogDensity", &SetFogDensity::fogDensity, required)
      .field("everyFrame", &SetFogDensity::everyFrame);
  reg.type<SetAmbientLight>(ns, "SetAmbientLight")
      .base<FsmStateAction>()
      .attributes(render)
      .field("ambientColor", &SetAmbientLight::ambientColor, required)
      .field("everyFrame", &SetAmbientLight::everyFrame);
  reg.type<SetFlareStrength>(ns, "SetFlareStrength")
      .base<FsmStateAction>()
      .attributes(render)
      .field("flareStrength", &SetFlareStrength::flareStrength, required)
      .field("everyFrame", &SetFlareStrength::everyFrame);
  reg.type<SetHaloStrength>(ns, "SetHaloStrength")
      .base<FsmStateAction>()
      .attributes(render)
      .field("haloStrength", &SetHaloStrength::haloStrength, required)
      .field("everyFrame", &SetHaloStrength::everyFrame);
  // skybox is not marked required, because leaving it empty has a meaning of its own.
  reg.type<SetSkybox>(ns, "SetSkybox")
      .base<FsmStateAction>()
      .attributes(render)
      .field("skybox", &SetSkybox::skybox)
      .field("everyFrame", &SetSkybox::everyFrame);
}

}  // namespace ludomat::actions
