/*
 * Turns the engine's lifecycle hooks into the script messages and passes coroutine requests to the
 * scheduler. Each message goes through Player::Call, which contains exceptions, so the bookkeeping
 * around it is not cut short by a throwing script. Enabling and disabling also add the behaviour
 * to and remove it from the player's list.
 */
#include "engine/scene/MonoBehaviour.h"

#include "engine/player/CoroutineScheduler.h"
#include "engine/player/Debug.h"
#include "engine/player/Player.h"

namespace engine {

MonoBehaviour::~MonoBehaviour() = default;

bool& MonoBehaviour::animatorMoveUnhandled() {
  // One flag shared by all behaviours, so it must be read right after the call it was cleared for.
  static bool unhandled = false;
  return unhandled;
}

void MonoBehaviour::OnAnimatorMove() { animatorMoveUnhandled() = true; }

void MonoBehaviour::EngineAwake() {
  Player::Call(this, [this] { Awake(); });
}

void MonoBehaviour::EngineEnable() {
  Player::Register(*this);
  Player::Call(this, [this] { OnEnable(); });
}

void MonoBehaviour::EngineDisable() {
  // Leaves the player's list before OnDisable runs, mirroring EngineEnable, which joins it before
  // OnEnable.
  Player::Unregister(*this);
  Player::Call(this, [this] { OnDisable(); });
}

void MonoBehaviour::EngineDestroy() {
  CoroutineScheduler::StopAll(*this);
  Player::Call(this, [this] { OnDestroy(); });
}

void MonoBehaviour::EngineDeactivated() { CoroutineScheduler::StopAll(*this); }

std::shared_ptr<Coroutine> MonoBehaviour::StartCoroutine(std::shared_ptr<IEnumerator> routine) {
  GameObject* go = owner();
  // The behaviour's own enabled state is not tested: a disabled one can still start coroutines.
  if (go == nullptr || !go->activeInHierarchy() || isDestroying() || go->isDestroying()) {
    Debug::LogError("Coroutine couldn't be started because the the game object '" + name() + "' is inactive!",
                    RefTo(this));
    return nullptr;
  }
  return CoroutineScheduler::Start(*this, std::move(routine));
}

void MonoBehaviour::StopCoroutine(const std::shared_ptr<Coroutine>& coroutine) {
  if (coroutine) CoroutineScheduler::Stop(*this, *coroutine);
}

void MonoBehaviour::StopCoroutine(const std::shared_ptr<IEnumerator>& routine) {
  if (routine) CoroutineScheduler::Stop(*this, *routine);
}

void MonoBehaviour::StopAllCoroutines() { CoroutineScheduler::StopAll(*this); }

void MonoBehaviour::print(std::string_view message) { Debug::Log(message); }

}  // namespace engine
