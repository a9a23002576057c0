#pragma once
// The tween actions' fixture: the tween tests' kit (frames of 0.1 s, the tween layer)
// with the RecordEvents test action, scenes of machines written in the scene-file form,
// and readers of what the machines saw and where the objects are.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "tests/actions/support/EventRecorder.h"
#include "tests/tween/TweenTestKit.h"
#include "tween/KinetraArgs.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::testing {

class TweenActionTest : public TweenTest {
 protected:
  TweenActionTest() { extraTypes = nullptr; }
  void InstallModules() override;
  // Types a test file adds (registered after the tween layer's): a fixture's constructor
  // sets it.
  static inline void (*extraTypes)(engine::rt::TypeRegistry&) = nullptr;

  // A readable tween action: {"$type": "Ludomat.Actions.<type>", <fields>}.
  static std::string Act(std::string_view type, std::string_view fields = {});
  // A game object (as scene JSON) with a host whose machine `fsm` starts in the first of
  // the states; each state is {"Name": ..., "Actions": [...], "Transitions": [...]} and
  // gets RecordEvents first. `extra` adds keys to the object (position, parent ...).
  static std::string Object(int id, std::string_view name, std::string_view fsm, std::string_view variables,
                            std::string_view states, std::string_view extra = {});
  // A host component of that machine (RecordEvents first in every state).
  static std::string Host(std::string_view fsm, std::string_view variables, std::string_view states);
  // An object with these components.
  static std::string ObjectWith(int id, std::string_view name, const std::vector<std::string>& components,
                                std::string_view extra = {});
  // A plain object (no machine).
  static std::string Plain(int id, std::string_view name, std::string_view extra = {});
  // Loads a scene of these objects.
  void Load(const std::vector<std::string>& objects);
  // "<frame> <event>" of every event the machine of that name saw.
  static std::vector<std::string> Seen(std::string_view fsmName);
  // The newest registered tween table naming the object (none when there is none).
  static tween::ArgsPtr TableOf(const engine::Ref<engine::GameObject>& object);
  static engine::Ref<engine::GameObject> Find(std::string_view name);
  static engine::Vector3 PositionOf(std::string_view name);
};

// An owner reference to the object of that $id.
std::string RefTo(int id);

// Expects the vectors equal within a small tolerance.
void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, const std::string& what = {});

}  // namespace ludomat::testing
