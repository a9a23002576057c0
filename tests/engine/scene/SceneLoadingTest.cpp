// Scenes over a build list: names, paths and indices, asynchronous loads over frames with
// their hold at 0.9, unloads, merges and moves, and the refusals of each.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/player/Debug.h"
#include "engine/player/Player.h"
#include "engine/player/YieldInstruction.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::Scene;
using engine::SceneManager;

// Drives the scene manager through its load queue and frame loop and checks what it reports about
// scenes at each point. The fixture gives it a build list of two entries and a loader that puts
// one root object in each scene, so a test can tell from a root's name which scenes are alive.
// Requests take effect when pending loads are processed or when the player steps a frame, so the
// tests step and then look again. Scene values taken earlier are kept as handles, and some checks
// depend on them turning invalid once their scene is gone.
class SceneLoadingTest : public ludomat::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Recording begins before the first load, so a check over the whole log covers the load of
    // Menu as well as the test's own calls.
    log = engine::Debug::Record();
    SceneManager::SetBuildList({{"Menu", "menu.scene.json"}, {"Level", "levels/level.scene.json"}});
    // Each scene gets one root object named after it.
    SceneManager::SetLoader([](const engine::SceneLoadRequest& request, Scene scene) {
      GameObject::CreateInScene(request.name + "Root", scene.handle());
      return true;
    });
    // LoadScene only queues the request. Processing it by hand loads Menu without running a frame,
    // so each test starts at its own first frame with Menu active.
    SceneManager::LoadScene(0);
    SceneManager::ProcessPendingLoads();
  }
  std::shared_ptr<engine::RecordingLogSink> log;
};

TEST_F(SceneLoadingTest, NamesPathsAndIndicesOfTheBuildList) {
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
  for (const char* name : {"Level", "levels/level.scene.json", "levels/level"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(SceneManager::BuildIndexOf(name), 1);
  }
  // The match is case-sensitive and takes no bare file name: "level" is neither the name "Level"
  // nor the path "levels/level".
  EXPECT_EQ(SceneManager::BuildIndexOf("level"), -1);
  EXPECT_TRUE(SceneManager::CanLoad("Menu"));
  EXPECT_FALSE(SceneManager::CanLoad("Nowhere"));
  // Two entries have the indices 0 and 1, so 2 is the first one out of range.
  EXPECT_FALSE(SceneManager::CanLoad(2));

  SceneManager::LoadScene("levels/level", LoadSceneMode::Additive);
  engine::Player::Step();
  const Scene level = SceneManager::GetSceneByPath("levels/level.scene.json");
  ASSERT_TRUE(level.IsValid());
  EXPECT_EQ(level.name(), "Level");
  EXPECT_EQ(level.buildIndex(), 1);
  EXPECT_EQ(SceneManager::GetSceneByName("levels/level"), level);
  // A failed lookup gives a default Scene, which stands for no scene.
  EXPECT_EQ(SceneManager::GetSceneByPath("level"), Scene());
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
}

TEST_F(SceneLoadingTest, AnAsynchronousLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
  auto op = SceneManager::LoadSceneAsync("Level");
  ASSERT_TRUE(op);
  op->setAllowSceneActivation(false);
  std::vector<float> progress;
  for (int frame = 0; frame < 5; ++frame) {
    engine::Player::Step();
    progress.push_back(op->progress());
  }
  // Progress grows by 0.3 a frame, reaches 0.9 in the third and stays there in the fourth and
  // fifth. ElementsAre compares the floats exactly, without a tolerance.
  EXPECT_THAT(progress, ::testing::ElementsAre(0.3f, 0.6f, 0.9f, 0.9f, 0.9f));
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");

  // The load is already waiting at 0.9, so a single step finishes it. It is a single-mode load,
  // which is why MenuRoot goes away with it.
  op->setAllowSceneActivation(true);
  engine::Player::Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
  EXPECT_FALSE(GameObject::Find("MenuRoot"));
  EXPECT_TRUE(GameObject::Find("LevelRoot"));
}

TEST_F(SceneLoadingTest, AnAllowedLoadIsDoneAtTheStartOfItsThirdFrame) {
  auto op = SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
  engine::Player::Step();
  engine::Player::Step();
  EXPECT_FALSE(op->isDone());
  engine::Player::Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::sceneCount(), 2);
}

