// The save actions in machines: typed saves of every kind, their failures (the store left
// as it was), transform, component and object saves with their missing targets, image and
// raw saves, and SaveAll: its order, the globals over the machine, its stop at a refused
// value, and its one-commit save that leaves the store as separate saves would.

#include <gtest/gtest.h>

#include "core/FsmVariableSet.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Data.h"
#include "savekit/actions/SaveKitActionTexts.h"
#include "savekit/actions/SaveKitSaveActions.h"
#include "tests/savekit/SaveActionTest.h"

namespace ludomat::savekit::testing {
namespace {

// Puts in the default store path and leaves the rest to RecordAction. The tag travels as a field
// of its own, so a record written with tag "i" is read back below as savegame.sk7?tag=i.
std::string Save(const std::string& type, const std::string& tag, const std::string& fields,
                 const std::string& path = "savegame.sk7") {
  return RecordAction(type, tag, fields, path);
}
// Points the action's data field at a machine variable instead of a literal: Data("b") gives
// "data": {"$var": "b"}. The name must be declared in the variables handed to Run.
std::string Data(const std::string& variable) { return R"("data": {"$var": ")" + variable + "\"}"; }

class SaveActionsTest : public SaveActionTest {};

TEST_F(SaveActionsTest, TypedSavesStoreTheirVariablesAndCompleteOnce) {
  // All eight actions sit in the one state Work and write to the same file. Only the quaternion's
  // path carries a password and encryption, so the store ends up holding plain and encrypted
  // records side by side.
  Run(R"("BoolVariables": [{"Name": "b", "Value": true}], "IntVariables": [{"Name": "i", "Value": 42}],
         "FloatVariables": [{"Name": "f", "Value": 2.5}], "StringVariables": [{"Name": "s", "Value": "Ayla"}],
         "Vector2Variables": [{"Name": "v2", "Value": {"x": 1, "y": 2}}],
         "Vector3Variables": [{"Name": "v3", "Value": {"x": 1, "y": 2, "z": 3}}],
         "ColorVariables": [{"Name": "c", "Value": {"r": 1, "g": 0.5, "b": 0, "a": 1}}],
         "QuaternionVariables": [{"Name": "q", "Value": {"x": 0, "y": 0, "z": 1, "w": 0}}])",
      Save("SaveBool", "b", Data("b")) + "," + Save("SaveInt", "i", Data("i")) + "," + Save("SaveFloat", "f", Data("f")) +
          "," + Save("SaveString", "s", Data("s")) + "," + Save("SaveVector2", "v2", Data("v2")) + "," +
          Save("SaveVector3", "v3", Data("v3")) + "," + Save("SaveColor", "c", Data("c")) + "," +
          Save("SaveQuaternion", "q", Data("q"), "savegame.sk7?password=secret&encrypt=true"));
  // Done is reached only through FINISHED, so an action that failed or never completed would show
  // here first.
  EXPECT_EQ(State(), "Done");
  EXPECT_TRUE(SK7Api::Load<bool>("savegame.sk7?tag=b"));
  EXPECT_EQ(SK7Api::Load<std::int32_t>("savegame.sk7?tag=i"), 42);
  // 2.5 has an exact binary form, as do the other fractions used here, so the values can be
  // compared for equality without a tolerance.
  EXPECT_EQ(SK7Api::Load<float>("savegame.sk7?tag=f"), 2.5f);
  EXPECT_EQ(SK7Api::Load<std::string>("savegame.sk7?tag=s"), "Ayla");
  EXPECT_EQ(SK7Api::Load<engine::Vector2>("savegame.sk7?tag=v2"), engine::Vector2(1, 2));
  EXPECT_EQ(SK7Api::Load<engine::Vector3>("savegame.sk7?tag=v3"), engine::Vector3(1, 2, 3));
  EXPECT_EQ(SK7Api::Load<engine::Color>("savegame.sk7?tag=c"), engine::Color(1, 0.5f, 0, 1));
  // The encrypted record is read with the same password and encrypt settings it was saved with;
  // the tag is added to them in the query.
  EXPECT_EQ(SK7Api::Load<engine::Quaternion>("savegame.sk7?tag=q&password=secret&encrypt=true"),
            engine::Quaternion(0, 0, 1, 0));
  const std::vector<std::string> log = Log();
  // One entry per action: a second completion would make more than eight. The assertion stops the
  // test before log[0] and log[7] are read from a shorter list.
  ASSERT_EQ(log.size(), 8u) << ::testing::PrintToString(log);
  EXPECT_EQ(log[0], "SaveBool: Saved to savegame.sk7");
  // The completion entry does not show the password.
  EXPECT_EQ(log[7], "SaveQuaternion: Saved to savegame.sk7?password=***&encrypt=true");
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

TEST_F(SaveActionsTest, AFailedSaveSendsItsEventReportsNoSuccessAndKeepsTheStore) {
  // An empty texture and an encryption without a password are refused before the store is
  // touched.
  const struct {
    const char* type;
    // Neither variable is given a value. For the texture that alone is the reason to fail; the
    // vector would save normally, so its failure has to come from the path chosen below.
    const char* variables;
  } cases[] = {{"SaveTexture", R"("TextureVariables": [{"Name": "m"}])"},
               {"SaveVector3", R"("Vector3Variables": [{"Name": "m"}])"}};
  for (const auto& c : cases) {
    // Each failure runs twice because the outcome differs: an action with an error event leaves
    // the state, one without it stays where it is.
    for (const bool withEvent : {true, false}) {
      SCOPED_TRACE(std::string(c.type) + (withEvent ? " with event" : " without event"));
      // Restart also puts the save folder in place, which the direct save on the next line writes
      // into before any scene is loaded.
      Restart();
      // The earlier record has the same tag "m" as the failing action, so a save that dropped or
      // half replaced the old value before failing would change the file.
      SK7Api::Save(std::int32_t{5}, "savegame.sk7?tag=m");
      // The whole file is compared, not just the value 5, so changes to other parts of the store
      // count too.
      const Bytes before = FileBytes(InFolder("savegame.sk7"));
      // The Vector3 save fails on an empty encryption password.
      const std::string path = std::string(c.type) == "SaveVector3" ? "savegame.sk7?encrypt=true" : "savegame.sk7";
      Run(c.variables, Save(c.type, "m", Data("m") + (withEvent ? R"(, "errorEvent": "BROKEN")" : ""), path));
      EXPECT_EQ(FileBytes(InFolder("savegame.sk7")), before);
      if (withEvent) {
        // BROKEN leads from Work to Failed, and the failed action leaves a single entry in the
        // machine log.
        EXPECT_EQ(State(), "Failed");
        EXPECT_EQ(Log().size(), 1u) << ::testing::PrintToString(Log());
      } else {
        // With no event to send and the action unfinished, nothing fires a transition, so the
        // machine is still in Work after its frames.
        EXPECT_EQ(State(), "Work");
        EXPECT_TRUE(Log().empty()) << ::testing::PrintToString(Log());
        // FirstAction looks in the active state, so it can be asked only while the machine is in
        // Work; Failed lists no actions.
        EXPECT_FALSE(FirstAction().Finished);
      }
    }
  }
}

TEST_F(SaveActionsTest, TransformComponentAndObjectSaves) {
  // Directs the actions at object 20 instead of Hero, which owns the machine. The positions
  // expected below are the crate's.
  const std::string crate = R"("gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 20}})";
  // The variable holds the crate, a game object and not a sprite, so SaveSprite gets a value of
  // the wrong type. It comes last, and only it has an error event, so the three saves before it
  // have already run when the machine leaves Work.
  Run(R"("ObjectVariables": [{"Name": "notASprite", "Value": {"$ref": 20}}])",
      Save("SavePosition", "pos", crate) + "," + Save("SaveScale", "scale", crate) + "," +
          Save("SaveBoxCollider", "box", crate) + "," +
          Save("SaveSprite", "sprite", Data("notASprite") + R"(, "errorEvent": "BROKEN")"),
      R"({"$id": 20, "name": "Crate", "position": [1, 2, 3], "scale": [2, 2, 2]})");
  // The sprite save's cast error took the failure path.
  EXPECT_EQ(State(), "Failed");
  // The records of the first two actions survive the later failure of the sprite save.
  EXPECT_EQ(SK7Api::Load<engine::Vector3>("savegame.sk7?tag=pos"), engine::Vector3(1, 2, 3));
  EXPECT_EQ(SK7Api::Load<engine::Vector3>("savegame.sk7?tag=scale"), engine::Vector3(2, 2, 2));
  const std::vector<std::string> log = Log();
  // Two completions, then one entry each for the missing collider and the wrong type, in the order
  // of the actions.
  ASSERT_EQ(log.size(), 4u) << ::testing::PrintToString(log);
  // A missing component is the save base's own text; nothing is added.
  EXPECT_EQ(log[2], "SaveBoxCollider: " + std::string(texts::kSaveComponentMissing));
  // Saving must not add the component it was asked to save, unlike loading, which does add a
  // missing collider.
  EXPECT_FALSE(engine::GameObject::Find("Crate")->GetComponent<engine::BoxCollider>());
  EXPECT_EQ(log[3], "SaveSprite: " + std::string(texts::kWrongObjectType));

  // The check at the end that no file exists needs a restart that leaves none of the records saved
  // above.
  Restart();
  // Here the target comes from a variable without a value, so the action has no object at all, as
  // opposed to an object lacking a component.
  const std::string nothing = R"("gameObject": {"OwnerOption": 1, "GameObject": {"$var": "none"}})";
  Run(R"("GameObjectVariables": [{"Name": "none"}])",
      Save("SaveRotation", "r", nothing) + "," + Save("SaveTransform", "t", nothing));
  // A missing target is logged but does not hold up the machine: both actions finish although no
  // error event is set.
  EXPECT_EQ(State(), "Done");
  EXPECT_EQ(Log(), (std::vector<std::string>{"SaveRotation: " + std::string(texts::kSaveRotationNoTarget),
                                             "SaveTransform: " + std::string(texts::kSaveComponentNoTarget)}));
  EXPECT_FALSE(std::filesystem::exists(InFolder("savegame.sk7")));
}

