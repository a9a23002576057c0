// Resources: assets by name and type, from a folder and from code, and the
// scriptable objects that data assets are.

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gmock/gmock.h>

#include "engine/player/Debug.h"
#include "engine/player/Player.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/ScriptableObject.h"
#include "engine/scene/TextAsset.h"
#include "engine/scene/Transform.h"
#include "tests/engine/scene/Probe.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using engine::Object;
using engine::Ref;
using engine::Resources;
using engine::ScriptableObject;
using engine::TextAsset;
using ludomat::testing::Journal;

// The lines carry the class name and not the instance's name, so the journal does not tell two
// Settings apart; tests rely on order instead.
class Settings : public ScriptableObject {
 public:
  // The tests set 4 or 9, so a value that was lost would show up as the default 1.
  int level = 1;
  void Awake() override { Journal::Note("Settings.Awake"); }
  void OnEnable() override { Journal::Note("Settings.OnEnable"); }
  void OnDisable() override { Journal::Note("Settings.OnDisable"); }
  void OnDestroy() override { Journal::Note("Settings.OnDestroy"); }
};

class ResourcesTest : public ludomat::testing::EngineTest {
 protected:
  // The fixture derives from EngineTest directly, so it has to clear the journal itself, before
  // the test and after it.
  void SetUp() override {
    EngineTest::SetUp();
    Journal::Clear();
    // Process id and test name together keep tests that run in parallel from sharing a folder.
    root_ = fs::temp_directory_path() / ("ludomat-resources-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "texts");
    // Three bytes of UTF-8 byte order mark precede five letters, eight bytes in all. The hex
    // escape ends at "h", which is not a hex digit.
    Write("texts/hello.txt", "\xEF\xBB\xBFhello");
    // The explicit length is needed: the data starts with a zero byte, which would end a plain C
    // string at once.
    Write("data.bytes", std::string("\x00\x01\xFF", 3));
    Resources::setRoot(root_.string());
  }
  void TearDown() override {
    Journal::Clear();
    EngineTest::TearDown();
    // The folder goes last, after the engine has been torn down.
    fs::remove_all(root_);
  }
  void Write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written before a
    // Load can follow. Binary mode keeps them unchanged, and the target folder must already exist.
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }
  fs::path root_;
};

TEST_F(ResourcesTest, LoadsTextAndBytesFromTheFolderOnce) {
  Ref<TextAsset> hello = Resources::Load<TextAsset>("texts/hello");
  ASSERT_TRUE(hello.exists());
  // The asset is named after the last part of the path, without folder or extension.
  EXPECT_EQ(hello->name(), "hello");
  EXPECT_EQ(hello->text(), "hello");
  // `bytes()` keeps the byte order mark that `text()` drops: 3 + 5 = 8.
  EXPECT_EQ(hello->bytes().size(), 8u);
  // Equality of handles is identity, so this proves that the second Load returned the same object
  // and not a fresh copy.
  EXPECT_TRUE(Resources::Load<TextAsset>("texts/hello") == hello);
  EXPECT_TRUE(Resources::Load("texts/hello") == hello);

  Ref<TextAsset> data = Resources::Load<TextAsset>("data");
  ASSERT_TRUE(data.exists());
  EXPECT_THAT(data->bytes(), ::testing::ElementsAre(0x00, 0x01, 0xFF));
  // Assets are not scene objects.
  EXPECT_TRUE(Object::FindObjectsOfType<TextAsset>().empty());
}

TEST_F(ResourcesTest, NamesThatFindNothing) {
  // Names are relative to the root and carry no extension. "hello" lacks its folder, and
  // "texts/../data" finds nothing although data.bytes lies where that path would lead.
  for (const char* name : {"texts/missing", "hello", "texts/hello.txt", "../x", "texts/../data", "/texts/hello", ""})
    EXPECT_FALSE(Resources::Load(name).isSet()) << name;
}

TEST_F(ResourcesTest, ReturnsTheAssetOfTheAskedTypeOnly) {
  auto settings = ScriptableObject::CreateInstance<Settings>();
  // This name also belongs to a file in the folder. Neither hides the other; the requested type
  // decides which asset is returned.
  Resources::Register("texts/hello", settings);
  EXPECT_TRUE(Resources::Load<Settings>("texts/hello") == settings);
  EXPECT_EQ(Resources::Load<TextAsset>("texts/hello")->text(), "hello");
  // The name exists, but as a TextAsset; a type mismatch gives an unset handle.
  EXPECT_FALSE(Resources::Load<Settings>("data").isSet());
  EXPECT_TRUE(Object::FindObjectsOfType<Settings>().empty()) << "registered assets are not found as loaded objects";
  EXPECT_TRUE(Resources::Unregister("texts/hello"));
  // With the registration gone, the file of the same name is no Settings, so nothing is found.
  EXPECT_FALSE(Resources::Load<Settings>("texts/hello").isSet());
}

