/*
 * A script component that keeps a score and logs each change, announcement and pulse, with its
 * members registered by name for scene files to reach.
 */
#include "app/ExampleScripts.h"

#include <string>

#include "engine/player/Debug.h"
#include "engine/player/YieldInstruction.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"

namespace ludomat::examples {

void Scoreboard::AddPoints(int points) {
  score += points;
  engine::Debug::Log("Scoreboard: score " + std::to_string(score));
}

void Scoreboard::Announce() { engine::Debug::Log("Scoreboard: announce " + std::to_string(score)); }

// Wraps the coroutine as an enumerator, the form in which the registered method hands it out.
std::shared_ptr<engine::IEnumerator> Scoreboard::Pulse(int count) { return PulseTask(count).enumerator(); }

engine::IEnumeratorTask Scoreboard::PulseTask(int count) {
  for (int n = 1; n <= count; ++n) {
    engine::Debug::Log("Scoreboard: pulse " + std::to_string(n));
    // The wait follows each line, the last included: a count of 3 logs at about 0, 0.25 and 0.5
    // seconds and ends near 0.75. A count of zero or less logs nothing.
    co_yield engine::WaitForSeconds::make(0.25f);
  }
}

void RegisterExampleScripts(engine::rt::TypeRegistry& reg) {
  reg.type<Scoreboard>("Ludomat.Examples", "Scoreboard")
      .base<engine::MonoBehaviour>()
      .field("score", &Scoreboard::score)
      .method("AddPoints", &Scoreboard::AddPoints)
      .method("Announce", &Scoreboard::Announce)
      .method("Double", &Scoreboard::Double)
      .method("Pulse", &Scoreboard::Pulse);
}

}  // namespace ludomat::examples