TEST_F(SaveActionsTest, AMeshColliderSavesAndLoadsOntoAnotherObject) {
  const std::string crate = R"("gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 20}})";
  const std::string other = R"("gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 21}})";
  // The order of the two actions matters: the load finds the "hull" record only because the save
  // before it in the same state has written it.
  Run("", Save("SaveMeshCollider", "hull", crate) + "," + RecordAction("LoadMeshCollider", "hull", other, "savegame.sk7"),
      R"({"$id": 20, "name": "Crate"}, {"$id": 21, "name": "Other"})", [] {
        // The mesh is built in code, so it is attached after the scene is loaded and before the
        // first frame runs the save.
        const auto mesh = engine::Mesh::Create();
        mesh->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        engine::GameObject::Find("Crate")->AddComponent<engine::MeshCollider>()->setSharedMesh(mesh);
      });
  EXPECT_EQ(State(), "Done") << ::testing::PrintToString(Log());
  // The load adds the collider the other object lacked and fills it.
  const auto loaded = engine::GameObject::Find("Other")->GetComponent<engine::MeshCollider>();
  // Both assertions guard the lines after them, which go through the collider and then through its
  // mesh.
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(loaded->sharedMesh());
  EXPECT_EQ(loaded->sharedMesh()->vertices().size(), 3u);
}

