// Damaged and hostile scene files and assets: each is refused with an error that names
// the file and the place, never a crash, a hang or a half-loaded scene.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "hosting/LudomatFSM.h"
#include "hosting/SceneFile.h"
#include "hosting/SceneJson.h"
#include "tests/support/EngineTest.h"

namespace ludomat::testing {
namespace {

// A component that refers to another engine object, so that assets can name each other.
class Pointer final : public engine::MonoBehaviour {
 public:
  // Read from {"$asset": name}, so loading one file starts the load of the file it names.
  engine::Ref<engine::Object> target;
};

// Each test gets its own resource folder and a freshly filled type registry, so files and types
// never carry over from one test to the next.
class HostileInputTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    InstallKitModulesWithHost();
    // The scene texts below spell out "Ludomat.Tests.Pointer" and "target", so these registered
    // names must change together with them.
    engine::rt::TypeRegistry::Instance()
        .type<Pointer>("Ludomat.Tests", "Pointer")
        .base<engine::MonoBehaviour>()
        .field("target", &Pointer::target);
    std::random_device rd;
    folder_ = std::filesystem::temp_directory_path() / ("ludomat-hostile-test-" + std::to_string(rd()));
    std::filesystem::create_directories(folder_);
    // Asset names in the tests resolve against this folder: "p" finds p.prefab.json.
    engine::Resources::setRoot(folder_.string());
    InstallSceneFileLoader({});
  }
  void TearDown() override {
    // The engine is taken down while its types are still registered. The registry is emptied
    // afterwards because the next SetUp registers Pointer again.
    EngineTest::TearDown();
    engine::rt::TypeRegistry::Reset();
    std::filesystem::remove_all(folder_);
  }

  // The temporary stream closes at the end of the statement, so the file is complete before a load
  // reads it. Writing an existing name replaces its content.
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }

  // The message of the scene's load error; fails the test when it loads.
  static std::string LoadError(const std::string& text) {
    engine::Scene scene = engine::SceneManager::GetActiveScene();
    // Compared as a difference, since a test may already have loaded objects into the active
    // scene.
    const int before = scene.rootCount();
    // Only SceneJsonError is caught; an exception of another type leaves the helper and fails the
    // test.
    try {
      SceneFile::LoadText(text, "bad.json", scene);
      ADD_FAILURE() << "loaded";
    } catch (const SceneJsonError& e) {
      EXPECT_EQ(scene.rootCount(), before) << "a failed load leaves nothing";
      return e.what();
    }
    // Reached only after an unexpected load. The empty text makes the callers' message checks fail
    // as well.
    return {};
  }

  // Nested(3) gives [[[1]]].
  static std::string Nested(std::size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
  }

  // The name is pasted in unescaped, so a JSON escape in it is decoded by the parser and not here.
  static std::string PointerTo(const std::string& asset) {
    return R"({"$type": "Scene", "objects": [{"name": "P", "components": [
      {"$type": "Ludomat.Tests.Pointer", "target": {"$asset": ")" + asset + R"("}}]}]})";
  }

  std::filesystem::path folder_;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(HostileInputTest, DeepNestingIsRefusedWithItsPathBeforeAnythingWalksIt) {
  for (const std::size_t depth : {257u, 3000u, 5000u, 100000u}) {
    SCOPED_TRACE(depth);
    const std::string message = LoadError(R"({"$type": "Scene", "objects": [{"name": "A", "components": [
      {"$type": "Ludomat.Tests.Pointer", "unknown": )" + Nested(depth) + "}]}]}");
    EXPECT_TRUE(Has(message, "bad.json: objects[0].components[0].unknown[0][0]")) << message.substr(0, 200);
    EXPECT_TRUE(Has(message, "deeper than 256 levels")) << message.substr(0, 200);
  }
  // 256 levels are read (and the unknown key is what is wrong).
  const std::string message = LoadError(R"({"$type": "Scene", "objects": [{"name": "A", "components": [
      {"$type": "Ludomat.Tests.Pointer", "unknown": )" + Nested(251) + "}]}]}");
  // Five levels enclose the value: the root object, the objects list, the object, the components
  // list and the component. With 251 more that makes exactly 256, while the smallest refused case
  // above has 257 + 5 = 262.
  EXPECT_TRUE(Has(message, "unknown key \"unknown\"")) << message;
}

