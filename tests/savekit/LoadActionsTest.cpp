// The load actions in machines: typed loads of every kind, the failure path with and
// without an error event, transform and component loads with their missing targets, raw
// and image loads, and LoadAll over the machine's and the global variables.

#include <gtest/gtest.h>

#include "core/FsmObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "savekit/SK7Api.h"
#include "savekit/actions/SaveKitActionTexts.h"
#include "tests/savekit/SaveActionTest.h"

namespace ludomat::savekit::testing {
namespace {

// Runs load actions inside a machine described by JSON fragments and checks what they leave
// behind. A test first stores records through SK7Api, then hands variable declarations and action
// text to Run, and afterwards reads the state, variables, log and kit errors. The text builders
// return one action each, so actions joined with commas run in the same state. A test that runs a
// second machine calls Restart first and writes the files that run needs after it.
std::string Load(const std::string& type, const std::string& tag, const std::string& fields,
                 const std::string& path = "savegame.sk7") {
  return RecordAction(type, tag, fields, path);
}

class LoadActionsTest : public SaveActionTest {};

TEST_F(LoadActionsTest, TypedLoadsSetTheirVariablesAndFinish) {
  // None of the stored values is the zero or empty value of its type, so a load that leaves its
  // variable untouched cannot pass. The fractions 2.5 and 0.5 are exact in binary, which lets the
  // checks compare floats with plain equality.
  SK7Api::Save(true, "savegame.sk7?tag=b");
  SK7Api::Save(std::int32_t{42}, "savegame.sk7?tag=i");
  SK7Api::Save(2.5f, "savegame.sk7?tag=f");
  SK7Api::Save(std::string("Ayla"), "savegame.sk7?tag=s");
  SK7Api::Save(engine::Vector2(1, 2), "savegame.sk7?tag=v2");
  SK7Api::Save(engine::Vector3(1, 2, 3), "savegame.sk7?tag=v3");
  SK7Api::Save(engine::Color(1, 0.5f, 0, 1), "savegame.sk7?tag=c");
  SK7Api::Save(engine::Quaternion(0, 0, 1, 0), "savegame.sk7?tag=q");
  auto texture = engine::Texture2D::Create(2, 1);
  // Only the second of the two pixels is painted, so a mirrored row would show up in the check.
  // Its channels are all 0 or 1 and would survive even byte-sized storage.
  texture->SetPixel(1, 0, engine::Color(0, 1, 0, 1));
  SK7Api::Save(texture, "savegame.sk7?tag=t");
  Run(R"("BoolVariables": [{"Name": "b"}], "IntVariables": [{"Name": "i"}], "FloatVariables": [{"Name": "f"}],
         "StringVariables": [{"Name": "s"}], "Vector2Variables": [{"Name": "v2"}], "Vector3Variables": [{"Name": "v3"}],
         "ColorVariables": [{"Name": "c"}], "QuaternionVariables": [{"Name": "q"}], "TextureVariables": [{"Name": "t"}])",
      Load("LoadBool", "b", R"("data": {"$var": "b"})") + "," + Load("LoadInt", "i", R"("data": {"$var": "i"})") + "," +
          Load("LoadFloat", "f", R"("data": {"$var": "f"})") + "," + Load("LoadString", "s", R"("data": {"$var": "s"})") +
          "," + Load("LoadVector2", "v2", R"("data": {"$var": "v2"})") + "," +
          Load("LoadVector3", "v3", R"("data": {"$var": "v3"})") + "," + Load("LoadColor", "c", R"("data": {"$var": "c"})") +
          "," + Load("LoadQuaternion", "q", R"("data": {"$var": "q"})") + "," +
          Load("LoadTexture", "t", R"("data": {"$var": "t"})"));
  EXPECT_EQ(State(), "Done");
  EXPECT_TRUE(Vars().FindFsmBool("b")->Value);
  EXPECT_EQ(Vars().FindFsmInt("i")->Value, 42);
  EXPECT_EQ(Vars().FindFsmFloat("f")->Value, 2.5f);
  EXPECT_EQ(Vars().FindFsmString("s")->ValueOrEmpty(), "Ayla");
  EXPECT_EQ(Vars().FindFsmVector2("v2")->Value, engine::Vector2(1, 2));
  EXPECT_EQ(Vars().FindFsmVector3("v3")->Value, engine::Vector3(1, 2, 3));
  EXPECT_EQ(Vars().FindFsmColor("c")->Value, engine::Color(1, 0.5f, 0, 1));
  EXPECT_EQ(Vars().FindFsmQuaternion("q")->Value, engine::Quaternion(0, 0, 1, 0));
  // The variable holds a general texture reference, so it is cast before GetPixel can be used. The
  // assertion after it stops the test before an empty result is dereferenced.
  const auto loaded = Vars().FindFsmTexture("t")->Value.as<engine::Texture2D>();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetPixel(1, 0), engine::Color(0, 1, 0, 1));
  EXPECT_EQ(Log(), (std::vector<std::string>{"LoadBool: Loaded from savegame.sk7", "LoadInt: Loaded from savegame.sk7",
                                             "LoadFloat: Loaded from savegame.sk7", "LoadString: Loaded from savegame.sk7",
                                             "LoadVector2: Loaded from savegame.sk7", "LoadVector3: Loaded from savegame.sk7",
                                             "LoadColor: Loaded from savegame.sk7",
                                             "LoadQuaternion: Loaded from savegame.sk7",
                                             "LoadTexture: Loaded from savegame.sk7"}));
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

// Three failures, each with and without an error event, give six runs. With the event the machine
// moves to Failed and logs one entry; without it the action stays unfinished and the machine stays
// in Work.
TEST_F(LoadActionsTest, FailuresSendTheErrorEventOrNothingAndDoNotFinish) {
  // A missing file is the kit's I/O error, a damaged store its format error; a wrong
  // password fails decryption.
  const struct {
    const char* what;
    std::string path;
  } cases[] = {{"missing file", "nowhere.sk7"},
               {"damaged store", "broken.sk7"},
               {"wrong password", "locked.sk7?encrypt=true&password=wrong"}};
  for (const auto& c : cases) {
    for (const bool withEvent : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (withEvent ? " with event" : " without event"));
      // Each run needs an empty log: an entry left by the run with an event would break the
      // empty-log check of the next one.
      Restart();
      // The bytes open a record with a one-character tag, "a", and then stop two bytes into the
      // four-byte length that should follow.
      WriteFile(InFolder("broken.sk7"), {0x7E, 1, 'a', 0xFF, 0xFF});
      // The stored 7.5 differs from the starting value 1 and from the default 0, so the check
      // below can tell an untouched variable from a loaded or a reset one.
      SK7Api::Save(7.5f, "locked.sk7?tag=f&encrypt=true&password=right");
      Run(R"("FloatVariables": [{"Name": "f", "Value": 1}])",
          Load("LoadFloat", "f", std::string(R"("data": {"$var": "f"})") + (withEvent ? R"(, "errorEvent": "BROKEN")" : ""),
               c.path));
      EXPECT_EQ(Vars().FindFsmFloat("f")->Value, 1.0f);
      if (withEvent) {
        EXPECT_EQ(State(), "Failed");
        const auto log = Log();
        ASSERT_EQ(log.size(), 1u);
        // "wrong" is the password given in the third case's path, so a log entry that echoes that
        // path in full fails here. The search also forbids the ordinary word, so an error text
        // containing "wrong" would fail too.
        EXPECT_EQ(log[0].find("wrong"), std::string::npos) << "the password stays hidden: " << log[0];
      } else {
        EXPECT_EQ(State(), "Work");
        EXPECT_TRUE(Log().empty()) << ::testing::PrintToString(Log());
        EXPECT_FALSE(FirstAction().Finished);
      }
    }
  }
}

