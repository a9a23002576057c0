// The camera-fade overlay and the gizmo drawing of lines and paths.

#include <vector>

#include "engine/gui/GUIElement.h"
#include "engine/player/Debug.h"
#include "engine/player/Engine.h"
#include "engine/player/Screen.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tween/Kinetra.h"
#include "tween/KinetraPath.h"
#include "tween/TweenTexts.h"

namespace ludomat::tween {

using engine::Color;
using engine::Vector3;
using GameObjectRef = Kinetra::GameObjectRef;

namespace {

// The fade object; a destroyed one counts as absent.
GameObjectRef& CameraFade() {
  // The hook is registered once, because the initialiser of a function-local static runs once, on
  // the first call. AddResetHook must store the hook and not run it there: the hook calls
  // CameraFade() again, which would re-enter the static while it is still being initialised.
  static GameObjectRef fade = [] {
    engine::Engine::AddResetHook([] { CameraFade() = {}; });
    return GameObjectRef();
  }();
  return fade;
}

// A missing transform becomes the origin instead of being dropped, so the result keeps the size
// and order of the input.
std::vector<Vector3> Positions(Kinetra::TransformList transforms) {
  std::vector<Vector3> out;
  out.reserve(transforms.size());
  for (const auto& t : transforms) out.push_back(t.exists() ? t->position() : Vector3());
  return out;
}

// Joins neighbouring points, so four points give three segments and one point gives none. Testing
// i + 1 < size avoids the unsigned wrap that size - 1 would have on an empty list. The handles
// word logs an error per segment instead of drawing.
void DrawLineHelper(Kinetra::PointList points, const Color& color, std::string_view method) {
  engine::Gizmos::setColor(color);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    if (method == texts::kDrawGizmos) engine::Gizmos::DrawLine(points[i], points[i + 1]);
    else if (method == texts::kDrawHandles) engine::Debug::LogError(texts::kHandlesLine);
  }
}

void DrawPathHelper(Kinetra::PointList points, const Color& color, std::string_view method) {
  // A single point makes no curve (no control points to read).
  const std::vector<Vector3> q = KinetraPathControlPoints(points);
  if (q.empty()) return;
  Vector3 previous = KinetraInterp(q, 0.0f);
  engine::Gizmos::setColor(color);
  // Twenty samples per given point: three points give n = 60, and the last sample is 60 / 60 = 1,
  // the end of the curve. The casts keep the division from being done in integers.
  const int n = static_cast<int>(points.size()) * 20;
  for (int i = 1; i <= n; ++i) {
    const Vector3 current = KinetraInterp(q, static_cast<float>(i) / static_cast<float>(n));
    if (method == texts::kDrawGizmos) engine::Gizmos::DrawLine(current, previous);
    else if (method == texts::kDrawHandles) engine::Debug::LogError(texts::kHandlesPath);
    previous = current;
  }
}

}  // namespace

engine::Ref<engine::Texture2D> Kinetra::KinetraCameraTexture(const Color& color) {
  // The size is read at the moment of the call, so a texture made earlier does not follow a later
  // change of the screen size.
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  auto texture = engine::Texture2D::Create(w, h, engine::TextureFormat::ARGB32, false);
  // Both factors are widened before multiplying, so the pixel count is not computed in int.
  const std::vector<Color> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), color);
  texture->SetPixels(pixels);
  texture->Apply();
  return texture;
}

// An existing fade is left untouched and the caller gets an empty reference, so one fade object is
// tracked at a time. The z coordinate carries the depth.
GameObjectRef Kinetra::KinetraCameraFadeAdd(const engine::Ref<engine::Texture>& texture, int depth) {
  if (CameraFade().exists()) return {};
  auto fade = engine::GameObject::Create(std::string(texts::kCameraFadeName));
  CameraFade() = fade;
  fade->transform()->setPosition({0.5f, 0.5f, static_cast<float>(depth)});
  auto overlay = fade->AddComponent<engine::GUITexture>();
  overlay->setTexture(texture);
  // Alpha starts at 0, so the overlay is invisible until a fade raises it.
  overlay->setColor({0.5f, 0.5f, 0.5f, 0.0f});
  return fade;
}

GameObjectRef Kinetra::KinetraCameraFadeAdd(const engine::Ref<engine::Texture>& texture) {
  return KinetraCameraFadeAdd(texture, KinetraDefaults::cameraFadeDepth);
}

