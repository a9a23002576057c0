#pragma once
// A script class for the example scenes: scene files add it (AddScript), call its
// methods by name (CallMethod, CallStaticMethod, SendMessage, InvokeMethod), start its
// coroutine (StartCoroutine) and read its score (GetProperty). Each call writes a line
// to the engine log, so a run shows what reached it.

#include <memory>

#include "engine/player/IEnumerator.h"
#include "engine/scene/MonoBehaviour.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::examples {

class Scoreboard final : public engine::MonoBehaviour {
 public:
  int score = 0;

  // Adds the points and logs "Scoreboard: score <score>".
  void AddPoints(int points);
  // Logs "Scoreboard: announce <score>".
  void Announce();
  static float Double(float value) { return 2.0f * value; }
  // Logs "Scoreboard: pulse <n>" every quarter second, `count` times.
  std::shared_ptr<engine::IEnumerator> Pulse(int count);

 private:
  engine::IEnumeratorTask PulseTask(int count);
};

void RegisterExampleScripts(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::examples