TEST_F(ResourcesTest, LoadersPerExtension) {
  auto log = engine::Debug::Record();
  Write("config.json", "{}");
  // The failed lookup is not remembered: the same name loads below once a loader for the extension
  // is set.
  EXPECT_FALSE(Resources::Load("config").isSet()) << "no loader for .json by default";
  int loads = 0;
  // `loads` is captured by reference, so this loader must not outlive the test body; it is
  // replaced further down.
  Resources::SetLoader(".json", [&loads](const std::string& file, const std::string& name) -> Ref<Object> {
    ++loads;
    EXPECT_EQ(fs::path(file).filename(), "config.json");
    auto s = std::make_shared<Settings>();
    // The engine passes the asset's name in, and this loader applies it to the object it creates.
    s->setName(name);
    s->level = 9;
    return Ref<Object>(s);
  });
  Ref<Settings> config = Resources::Load<Settings>("config");
  ASSERT_TRUE(config.exists());
  EXPECT_EQ(config->level, 9);
  EXPECT_EQ(config->name(), "config");
  Resources::Load<Settings>("config");
  // The second Load was answered from the cache, so the loader ran once for two requests.
  EXPECT_EQ(loads, 1);

  Write("broken.json", "");
  // Setting a loader for an extension that has one replaces it. An exception from a loader does
  // not reach the caller: Load returns an unset handle and the error is logged.
  Resources::SetLoader(".json", [](const std::string&, const std::string&) -> Ref<Object> {
    throw std::runtime_error("unreadable");
  });
  EXPECT_FALSE(Resources::Load("broken").isSet());
  // Recording began at the top of the test, so this also shows that the earlier lookup without a
  // loader logged nothing.
  EXPECT_THAT(log->lines(), ::testing::ElementsAre("[Exception] runtime_error: unreadable"));
  // A null loader switches the extension off, even one that is handled by default.
  Resources::SetLoader(".txt", nullptr);
  Resources::setRoot(root_.string());  // drops the cache
  EXPECT_FALSE(Resources::Load("texts/hello").isSet());
}

TEST_F(ResourcesTest, ScriptableObjectLifeAndCopies) {
  auto settings = ScriptableObject::CreateInstance<Settings>();
  settings->level = 4;
  settings->setName("global");
  // The copy is a separate object with the field values of the original, and its name gains
  // "(Clone)".
  Ref<Settings> copy = Object::Instantiate(settings);
  ASSERT_TRUE(copy.exists());
  EXPECT_FALSE(copy == settings);
  EXPECT_EQ(copy->level, 4);
  EXPECT_EQ(copy->name(), "global(Clone)");
  EXPECT_EQ(Object::FindObjectsOfType<Settings>().size(), 2u);

  // Destruction waits for the end of the frame, hence the step before the check.
  Object::Destroy(settings);
  engine::Player::Step();
  EXPECT_FALSE(settings.exists());
  // The first pair comes from CreateInstance, the second from Instantiate and the last from the
  // destroyed original. The copy is still alive and has sent nothing more.
  EXPECT_THAT(Journal::Take(),
              ::testing::ElementsAre("Settings.Awake", "Settings.OnEnable", "Settings.Awake", "Settings.OnEnable",
                                     "Settings.OnDisable", "Settings.OnDestroy"));
}

TEST_F(ResourcesTest, RegisteredGameObjectIsAPrefabOutsideTheScene) {
  auto enemy = engine::GameObject::Create("Enemy");
  auto gun = engine::GameObject::Create("Gun");
  gun->transform()->SetParent(enemy->transform());
  gun->AddComponent<ludomat::testing::Probe>();
  // Registering the root takes the whole hierarchy out of the scene. Gun, already awake, gets
  // OnDisable but no OnDestroy, because it lives on as part of the asset.
  Resources::Register("prefabs/Enemy", enemy);
  EXPECT_THAT(Journal::Take(), ::testing::ElementsAre("Gun.Awake", "Gun.OnEnable", "Gun.OnDisable"));
  EXPECT_FALSE(gun->activeInHierarchy());
  // The prefab is inactive only because it lies outside the scene. Its own flag stays true, which
  // lets a copy come up active.
  EXPECT_TRUE(gun->activeSelf());
  EXPECT_FALSE(engine::GameObject::Find("Gun").isSet());
  EXPECT_TRUE(Object::FindObjectsOfType<ludomat::testing::Probe>().empty());
  EXPECT_FALSE(enemy->scene().IsValid());

  Ref<engine::GameObject> prefab = Resources::Load<engine::GameObject>("prefabs/Enemy");
  ASSERT_TRUE(prefab == enemy);
  Ref<engine::GameObject> copy = Object::Instantiate(prefab);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(copy->scene(), engine::SceneManager::GetActiveScene());
  // The copy's child keeps the plain name "Gun" and wakes anew, although the prefab's Gun had
  // already been awake.
  EXPECT_THAT(Journal::Take(), ::testing::ElementsAre("Gun.Awake", "Gun.OnEnable"));
  engine::Player::Step();
  // A single set of messages shows that only the copy takes part in the frame; the prefab's probe
  // stays silent.
  EXPECT_THAT(Journal::Take(), ::testing::ElementsAre("Gun.Start", "Gun.Update", "Gun.LateUpdate"));

  engine::SceneManager::LoadScene("Next");
  engine::Player::Step();
  EXPECT_TRUE(enemy.exists()) << "scene loads leave assets alone";
  // The copy belonged to the scene that was replaced and went with it, while the prefab it was
  // made from remains.
  EXPECT_FALSE(copy.exists());
}

// Here the object is not registered as an asset, so surviving the load does not depend on
// Resources.
TEST_F(ResourcesTest, SceneLoadsDoNotDestroyScriptableObjects) {
  auto settings = ScriptableObject::CreateInstance<Settings>();
  engine::SceneManager::LoadScene("Next");
  engine::Player::Step();
  EXPECT_TRUE(settings.exists());
}

}  // namespace
