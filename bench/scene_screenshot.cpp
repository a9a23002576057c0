// The screenshot of a scene: 1,000 lit, fogged cube renderers with one material on a grid
// in front of the main camera, drawn at 640 x 360 (clear, scene pass, UI and GUI, to the
// PNG image in memory), reported per frame. The baseline does the bare geometry work by
// hand: every cube's triangles through the same world and projection matrices, and each
// triangle's screen box filled with one colour through an opaque call; the ratio says
// what the rasteriser's edge tests, depth buffer, lighting, fog and the image cost on top.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/Ratio.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/player/Engine.h"
#include "engine/player/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Rasteriser.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Color;
using engine::Vector3;

constexpr int kWidth = 640, kHeight = 360;
constexpr int kRenderers = 1000;

void BuildScene() {
  engine::Engine::Reset();
  engine::Screen::SetResolution(kWidth, kHeight, false);
  auto cam = engine::GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform()->setPosition(Vector3(0, 12, -30));
  cam->transform()->setEulerAngles(Vector3(20, 0, 0));
  cam->AddComponent<engine::Camera>();
  auto sun = engine::GameObject::Create("Sun");
  sun->transform()->setEulerAngles(Vector3(50, -30, 0));
  sun->AddComponent<engine::Light>()->setType(engine::LightType::Directional);
  engine::RenderSettings::setFog(true);
  engine::RenderSettings::setFogDensity(0.02f);
  auto material = engine::Material::Create("Red");
  material->setColor(Color(0.9f, 0.3f, 0.2f, 1));
  for (int i = 0; i < kRenderers; ++i) {
    auto go = engine::GameObject::Create("Cube");
    go->transform()->setPosition(Vector3(static_cast<float>(i % 40 - 20), 0, static_cast<float>(i / 40)) * 1.5f);
    go->transform()->setEulerAngles(Vector3(0, static_cast<float>(i * 17 % 90), 0));
    go->AddComponent<engine::MeshFilter>()->primitive = static_cast<int>(engine::PrimitiveType::Cube);
    go->AddComponent<engine::MeshRenderer>()->setSharedMaterial(material);
  }
}

// One triangle's screen box filled with a colour.
void FillBox(std::vector<Color>& pixels, float x0, float y0, float x1, float y1, const Color& c) {
  const int ix0 = std::clamp(static_cast<int>(x0), 0, kWidth), ix1 = std::clamp(static_cast<int>(x1) + 1, 0, kWidth);
  const int iy0 = std::clamp(static_cast<int>(y0), 0, kHeight), iy1 = std::clamp(static_cast<int>(y1) + 1, 0, kHeight);
  for (int y = iy0; y < iy1; ++y)
    for (int x = ix0; x < ix1; ++x) pixels[static_cast<std::size_t>(y * kWidth + x)] = c;
}
void (*volatile fillBox)(std::vector<Color>&, float, float, float, float, const Color&) = &FillBox;

void BareFrame(std::vector<Color>& pixels) {
  const engine::Camera& camera = *engine::Camera::main();
  const engine::Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  std::fill(pixels.begin(), pixels.end(), Color::black());
  for (const engine::Renderer* r : engine::Renderer::All()) {
    const auto filter = r->owner()->GetComponent<engine::MeshFilter>();
    const auto mesh = filter->sharedMesh();
    const engine::Matrix4x4 m = viewProjection * r->owner()->transformPtr()->localToWorldMatrix();
    const auto& v = mesh->vertices();
    const auto& t = mesh->triangles();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (int k = 0; k < 3; ++k) {
        const Vector3& p = v[static_cast<std::size_t>(t[i + static_cast<std::size_t>(k)])];
        const engine::Vector4 c = m * engine::Vector4(p.x, p.y, p.z, 1.0f);
        const float sx = (c.x / c.w * 0.5f + 0.5f) * kWidth, sy = (0.5f - c.y / c.w * 0.5f) * kHeight;
        x0 = std::min(x0, sx), y0 = std::min(y0, sy), x1 = std::max(x1, sx), y1 = std::max(y1, sy);
      }
      fillBox(pixels, x0, y0, x1, y1, Color(0.9f, 0.3f, 0.2f, 1));
    }
  }
}

void BM_SceneScreenshot(benchmark::State& state) {
  BuildScene();
  for (auto _ : state) benchmark::DoNotOptimize(engine::ScreenCapture::CaptureImage());
  std::vector<Color> pixels(static_cast<std::size_t>(kWidth * kHeight));
  const double kit = bench::NanosPerCall([] { benchmark::DoNotOptimize(engine::ScreenCapture::CaptureImage()); }, 1.0);
  const double bare = bench::NanosPerCall([&] { BareFrame(pixels); benchmark::DoNotOptimize(pixels.data()); }, 1.0);
  state.counters["frame_ms"] = kit / 1e6;
  state.counters["baseline_ms"] = bare / 1e6;
  state.counters["ratio"] = kit / bare;
  engine::Engine::Reset();
}
BENCHMARK(BM_SceneScreenshot)->Unit(benchmark::kMillisecond);

}  // namespace