TEST_F(HostileInputTest, ATemplateWithDeeplyNestedActionDataIsRefused) {
  const std::string text = R"({"$type": "Ludomat.FsmTemplate", "fsm": {"Name": "T", "States": [
    {"Name": "S", "ActionData": {"TypeNames": )" + Nested(10000, "\"x\"") + "}}]}}";
  try {
    SceneFile::LoadTemplateText(text, "T.json");
    ADD_FAILURE() << "loaded";
  } catch (const SceneJsonError& e) {
    EXPECT_TRUE(Has(e.what(), "T.json: fsm.States[0].ActionData.TypeNames[0]")) << std::string(e.what()).substr(0, 200);
  }
}

TEST_F(HostileInputTest, ParseErrorsGiveLineAndColumnAndQuoteLittle) {
  struct Case {
    std::string text;
    const char* where;
    const char* what;
  };
  // One huge token, so that a message quoting it whole would break the length limit checked below.
  const std::string digits(100000, '9');
  const Case cases[] = {
      {"{\"objects\": [\n  1e309]}", "bad.json: line 2, column 8", "number overflow parsing '1e309'"},
      {"{\"objects\": [\n 1" + digits + "e999]}", "bad.json: line 2, column", "number overflow"},
      {"{\"objects\": [\"" + digits, "bad.json: line 1, column", "invalid string"},
      {"{\"objects\": \n\n [tru]}", "bad.json: line 3, column", "syntax error"},
      {"{\"a\u0001b\": 1}", "bad.json: line 1, column", "control character"},
  };
  for (const Case& c : cases) {
    const std::string message = LoadError(c.text);
    SCOPED_TRACE(message);
    EXPECT_TRUE(Has(message, c.where));
    EXPECT_TRUE(Has(message, c.what));
    EXPECT_LT(message.size(), 400u);
    // Line breaks count as control characters here too. The cast keeps bytes above 0x7F from
    // comparing as negative where char is signed.
    for (const char ch : message) EXPECT_GE(static_cast<unsigned char>(ch), 0x20);
  }
}

TEST_F(HostileInputTest, ControlCharactersInNamesAreShownEscapedAndRefusedInResourcePaths) {
  const std::string named = LoadError(R"({"objects": [{"name": "a\u0000b", "x": 1}]})");
  // LoadError copies the message from a C string, so an unescaped NUL in the name would cut it off
  // before the unknown key.
  EXPECT_TRUE(Has(named, "objects[0] \"a\\u0000b\": unknown key \"x\"")) << named;
  EXPECT_EQ(named.find('\0'), std::string::npos);

  // Both files exist so that a path cut short at its control character would have something to
  // find.
  Write("secret.key", "not an asset");
  Write("secret.key.txt", "a text");
  const std::string path = LoadError(PointerTo("secret.key\\u0000"));
  EXPECT_TRUE(Has(path, "components[0] Ludomat.Tests.Pointer.target: a resource path cannot hold control characters"))
      << path;
  // The explicit length, ten characters and the NUL, keeps the NUL in the path; a plain literal
  // would end before it. A direct load reports the refusal as an unset result, not as an
  // exception.
  EXPECT_FALSE(engine::Resources::Load(std::string("secret.key\0", 11)).isSet());
  EXPECT_FALSE(engine::Resources::Load("secret\n.key").isSet());
}

