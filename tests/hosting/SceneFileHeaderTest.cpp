// The scene file's header: the tags and user layers a scene declares become the project's
// before its objects are read, a tag nobody declared is the engine's error naming the
// place, and a written scene declares them again.

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TagManager.h"
#include "hosting/LudomatFSM.h"
#include "hosting/SceneFile.h"
#include "hosting/SceneJson.h"
#include "tests/support/EngineTest.h"

namespace ludomat::testing {
namespace {

// Loads small scene documents into the active scene and checks how the header reaches the engine's
// tag manager, the loaded objects and the document written back. One test follows a valid header
// through a load and a write; the other runs a table of bad headers and expects a SceneJsonError
// containing each case's text. Both depend on the kit modules that SetUp installs after the engine
// fixture is up.
class SceneFileHeaderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    InstallKitModulesWithHost();
  }
  static engine::Scene Active() { return engine::SceneManager::GetActiveScene(); }
};

TEST_F(SceneFileHeaderTest, DeclaredTagsAndLayersAreUsableByTheObjectsAndWrittenBack) {
  const auto objects = SceneFile::LoadText(R"({"$type": "Scene", "name": "Arena",
      "objects": [{"$id": 1, "name": "Orc", "tag": "Enemy", "layer": 9}],
      "tags": ["Enemy", "Pickup"], "layers": {"9": "Monsters"}})",
                                           "arena.scene.json", Active());
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0]->tag(), "Enemy");
  EXPECT_TRUE(engine::TagManager::IsDefined("Pickup"));
  // Layer keys are strings in JSON, so "9" in the header has to come back as the number 9.
  EXPECT_EQ(engine::TagManager::NameToLayer("Monsters"), 9);
  EXPECT_EQ(engine::GameObject::FindWithTag("Enemy"), objects[0]);

  const nlohmann::json written = SceneFile::Write(Active());
  EXPECT_EQ(written["tags"], nlohmann::json({"Enemy", "Pickup"}));
  // The nested pair makes nlohmann build an object, {"9": "Monsters"}, while the flat list above
  // it is an array.
  EXPECT_EQ(written["layers"], nlohmann::json({{"9", "Monsters"}}));
}

TEST_F(SceneFileHeaderTest, BadHeadersAndUndeclaredTagsAreRefusedWithTheirPlace) {
  struct Case {
    const char* header;
    const char* tag;
    const char* message;
  };
  // The first row's header is valid and fails only at the object's tag; the others use "Untagged",
  // so only the header can be at fault.
  const Case cases[] = {
      {R"("tags": [])", "Enemy", "Tag: Enemy is not defined."},
      {R"("tags": "Enemy")", "Untagged", "tags"},
      {R"("tags": [""])", "Untagged", "tags[0]"},
      {R"("layers": {"3": "Mine"})", "Untagged", "layers.3"},
      {R"("layers": {"x9": "Mine"})", "Untagged", "layers.x9"},
      {R"("layers": {"12": 5})", "Untagged", "layers.12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    const std::string text = std::string(R"({"$type": "Scene", "name": "Bad", )") + c.header +
                             R"(, "objects": [{"$id": 1, "name": "Orc", "tag": ")" + c.tag + R"("}]})";
    try {
      SceneFile::LoadText(text, "bad.scene.json", Active());
      ADD_FAILURE() << "loaded";
    } catch (const SceneJsonError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // The cases share the name "Orc", so an object left behind by one would also be found by the
    // next.
    EXPECT_TRUE(engine::GameObject::Find("Orc") == nullptr);
  }
}

}  // namespace
}  // namespace ludomat::testing