TEST_F(LoadActionsTest, AMissingTagIsTheKitsEmptyResultAndFinishes) {
  // Storing another tag makes the file exist, so it is the tag lookup that comes up empty, not the
  // opening of the file.
  SK7Api::Save(std::int32_t{1}, "savegame.sk7?tag=other");
  Run(R"("IntVariables": [{"Name": "i", "Value": 9}])", Load("LoadInt", "i", R"("data": {"$var": "i"})"));
  EXPECT_EQ(State(), "Done");
  // The starting 9 is overwritten with 0, unlike the failures above, which keep the old value. The
  // kit still records one error although the action finishes.
  EXPECT_EQ(Vars().FindFsmInt("i")->Value, 0);
  EXPECT_EQ(ErrorCount(), 1u) << ::testing::PrintToString(Errors());
}

TEST_F(LoadActionsTest, TransformAndComponentLoads) {
  SK7Api::Save(engine::Vector3(4, 5, 6), "savegame.sk7?tag=pos");
  SK7Api::Save(engine::Vector3(2, 2, 2), "savegame.sk7?tag=scale");
  {
    auto source = engine::GameObject::Create("Source");
    auto box = source->AddComponent<engine::BoxCollider>();
    box->setSize(engine::Vector3(3, 1, 2));
    SK7Api::Save(box, "savegame.sk7?tag=box");
    // The source is destroyed once its collider is stored, so the size found on the crate can only
    // come from the file.
    engine::Object::DestroyImmediate(source);
  }
  // The reference 20 points to the object declared with that id in the last argument of Run.
  const std::string target = R"("gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 20}})";
  Run("", Load("LoadPosition", "pos", target) + "," + Load("LoadScale", "scale", target) + "," +
              Load("LoadBoxCollider", "box", target),
      R"({"$id": 20, "name": "Crate"})");
  EXPECT_EQ(State(), "Done");
  const auto crate = engine::GameObject::Find("Crate");
  ASSERT_TRUE(crate);
  EXPECT_EQ(crate->transform()->position(), engine::Vector3(4, 5, 6));
  EXPECT_EQ(crate->transform()->localScale(), engine::Vector3(2, 2, 2));
  // The missing box collider was added, then loaded into.
  const auto box = crate->GetComponent<engine::BoxCollider>();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->size(), engine::Vector3(3, 1, 2));

  // A reference that resolves to nothing: each action's own text, finished, kit untouched.
  Restart();
  const std::string nothing = R"("gameObject": {"OwnerOption": 1, "GameObject": {"$var": "none"}})";
  // absent.sk7 is never written. An action that reached the kit would fail on the missing file
  // and, having no error event, hold the machine in Work; arriving at Done shows that the target
  // is checked first.
  Run(R"("GameObjectVariables": [{"Name": "none"}])",
      Load("LoadPosition", "pos", nothing, "absent.sk7") + "," + Load("LoadRotation", "rot", nothing, "absent.sk7") +
          "," + Load("LoadBoxCollider", "box", nothing, "absent.sk7"));
  EXPECT_EQ(State(), "Done");
  EXPECT_EQ(Log(), (std::vector<std::string>{"LoadPosition: " + std::string(texts::kLoadPositionNoTarget),
                                             "LoadRotation: " + std::string(texts::kLoadRotationNoTarget),
                                             "LoadBoxCollider: " + std::string(texts::kLoadComponentNoTarget)}));
}

