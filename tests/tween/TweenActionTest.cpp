/*
 * Builds scenes as JSON text in nested layers, from an action through a machine and an object to
 * the whole scene, then loads them and reads the outcome back as short strings or vectors. The
 * layers are joined by plain concatenation, so each caller passes well-formed fragments without
 * outer commas. A recorder action slipped into the states supplies the event history, while
 * launched tweens are inspected through their newest argument table. Table cases run each action
 * in a fresh scene and compare that table before another frame passes.
 */
#include "tests/tween/TweenActionTest.h"

#include <gtest/gtest.h>

#include "actions/ActionLibrary.h"
#include "core/FsmStateAction.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/scene/Object.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "tween/KinetraRegistry.h"
#include "tween/TweenModule.h"

namespace ludomat::testing {

namespace {
void Registrar(engine::rt::TypeRegistry& reg) {
  RegisterTweenTestTypes(reg);
  // Host writes this full name into the scene text, so the two must stay the same.
  reg.type<RecordEvents>("Ludomat.Tests", "RecordEvents").base<FsmStateAction>();
}
}  // namespace

void TweenActionTest::InstallModules() {
  actions::InstallKitModulesWithActions();
  // The last entry captures nothing and looks at extraTypes only when it runs, so a fixture can
  // set the pointer in its constructor; null means no additional types.
  engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &Registrar, [](engine::rt::TypeRegistry& reg) {
                                              if (extraTypes != nullptr) extraTypes(reg);
                                            }});
  // The recorded list outlives a single scene, so events left from an earlier one would otherwise
  // turn up in Seen.
  RecordEvents::Recorded().clear();
}

// The fields are raw JSON members: Act("TestTween", "\"time\": 2") yields an object with the $type
// Ludomat.Actions.TestTween followed by "time": 2.
std::string TweenActionTest::Act(std::string_view type, std::string_view fields) {
  std::string out = R"({"$type": "Ludomat.Actions.)" + std::string(type) + "\"";
  if (!fields.empty()) out += ", " + std::string(fields);
  return out + "}";
}

std::string TweenActionTest::Host(std::string_view fsm, std::string_view variables, std::string_view states,
                                  bool record) {
  std::string withRecorder(states);
  // Puts the recorder first in every action list that matches this exact spelling, spacing
  // included; a list written differently gets none. Moving past the marker before inserting keeps
  // the search from finding the same list again.
  for (std::size_t at = 0; record && (at = withRecorder.find("\"Actions\": [", at)) != std::string::npos;) {
    at += std::string_view("\"Actions\": [").size();
    // An empty list must not get a comma after the recorder, or the JSON would be malformed.
    const bool empty = withRecorder[at] == ']';
    withRecorder.insert(at, std::string(R"({"$type": "Ludomat.Tests.RecordEvents"})") + (empty ? "" : ", "));
  }
  // The machine starts in the state whose name comes first in the text, so each states fragment
  // must open with its start state's name. The 9 is the length of the searched marker.
  const std::size_t first = states.find("\"Name\": \"") + 9;
  const std::string start(states.substr(first, states.find('"', first) - first));
  return R"({"$type": "Ludomat.LudomatFSM", "fsm": {"Name": ")" + std::string(fsm) + R"(", "StartState": ")" + start +
         R"(", "Variables": )" + (variables.empty() ? std::string("{}") : std::string(variables)) +
         R"(, "States": [)" + withRecorder + "]}}";
}

// The id is what "$ref" and "parent" entries elsewhere in the scene point to.
std::string TweenActionTest::ObjectWith(int id, std::string_view name, const std::vector<std::string>& components,
                                        std::string_view extra) {
  std::string list;
  for (std::size_t i = 0; i < components.size(); ++i) list += (i == 0 ? "" : ", ") + components[i];
  return R"({"$id": )" + std::to_string(id) + R"(, "name": ")" + std::string(name) + "\"" +
         (extra.empty() ? std::string() : ", " + std::string(extra)) + R"(, "components": [)" + list + "]}";
}

std::string TweenActionTest::Object(int id, std::string_view name, std::string_view fsm, std::string_view variables,
                                    std::string_view states, std::string_view extra, bool record) {
  return ObjectWith(id, name, {Host(fsm, variables, states, record)}, extra);
}

std::string TweenActionTest::Plain(int id, std::string_view name, std::string_view extra) {
  return R"({"$id": )" + std::to_string(id) + R"(, "name": ")" + std::string(name) + "\"" +
         (extra.empty() ? std::string() : ", " + std::string(extra)) + "}";
}

