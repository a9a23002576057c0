// The animator relays and LudomatAnimatorProxy against the running Animator.

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "actions/presentation/AnimatorProxies.h"
#include "core/Fsm.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/player/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {
namespace {

// Idle -> Run (user name "Sprint") on Go, blending 4 frames at 32 frames a second.
constexpr const char* kController = R"({
  "parameters": [{"name": "Go", "type": "Bool"}],
  "layers": [{"name": "Base", "states": [
    {"name": "Idle", "transitions": [{"to": "Run", "name": "Sprint", "duration": 0.125,
                                      "conditions": [{"parameter": "Go"}]}]},
    {"name": "Run"}]}]})";

class AnimatorProxiesTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    engine::Application::setTargetFrameRate(32);
    engine::Resources::Register("Runner", engine::Ref<engine::Object>(std::shared_ptr<engine::Object>(
                                              engine::RuntimeAnimatorController::Read(kController, "Runner"))));
  }
  // Mirror's states are named by `states`; the proxy follows layer 0.
  void Load(const std::string& states, bool follow = true) {
    LoadScene(R"({"$type": "Scene", "name": "Test", "objects": [{"name": "Hero", "components": [
      {"$type": "UnityEngine.Animator", "controller": {"$asset": "Runner"}},
      {"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm": {"Name": "Mirror", "StartState": "Start",
        "States": [{"Name": "Start"}, )" + states + R"(]}},
      {"$type": "Ludomat.LudomatAnimatorProxy", "machine": {"$ref": 2}, "followEnabled": )" +
              std::string(follow ? "true" : "false") + "}]}]}");
  }
  engine::Animator& Animator() { return *engine::GameObject::Find("Hero")->GetComponent<engine::Animator>(); }
};

TEST_F(AnimatorProxiesTest, TheMachineFollowsTheLayerStateOnce) {
  Load(R"({"Name": "Idle"}, {"Name": "Base.Run"})");
  Frames(2);
  // Idle became the current state in the first evaluation; the next update switched.
  EXPECT_EQ(ActiveState("Hero"), "Idle");
  Animator().SetBool("Go", true);
  Frames(6);
  EXPECT_EQ(ActiveState("Hero"), "Base.Run");
  // Put back by hand, the machine is not switched again while the animator stays in Run.
  MachineOf("Hero").SwitchState(MachineOf("Hero").GetState("Idle"));
  Frames(3);
  EXPECT_EQ(ActiveState("Hero"), "Idle");
}

TEST_F(AnimatorProxiesTest, ATransitionByUserNameSwitchesWhenItStarts) {
  Load(R"({"Name": "Sprint"}, {"Name": "Run"})");
  Frames(1);
  Animator().SetBool("Go", true);
  Frames(2);
  EXPECT_TRUE(Animator().IsInTransition(0));
  EXPECT_EQ(ActiveState("Hero"), "Sprint");
  Frames(5);
  // Then Run becomes the current state: the machine follows it.
  EXPECT_EQ(ActiveState("Hero"), "Run");
}

TEST_F(AnimatorProxiesTest, FollowDisabledNeverSwitches) {
  Load(R"({"Name": "Idle"}, {"Name": "Run"})", false);
  Animator().SetBool("Go", true);
  Frames(8);
  EXPECT_EQ(ActiveState("Hero"), "Start");
}

TEST_F(AnimatorProxiesTest, RelaysCallTheirSubscribersInOrder) {
  actions::RelayList<int> relay;
  std::vector<std::string> calls;
  int a = 0, b = 0;
  relay.Subscribe(engine::SubscriberKey::Tagged(&a), [&](int layer) { calls.push_back("a" + std::to_string(layer)); });
  relay.Subscribe(engine::SubscriberKey::Tagged(&b), [&](int layer) {
    calls.push_back("b" + std::to_string(layer));
    // Changes during a call apply from the next one.
    relay.Unsubscribe(engine::SubscriberKey::Tagged(&a));
  });
  relay.Call(1);
  relay.Call(2);
  relay.Unsubscribe(engine::SubscriberKey::Tagged(&a));  // none left: nothing happens
  EXPECT_THAT(calls, ::testing::ElementsAre("a1", "b1", "b2"));
  EXPECT_EQ(relay.Count(), 1u);
}


// AnimatorFollow: a character walking by root motion (2 m/s forward) towards a goal, with
// or without a move relay; the machine leaves and re-enters the follow state on events.
constexpr const char* kWalker = R"({
  "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Direction", "type": "Float"}],
  "layers": [{"name": "Base", "states": [{"name": "Walk", "rootVelocity": [0, 0, 2]}]}]})";

class AnimatorFollowTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    engine::Application::setTargetFrameRate(32);
    engine::Resources::Register("Walker", engine::Ref<engine::Object>(std::shared_ptr<engine::Object>(
                                              engine::RuntimeAnimatorController::Read(kWalker, "Walker"))));
  }
  void Load(float goalZ, bool relay, bool applyRootMotion = false) {
    LoadScene(R"({"$type": "Scene", "name": "Test", "objects": [
      {"$id": 10, "name": "Goal", "position": [0, 0, )" + std::to_string(goalZ) + R"(]},
      {"name": "Hero", "components": [
        {"$type": "UnityEngine.Animator", "controller": {"$asset": "Walker"}, "applyRootMotion": )" +
              std::string(applyRootMotion ? "true" : "false") + R"(},
        {"$type": "UnityEngine.CharacterController"},)" +
              std::string(relay ? R"({"$type": "Ludomat.LudomatAnimatorMoveProxy"},)" : "") + R"(
        {"$type": "Ludomat.LudomatFSM", "fsm": {"Name": "Follower", "StartState": "Follow",
          "Events": ["REST", "GO"],
          "States": [
            {"Name": "Follow", "Transitions": [{"FsmEvent": "REST", "ToState": "Rest"}],
             "Actions": [{"$type": "Ludomat.Actions.AnimatorFollow", "target": {"$ref": 10},
                          "speedDampTime": 0, "directionDampTime": 0}]},
            {"Name": "Rest", "Transitions": [{"FsmEvent": "GO", "ToState": "Follow"}]}]}}]}]})");
  }
  engine::GameObject& Hero() { return *engine::GameObject::Find("Hero"); }
  engine::Animator& Animator() { return *Hero().GetComponent<engine::Animator>(); }
  float HeroZ() { return Hero().transformPtr()->position().z; }
};

TEST_F(AnimatorFollowTest, WithoutARelayTheUpdateMovesTheCharacterByRootMotion) {
  Load(50.0f, false);
  Frames(2);
  const float start = HeroZ();
  Frames(16);
  // 16 frames at 2 m/s, times the animator's speed in [0.6, 1.4]: once per frame.
  EXPECT_GT(HeroZ() - start, 0.55f);
  EXPECT_LT(HeroZ() - start, 1.45f);
  EXPECT_FLOAT_EQ(Animator().GetFloat("Speed"), 1.0f);
  EXPECT_NEAR(Animator().GetFloat("Direction"), 0.0f, 1e-5f);  // straight ahead: no turn
}

TEST_F(AnimatorFollowTest, WithARelayOnlyItsCallbackMovesTheCharacter) {
  // With root motion on too: the relay handles the move message, so the Animator leaves
  // the transform to it and the character moves once.
  for (const bool rootMotion : {false, true}) {
    SCOPED_TRACE(rootMotion);
    Load(50.0f, true, rootMotion);
    Frames(2);
    const float start = HeroZ();
    Frames(16);
    // 16 frames at 2 m/s times the animator's speed: moved in the relay's callback only.
    EXPECT_NEAR(HeroZ() - start, Animator().speed(), 0.02f);
    TearDown();
    SetUp();
  }
}

TEST_F(AnimatorFollowTest, TheMoveHandlerMovesTheCharacterAlsoWithoutATarget) {
  Load(50.0f, true);
  Frames(2);
  engine::Object::DestroyImmediate(engine::GameObject::Find("Goal"));
  const float start = HeroZ();
  Frames(16);
  EXPECT_NEAR(HeroZ() - start, Animator().speed(), 0.02f);
}

TEST_F(AnimatorFollowTest, WithinTheMinimumDistanceTheSpeedFalls) {
  Load(0.5f, false);
  Animator().SetFloat("Speed", 1.0f);
  Frames(3);
  EXPECT_NEAR(Animator().GetFloat("Speed"), 0.0f, 1e-6f);
}

TEST_F(AnimatorFollowTest, AGoalStraightBehindTurnsAtFullRate) {
  Load(-10.0f, false);
  Frames(3);
  const float direction = Animator().GetFloat("Direction");
  EXPECT_TRUE(direction == 1.0f || direction == -1.0f) << direction;
}

TEST_F(AnimatorFollowTest, TheRelayHoldsTheFollowerExactlyWhileItsStateIsActive) {
  Load(50.0f, true);
  Frames(1);
  auto relay = Hero().GetComponent<actions::LudomatAnimatorMoveProxy>();
  EXPECT_EQ(relay->OnAnimatorMoveEvent.Count(), 1u);
  MachineOf("Hero").Event("REST");
  Frames(1);
  EXPECT_EQ(relay->OnAnimatorMoveEvent.Count(), 0u);
  const float resting = HeroZ();
  Frames(4);
  EXPECT_FLOAT_EQ(HeroZ(), resting);
  MachineOf("Hero").Event("GO");
  Frames(1);
  EXPECT_EQ(relay->OnAnimatorMoveEvent.Count(), 1u);
}

}  // namespace
}  // namespace ludomat::testing
