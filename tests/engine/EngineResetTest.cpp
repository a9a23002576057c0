/*
 * Fills the engine with objects, coroutines, settings and hooks, calls Engine::Reset, and reads
 * the state back to show that it matches a fresh start. One test covers the scene: live objects
 * vanish at once, without disable or destroy messages. Another covers the static services, which
 * must answer with their start values again. Whatever the reset is meant to clear has to be set up
 * before the call.
 */
#include <memory>

#include <gmock/gmock.h>

#include "engine/player/CoroutineScheduler.h"
#include "engine/player/Debug.h"
#include "engine/player/Engine.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TagManager.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;

class EngineResetTest : public ludomat::testing::EngineTest {};

TEST_F(EngineResetTest, ResetTwiceIsHarmless) {
  engine::Engine::Reset();
  engine::Engine::Reset();
  SUCCEED();
}

// The counts are static because they are read after the instances are gone; a test that uses them
// has to zero them first.
class CountsMessages : public engine::MonoBehaviour {
 public:
  static inline int disables = 0;
  static inline int destroys = 0;
  void OnDisable() override { ++disables; }
  void OnDestroy() override { ++destroys; }
};

// Never finishes by itself, so a RunningCount of 0 after the reset means the coroutine was
// dropped, not that it ran out.
engine::IEnumeratorTask Forever() {
  for (;;) co_yield nullptr;
}

TEST_F(EngineResetTest, DestroysEverythingAtOnceWithoutMessages) {
  CountsMessages::disables = CountsMessages::destroys = 0;
  auto parent = GameObject::Create("parent");
  auto child = GameObject::Create("child");
  child->transform()->SetParent(parent->transform());
  auto behaviour = child->AddComponent<CountsMessages>();
  behaviour->StartCoroutine(Forever());
  engine::Object::Destroy(parent);  // pending: dropped by the reset
  engine::Player::Step();           // pending destroys ran: parent gone
  auto other = GameObject::Create("other");
  auto otherBehaviour = other->AddComponent<CountsMessages>();
  otherBehaviour->StartCoroutine(Forever());
  // Zeroed again so that anything counted during the step above is left out and only messages sent
  // by the reset itself would show.
  CountsMessages::disables = CountsMessages::destroys = 0;

  engine::Engine::Reset();

  EXPECT_FALSE(other.exists());
  // The reference still counts as set after its object is destroyed; only exists() turns false.
  EXPECT_TRUE(other.isSet());
  EXPECT_FALSE(otherBehaviour.exists());
  EXPECT_EQ(CountsMessages::disables, 0);
  EXPECT_EQ(CountsMessages::destroys, 0);
  EXPECT_EQ(engine::CoroutineScheduler::RunningCount(), 0u);
  EXPECT_EQ(engine::Player::liveBehaviourCount(), 0u);
  EXPECT_TRUE(engine::Object::FindObjectsOfType<GameObject>().empty());
  EXPECT_EQ(GameObject::Create("fresh")->GetInstanceID(), 1) << "ids start again";
}

TEST_F(EngineResetTest, ServicesReturnToTheirStartValues) {
  // Static, so the lambda can reach it without a capture. It keeps its value when the test is
  // repeated in one process, hence the assignment below.
  static int resets = 0;
  resets = 0;
  const int hook = engine::Engine::AddResetHook([] { ++resets; });
  engine::Time::setTimeScale(0.5f);
  engine::Player::Run(3);
  engine::TagManager::AddTag("Enemy");
  engine::Resources::Register("thing", GameObject::Create("asset"));
  engine::SceneManager::LoadScene("Other");
  engine::SceneManager::ProcessPendingLoads();
  int hookRuns = 0;
  engine::Player::AddHook(engine::PlayerPhase::Animation, [&hookRuns] { ++hookRuns; });
  auto sink = engine::Debug::Record();

  engine::Engine::Reset();

  EXPECT_EQ(resets, 1);
  // True means the hook was still registered: a reset runs its hooks but does not remove them.
  EXPECT_TRUE(engine::Engine::RemoveResetHook(hook));
  EXPECT_EQ(engine::Time::frameCount(), 0);
  EXPECT_EQ(engine::Time::time(), 0.0f);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(engine::TagManager::IsDefined("Enemy"));
  EXPECT_FALSE(engine::Resources::Load("thing").isSet());
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Untitled");
  engine::Debug::Log("unseen");
  EXPECT_TRUE(sink->entries().empty());
  engine::Player::Step();
  // Unlike the reset hook, a player hook is dropped; had it stayed, the step above would have
  // raised the count to 1.
  EXPECT_EQ(hookRuns, 0);
}

}  // namespace
