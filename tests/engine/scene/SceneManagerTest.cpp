// Scenes: the scene-loaded subscription rule, what a single-mode load keeps and
// destroys, and the order of the load's notifications.

#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/player/Debug.h"
#include "engine/player/Player.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/ScriptableObject.h"
#include "engine/scene/Transform.h"
#include "tests/engine/scene/Probe.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::Object;
using engine::Scene;
using engine::SceneManager;
using ludomat::testing::Journal;
using ludomat::testing::Probe;

// Checks who is told about a scene load, in what order, and what survives it. Components and event
// callbacks write short notes into one shared journal, so a test can compare a whole load, from
// the teardown of the old scene to the first updates in the new one, as a single list. LoadScene
// only queues a request, which is carried out by ProcessPendingLoads or by the next player step; a
// test must do one of these before it looks at the result. The subscription rules are
// table-driven: a row adds and removes listeners, one load follows, and the calls are counted.
class Data : public engine::ScriptableObject {};

class SceneManagerTest : public ludomat::testing::EngineTest {
 protected:
  // The journal is shared by all tests in the program, so it is emptied on both sides of each one;
  // otherwise notes from one test would turn up in the next one's list.
  void SetUp() override {
    EngineTest::SetUp();
    Journal::Clear();
  }
  void TearDown() override {
    Journal::Clear();
    EngineTest::TearDown();
  }
};

// A subscriber is identified by the target's address and the method together, so two Listener
// objects with the same method count as two subscribers.
struct Listener {
  int calls = 0;
  void OnSceneLoaded(Scene, LoadSceneMode) { ++calls; }
};

struct SubscriptionCase {
  const char* name;
  std::vector<std::string> operations;  // "+A" subscribes A, "-A" unsubscribes it
  // The calls expected from exactly one load, which equals the number of subscriptions left after
  // the operations.
  int callsA;
  int callsB;
};

// GoogleTest finds this by argument type and prints the case name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const SubscriptionCase& c, std::ostream* os) { *os << c.name; }

class SubscriptionTest : public SceneManagerTest, public ::testing::WithParamInterface<SubscriptionCase> {};

TEST_P(SubscriptionTest, CallsEachSubscriptionOnce) {
  Listener a, b;
  auto& loaded = SceneManager::sceneLoaded();
  for (const std::string& op : GetParam().operations) {
    // The second character picks the target, and anything other than 'A' means b.
    Listener* who = op[1] == 'A' ? &a : &b;
    if (op[0] == '+')
      loaded.Add(who, &Listener::OnSceneLoaded);
    else
      loaded.Remove(who, &Listener::OnSceneLoaded);
  }
  SceneManager::LoadScene("Next");
  engine::Player::Step();
  EXPECT_EQ(a.calls, GetParam().callsA);
  EXPECT_EQ(b.calls, GetParam().callsB);
}

