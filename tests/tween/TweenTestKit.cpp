/*
 * Gives tween tests a log of callback messages and the helpers to drive tweens. A recorder
 * component on the tested object appends what it receives, with frame and object name, to one
 * static vector, and the fixture reads that vector back as lines, values or frames. SetUp and
 * Fresh empty it, because it outlives the objects and the single test.
 */
#include "tests/tween/TweenTestKit.h"

#include "actions/ActionLibrary.h"
#include "engine/player/Application.h"
#include "engine/player/Time.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "tween/Kinetra.h"
#include "tween/TweenModule.h"

namespace ludomat::testing {

std::vector<TweenMessage>& TweenRecorder::Record() {
  static std::vector<TweenMessage> record;
  return record;
}

void TweenRecorder::Write(const char* message, const engine::rt::Box& value) {
  Record().push_back({engine::Time::frameCount(), gameObject()->name(), message, value});
}

std::vector<std::string> TweenTest::Lines(std::string_view skip) const {
  std::vector<std::string> out;
  for (const TweenMessage& m : TweenRecorder::Record())
    if (m.message != skip) out.push_back(std::to_string(m.frame) + " " + m.message);
  return out;
}

std::vector<float> TweenTest::Changes() const {
  std::vector<float> out;
  // A value that is not a Single becomes -999 instead of being dropped, so the result keeps one
  // element for each "Changed" message.
  for (const TweenMessage& m : TweenRecorder::Record())
    if (m.message == "Changed") out.push_back(m.value.Kind() == engine::rt::BoxKind::Single ? m.value.AsSingle() : -999.0f);
  return out;
}

std::vector<int> TweenTest::FramesOf(std::string_view message) const {
  std::vector<int> out;
  for (const TweenMessage& m : TweenRecorder::Record())
    if (m.message == message) out.push_back(m.frame);
  return out;
}

void RegisterTweenTestTypes(engine::rt::TypeRegistry& reg) {
  actions::RegisterKitModuleWithActions(reg);
  tween::RegisterTweenTypes(reg);
  // Tweens send their callbacks by method name, so a test's callback entries must use the names
  // registered here.
  reg.type<TweenRecorder>("Ludomat.Tests", "TweenRecorder")
      .base<engine::MonoBehaviour>()
      .method("Began", &TweenRecorder::Began)
      .method("Changed", &TweenRecorder::Changed)
      .method("Ended", &TweenRecorder::Ended);
}

void TweenTest::InstallModules() {
  actions::InstallKitModulesWithActions();
  engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterTweenTestTypes});
}

void TweenTest::SetUp() {
  ActionTest::SetUp();
  TweenRecorder::Record().clear();
  engine::Application::setTargetFrameRate(10);
}

void TweenTest::Fresh() {
  // The record is cleared after the restart, so messages sent during it do not reach the test.
  Restart();
  TweenRecorder::Record().clear();
  engine::Application::setTargetFrameRate(10);
}

engine::Ref<engine::GameObject> TweenTest::MakeObject(const std::string& name) {
  auto object = engine::GameObject::Create(name);
  object->AddComponent<TweenRecorder>();
  return object;
}

tween::ArgsPtr TweenTest::Launch(const engine::Ref<engine::GameObject>& target,
                                 std::initializer_list<std::pair<std::string_view, engine::rt::Box>> entries) {
  // The launch fills a missing id and target into this same table, so a test can read the
  // generated id from the returned pointer.
  tween::ArgsPtr table = tween::KinetraCleanArgs(tween::KinetraArgs::Make(entries));
  tween::Kinetra::KinetraLaunch(target, table);
  return table;
}

}  // namespace ludomat::testing
