#include "engine/player/Engine.h"

#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/gui/GuiSystem.h"
#include "engine/math/Random.h"
#include "engine/player/Application.h"
#include "engine/player/CoroutineScheduler.h"
#include "engine/player/ScriptInvokes.h"
#include "engine/player/Debug.h"
#include "engine/player/Player.h"
#include "engine/player/PlayerPrefs.h"
#include "engine/player/Screen.h"
#include "engine/player/Time.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/AtomicFile.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TagManager.h"

namespace engine {
namespace {

struct ResetHook {
  int id;
  std::function<void()> run;
};

std::vector<ResetHook>& ResetHooks() {
  static std::vector<ResetHook> hooks;
  return hooks;
}

}  // namespace

void Engine::Reset() {
  // Coroutines first: their frames may hold handles to objects.
  CoroutineScheduler::Reset();
  ScriptInvokes::Reset();
  Player::Reset();
  // Every object goes at once, without OnDisable or OnDestroy: a reset tears the whole
  // world down, and messages would run scripts against objects already half gone.
  ObjectRegistry::DestroyAll();
  Object::ResetStatics();
  SceneManager::Reset();
  Resources::Reset();
  TagManager::Reset();
  Time::Reset();
  Random::Reset();
  Application::Reset();
  Screen::Reset();
  PlayerPrefs::Reset();
  Debug::Reset();
  rt::TypeRegistry::Reset();
  GuiSystem::Reset();  // GUI, input, cursor, draw list, shared textures
  RenderSettings::Reset();
  AudioSystem::Reset();  // listener, mix recording, sound-file loaders
  rt::ClearWriteFailure();
  const auto hooks = ResetHooks();
  for (const auto& hook : hooks) hook.run();
}

int Engine::AddResetHook(std::function<void()> hook) {
  static int nextId = 1;
  if (!hook) return 0;
  const int id = nextId++;
  ResetHooks().push_back({id, std::move(hook)});
  return id;
}

bool Engine::RemoveResetHook(int id) {
  auto& hooks = ResetHooks();
  const auto before = hooks.size();
  std::erase_if(hooks, [id](const ResetHook& h) { return h.id == id; });
  return hooks.size() != before;
}

}  // namespace engine
