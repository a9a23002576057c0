#pragma once
// The tween tests' fixture: the action test kit with the tween layer installed, frames of
// 0.1 s, and a recorder script whose methods receive the tweens' callback messages.

#include <string>
#include <vector>

#include "engine/runtime/Box.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Ref.h"
#include "tests/actions/support/ActionTest.h"
#include "tween/KinetraArgs.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::testing {

// One message a recorder received.
struct TweenMessage {
  int frame = 0;
  std::string object;
  std::string message;
  engine::rt::Box value;
};

// Receives "Began", "Changed" and "Ended" (any argument) into the shared record.
class TweenRecorder : public engine::MonoBehaviour {
 public:
  void Began(engine::rt::Box value) { Write("Began", value); }
  void Changed(engine::rt::Box value) { Write("Changed", value); }
  void Ended(engine::rt::Box value) { Write("Ended", value); }
  static std::vector<TweenMessage>& Record();

 private:
  void Write(const char* message, const engine::rt::Box& value);
};

// The kit, the action library, the tween layer and the recorder.
void RegisterTweenTestTypes(engine::rt::TypeRegistry& reg);

class TweenTest : public ActionTest {
 protected:
  void SetUp() override;
  void InstallModules() override;
  // Restart() with this fixture's settings and an empty record.
  void Fresh();
  // A new active object at the origin carrying a recorder.
  engine::Ref<engine::GameObject> MakeObject(const std::string& name = "Mover");
  // Launches a table given as key/value pairs on the object (the table is cleaned first,
  // as every launch operation does).
  tween::ArgsPtr Launch(const engine::Ref<engine::GameObject>& target,
                        std::initializer_list<std::pair<std::string_view, engine::rt::Box>> entries);
  // "<frame> <message>" of every recorded message but those named `skip`.
  std::vector<std::string> Lines(std::string_view skip = "Changed") const;
  // The float arguments of the recorded "Changed" messages.
  std::vector<float> Changes() const;
  // Frames of the recorded messages of that name.
  std::vector<int> FramesOf(std::string_view message) const;
};

}  // namespace ludomat::testing
