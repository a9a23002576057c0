// The texture flood fill on a 1024 x 1024 texture: one region covering the whole texture,
// and a texture of one-pixel vertical stripes joined at the bottom (a comb, which makes
// every column its own run and queues a point per pixel), each beside a bare loop doing
// the same pixel work (read the pixels, recolour the region, write them back), so the
// cost of the scan-line fill reads as a ratio.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/math/Color32.h"
#include "engine/player/Engine.h"
#include "engine/render/Texture2D.h"
#include "hosting/RectTextureUtil.h"

namespace {

using engine::Color32;

constexpr int kSide = 1024;
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

// A comb: white teeth in every second column, joined by the white bottom row.
std::vector<Color32> Comb() {
  std::vector<Color32> pixels(static_cast<std::size_t>(kSide) * kSide, kBlack);
  for (int j = 0; j < kSide; ++j)
    for (int i = 0; i < kSide; ++i)
      if (j == 0 || i % 2 == 0) pixels[static_cast<std::size_t>(i + j * kSide)] = kWhite;
  return pixels;
}

struct Textures {
  engine::Ref<engine::Texture2D> plain;
  engine::Ref<engine::Texture2D> comb;
  Textures() {
    engine::Engine::Reset();
    plain = engine::Texture2D::Create(kSide, kSide);
    plain->SetPixels32(std::vector<Color32>(static_cast<std::size_t>(kSide) * kSide, kWhite));
    comb = engine::Texture2D::Create(kSide, kSide);
    comb->SetPixels32(Comb());
  }
};

Textures& T() {
  static Textures textures;
  return textures;
}

// Each iteration fills with the colour the previous one did not use, so there is always
// a whole region to fill.
void Fill(benchmark::State& state, const engine::Ref<engine::Texture2D>& texture) {
  bool red = true;
  for (auto _ : state) {
    ludomat::RectTextureUtil::FloodFill(texture, 0, 0, red ? kRed : kBlue);
    red = !red;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

// The baseline: the same reads and writes of the whole pixel array, recolouring every
// pixel of the start colour without looking at connectivity.
void BareLoop(benchmark::State& state, const engine::Ref<engine::Texture2D>& texture) {
  bool red = true;
  for (auto _ : state) {
    std::vector<Color32> pixels = texture->GetPixels32(0);
    const Color32 target = pixels[0];
    const Color32 fill = red ? kRed : kBlue;
    for (auto& p : pixels)
      if (p == target) p = fill;
    texture->SetPixels32(pixels, 0);
    red = !red;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_FloodFillWhole(benchmark::State& state) { Fill(state, T().plain); }
BENCHMARK(BM_FloodFillWhole)->Unit(benchmark::kMillisecond);

void BM_BareLoopWhole(benchmark::State& state) { BareLoop(state, T().plain); }
BENCHMARK(BM_BareLoopWhole)->Unit(benchmark::kMillisecond);

void BM_FloodFillComb(benchmark::State& state) { Fill(state, T().comb); }
BENCHMARK(BM_FloodFillComb)->Unit(benchmark::kMillisecond);

void BM_BareLoopComb(benchmark::State& state) { BareLoop(state, T().comb); }
BENCHMARK(BM_BareLoopComb)->Unit(benchmark::kMillisecond);

}  // namespace
