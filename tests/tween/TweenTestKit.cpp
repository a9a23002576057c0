#include "tests/tween/TweenTestKit.h"

#include "actions/ActionLibrary.h"
#include "engine/player/Application.h"
#include "engine/player/Time.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "tween/Kinetra.h"
#include "tween/TweenModule.h"

namespace ludomat::testing {

std::vector<std::string>& TweenRecorder::Lines() {
  static std::vector<std::string> lines;
  return lines;
}

void TweenRecorder::Write(const char* message, const engine::rt::Box& value) {
  Lines().push_back(std::to_string(engine::Time::frameCount()) + " " + gameObject()->name() + " " + message + " " +
                    value.ToString());
}

namespace {
void Registrar(engine::rt::TypeRegistry& reg) {
  actions::RegisterKitModuleWithActions(reg);
  tween::RegisterTweenTypes(reg);
  reg.type<TweenRecorder>("Ludomat.Tests", "TweenRecorder")
      .base<engine::MonoBehaviour>()
      .method("Began", &TweenRecorder::Began)
      .method("Changed", &TweenRecorder::Changed)
      .method("Ended", &TweenRecorder::Ended);
}
}  // namespace

void TweenTest::InstallModules() {
  actions::InstallKitModulesWithActions();
  engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &Registrar});
}

void TweenTest::SetUp() {
  ActionTest::SetUp();
  TweenRecorder::Lines().clear();
  engine::Application::setTargetFrameRate(10);
}

engine::Ref<engine::GameObject> TweenTest::MakeObject(const std::string& name) {
  auto object = engine::GameObject::Create(name);
  object->AddComponent<TweenRecorder>();
  return object;
}

tween::ArgsPtr TweenTest::Launch(const engine::Ref<engine::GameObject>& target,
                                 std::initializer_list<std::pair<std::string_view, engine::rt::Box>> entries) {
  tween::ArgsPtr table = tween::KinetraCleanArgs(tween::KinetraArgs::Make(entries));
  tween::Kinetra::KinetraLaunch(target, table);
  return table;
}

}  // namespace ludomat::testing
