// The save kit's handlers of large engine objects, saved into a memory store and loaded
// back as new objects through the record writer and reader.
//
// - Mesh: 65,536 vertices (a 256 x 256 grid) with every option: normals, UV, UV2,
//   tangents, two submeshes, bind poses and bone weights, colours. Beside it the same
//   bytes written by hand (the arrays copied into one buffer with their counts) and read
//   back into the arrays of a new mesh.
// - Texture: 1024 x 1024 RGBA pixels, whose record holds the image as PNG. Beside it
//   libpng's own encode and decode of the same pixels (its simplified API, to and from
//   memory), which is where nearly all of the kit's time goes.

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/Ratio.h"
#include "engine/player/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Writer.h"
#include "savekit/actions/SK7Initializer.h"

namespace {

using namespace ludomat::savekit;

void StartKit() {
  static const bool started = [] {
    engine::Engine::Reset();
    SK7Initializer::RegisterHandlers();
    SK7Api::SetInitialized();
    return true;
  }();
  (void)started;
}

SK7SettingsPtr Memory() { return SK7Settings::CtorLocation(kLocationMemory); }

// One record of the value in a memory store.
std::vector<std::uint8_t> SaveToMemory(const engine::rt::Box& value) {
  SK7Writer writer(Memory());
  writer.WriteRecord(value, "v");
  return writer.stream().ReadAll();
}

// The benchmark loop over the kit: the object saved into a memory store and loaded back
// as a new one (destroyed again). Processor nanoseconds per round, and the record's size.
template <class T>
double KitSaveLoad(benchmark::State& state, const engine::Ref<T>& object, std::size_t& bytes) {
  const auto& type = SK7Api::TypeOf<engine::Ref<T>>();
  bench::LoopTimer timer;
  for (auto _ : state) {
    const std::vector<std::uint8_t> store = SaveToMemory(engine::rt::Box::From(bench::Opaque(&object)[0]));
    bytes = store.size();
    const engine::rt::Box back = SK7Reader(store, Memory()).ReadRecord(type, "v");
    benchmark::DoNotOptimize(back);
    engine::Object::DestroyImmediate(SK7Api::Unbox<engine::Ref<T>>(back));
  }
  return timer.Stop(state);
}

engine::Ref<engine::Mesh> BigMesh() {
  constexpr int side = 256;
  const auto mesh = engine::Mesh::Create();
  std::vector<engine::Vector3> v;
  std::vector<engine::Vector3> n;
  std::vector<engine::Vector2> uv;
  std::vector<engine::Vector4> t;
  std::vector<engine::Color32> c;
  std::vector<engine::BoneWeight> w;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      v.emplace_back(static_cast<float>(x), 0.0f, static_cast<float>(y));
      n.emplace_back(0.0f, 1.0f, 0.0f);
      uv.emplace_back(static_cast<float>(x) / side, static_cast<float>(y) / side);
      t.emplace_back(1.0f, 0.0f, 0.0f, 1.0f);
      c.emplace_back(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255);
      w.push_back({x % 2, 1 - x % 2, 0, 0, 0.75f, 0.25f, 0, 0});
    }
  std::vector<int> first, second;
  for (int y = 0; y + 1 < side; ++y)
    for (int x = 0; x + 1 < side; ++x) {
      const int a = y * side + x, b = a + 1, d = a + side, e = d + 1;
      auto& into = y < side / 2 ? first : second;
      into.insert(into.end(), {a, d, b, b, d, e});
    }
  mesh->setVertices(std::move(v));
  mesh->setSubMeshCount(2);
  mesh->SetTriangles(std::move(first), 0);
  mesh->SetTriangles(std::move(second), 1);
  mesh->setNormals(std::move(n));
  mesh->setUv(uv);
  mesh->setUv2(std::move(uv));
  mesh->setTangents(std::move(t));
  mesh->setColors32(c);
  mesh->setBindposes({engine::Matrix4x4::identity(), engine::Matrix4x4::identity()});
  mesh->setBoneWeights(std::move(w));
  return mesh;
}

// The hand-written form: each array's count and bytes in one buffer, and back.
template <class T>
void PutArray(std::vector<std::uint8_t>& out, const std::vector<T>& items) {
  const auto n = static_cast<std::int32_t>(items.size());
  const std::size_t at = out.size();
  out.resize(at + 4 + items.size() * sizeof(T));
  std::memcpy(out.data() + at, &n, 4);
  if (!items.empty()) std::memcpy(out.data() + at + 4, items.data(), items.size() * sizeof(T));
}

