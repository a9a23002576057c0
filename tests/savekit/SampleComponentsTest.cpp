// The save kit's sample components: tag ids, the prefab manager's rules, the randomizer's
// steps, and the spawner's and scene saver's save and reload across a restart of the
// engine (the example scene examples/save_demo.scene.json run, saved at its quit, and
// loaded again into an equal scene).

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/player/Application.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "hosting/SceneFile.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Settings.h"
#include "savekit/samples/SaveDemoPrefabManager.h"
#include "savekit/samples/SaveDemoRandomizer.h"
#include "savekit/samples/SaveDemoSpawner.h"
#include "savekit/samples/UniqueIdTag.h"
#include "tests/savekit/SaveKitTest.h"

namespace ludomat::savekit::samples {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Ref;

// LUDOMAT_SOURCE_DIR wins when it is set. Otherwise the root is found from this source's own path:
// the first parent_path drops the file name, the next two climb out of savekit and tests.
std::string SourceFile(const std::string& relative) {
  const char* root = std::getenv("LUDOMAT_SOURCE_DIR");
  const fs::path base = root != nullptr ? fs::path(root) : fs::path(__FILE__).parent_path().parent_path().parent_path();
  return (base / relative).string();
}

// Two scene files' objects alike: the same keys and texts, numbers equal within float
// rounding (the engine normalises every rotation it is given, which can move a unit
// quaternion by an ulp).
void ExpectAlike(const nlohmann::json& a, const nlohmann::json& b, const std::string& where) {
  // Numbers are compared before the type check because the JSON library gives integers and floats
  // different types, so 1 and 1.0 would fail the ASSERT_EQ below.
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>(), y = b.get<double>();
    // The tolerance is absolute up to a magnitude of 1 and relative above it: 0.5 may be off by
    // 0.00001, 200 by 0.002.
    EXPECT_LE(std::fabs(x - y), 1e-5 * std::max(1.0, std::fabs(x))) << where << ": " << x << " vs " << y;
    return;
  }
  ASSERT_EQ(a.type(), b.type()) << where;
  if (a.is_object()) {
    // Equal sizes, together with each key of a being found in b, mean that neither side has a key
    // the other lacks.
    ASSERT_EQ(a.size(), b.size()) << where << "\n" << a.dump() << "\n" << b.dump();
    for (auto it = a.begin(); it != a.end(); ++it) {
      ASSERT_TRUE(b.contains(it.key())) << where << "." << it.key();
      // The path grows with the depth, as in scene.objects[2].name, so a failure names its place.
      // A fatal assertion in the nested call ends only that call; the siblings are still compared.
      ExpectAlike(it.value(), b.at(it.key()), where + "." + it.key());
    }
  } else if (a.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << where;
    for (std::size_t i = 0; i < a.size(); ++i) ExpectAlike(a[i], b[i], where + "[" + std::to_string(i) + "]");
  } else {
    EXPECT_EQ(a, b) << where;
  }
}