// A removal takes away one matching subscription at most: "+A", "+A", "-A" leaves 2 - 1 = 1 call.
// A removal that finds nothing is not remembered, so "-A", "+A" still gives 1 call, not 0. The
// names become parts of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rules, SubscriptionTest,
    ::testing::Values(SubscriptionCase{"Once", {"+A"}, 1, 0}, SubscriptionCase{"Twice", {"+A", "+A"}, 2, 0},
                      SubscriptionCase{"AddRemove", {"+A", "-A"}, 0, 0},
                      SubscriptionCase{"RemoveThenAddLeavesOne", {"-A", "+A"}, 1, 0},
                      SubscriptionCase{"RemoveThenAddAfterAnAdd", {"+A", "-A", "+A"}, 1, 0},
                      SubscriptionCase{"RemoveTakesOneOfTwo", {"+A", "+A", "-A"}, 1, 0},
                      SubscriptionCase{"RemoveWithoutAdd", {"-A"}, 0, 0},
                      SubscriptionCase{"OthersStay", {"+A", "+B", "-A"}, 0, 1},
                      SubscriptionCase{"SameMethodOtherTarget", {"+B", "-A", "+A", "-B"}, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneManagerTest, DifferentMethodsOfOneTargetAreDifferentSubscribers) {
  struct Two {
    int first = 0, second = 0;
    void First(Scene, LoadSceneMode) { ++first; }
    void Second(Scene, LoadSceneMode) { ++second; }
  } two;
  auto& loaded = SceneManager::sceneLoaded();
  loaded.Add(&two, &Two::First);
  loaded.Add(&two, &Two::Second);
  EXPECT_TRUE(loaded.Remove(&two, &Two::First));
  // Remove reports whether it found a subscription; the first call already took the only one for
  // this method.
  EXPECT_FALSE(loaded.Remove(&two, &Two::First));
  SceneManager::LoadScene("Next");
  SceneManager::ProcessPendingLoads();
  EXPECT_EQ(two.first, 0);
  EXPECT_EQ(two.second, 1);
}

TEST_F(SceneManagerTest, SingleLoadDestroysTheOldSceneButKeepsDontDestroyOnLoad) {
  auto stays = GameObject::Create("stays");
  stays->AddComponent<Probe>();
  // This moves the object out of the active scene into the one named DontDestroyOnLoad, which a
  // single-mode load leaves alone.
  Object::DontDestroyOnLoad(stays);
  auto goes = GameObject::Create("goes");
  goes->AddComponent<Probe>();
  // The child carries no Probe, so its destruction leaves no note in the list below; it is checked
  // through exists() instead.
  auto child = GameObject::Create("child");
  child->transform()->SetParent(goes->transform());
  auto data = engine::ScriptableObject::CreateInstance<Data>();
  const Scene first = SceneManager::GetActiveScene();

  auto& sm = SceneManager::sceneUnloaded();
  // A lambda has no target and method to identify it, so the subscription is given a key built
  // from the test object.
  sm.Add(engine::SubscriberKey::Tagged(this), [](Scene s) { Journal::Note("unloaded " + s.name()); });
  SceneManager::activeSceneChanged().Add(engine::SubscriberKey::Tagged(this), [](Scene from, Scene to) {
    // The old scene is already gone when this runs, so its name is read only if the handle is
    // still valid.
    Journal::Note("active " + (from.IsValid() ? from.name() : std::string("(unloaded)")) + " -> " + to.name());
  });
  SceneManager::sceneLoaded().Add(engine::SubscriberKey::Tagged(this), [](Scene s, LoadSceneMode) {
    Journal::Note("loaded " + s.name() + " roots " + std::to_string(s.rootCount()));
  });
  SceneManager::SetLoader([](const engine::SceneLoadRequest& request, Scene) {
    Journal::Note("loader " + request.name);
    // Create puts the object in the active scene. The new scene is made active before the loader
    // runs, so "fresh" becomes its one root.
    GameObject::Create("fresh")->AddComponent<Probe>();
    return true;
  });
  // Throws away the notes that the probes wrote while being created, so the list below starts with
  // the load itself.
  Journal::Take();

  SceneManager::LoadScene("Level2");
  EXPECT_THAT(Journal::lines(), ::testing::IsEmpty()) << "a load only records the request";
  ASSERT_EQ(SceneManager::pendingLoads().size(), 1u);
  engine::Player::Step();

  // The old scene is torn down and announced first, then the new one becomes active and is filled
  // by the loader. OnLevelWasLoaded goes to the kept object before the new one, and sceneLoaded
  // comes after both. Only then does the frame go on: "stays" has not lived through a frame yet,
  // so its Start comes here too, next to that of "fresh". No build list is set in this test, and
  // the index passed is -1.
  EXPECT_THAT(Journal::Take(),
              ::testing::ElementsAre("goes.OnDisable", "goes.OnDestroy", "unloaded Untitled",
                                     "active (unloaded) -> Level2", "loader Level2", "fresh.Awake", "fresh.OnEnable",
                                     "stays.OnLevelWasLoaded(-1)", "fresh.OnLevelWasLoaded(-1)",
                                     "loaded Level2 roots 1", "stays.Start", "fresh.Start", "stays.Update",
                                     "fresh.Update", "stays.LateUpdate", "fresh.LateUpdate"));
  EXPECT_TRUE(stays.exists());
  EXPECT_FALSE(goes.exists());
  EXPECT_FALSE(child.exists());
  // A ScriptableObject belongs to no scene, so unloading one does not destroy it.
  EXPECT_TRUE(data.exists());
  EXPECT_FALSE(first.IsValid());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level2");
  EXPECT_EQ(stays->scene().name(), "DontDestroyOnLoad");
  // The DontDestroyOnLoad scene holds "stays" but is not counted.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheActiveScene) {
  auto old = GameObject::Create("old");
  SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
  SceneManager::ProcessPendingLoads();
  EXPECT_TRUE(old.exists());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_TRUE(SceneManager::GetSceneByName("Extra").isLoaded());
  EXPECT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Extra")));
  // New objects go to whichever scene is active at that moment.
  EXPECT_EQ(GameObject::Create("new")->scene().name(), "Extra");
}

TEST_F(SceneManagerTest, BuildListDecidesWhatCanBeLoaded) {
  auto log = engine::Debug::Record();
  SceneManager::SetBuildScenes({"Menu", "Game"});
  SceneManager::LoadScene("Missing");
  // With two entries the valid indices are 0 and 1, so 2 and -1 fall just outside on either side.
  // Each refusal logs one error and queues nothing.
  SceneManager::LoadScene(2);
  SceneManager::LoadScene(-1);
  EXPECT_TRUE(SceneManager::pendingLoads().empty());
  EXPECT_EQ(log->count(engine::LogType::Error), 3u);

  SceneManager::LoadScene(1);
  SceneManager::LoadScene("Menu");
  ASSERT_EQ(SceneManager::pendingLoads().size(), 2u);
  // A request by index gets its name from the build list, and a request by name gets its index, so
  // both forms are complete in the queue.
  EXPECT_EQ(SceneManager::pendingLoads()[0].name, "Game");
  EXPECT_EQ(SceneManager::pendingLoads()[1].buildIndex, 0);
  SceneManager::ProcessPendingLoads();
  // Both requests run in the order they were made. Each is a single-mode load, so Menu replaces
  // Game.
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
}

TEST_F(SceneManagerTest, FailingLoaderIsLoggedAndLeavesAnEmptyScene) {
  auto log = engine::Debug::Record();
  // The exception must not leave ProcessPendingLoads. It is logged with its type and text, a
  // second line names the scene, and the new scene stays active with no roots.
  SceneManager::SetLoader([](const engine::SceneLoadRequest&, Scene) -> bool { throw std::runtime_error("bad file"); });
  SceneManager::LoadScene("Broken");
  SceneManager::ProcessPendingLoads();
  EXPECT_THAT(log->lines(), ::testing::ElementsAre("[Exception] runtime_error: bad file",
                                                   "[Error] Scene 'Broken' couldn't be loaded."));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Broken");
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

TEST_F(SceneManagerTest, DontDestroyOnLoadNeedsARootObject) {
  auto log = engine::Debug::Record();
  auto root = GameObject::Create("root");
  auto child = GameObject::Create("child");
  child->transform()->SetParent(root->transform());
  // The child is not a root, so this call only warns; the child moves later, together with its
  // root.
  Object::DontDestroyOnLoad(child);
  EXPECT_EQ(log->count(engine::LogType::Warning), 1u);
  Object::DontDestroyOnLoad(root->transform());  // through a component
  EXPECT_EQ(child->scene().name(), "DontDestroyOnLoad");
  // A child placed under a kept object joins its scene.
  auto late = GameObject::Create("late");
  late->transform()->SetParent(root->transform());
  EXPECT_EQ(late->scene(), root->scene());
  SceneManager::LoadScene("Next");
  SceneManager::ProcessPendingLoads();
  EXPECT_TRUE(late.exists());
}

TEST_F(SceneManagerTest, RootObjectsOfAScene) {
  auto a = GameObject::Create("a");
  auto b = GameObject::Create("b");
  GameObject::Create("c")->transform()->SetParent(a->transform());
  // An inactive root still counts as a root, while "c" is left out because it has a parent. The
  // roots come in creation order.
  b->SetActive(false);
  const auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_TRUE(roots[0] == a);
  EXPECT_TRUE(roots[1] == b);
}

}  // namespace
