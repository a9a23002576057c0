#include "game/GameComponents.h"

#include "engine/player/Screen.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/GameTexts.h"

namespace ludomat::game {

namespace {
// The bound between the two fits is 1.333 (not 4/3), compared strictly; the target
// aspect is 4/3 rounded to a 32-bit float.
constexpr float kWideBound = 1.333f;
constexpr float kTargetAspect = 1.3333334f;
// The game's preset values.
constexpr std::array<std::int32_t, 5> kPresets = {3, 5, 8, 13, 21};
}  // namespace

engine::Rect ViewportAspectFitter::ViewportFor(float aspect) {
  if (aspect > kWideBound) {
    const float w = kTargetAspect / aspect;
    return engine::Rect((1.0f - w) * 0.5f, 0.0f, w, 1.0f);
  }
  const float h = aspect / kTargetAspect;
  return engine::Rect(0.0f, (1.0f - h) * 0.5f, 1.0f, h);
}

void ViewportAspectFitter::Fit() {
  const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  // The scene must give the fitter's object a camera: without one this is the engine's
  // missing-reference error and the message ends.
  const engine::Ref<engine::Camera> cam = gameObject()->GetComponent<engine::Camera>();
  cam->setRect(ViewportFor(aspect));
}

void CanvasWorldCameraBinder::Bind() {
  camera = engine::GameObject::FindGameObjectWithTag(texts::kCameraTag)->GetComponent<engine::Camera>();
  canvas = engine::GameObject::FindGameObjectWithTag(texts::kCanvasTag)->GetComponent<engine::Canvas>();
  canvas->setWorldCamera(camera);
}

PresetArrayHolder::PresetArrayHolder() : values(kPresets.begin(), kPresets.end()), label(texts::kPresetLabel) {}

void RegisterGameComponents(engine::rt::TypeRegistry& reg) {
  const std::string_view ns = texts::kNamespace;
  reg.type<ViewportAspectFitter>(ns, "ViewportAspectFitter").base<engine::MonoBehaviour>();
  reg.type<CanvasWorldCameraBinder>(ns, "CanvasWorldCameraBinder")
      .base<engine::MonoBehaviour>()
      .field("camera", &CanvasWorldCameraBinder::camera)
      .field("canvas", &CanvasWorldCameraBinder::canvas);
  reg.type<EmptyScriptA>(ns, "EmptyScriptA").base<engine::MonoBehaviour>();
  reg.type<EmptyScriptB>(ns, "EmptyScriptB").base<engine::MonoBehaviour>();
  reg.type<EmptyScriptC>(ns, "EmptyScriptC").base<engine::MonoBehaviour>();
  reg.type<PresetArrayHolder>(ns, "PresetArrayHolder")
      .base<engine::MonoBehaviour>()
      .field("values", &PresetArrayHolder::values)
      .field("label", &PresetArrayHolder::label);
  reg.type<EmptyRecord>(ns, "EmptyRecord");
}

}  // namespace ludomat::game