class SampleComponentsTest : public savekit::testing::SaveKitTest {
 protected:
  void SetUp() override {
    SaveKitTest::SetUp();
    std::random_device rd;
    // The random number gives each test a folder of its own, so saves left by another run are not
    // picked up.
    saves_ = fs::temp_directory_path() / ("ludomat-samples-" + std::to_string(rd()));
    fs::create_directories(saves_);
    PrepareEngine();
  }
  void TearDown() override {
    // The base fixture is torn down while the folder still exists. The error_code overload keeps a
    // failed removal from throwing.
    SaveKitTest::TearDown();
    std::error_code ec;
    fs::remove_all(saves_, ec);
  }
  // A clean engine whose save folder still holds what the last run saved.
  void RestartKeepingSaves() {
    Restart();
    // The settings are applied again after the restart with the same saves_, which is what carries
    // state from one run into the next.
    PrepareEngine();
  }
  void PrepareEngine() {
    SK7Platform::SetSaveFolder(saves_.string());
    engine::Resources::setRoot(SourceFile("examples/resources"));
    InstallSceneFileLoader([](const engine::SceneLoadRequest&) { return std::string(); });
    // Each frame counts as 0.1 s of game time whatever the real clock says, so the tests can turn
    // frame counts into seconds.
    engine::Time::setCaptureFramerate(10);
  }
  void LoadExample() { SceneFile::Load(SourceFile("examples/save_demo.scene.json"), engine::SceneManager::GetActiveScene()); }
  // The name goes into the JSON unescaped, so it must hold no quotes or backslashes. With tagged
  // set, the tag's prefabName equals the object's name; without it the prefab has no UniqueIdTag.
  static Ref<GameObject> Prefab(const std::string& name, bool tagged) {
    std::string text = R"({"$type": "Scene", "name": "P", "objects": [{"$id": 1, "name": ")" + name + "\"";
    if (tagged) text += R"(, "components": [{"$type": "Stowkeep.UniqueIdTag", "$id": 2, "prefabName": ")" + name + "\"}]";
    text += "}]}";
    return SceneFile::LoadPrefabText(text, name);
  }
  // A manager on a new object with those prefabs and no scene objects.
  Ref<SaveDemoPrefabManager> Manager(std::vector<Ref<GameObject>> prefabs) {
    const auto object = GameObject::Create("Manager");
    const auto manager = object->AddComponent<SaveDemoPrefabManager>();
    // The prefabs arrive after AddComponent has returned, so whatever the component does on being
    // added does not see them yet.
    manager->prefabs = std::move(prefabs);
    return manager;
  }
  static Ref<UniqueIdTag> Tagged(const std::string& name) {
    return GameObject::Create(name)->AddComponent<UniqueIdTag>();
  }

  fs::path saves_;
};

// A new tag takes the id after that of the last tag still registered. Removing C (2) leaves B (1)
// last, so D gets 2 again; removing A (0) leaves C last, so D gets 3.
TEST_F(SampleComponentsTest, TagIdsFollowTheLastRegisteredTag) {
  struct Case {
    int removed;
    int next;
  };
  for (const Case c : {Case{2, 2}, Case{0, 3}}) {
    SCOPED_TRACE("removing id " + std::to_string(c.removed));
    std::vector<Ref<UniqueIdTag>> tags = {Tagged("A"), Tagged("B"), Tagged("C")};
    EXPECT_EQ(tags[0]->id, 0);
    EXPECT_EQ(tags[1]->id, 1);
    EXPECT_EQ(tags[2]->id, 2);
    EXPECT_EQ(UniqueIdTag::FindTransformById(1), tags[1]->transform());
    // The removal must be immediate, since the lookup and the next id are checked without a frame
    // in between.
    engine::Object::DestroyImmediate(tags[static_cast<std::size_t>(c.removed)]->gameObject());
    EXPECT_FALSE(UniqueIdTag::FindTransformById(c.removed).exists());
    EXPECT_EQ(Tagged("D")->id, c.next);
    // Without the restart the first pass would leave A, B and D registered with ids 0, 1 and 2,
    // and the second pass's A would get 3 instead of 0.
    RestartKeepingSaves();
  }
}