TEST_F(SaveActionsTest, ImageAndRawSaves) {
  Run(R"("StringVariables": [{"Name": "text", "Value": "plain h\u00e4"}], "TextureVariables": [{"Name": "none"}])",
      R"({"$type": "Ludomat.Actions.SaveRaw", "rawString": {"$var": "text"}, "path": "notes.txt?encrypt=true"},
         {"$type": "Ludomat.Actions.SaveImage", "texture": {"$var": "none"}, "path": "shot.png", "errorEvent": "BROKEN"})");
  // Raw text goes out as it is: no record, no encryption.
  EXPECT_EQ(FileBytes(InFolder("notes.txt")), (Bytes{'p', 'l', 'a', 'i', 'n', ' ', 'h', 0xC3, 0xA4}));
  // An empty texture fails the image save.
  EXPECT_EQ(State(), "Failed");
  // The refused image leaves no empty file behind.
  EXPECT_FALSE(std::filesystem::exists(InFolder("shot.png")));
}

std::string SaveAllAction(const std::string& fields = "") {
  // The separating comma is written only when further fields follow, which keeps the JSON valid
  // for a call without arguments.
  return R"({"$type": "Ludomat.Actions.SaveAll", "path": "all.sk7")" + (fields.empty() ? "" : ", " + fields) + "}";
}

// Two clashes are built in: "alive" is both a bool and an int, and "n" meets a global of the same
// name in the test below. The game object variable "skipped" gets no record.
constexpr const char* kManyKinds =
    R"("BoolVariables": [{"Name": "alive", "Value": true}], "IntVariables": [{"Name": "n", "Value": 1}, {"Name": "alive", "Value": 3}],
       "FloatVariables": [{"Name": "speed", "Value": 1.5}], "StringVariables": [{"Name": "name", "Value": "Ayla"}],
       "RectVariables": [{"Name": "box", "Value": {"x": 1, "y": 2, "width": 3, "height": 4}}],
       "GameObjectVariables": [{"Name": "skipped"}])";