TEST_F(SceneLoadingTest, LaterRequestsWaitBehindAHeldActivation) {
  auto held = SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
  held->setAllowSceneActivation(false);
  SceneManager::LoadScene("Menu", LoadSceneMode::Additive);
  // Four frames are more than the three a load needs, so only the hold can keep the count at 1.
  // The plain LoadScene of Menu waits too, because requests finish in order.
  for (int i = 0; i < 4; ++i) engine::Player::Step();
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  held->setAllowSceneActivation(true);
  engine::Player::Step();
  // One frame finishes both: the first Menu, Level and the second Menu make 3.
  EXPECT_EQ(SceneManager::sceneCount(), 3);
}

TEST_F(SceneLoadingTest, UnloadsAreCarriedOutAtTheStartOfTheNextFrame) {
  SceneManager::LoadScene("Level", LoadSceneMode::Additive);
  engine::Player::Step();
  const Scene menu = SceneManager::GetSceneByName("Menu");
  std::vector<std::string> notes;
  SceneManager::sceneUnloaded().Add(engine::SubscriberKey::Tagged(this), [&](Scene s) {
    // The handle can still be compared inside the callback; a match is written as "1".
    notes.push_back("unloaded " + std::to_string(s.handle() == menu.handle()));
  });
  SceneManager::activeSceneChanged().Add(engine::SubscriberKey::Tagged(this),
                                         [&](Scene, Scene to) { notes.push_back("active " + to.name()); });

  auto op = SceneManager::UnloadSceneAsync(menu);
  ASSERT_TRUE(op);
  EXPECT_TRUE(menu.isLoaded()) << "nothing happens inside the caller's hook";
  engine::Player::Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(menu.IsValid());
  EXPECT_FALSE(GameObject::Find("MenuRoot"));
  // Menu was the active scene, so Level takes over, and only after the unload has been announced.
  EXPECT_THAT(notes, ::testing::ElementsAre("unloaded 1", "active Level"));
}

TEST_F(SceneLoadingTest, RefusedUnloadsChangeNothing) {
  // The last loaded scene, a scene that is not loaded, the DontDestroyOnLoad scene.
  EXPECT_FALSE(SceneManager::UnloadScene(SceneManager::GetActiveScene()));
  EXPECT_FALSE(SceneManager::UnloadScene("Level"));
  EXPECT_FALSE(SceneManager::UnloadSceneAsync(SceneManager::DontDestroyOnLoadScene()));
  // Unloads run at the start of a frame, so a wrongly accepted one would show only after this
  // step.
  engine::Player::Step();
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_THAT(log->lines(), ::testing::Each(::testing::StartsWith("[Error] ")));
}

TEST_F(SceneLoadingTest, MergeMovesEveryRootAndUnloadsTheSource) {
  SceneManager::LoadScene("Level", LoadSceneMode::Additive);
  engine::Player::Step();
  const Scene menu = SceneManager::GetSceneByName("Menu");
  const Scene level = SceneManager::GetSceneByName("Level");
  // Unlike a load or an asynchronous unload, a merge takes effect at once, with no step in
  // between.
  EXPECT_TRUE(SceneManager::MergeScenes(menu, level));
  EXPECT_FALSE(menu.IsValid());
  EXPECT_EQ(level.rootCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene(), level) << "the active source hands over to the destination";

  struct Refusal {
    const char* name;
    Scene source, destination;
  };
  // By now menu is a handle to a scene that the merge has unloaded, which makes it the "source
  // gone" case.
  for (const Refusal& r : {Refusal{"same scene", level, level}, Refusal{"source gone", menu, level},
                           Refusal{"DontDestroyOnLoad", SceneManager::DontDestroyOnLoadScene(), level}}) {
    SCOPED_TRACE(r.name);
    EXPECT_FALSE(SceneManager::MergeScenes(r.source, r.destination));
  }
  EXPECT_EQ(level.rootCount(), 2);
}

TEST_F(SceneLoadingTest, OnlyRootObjectsMoveToLoadedScenes) {
  SceneManager::LoadScene("Level", LoadSceneMode::Additive);
  engine::Player::Step();
  const Scene level = SceneManager::GetSceneByName("Level");
  auto root = GameObject::Find("MenuRoot");
  // Additive loading left Menu active, so the child is created there, in the same scene as its
  // future parent.
  auto child = GameObject::Create("child");
  child->transform()->SetParent(root->transform());

  // The child has a parent and is refused on its own; it changes scene only when its root is moved
  // below.
  EXPECT_FALSE(SceneManager::MoveGameObjectToScene(child, level));
  EXPECT_FALSE(SceneManager::MoveGameObjectToScene(root, Scene()));
  EXPECT_TRUE(SceneManager::MoveGameObjectToScene(root, level));
  EXPECT_EQ(root->scene(), level);
  EXPECT_EQ(child->scene(), level);
}

}  // namespace