TEST_F(LoadActionsTest, RawAndImageLoads) {
  // The two escaped bytes are one UTF-8 character. The escape ends at "l" because that is no hex
  // digit; a letter from a to f there would be absorbed into it.
  SK7Api::SaveRawText("h\xC3\xA4llo", "notes.txt");
  auto texture = engine::Texture2D::Create(3, 2);
  // The painted pixel is in a corner of the 3 by 2 image, so a flip along either axis would move
  // it: upside down, (2, 1) becomes (2, 0).
  texture->SetPixel(2, 1, engine::Color(1, 0, 0, 1));
  SK7Api::SaveImage(*texture, "shot.png");
  Run(R"("StringVariables": [{"Name": "text"}], "TextureVariables": [{"Name": "image"}])",
      Load("LoadRaw", "", R"("data": {"$var": "text"})", "notes.txt") +
          R"(, {"$type": "Ludomat.Actions.LoadImage", "texture": {"$var": "image"}, "path": "shot.png"})");
  EXPECT_EQ(State(), "Done");
  EXPECT_EQ(Vars().FindFsmString("text")->ValueOrEmpty(), "h\xC3\xA4llo");
  const auto image = Vars().FindFsmTexture("image")->Value.as<engine::Texture2D>();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 3);
  EXPECT_EQ(image->GetPixel(2, 1), engine::Color(1, 0, 0, 1));
  // The image load writes no completion entry.
  EXPECT_EQ(Log(), std::vector<std::string>{"LoadRaw: Loaded from notes.txt"});
}