TEST_F(SampleComponentsTest, ThePrefabManagerFindsTheLaterPrefabAndRefusesWhatItCannotServe) {
  const auto first = Prefab("Cube", true);
  const auto second = Prefab("Cube", true);
  Manager({first, second, Prefab("Bare", false)});
  EXPECT_EQ(SaveDemoPrefabManager::FindPrefab("Cube"), second);
  EXPECT_FALSE(SaveDemoPrefabManager::FindPrefab("Cone").exists());

  EXPECT_THROW(SaveDemoPrefabManager::Instantiate("Cone"), engine::rt::Exception);
  // This prefab is in the manager's list but has no UniqueIdTag, unlike Cone, which is not listed
  // at all.
  EXPECT_THROW(SaveDemoPrefabManager::Instantiate("Bare"), engine::rt::Exception);
  EXPECT_TRUE(SaveDemoPrefabManager::Instances().empty());

  const auto parent = SaveDemoPrefabManager::Instantiate("Cube", engine::Vector3(1, 2, 3), engine::Quaternion::identity());
  const auto child = SaveDemoPrefabManager::Instantiate("Cube");
  EXPECT_EQ(parent->transform()->position(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(parent->GetComponent<UniqueIdTag>()->prefabName, "Cube");
  child->transform()->setParent(parent->transform());
  // Having a tag is not enough: the stranger was not made by Instantiate, so it is no live
  // instance.
  EXPECT_THROW(SaveDemoPrefabManager::Destroy(Tagged("Stranger")->gameObject()), engine::rt::Exception);
  // A live instance goes with its children, which are live instances too.
  SaveDemoPrefabManager::Destroy(parent);
  EXPECT_TRUE(SaveDemoPrefabManager::Instances().empty());
  // The list is emptied at once, but the objects themselves are checked only after a frame has
  // run.
  Frames(1);
  EXPECT_FALSE(parent.exists());
  EXPECT_FALSE(child.exists());
}

TEST_F(SampleComponentsTest, TheRandomizerSpawnsUpToTenThenDestroysAndStepsEverySecondAfterThree) {
  Manager({Prefab("Cube", true), Prefab("Sphere", true)})->sceneObjects = {Tagged("Floor")->gameObject()};
  // Nine instances put the count one below the limit, so the first call spawns (9 to 10) and the
  // second destroys (10 to 9).
  for (int i = 0; i < 9; ++i) SaveDemoPrefabManager::Instantiate("Cube");
  SaveDemoRandomizer::SpawnOrDestroy();
  EXPECT_EQ(SaveDemoPrefabManager::Instances().size(), 10u);
  SaveDemoRandomizer::SpawnOrDestroy();
  EXPECT_EQ(SaveDemoPrefabManager::Instances().size(), 9u);

  // Re-parenting: the first instance under one of the others.
  SaveDemoRandomizer::Reparent();
  const auto& live = SaveDemoPrefabManager::Instances();
  const auto parent = live.front()->transform()->parent();
  ASSERT_TRUE(parent.exists());
  // The search starts at the second instance, so the parent has to be another live instance and
  // not the first one itself or a scene object.
  EXPECT_NE(std::find_if(live.begin() + 1, live.end(), [&](const auto& o) { return o->transform() == parent; }),
            live.end());
}

TEST_F(SampleComponentsTest, TheRandomizersCoroutinesWaitThreeSecondsThenStepEverySecond) {
  Manager({Prefab("Cube", true)})->sceneObjects = {Tagged("Floor")->gameObject()};
  GameObject::Create("Randomizer")->AddComponent<SaveDemoRandomizer>();
  const auto floor = GameObject::Find("Floor");
  // The checks fall 0.1 s to either side of a step, not on it, so they do not depend on which
  // frame a step due at exactly 3 s runs in.
  Frames(29);  // 2.9 s
  EXPECT_TRUE(SaveDemoPrefabManager::Instances().empty());
  EXPECT_EQ(floor->transform()->localScale(), engine::Vector3::one());
  Frames(2);  // 3.1 s
  EXPECT_EQ(SaveDemoPrefabManager::Instances().size(), 1u);
  EXPECT_NE(floor->transform()->localScale(), engine::Vector3::one());
  Frames(10);  // 4.1 s
  EXPECT_EQ(SaveDemoPrefabManager::Instances().size(), 2u);
}

TEST_F(SampleComponentsTest, TheSpawnerReloadsItsCopiesAndItsDeleteLeavesNothingToLoad) {
  // The scene lists only the spawner, so copies present after a reload can only have come from the
  // save.
  const char* scene = R"({"$type": "Scene", "name": "S", "objects": [{"$id": 1, "name": "Spawner",
    "components": [{"$type": "Stowkeep.SaveDemoSpawner", "$id": 2, "prefab": {"$asset": "savedemo/Crate"}}]}]})";
  LoadScene(scene);
  auto spawner = GameObject::Find("Spawner")->GetComponent<SaveDemoSpawner>();
  spawner->Spawn();
  spawner->Spawn();
  std::vector<engine::Vector3> positions;
  for (const auto& o : spawner->spawned) {
    positions.push_back(o->transform()->position());
    EXPECT_LE(o->transform()->position().magnitude(), 5.0f);
  }
  engine::Application::Quit();
  // The quit is only requested above; the file is looked for after one more frame.
  Frames(1);
  EXPECT_TRUE(SK7Api::Exists("spawner.sk7"));

  RestartKeepingSaves();
  LoadScene(scene);
  spawner = GameObject::Find("Spawner")->GetComponent<SaveDemoSpawner>();
  // This has to be fatal, because the loop below indexes both entries.
  ASSERT_EQ(spawner->spawned.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(spawner->spawned[i]->transform()->position(), positions[i]);
  spawner->DeleteAll();
  // The file is gone as soon as DeleteAll returns, while the copies are looked for only after a
  // frame.
  EXPECT_FALSE(SK7Api::Exists("spawner.sk7"));
  Frames(1);
  EXPECT_FALSE(GameObject::Find("Crate(Clone)").exists());

  RestartKeepingSaves();
  LoadScene(scene);
  EXPECT_TRUE(GameObject::Find("Spawner")->GetComponent<SaveDemoSpawner>()->spawned.empty());
}