GameObjectRef Kinetra::KinetraCameraFadeAdd() {
  // Tested before the texture is built, so a screen-sized texture is not made only to be refused
  // by the overload below.
  if (CameraFade().exists()) return {};
  return KinetraCameraFadeAdd(KinetraCameraTexture({0, 0, 0, 1}), KinetraDefaults::cameraFadeDepth);
}

void Kinetra::KinetraCameraFadeDepth(int depth) {
  if (!CameraFade().exists()) return;
  const auto t = CameraFade()->transform();
  const Vector3 p = t->position();
  // Rewrites z alone; x and y keep the values read just before.
  t->setPosition({p.x, p.y, static_cast<float>(depth)});
}

void Kinetra::KinetraCameraFadeSwap(const engine::Ref<engine::Texture>& texture) {
  if (!CameraFade().exists()) return;
  // The overlay colour is not touched, so a swap in the middle of a fade keeps the alpha reached
  // so far.
  if (auto overlay = CameraFade()->GetComponent<engine::GUITexture>()) overlay->setTexture(texture);
}

void Kinetra::KinetraCameraFadeDestroy() {
  // The held reference is not cleared here; the exists() tests elsewhere are what make a destroyed
  // fade count as absent and let a new one be added.
  if (CameraFade().exists()) engine::Object::Destroy(CameraFade().as<engine::Object>());
}

// Turns a reference to a destroyed object into an empty one before handing it out.
GameObjectRef Kinetra::KinetraCameraFadeObject() { return CameraFade().exists() ? CameraFade() : GameObjectRef(); }

namespace {
// Guards the four fade calls below: without a fade object they log an error and start nothing.
bool FadePresent() {
  if (CameraFade().exists()) return true;
  engine::Debug::LogError(texts::kCameraFadeMissing);
  return false;
}
// Packs plain values into the same kind of table that callers of the other overloads pass
// themselves.
ArgsPtr FadeArgs(float amount, float time) {
  return KinetraArgs::Make({{texts::kAmount, engine::rt::Box(amount)}, {texts::kTime, engine::rt::Box(time)}});
}
}  // namespace

// A fade is an ordinary colour tween run on the overlay object.
void Kinetra::KinetraCameraFadeTo(const ArgsPtr& args) {
  if (FadePresent()) KinetraColorTo(CameraFade(), args);
}
void Kinetra::KinetraCameraFadeTo(float amount, float time) {
  if (FadePresent()) KinetraColorTo(CameraFade(), FadeArgs(amount, time));
}
void Kinetra::KinetraCameraFadeFrom(const ArgsPtr& args) {
  if (FadePresent()) KinetraColorFrom(CameraFade(), args);
}
void Kinetra::KinetraCameraFadeFrom(float amount, float time) {
  if (FadePresent()) KinetraColorFrom(CameraFade(), FadeArgs(amount, time));
}

// Generates two overloads per name, one for points and one for transforms. An empty list returns
// before the helper, so the gizmo colour stays unchanged. The temporary vector from Positions
// lives until the helper returns, so viewing it there is valid.
#define KINETRA_DRAW(Name, Helper, method)                                                                        \
  void Kinetra::Name(PointList points, const Color& color) {                                                      \
    if (!points.empty()) Helper(points, color, method);                                                           \
  }                                                                                                               \
  void Kinetra::Name(TransformList points, const Color& color) {                                                  \
    if (!points.empty()) Helper(Positions(points), color, method);                                                \
  }
KINETRA_DRAW(KinetraDrawLine, DrawLineHelper, texts::kDrawGizmos)
KINETRA_DRAW(KinetraDrawLineGizmos, DrawLineHelper, texts::kDrawGizmos)
KINETRA_DRAW(KinetraDrawLineHandles, DrawLineHelper, texts::kDrawHandles)
KINETRA_DRAW(KinetraDrawPath, DrawPathHelper, texts::kDrawGizmos)
KINETRA_DRAW(KinetraDrawPathGizmos, DrawPathHelper, texts::kDrawGizmos)
KINETRA_DRAW(KinetraDrawPathHandles, DrawPathHelper, texts::kDrawHandles)
#undef KINETRA_DRAW

}  // namespace ludomat::tween
