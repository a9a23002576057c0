/*
 * The first agent to be enabled installs one player hook shared by all agents; in each animation
 * phase it steps the active ones, moving their transforms by velocity times frame time.
 */
#include "engine/ai/NavMeshAgent.h"

#include "engine/player/Engine.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

bool& Installed() {
  static bool installed = false;
  return installed;
}

}  // namespace

void NavMeshAgent::EngineEnable() {
  // The static makes this registration happen once; clearing the flag on reset lets the next
  // enabled agent install the hook again.
  static const int resetHook = Engine::AddResetHook([] { Installed() = false; });
  static_cast<void>(resetHook);
  if (Installed()) return;
  Installed() = true;
  Player::AddHook(PlayerPhase::Animation, [] {
    const float dt = Time::deltaTime();
    Object::ForEachObjectOfType<NavMeshAgent>([dt](NavMeshAgent& agent) {
      if (agent.isActiveAndEnabled()) Player::Call(&agent, [&] { agent.Step(dt); });
      return true;
    });
  });
}

void NavMeshAgent::Step(float deltaTime) {
  if (updatePosition_) transform()->setPosition(transform()->position() + velocity_ * deltaTime);
}

}  // namespace engine