TEST_F(SaveActionsTest, SaveAllSavesEveryKindThenTheGlobalsEachUnderItsName) {
  auto globalN = std::make_shared<FsmInt>("n");
  globalN->Value = 99;
  // The global has to be in place before Run, whose frames already execute SaveAll.
  FsmVariableSet::GetGlobalVariables()->IntVariables.push_back(globalN);
  Run(kManyKinds, SaveAllAction());
  EXPECT_EQ(State(), "Done");
  // Traced save by save with the newest in front, the store goes from alive to speed, alive, then
  // n, speed, alive. The int "alive" moves to the front, name and box follow, and the global n
  // replaces the old one: n, box, name, alive, speed.
  const SK7Data data = SK7Api::LoadAll("all.sk7");
  // Kind by kind (bool, float, int, string, ..., rect), later saves first in the store;
  // the int "alive" replaced the bool of that name and the global n the machine's.
  EXPECT_EQ(data.GetTags(), (std::vector<std::string>{"n", "box", "name", "alive", "speed"}));
  EXPECT_EQ(data.Load<std::int32_t>("n"), 99);
  EXPECT_EQ(data.Load<std::int32_t>("alive"), 3);
  EXPECT_EQ(data.Load<engine::Rect>("box"), engine::Rect(1, 2, 3, 4));
  // The whole batch is reported by one entry, not one per variable.
  EXPECT_EQ(Log(), std::vector<std::string>{"SaveAll: Saved to all.sk7"});
}

TEST_F(SaveActionsTest, SaveAllInOneCommitLeavesTheStoreSeparateSavesWould) {
  // Earlier records of the store, some replaced; duplicate tags; plain and encrypted.
  for (const char* extra : {"", "?encrypt=true&password=pw"}) {
    SCOPED_TRACE(extra);
    for (const char* file : {"one.sk7", "batch.sk7"}) {
      SK7Api::Save(std::string("old"), std::string(file) + "?tag=keep");
      // Tag "b" is saved again by the batch as 2, while "keep" is not touched by it; both kinds of
      // old record must end up in the same place in both files.
      SK7Api::Save(std::int32_t{0}, std::string(file) + "?tag=b");
    }
    // The second "a" has another type than the first, so the batch must also replace a value it
    // has itself written.
    const std::vector<SK7NamedValue> values = {
        {"a", engine::rt::Box(true)},  {"b", engine::rt::Box(std::int32_t{2})}, {"c", engine::rt::Box(1.5f)},
        {"a", engine::rt::Box(std::string("again"))}, {"d", engine::rt::Box::From(engine::Vector3(1, 2, 3))}};
    const SK7SettingsPtr settings = SK7Settings::Create();
    SaveValuesOneByOne(values, std::string("one.sk7") + extra, *settings);
    // The batch gets fresh settings, so nothing the separate saves may have left in theirs can
    // affect it.
    SaveValuesInOrder(values, std::string("batch.sk7") + extra, *SK7Settings::Create());
    // Comparing bytes also covers record order and layout, which comparing loaded values would
    // miss; hex makes a difference readable.
    EXPECT_EQ(Hex(FileBytes(InFolder("batch.sk7"))), Hex(FileBytes(InFolder("one.sk7"))));
  }
}

TEST_F(SaveActionsTest, SaveAllStopsAtARefusedValue) {
  // Kinds in order: bool, float, ..., texture (empty: refused), object.
  const std::string variables =
      R"("BoolVariables": [{"Name": "first", "Value": true}], "FloatVariables": [{"Name": "second", "Value": 2}],
         "TextureVariables": [{"Name": "empty"}], "ObjectVariables": [{"Name": "after", "Value": {"$ref": 1}}])";
  for (const bool withEvent : {true, false}) {
    SCOPED_TRACE(withEvent ? "with event" : "without event");
    Restart();
    // Globals are switched off so that the tags checked below can come only from the machine's own
    // variables.
    Run(variables, SaveAllAction(withEvent ? R"("errorEvent": "BROKEN", "saveGlobals": false)" : R"("saveGlobals": false)"));
    const SK7Data data = SK7Api::LoadAll("all.sk7");
    // What was saved before the empty texture stays in the store, newest first, and "after" is
    // never reached.
    EXPECT_EQ(data.GetTags(), (std::vector<std::string>{"second", "first"}));
    // The log differs from that of a single save: there the run with an event has the one entry,
    // here the run without.
    EXPECT_EQ(State(), withEvent ? "Failed" : "Work");
    // With the event only the event; without it only the error entry.
    EXPECT_EQ(Log().size(), withEvent ? 0u : 1u) << ::testing::PrintToString(Log());
  }
  // Neither set: the completion entry, no file.
  Restart();
  // The same variables, empty texture included, do no harm now, because SaveAll does not visit
  // them.
  Run(variables, SaveAllAction(R"("saveLocals": false, "saveGlobals": false)"));
  EXPECT_EQ(State(), "Done");
  EXPECT_FALSE(std::filesystem::exists(InFolder("all.sk7")));
  EXPECT_EQ(Log(), std::vector<std::string>{"SaveAll: Saved to all.sk7"});
}

}  // namespace
}  // namespace ludomat::savekit::testing