// Extra fields bring their own leading comma, and empty fields add none, so the JSON stays valid
// either way.
std::string LoadAllAction(const std::string& fields = "") {
  return R"({"$type": "Ludomat.Actions.LoadAll", "path": "all.sk7")" + (fields.empty() ? "" : ", " + fields) + "}";
}

// all.sk7 is not written here. Where a typed load fails on a missing file, LoadAll finishes, keeps
// the 3 and logs nothing.
TEST_F(LoadActionsTest, LoadAllOfNothingFinishesQuietly) {
  Run(R"("IntVariables": [{"Name": "i", "Value": 3}])", LoadAllAction());
  EXPECT_EQ(State(), "Done");
  EXPECT_EQ(Vars().FindFsmInt("i")->Value, 3);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

TEST_F(LoadActionsTest, LoadAllSetsVariablesOfTheRecordsKindInBothSets) {
  SK7Api::Save(true, "all.sk7?tag=flag");
  SK7Api::Save(std::int32_t{12}, "all.sk7?tag=count");
  SK7Api::Save(1.5, "all.sk7?tag=thing");  // a double: no variable kind of its own
  SK7Api::SaveList(std::vector<std::int32_t>{1, 2}, "all.sk7?tag=list");
  FsmVariableSet* globals = FsmVariableSet::GetGlobalVariables();
  ASSERT_NE(globals, nullptr);
  // The test keeps its own pointer to the global variable, so it can read the value after the
  // machine has run.
  auto globalFlag = std::make_shared<FsmBool>("flag");
  globals->BoolVariables.push_back(globalFlag);
  // "flag" is declared as both a bool and an int. The record is a bool, so only the bool variable
  // takes it and the int keeps its 5.
  Run(R"("BoolVariables": [{"Name": "flag"}], "IntVariables": [{"Name": "flag", "Value": 5}, {"Name": "count"}],
         "ObjectVariables": [{"Name": "thing", "Value": {"$ref": 1}}], "StringVariables": [{"Name": "list", "Value": "kept"}])",
      LoadAllAction());
  EXPECT_EQ(State(), "Done");
  EXPECT_TRUE(Vars().FindFsmBool("flag")->Value);
  EXPECT_TRUE(globalFlag->Value);
  EXPECT_EQ(Vars().FindFsmInt("flag")->Value, 5);
  EXPECT_EQ(Vars().FindFsmInt("count")->Value, 12);
  // "thing" starts out referring to an object and ends unset, so the double does change this
  // variable, while the list record leaves the string of its name at "kept".
  EXPECT_FALSE(Vars().FindFsmObject("thing")->Value.isSet());
  EXPECT_EQ(Vars().FindFsmString("list")->ValueOrEmpty(), "kept");
  // One entry covers the whole file, however many variables were set.
  EXPECT_EQ(Log(), std::vector<std::string>{"LoadAll: Loaded from all.sk7"});
}

TEST_F(LoadActionsTest, LoadAllDecryptsWithItsPasswordAndFailsWithAWrongOne) {
  SK7Api::Save(std::int32_t{77}, "all.sk7?tag=count&encrypt=true&password=pw");
  Run(R"("IntVariables": [{"Name": "count"}])",
      LoadAllAction(R"("encrypt": true, "encryptionPassword": "pw", "loadGlobals": false)"));
  EXPECT_EQ(Vars().FindFsmInt("count")->Value, 77);
  Restart();
  SK7Api::Save(std::int32_t{77}, "all.sk7?tag=count&encrypt=true&password=pw");
  Run(R"("IntVariables": [{"Name": "count"}])",
      LoadAllAction(R"("encrypt": true, "encryptionPassword": "nope", "errorEvent": "BROKEN")"));
  EXPECT_EQ(State(), "Failed");
  // "count" is declared without a value and so starts at 0; a 77 here would mean the record was
  // read despite the wrong password.
  EXPECT_EQ(Vars().FindFsmInt("count")->Value, 0);
  EXPECT_EQ(Log().size(), 1u);
}

}  // namespace
}  // namespace ludomat::savekit::testing
