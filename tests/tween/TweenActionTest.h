#pragma once
// The tween actions' fixture: the tween tests' kit (frames of 0.1 s, the tween layer)
// with the RecordEvents test action, scenes of machines written in the scene-file form,
// and readers of what the machines saw and where the objects are.

#include <string>
#include <string_view>
#include <utility>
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

// One table a tween action launches.
struct TableCase {
  std::string what;
  std::string action;  // a readable action for the machine "M" on "Mover" ($id 1)
  // Entries of the launched table as text ("-": absent).
  std::vector<std::pair<std::string, std::string>> entries;
  std::string moverExtra = {};  // keys of the mover's object (a parent, a position)
};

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
                            std::string_view states, std::string_view extra = {}, bool record = true);
  // A host component of that machine (RecordEvents first in every state when `record`;
  // such a state never finishes).
  static std::string Host(std::string_view fsm, std::string_view variables, std::string_view states, bool record = true);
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

  // The stage of one action: the mover runs it in "Run" (from "Idle" on GO when `idle`),
  // DONE leads to "Done". "Marker" ($id 2) stands at (5, 0, 0); "Node" ($id 3) at
  // (0, 0, 4) under "Base" ($id 4) at (1, 0, 0); "Turned" ($id 7) has the local angles
  // (0, 15, 0) and scale (2, 2, 2) under "Spinner" ($id 8), turned by (0, 30, 0); "Gone"
  // ($id 6) is destroyed once loaded, and the mover's variable "gone" still names it.
  void RunAction(const std::string& action, const std::string& moverExtra = {}, bool idle = false);
  // An entry of a table as text: "-" when absent, arrays of points item by item.
  static std::string Entry(const tween::ArgsPtr& table, const std::string& key);
  // For each case, the table as launched (the action is entered by an event from outside,
  // so the table is read before the tween starts).
  void RunCases(const std::vector<TableCase>& cases);
  static engine::Vector3 PositionOf(std::string_view name);
};

// An owner reference to the object of that $id.
std::string RefTo(int id);

// Expects the vectors equal within a small tolerance.
void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, const std::string& what = {});

}  // namespace ludomat::testing
