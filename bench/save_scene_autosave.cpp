// Scene auto-save of 1,000 targets, per target.
//
// Every target is a root object with a box collider whose component record selects two
// members, the centre and the size (nested member blocks). SceneSave: the manager's save,
// one scene record written into a file store and committed once. SceneRestore: the
// manager's load of that record into the same objects (the record read and checked whole,
// then applied). Beside each, the same values through the kit's typed operations: every
// target's name, centre and size as typed records of one writer committed once, and read
// back by tag through one reader with the store's tag index. Figures are processor time
// per target.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actions/ActionLibrary.h"
#include "bench/Ratio.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/player/Application.h"
#include "engine/player/Engine.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Writer.h"
#include "savekit/SaveKitModule.h"
#include "savekit/autosave/SK7SceneAutoSave.h"

namespace {

using namespace ludomat::savekit;
using engine::Ref;
using engine::Vector3;

constexpr int kTargets = 1000;

void Registrar(engine::rt::TypeRegistry& reg) {
  ludomat::actions::RegisterKitModuleWithActions(reg);
  RegisterSaveKitTypes(reg);
}

struct Scene {
  Ref<SK7SceneAutoSave> manager;
  std::vector<Ref<engine::BoxCollider>> boxes;
};

Scene& TheScene() {
  static Scene scene = [] {
    engine::Engine::Reset();
    ludomat::actions::InstallKitModulesWithActions();
    engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &Registrar});
    std::filesystem::create_directories(engine::Application::persistentDataPath());
    Scene s;
    s.manager = engine::GameObject::Create("Saver")->AddComponent<SK7SceneAutoSave>();
    s.manager->SetPath("bench_scene.sk7");
    const auto& vector3 = SK7Api::TypeOf<Vector3>();
    for (int i = 0; i < kTargets; ++i) {
      auto object = engine::GameObject::Create("Crate " + std::to_string(i));
      auto target = SK7AutoSaveTarget::AddTo(object, engine::Color(), false, false, "t" + std::to_string(i));
      target->SetRootSwitch(true);
      target->nameRecord->SetSelected(true);
      auto box = object->AddComponent<engine::BoxCollider>();
      box->setCenter(Vector3(static_cast<float>(i), 1, 2));
      box->setSize(Vector3(1, 2, static_cast<float>(i)));
      auto record = std::make_shared<SK7AutoSaveComponentMember>(box, target.ptr());
      record->SetSelected(true);
      target->AddComponentRecord(record);
      record->AddMember("center", &vector3, false, target.ptr())->SetSelected(true);
      record->AddMember("size", &vector3, false, target.ptr())->SetSelected(true);
      s.manager->Register(target, target->id);
      s.boxes.push_back(box);
    }
    return s;
  }();
  return scene;
}

std::string Tag(int i, const char* what) { return "t" + std::to_string(i) + what; }

// The same values as typed records of one writer, committed once.
void TypedSave(const Scene& s) {
  auto writer = SK7Writer::Create(SK7Settings::CtorPath("bench_typed.sk7"));
  for (int i = 0; i < kTargets; ++i) {
    const engine::BoxCollider& box = *bench::Opaque(&s.boxes[static_cast<std::size_t>(i)])->ptr();
    writer->WriteRecord(engine::rt::Box(box.gameObject()->name()), Tag(i, "name"));
    writer->WriteRecord(engine::rt::Box::From(box.center()), Tag(i, "center"));
    writer->WriteRecord(engine::rt::Box::From(box.size()), Tag(i, "size"));
  }
  writer->Save();
}

// Read back by tag through one reader with the store's tag index.
void TypedRestore(const Scene& s) {
  auto reader = SK7Reader::Create(SK7Settings::CtorPath("bench_typed.sk7"));
  const auto& vector3 = SK7Api::TypeOf<Vector3>();
  const auto& text = SK7Api::TypeOf<std::string>();
  for (int i = 0; i < kTargets; ++i) {
    engine::BoxCollider& box = *bench::Opaque(&s.boxes[static_cast<std::size_t>(i)])->ptr();
    box.gameObject()->setName(reader->ReadRecord(text, Tag(i, "name")).AsString());
    box.setCenter(SK7Api::Unbox<Vector3>(reader->ReadRecord(vector3, Tag(i, "center"))));
    box.setSize(SK7Api::Unbox<Vector3>(reader->ReadRecord(vector3, Tag(i, "size"))));
  }
}

void SceneSave(benchmark::State& state) {
  Scene& s = TheScene();
  bench::LoopTimer timer;
  for (auto _ : state) s.manager->Save();
  const double kit = timer.Stop(state) / kTargets;
  const double typed = bench::NanosPerCall([&] { TypedSave(s); }, 0.5) / kTargets;
  bench::ReportRatio(state, kit, typed);
  state.counters["record_bytes_per_target"] = benchmark::Counter(
      static_cast<double>(std::filesystem::file_size(engine::Application::persistentDataPath() + "/bench_scene.sk7")) /
      kTargets);
}
BENCHMARK(SceneSave)->Unit(benchmark::kMillisecond);

void SceneRestore(benchmark::State& state) {
  Scene& s = TheScene();
  s.manager->Save();
  TypedSave(s);
  SK7Reader(SK7Settings::CtorPath("bench_typed.sk7")).BuildTagIndex();
  bench::LoopTimer timer;
  for (auto _ : state) s.manager->Load();
  const double kit = timer.Stop(state) / kTargets;
  const double typed = bench::NanosPerCall([&] { TypedRestore(s); }, 0.5) / kTargets;
  bench::ReportRatio(state, kit, typed);
}
BENCHMARK(SceneRestore)->Unit(benchmark::kMillisecond);

}  // namespace
