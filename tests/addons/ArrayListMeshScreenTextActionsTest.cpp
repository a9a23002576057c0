// Mesh, screen and text actions of the array list: vertex positions and colours read and
// written back (a wrong item leaves the mesh as it was), the screen's modes, and the text
// split with its separators, ranges and number readings.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/player/Screen.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "tests/addons/CollectionTest.h"

namespace ludomat::testing {
namespace {

namespace rt = engine::rt;

// Builds a small scene for each case, lets a state machine run the list actions on a cube mesh,
// the screen or a text, and compares the list, the mesh and the active state afterwards. Run
// pastes its JSON pieces into the scene, the prefill into the proxy and the actions into state
// "Run", and the tests then read the live objects through List and Cube. Reaching "Done" shows
// that the actions finished, as FINISHED is the one transition out of "Run". Restart comes before
// every further Run within a test.
class ArrayListMeshScreenTextActionsTest : public CollectionTest {
 protected:
  // The random number in the folder name keeps test processes that run side by side from writing
  // into one folder or deleting each other's files.
  void SetUp() override {
    CollectionTest::SetUp();
    std::random_device rd;
    folder_ = std::filesystem::temp_directory_path() / ("ludomat-split-" + std::to_string(rd()));
    std::filesystem::create_directories(folder_);
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before an asset is read from it.
    std::ofstream(folder_ / "word.txt") << "hello";
    engine::Resources::setRoot(folder_.string());
  }
  // The base class tears down first, so the folder still exists while it does.
  void TearDown() override {
    CollectionTest::TearDown();
    std::filesystem::remove_all(folder_);
  }

