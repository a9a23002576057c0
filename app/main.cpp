// The smoke program: a tiny scene built in code (a spinning parent with a moving child
// and a coroutine that logs a heartbeat), run for 120 frames of the simulated clock.
// Its output is the same on every run.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/player/Debug.h"
#include "engine/player/Engine.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/player/YieldInstruction.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Transform.h"

namespace {

using namespace engine;

std::string Text(const Vector3& v) {
  // Two decimals; no "-0.00".
  auto clean = [](float f) { return std::fabs(f) < 0.005f ? 0.0f : f; };
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", clean(v.x), clean(v.y), clean(v.z));
  return buffer;
}

// Turns its object about the world's up axis and logs a heartbeat every second.
class Spinner : public MonoBehaviour {
 public:
  float degreesPerSecond = 45.0f;

  void Start() override { StartCoroutine(Heartbeat()); }
  void Update() override { transform()->Rotate(Vector3::up(), degreesPerSecond * Time::deltaTime(), Space::World); }

 private:
  IEnumeratorTask Heartbeat() {
    for (int beat = 1;; ++beat) {
      co_yield WaitForSeconds(1.0f);
      char line[96];
      std::snprintf(line, sizeof line, "heartbeat %d at frame %d (t = %.2f s)", beat, Time::frameCount(),
                    Time::time());
      Debug::Log(line, RefTo(this));
    }
  }
};

// Moves its object along its own forward axis.
class Mover : public MonoBehaviour {
 public:
  float speed = 0.5f;
  void Update() override { transform()->Translate(Vector3::forward() * (speed * Time::deltaTime())); }
};

}  // namespace

int main() {
  Engine::Reset();
  Debug::AddSink(std::make_shared<ConsoleLogSink>(stdout));

  auto rig = GameObject::Create("Rig");
  rig->transform()->setPosition({0, 1, 0});
  rig->AddComponent<Spinner>();
  auto arm = GameObject::Create("Arm");
  arm->transform()->SetParent(rig->transform(), false);
  arm->transform()->setLocalPosition({2, 0, 0});
  arm->AddComponent<Mover>();

  const int frames = Player::Run(120);

  std::printf("ran %d frames, %.2f s\n", frames, Time::time());
  for (const auto& go : {rig, arm}) {
    const auto t = go->transform();
    std::printf("%s: position %s, rotation %s, local position %s\n", go->name().c_str(), Text(t->position()).c_str(),
                Text(t->eulerAngles()).c_str(), Text(t->localPosition()).c_str());
  }
  Engine::Reset();
  return 0;
}