void TweenActionTest::Load(const std::vector<std::string>& objects) {
  std::string scene = R"({"$type": "Scene", "name": "Main", "objects": [)";
  for (std::size_t i = 0; i < objects.size(); ++i) scene += (i == 0 ? "" : ", ") + objects[i];
  LoadScene(scene + "]}");
}

std::vector<std::string> TweenActionTest::Seen(std::string_view fsmName) {
  std::vector<std::string> out;
  // Only the machine name is compared, so machines sharing a name on different objects are merged,
  // in recording order. An entry reads like "5 DONE": frame, then event.
  for (const RecordedEvent& e : RecordEvents::Recorded())
    if (e.fsm == fsmName) out.push_back(std::to_string(e.frame) + " " + e.event);
  return out;
}

tween::ArgsPtr TweenActionTest::TableOf(const engine::Ref<engine::GameObject>& object) {
  return object ? tween::KinetraRegistry::NewestFor(*object) : nullptr;
}

engine::Ref<engine::GameObject> TweenActionTest::Find(std::string_view name) {
  auto object = engine::GameObject::Find(name);
  // A fatal assertion cannot be used in a function that returns a value, so a miss is recorded and
  // null goes back to the caller.
  EXPECT_TRUE(object) << name;
  return object;
}

engine::Vector3 TweenActionTest::PositionOf(std::string_view name) {
  const auto object = Find(name);
  return object ? object->transform()->position() : engine::Vector3();
}

void TweenActionTest::RunAction(const std::string& action, const std::string& moverExtra, bool idle) {
  // With idle set, the Idle state is placed first, which makes Host choose it as the start state,
  // and the action waits for GO.
  Load({Object(1, "Mover", "M", R"({"GameObjectVariables": [{"Name": "gone", "Value": {"$ref": 6}}]})",
               std::string(idle ? R"({"Name": "Idle", "Actions": [], "Transitions": [{"FsmEvent": "GO", "ToState": "Run"}]}, )"
                                : "") +
                   R"({"Name": "Run", "Actions": [)" + action +
                   R"(], "Transitions": [{"FsmEvent": "DONE", "ToState": "Done"}]}, {"Name": "Done", "Actions": []})",
               moverExtra),
        Plain(2, "Marker", R"("position": [5, 0, 0])"), Plain(4, "Base", R"("position": [1, 0, 0])"),
        Plain(3, "Node", R"("position": [0, 0, 4], "parent": 4)"), Plain(6, "Gone"),
        Plain(8, "Spinner", R"("euler": [0, 30, 0])"),
        Plain(7, "Turned", R"("euler": [0, 15, 0], "scale": [2, 2, 2], "parent": 8)")});
  // Destroyed only after loading, so the variable "gone" could be bound to object 6 first and then
  // refers to a destroyed object.
  engine::Object::DestroyImmediate(Find("Gone"));
}

std::string TweenActionTest::Entry(const tween::ArgsPtr& table, const std::string& key) {
  if (!table) return "(no table)";
  const engine::rt::Box* value = table->Find(key);
  // A missing key gives "-", distinct from a missing table, so a case can expect an entry to be
  // absent.
  if (value == nullptr) return "-";
  std::vector<engine::Vector3> points;
  // Point lists are spelled out point by point, separated by spaces; other values use the box's
  // own text.
  if (!value->TryGet(points)) return value->ToString();
  std::string out;
  for (const engine::Vector3& p : points) out += (out.empty() ? "" : " ") + engine::rt::Box::From(p).ToString();
  return out;
}

void TweenActionTest::RunCases(const std::vector<TableCase>& cases) {
  for (const TableCase& c : cases) {
    Fresh();
    RunAction(c.action, c.moverExtra, true);
    // This frame lets the machine settle in Idle, so that GO has a transition to take. No frame
    // runs between GO and reading the table.
    Frames(1);
    HostOf("Mover").SendEvent(std::string_view("GO"));
    const tween::ArgsPtr table = TableOf(Find("Mover"));
    for (const auto& [key, text] : c.entries) EXPECT_EQ(Entry(table, key), text) << c.what << ": " << key;
  }
}

// For use as an action's "gameObject" value: in RunAction's scene, RefTo(2) targets Marker.
std::string RefTo(int id) { return R"({"OwnerOption": 1, "GameObject": {"$ref": )" + std::to_string(id) + "}}"; }

void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

}  // namespace ludomat::testing
