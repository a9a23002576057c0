/*
 * Loads the shared globals on first use and keeps them, with the run flags, in one static state
 * object. Instance goes through Initialize, which reads the flags, installs the JSON loader and
 * loads the resource, in that order. The flag getters do not initialise anything, so before the
 * first Initialize or InitFlags they return false unless a setter ran.
 */
#include "core/LudomatGlobals.h"

#include "core/CoreTexts.h"
#include "core/CoreTypeLookup.h"
#include "core/FsmEvent.h"
#include "engine/player/Application.h"
#include "engine/scene/Resources.h"
#include "hosting/SceneJsonAsset.h"

namespace ludomat {

namespace {

struct GlobalsState {
  engine::Ref<LudomatGlobals> instance;
  bool initialized = false;
  bool initializing = false;
  bool isPlayingInEditor = false;
  bool isPlaying = false;
  bool isEditor = false;
  bool isBuilding = false;
};

GlobalsState& S() {
  static GlobalsState state;
  return state;
}

}  // namespace

LudomatGlobals::LudomatGlobals(const LudomatGlobals& other)
    : engine::ScriptableObject(other),
      Variables(std::make_shared<FsmVariableSet>(other.Variables.get())),
      Events(other.Events) {}

void LudomatGlobals::InitFlags() {
  auto& s = S();
  s.isPlayingInEditor = engine::Application::isEditor() && engine::Application::isPlaying();
  // A build counts as playing. With isBuilding set and the engine not playing, isPlaying is true
  // but isPlayingInEditor is false, so Initialize keeps the loaded asset itself. setIsBuilding has
  // to come first, since it does not recompute isPlaying.
  s.isPlaying = engine::Application::isPlaying() || s.isBuilding;
  s.isEditor = engine::Application::isEditor();
}

void LudomatGlobals::Initialize() {
  auto& s = S();
  // A nested call while the asset loads (its reader may reach for the globals) finds
  // no instance yet rather than loading the asset a second time.
  if (s.initialized || s.initializing) return;
  s.initializing = true;
  // Clears the mark on exceptions too; otherwise a failed load would make later calls return early
  // with no instance.
  struct Done {
    GlobalsState& s;
    ~Done() { s.initializing = false; }
  } done{s};

  InitFlags();
  InstallJsonAssetLoader();
  engine::Ref<engine::Object> loaded = engine::Resources::Load(texts::kGlobalsResourceName);
  if (loaded.exists()) {
    auto asset = loaded.as<LudomatGlobals>();
    if (s.isPlayingInEditor) {
      if (!asset.isSet()) detail::ThrowInvalidCast();
      auto copy = engine::ScriptableObject::CreateInstance<LudomatGlobals>();
      copy->Variables = std::make_shared<FsmVariableSet>(asset->Variables.get());
      copy->Events = asset->Events;
      s.instance = copy;
    } else {
      s.instance = asset;
    }
  } else {
    s.instance = engine::ScriptableObject::CreateInstance<LudomatGlobals>();
  }
  s.initialized = true;
}

engine::Ref<LudomatGlobals> LudomatGlobals::Instance() {
  Initialize();
  return S().instance;
}

void LudomatGlobals::ClearInstance() { S().instance.reset(); }

void LudomatGlobals::ResetInitialization() {
  S().instance.reset();
  S().initialized = false;
}

bool LudomatGlobals::Initialized() noexcept { return S().initialized; }
bool LudomatGlobals::IsPlayingInEditor() noexcept { return S().isPlayingInEditor; }
void LudomatGlobals::setIsPlayingInEditor(bool value) noexcept { S().isPlayingInEditor = value; }
bool LudomatGlobals::IsPlaying() noexcept { return S().isPlaying; }
void LudomatGlobals::setIsPlaying(bool value) noexcept { S().isPlaying = value; }
bool LudomatGlobals::IsEditor() noexcept { return S().isEditor; }
void LudomatGlobals::setIsEditor(bool value) noexcept { S().isEditor = value; }
bool LudomatGlobals::IsBuilding() noexcept { return S().isBuilding; }
void LudomatGlobals::setIsBuilding(bool value) noexcept { S().isBuilding = value; }

std::shared_ptr<FsmEvent> LudomatGlobals::AddEvent(std::string_view name) {
  // The name goes in before setIsGlobal, which adds a name the instance's list lacks; on the
  // instance, the other order would list a new name twice.
  Events.emplace_back(name);
  auto event = FsmEvent::GetFsmEvent(name);
  event->setIsGlobal(true);
  return event;
}

// Unlike ResetInitialization, this also clears initializing and the flags, isBuilding included.
void LudomatGlobals::ResetStatics() { S() = GlobalsState(); }

}  // namespace ludomat