  // "Store" (id 1) with a proxy (prefill fields) and a machine running the actions in
  // state "Run"; "Mesh" (id 10) with a cube's MeshFilter.
  void Run(const std::string& prefill, const std::string& actions, int frames = 1) {
    // The comma before the prefill is added only when there is one, otherwise the JSON would
    // break. The actions go in as they are, so the text may hold several objects joined by commas.
    LoadScene(R"({"$type": "Scene", "name": "Main", "objects": [
        {"$id": 1, "name": "Store", "components": [
          {"$type": "Ludomat.LudomatArrayListProxy", "$id": 2)" +
              (prefill.empty() ? std::string() : ", " + prefill) + R"(},
          {"$type": "Ludomat.LudomatFSM", "$id": 3, "fsm": {"Name": "M", "StartState": "Run",
            "States": [{"Name": "Run", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Done"}],
                        "Actions": [)" +
              actions + R"(]}, {"Name": "Done"}]}}]},
        {"$id": 10, "name": "Mesh", "components": [{"$type": "UnityEngine.MeshFilter", "$id": 11, "primitive": 3}]},
        {"$id": 12, "name": "Bare"}]})");
    Frames(frames);
  }
  // Looks the proxy up on every call, so it follows the scene now loaded; a reference kept across
  // Restart would belong to the earlier scene.
  rt::ArrayList& List() { return *ListProxy("Store")->arrayList; }
  engine::Ref<engine::Mesh> Cube() {
    return engine::GameObject::Find("Mesh")->GetComponent<engine::MeshFilter>()->mesh();
  }

  std::filesystem::path folder_;
};

TEST_F(ArrayListMeshScreenTextActionsTest, VertexPositionsGoIntoTheListAndBackUnchanged) {
  // Both actions stand in one state and run in order: the first replaces the prefilled 1 by the
  // positions, the second writes them back. A cube has four vertices on each of six faces, hence
  // 24 items and not 25.
  Run(R"("prefillKind": "Int", "prefillInts": [1])",
      Act("ArrayListGetVertexPositions", R"("meshGameObject": {"$ref": 10})") + ", " +
          Act("ArrayListSetVertexPositions", R"("meshGameObject": {"$ref": 10})"));
  ASSERT_EQ(List().Count(), 24);
  EXPECT_EQ(List().Get(0).Get<engine::Vector3>(), Cube()->vertices()[0]);
  // A newly made cube is the measure, because the scene's own mesh has already been written to by
  // now.
  const std::vector<engine::Vector3> before = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cube)->vertices();
  EXPECT_EQ(Cube()->vertices(), before);
  EXPECT_EQ(ActiveState("Store"), "Done");
}

TEST_F(ArrayListMeshScreenTextActionsTest, VertexColoursAreWrittenEveryFrameAndAWrongItemChangesNothing) {
  std::string colours;
  // One red entry for each of the cube's 24 vertices, with the comma before all but the first.
  for (int i = 0; i < 24; ++i) colours += std::string(i == 0 ? "" : ", ") + "[1, 0, 0, 1]";
  Run(R"("prefillKind": "Color", "prefillColors": [)" + colours + "]",
      Act("ArrayListSetVertexColors", R"("meshGameObject": {"$ref": 10}, "everyFrame": true)"));
  // The size is asserted first because the lines below index the colours directly.
  ASSERT_EQ(Cube()->colors().size(), 24u);
  EXPECT_EQ(Cube()->colors()[5], engine::Color(1, 0, 0, 1));
  // Only the list changes here; the mesh can turn green at vertex 5 only if the action runs again
  // in the next frame.
  List().Set(5, rt::Box::From(engine::Color(0, 1, 0, 1)));
  Frames(1);
  EXPECT_EQ(Cube()->colors()[5], engine::Color(0, 1, 0, 1));
  List().Set(6, rt::Box(3));  // not a colour: the update ends with an error, the mesh stays
  Frames(1);
  EXPECT_EQ(Cube()->colors()[6], engine::Color(1, 0, 0, 1));
  EXPECT_EQ(ActiveState("Store"), "Run");

  // Reading them back; a mesh without colours and an object without a mesh give nothing.
  Restart();
  // The scene is loaded anew, so the cube has no colours again. A count of 0 shows that the
  // prefilled 1 was cleared even though there was nothing to read.
  Run(R"("prefillKind": "Int", "prefillInts": [1])",
      Act("ArrayListGetVertexColors", R"("meshGameObject": {"$ref": 10})"));
  EXPECT_EQ(List().Count(), 0);
  Restart();
  Run(R"("prefillKind": "Color", "prefillColors": [[0, 0, 1, 1]])",
      Act("ArrayListSetVertexColors", R"("meshGameObject": {"$ref": 12})"));
  EXPECT_EQ(List().Count(), 1);  // no mesh: finished at once, list untouched
  EXPECT_EQ(ActiveState("Store"), "Done");
}

TEST_F(ArrayListMeshScreenTextActionsTest, ScreenResolutionsAsVectors) {
  Run(R"("prefillKind": "Int", "prefillInts": [1])", Act("ArrayListGetScreenResolutions"));
  ASSERT_EQ(List().Count(), 3);
  EXPECT_EQ(List().Get(2).Get<engine::Vector3>(), engine::Vector3(1024, 768, 60));

  Restart();
  // The modes are emptied after Restart and before Run, since the action reads them in the frame
  // that Run plays.
  engine::Screen::setResolutions({});
  Run(R"("prefillKind": "Int", "prefillInts": [1])", Act("ArrayListGetScreenResolutions"));
  EXPECT_EQ(List().Count(), 0);
}

TEST_F(ArrayListMeshScreenTextActionsTest, SplitTexts) {
  // The fields are the action's JSON, and the items are the expected list written as type and
  // value; an empty text means an empty list.
  struct Row {
    std::string name, fields, items;
  };
  const std::string lines = R"("text": "a\nb\nc")";
  // With three parts, start index 3 is just the end and gives an empty list, while 4 lies past it
  // and is an error. Number parts that cannot be read become 0, and a number in parentheses is
  // negative, so "(2)" gives -2.
  const std::vector<Row> rows = {
      {"empty parts are kept", R"("text": "a,b,,c", "separators": ",")",
       R"(String a, String b, String , String c)"},
      {"every separator character", R"("text": "1;2,3", "separators": ",;")", R"(String 1, String 2, String 3)"},
      {"lines as ints: the empty last part is 0", R"("text": "1\n2\n", "parseAsType": "Int")",
       "Int32 1, Int32 2, Int32 0"},
      {"ints allow white space and a sign", R"("text": " -4 |x|7", "separators": "|", "parseAsType": 1)",
       "Int32 -4, Int32 0, Int32 7"},
      {"floats in the invariant culture", R"("text": "1.5 (2) 1e3 1,000.5", "split": "Space", "parseAsType": "Float")",
       "Single 1.5, Single -2, Single 1000, Single 1000.5"},
      {"tabs", R"("text": "a\tb", "split": 1)", R"(String a, String b)"},
      {"a carriage return is an ordinary character", R"("text": "a\r\nb")", "String a\r, String b"},
      {"from 1, all", lines + R"(, "startIndex": 1)", R"(String b, String c)"},
      {"from 1, one", lines + R"(, "startIndex": 1, "parseRange": 1)", R"(String b)"},
      {"from 1, more than there are", lines + R"(, "startIndex": 1, "parseRange": 5)", R"(String b, String c)"},
      {"from the end", lines + R"(, "startIndex": 3)", ""},
      {"past the end: an error after the list was cleared", lines + R"(, "startIndex": 4)", ""},
      {"a kind outside the enumeration", lines + R"(, "parseAsType": 7)", ""},
      {"no text and no asset: the list stays", R"("text": "")", "Int32 9"},
      {"the asset while the text is empty", R"("text": "", "textAsset": {"$asset": "word"})", R"(String hello)"},
  };
  for (const Row& row : rows) {
    Restart();
    // Set again for each row after Restart, because the last row loads "word" from this folder.
    engine::Resources::setRoot(folder_.string());
    // The prefilled 9 tells a list that was left alone from one that was cleared: only the row
    // without text and asset may still show it.
    Run(R"("prefillKind": "Int", "prefillInts": [9])", Act("SplitTextToArrayList", row.fields));
    EXPECT_EQ(Items(List()), row.items) << row.name;
  }
}

}  // namespace
}  // namespace ludomat::testing