template <class T>
std::vector<T> GetArray(const std::vector<std::uint8_t>& in, std::size_t& at) {
  std::int32_t n = 0;
  std::memcpy(&n, in.data() + at, 4);
  std::vector<T> items(static_cast<std::size_t>(n));
  if (n > 0) std::memcpy(items.data(), in.data() + at + 4, items.size() * sizeof(T));
  at += 4 + items.size() * sizeof(T);
  return items;
}

std::vector<std::uint8_t> HandSave(const engine::Mesh& mesh) {
  std::vector<std::uint8_t> out;
  PutArray(out, mesh.vertices());
  PutArray(out, mesh.triangles());
  for (int i = 0; i < mesh.subMeshCount(); ++i) PutArray(out, mesh.GetTriangles(i));
  PutArray(out, mesh.bindposes());
  PutArray(out, mesh.boneWeights());
  PutArray(out, mesh.normals());
  PutArray(out, mesh.uv());
  PutArray(out, mesh.uv2());
  PutArray(out, mesh.tangents());
  PutArray(out, mesh.colors32());
  return out;
}

engine::Ref<engine::Mesh> HandLoad(const std::vector<std::uint8_t>& in, int submeshes) {
  std::size_t at = 0;
  const auto mesh = engine::Mesh::Create();
  mesh->setVertices(GetArray<engine::Vector3>(in, at));
  mesh->setTriangles(GetArray<int>(in, at));
  mesh->setSubMeshCount(submeshes);
  for (int i = 0; i < submeshes; ++i) mesh->SetTriangles(GetArray<int>(in, at), i);
  mesh->setBindposes(GetArray<engine::Matrix4x4>(in, at));
  mesh->setBoneWeights(GetArray<engine::BoneWeight>(in, at));
  mesh->setNormals(GetArray<engine::Vector3>(in, at));
  mesh->setUv(GetArray<engine::Vector2>(in, at));
  mesh->setUv2(GetArray<engine::Vector2>(in, at));
  mesh->setTangents(GetArray<engine::Vector4>(in, at));
  mesh->setColors32(GetArray<engine::Color32>(in, at));
  return mesh;
}

void MeshSaveLoad(benchmark::State& state) {
  StartKit();
  const auto mesh = BigMesh();
  std::size_t bytes = 0;
  const double kit = KitSaveLoad(state, mesh, bytes);
  const double hand = bench::NanosPerCall([&] {
    const auto copy = HandLoad(HandSave(*bench::Opaque(&mesh)[0]), 2);
    benchmark::DoNotOptimize(copy->vertexCount());
    engine::Object::DestroyImmediate(copy);
  });
  bench::ReportRatio(state, kit, hand);
  state.counters["record_bytes"] = benchmark::Counter(static_cast<double>(bytes));
}
BENCHMARK(MeshSaveLoad)->Unit(benchmark::kMillisecond);

void TextureSaveLoad(benchmark::State& state) {
  StartKit();
  constexpr int side = 1024;
  const auto texture = engine::Texture2D::Create(side, side);
  std::vector<engine::Color32> pixels(static_cast<std::size_t>(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      pixels[static_cast<std::size_t>(y) * side + x] =
          engine::Color32(static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 255);
  texture->SetPixels32(pixels);
  texture->Apply();
  std::size_t bytes = 0;
  const double kit = KitSaveLoad(state, texture, bytes);
  // libpng on the same pixels (rows from the top, as a PNG holds them).
  std::vector<std::uint8_t> rgba(pixels.size() * 4);
  for (int y = 0; y < side; ++y)
    std::memcpy(&rgba[static_cast<std::size_t>(side - 1 - y) * side * 4], &pixels[static_cast<std::size_t>(y) * side],
                static_cast<std::size_t>(side) * 4);
  const double hand = bench::NanosPerCall(
      [&] {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = side;
        image.height = side;
        image.format = PNG_FORMAT_RGBA;
        png_alloc_size_t size = 0;
        png_image_write_to_memory(&image, nullptr, &size, 0, bench::Opaque(rgba.data()), 0, nullptr);
        std::vector<std::uint8_t> encoded(size);
        png_image_write_to_memory(&image, encoded.data(), &size, 0, rgba.data(), 0, nullptr);
        png_image in{};
        in.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&in, encoded.data(), size);
        in.format = PNG_FORMAT_RGBA;
        std::vector<std::uint8_t> decoded(PNG_IMAGE_SIZE(in));
        png_image_finish_read(&in, nullptr, decoded.data(), 0, nullptr);
        benchmark::DoNotOptimize(decoded.data());
      },
      1.0);
  bench::ReportRatio(state, kit, hand);
  state.counters["record_bytes"] = benchmark::Counter(static_cast<double>(bytes));
}
BENCHMARK(TextureSaveLoad)->Unit(benchmark::kMillisecond);

}  // namespace