TEST_F(HostileInputTest, AnAssetNamingItselfIsALoadErrorNamingTheChain) {
  // A prefab that names itself, and two that name each other.
  Write("p.prefab.json", R"({"objects": [{"name": "p", "components": [
    {"$type": "Ludomat.LudomatFSM", "fsmTemplate": {"$asset": "p"}}]}]})");
  Write("a.prefab.json", R"({"objects": [{"name": "a", "components": [
    {"$type": "Ludomat.Tests.Pointer", "target": {"$asset": "b"}}]}]})");
  Write("b.prefab.json", R"({"objects": [{"name": "b", "components": [
    {"$type": "Ludomat.Tests.Pointer", "target": {"$asset": "a"}}]}]})");
  // The chain starts at the first asset, not at bad.json, which only refers to it.
  const std::string self = LoadError(PointerTo("p"));
  EXPECT_TRUE(Has(self, "bad.json: ")) << self;
  EXPECT_TRUE(Has(self, "names itself while it loads: p.prefab.json -> p.prefab.json")) << self;
  const std::string pair = LoadError(PointerTo("a"));
  EXPECT_TRUE(Has(pair, "a.prefab.json -> b.prefab.json -> a.prefab.json")) << pair;
  // Nothing of the chain stays loading: a fixed asset loads.
  Write("b.prefab.json", R"({"objects": [{"name": "b"}]})");
  engine::Scene scene = engine::SceneManager::GetActiveScene();
  // The one object counted is P from the scene text; the prefabs it leads to are not in the
  // result.
  EXPECT_EQ(SceneFile::LoadText(PointerTo("a"), "good.json", scene).size(), 1u);
}

TEST_F(HostileInputTest, ADeepParentChainLoadsWithItsHierarchyInEitherOrder) {
  // Deep enough to strain code that recurses once per parent. The literals n20000 and 20000 below
  // must follow this value.
  constexpr int kDepth = 20000;
  const auto chain = [](bool childFirst) {
    std::string text = R"({"$type": "Scene", "objects": [)";
    for (int n = 1; n <= kDepth; ++n) {
      // Object i has parent i - 1 and n1 is the root. With childFirst the ids run from 20000 down,
      // so every parent is listed after its child.
      const int i = childFirst ? kDepth + 1 - n : n;
      if (n > 1) text += ",";
      text += R"({"$id": )" + std::to_string(i) + R"(, "name": "n)" + std::to_string(i) + "\"";
      if (i > 1) text += R"(, "parent": )" + std::to_string(i - 1);
      text += "}";
    }
    return text + "]}";
  };
  for (const bool childFirst : {false, true}) {
    SCOPED_TRACE(childFirst);
    const auto objects = SceneFile::LoadText(chain(childFirst), "chain.json", engine::SceneManager::GetActiveScene());
    ASSERT_EQ(objects.size(), static_cast<std::size_t>(kDepth));
    // The result keeps the order of the file, which puts the leaf at one end or the other.
    const auto& leaf = childFirst ? objects.front() : objects.back();
    EXPECT_EQ(leaf->name(), "n20000");
    int depth = 0;
    // The count includes both the leaf and the root, so it equals the number of objects.
    for (engine::Transform* t = leaf->transformPtr(); t != nullptr; t = t->parentPtr()) ++depth;
    EXPECT_EQ(depth, kDepth);
    EXPECT_TRUE(leaf->activeInHierarchy());
  }
  // Children keep the order of the file, wherever their parent is listed.
  const auto family = SceneFile::LoadText(R"({"objects": [{"$id": 3, "name": "c", "parent": 1}, {"$id": 1, "name": "root"},
    {"$id": 2, "name": "a", "parent": 1}, {"$id": 4, "name": "b", "parent": 1}]})", "family.json",
                                          engine::SceneManager::GetActiveScene());
  const engine::Transform& root = *family[1]->transformPtr();
  ASSERT_EQ(root.childCount(), 3);
  // The ids would give "acb"; "cab" is the order of listing, with c placed even before its parent.
  EXPECT_EQ(root.GetChild(0)->name() + root.GetChild(1)->name() + root.GetChild(2)->name(), "cab");
  // A cycle anywhere in a long chain is still found.
  std::string text = chain(false);
  // Twelve is the length of the text replaced, and its closing quote keeps it from matching n10.
  // Giving the root the leaf as parent closes the loop over all 20000 objects.
  text.replace(text.find(R"("name": "n1")"), 12, R"("name": "n1", "parent": 20000)");
  EXPECT_TRUE(Has(LoadError(text), "the parents form a cycle"));
}

}  // namespace
}  // namespace ludomat::testing