// The scene is written out as JSON after the quit, then compared with the same example loaded over
// the saves in a restarted engine.
TEST_F(SampleComponentsTest, TheRandomizedExampleSceneComesBackEqualAfterARestart) {
  LoadExample();
  // The quitter quits after 16 s of play: 14 randomizer steps, so the instances reach ten
  // and then are destroyed and spawned in turn; the quit saves everything.
  Frames(160);
  ASSERT_TRUE(engine::Application::isQuitting());
  const nlohmann::json before = SceneFile::Write(engine::SceneManager::GetActiveScene());
  const auto& live = SaveDemoPrefabManager::Instances();
  // Ten steps bring the count to 10, then it alternates: 9, 10, 9, 10 after steps 11 to 14. The
  // bound of nine holds on either side of the last step.
  EXPECT_GE(live.size(), 9u);
  // This makes sure that the saved state includes a changed hierarchy, so the comparison below
  // also covers parents.
  ASSERT_TRUE(live.front()->transform()->parent().exists()) << "the first instance was re-parented";

  RestartKeepingSaves();
  LoadExample();
  // The first frame's starts remove the kit's initializer object, as in the first run.
  Frames(1);
  ExpectAlike(before, SceneFile::Write(engine::SceneManager::GetActiveScene()), "scene");
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(SampleComponentsTest, TheSceneSaverSavesWhenTheApplicationPausesNotWhenItResumes) {
  LoadExample();
  Frames(1);
  // The resume has to come first: once the pause has written the file, its absence could no longer
  // be checked.
  engine::Player::SendApplicationPause(false);
  EXPECT_FALSE(SK7Api::Exists("scene.sk7"));
  engine::Player::SendApplicationPause(true);
  EXPECT_TRUE(SK7Api::Exists("scene.sk7"));
  EXPECT_EQ(SK7Api::Load<std::int32_t>("scene.sk7?tag=sceneCount"), 3);
  // Only one frame, 0.1 s, has run, well short of the randomizer's first step at 3 s, so no
  // instances exist yet.
  EXPECT_EQ(SK7Api::Load<std::int32_t>("instances.sk7?tag=instanceCount"), 0);
}

}  // namespace
}  // namespace ludomat::savekit::samples
