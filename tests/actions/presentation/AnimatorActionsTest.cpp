// The Animator actions in running machines, against the running Animator on the
// 32-frames-a-second clock. The Hero object carries the Animator (controller "Hero"), a
// humanoid map of a few child bones, and the machine under test.

#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "actions/ActionLibrary.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/Member.h"
#include "actions/presentation/AnimatorActions.h"
#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/ai/NavMeshAgent.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/player/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {
namespace {

using engine::Vector3;

// Idle -> Run when Speed > 0.5 (2 frames); Run moves 2 m/s; Wave on its own layer with
// the IK pass.
constexpr const char* kHero = R"({
  "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Jump", "type": "Trigger"},
                 {"name": "Count", "type": "Int"}, {"name": "Lean", "type": "Float"}],
  "layers": [
    {"name": "Base", "states": [
       {"name": "Idle", "tag": "Calm",
        "transitions": [{"to": "Run", "duration": 0.0625, "conditions": [{"parameter": "Speed", "threshold": 0.5}]}]},
       {"name": "Run", "length": 0.5, "rootVelocity": [0, 0, 2],
        "curves": [{"parameter": "Lean", "keys": [[0, 0], [1, 1]]}]}]},
    {"name": "Arms", "ikPass": true, "states": [{"name": "Wave"}]}]})";

// Fixture for the tests that need a running machine. A test calls Load, may then change the
// Animator or the variables by hand, and steps the clock with Frames. A test that needs a second
// scene calls Restart, Prepare and Load in that order.
class AnimatorActionsTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    Prepare();
  }
  // The test actions, the clock and the controller asset, also after a Restart.
  void Prepare() {
    // Prepare must run before Load, because the scene text names the controller as the asset
    // "Hero", which is registered here. At 32 frames a second a frame lasts 0.03125 s, a power of
    // two that float holds exactly, so the tests can expect sums of whole frames such as 4/32.
    InstallKitModulesWithTestActions();
    engine::Application::setTargetFrameRate(32);
    engine::Resources::Register("Hero", engine::Ref<engine::Object>(std::shared_ptr<engine::Object>(
                                            engine::RuntimeAnimatorController::Read(kHero, "Hero"))));
  }

  // Hero with the Animator and one machine whose state Test holds the actions (after
  // RecordEvents with `record`); FINISHED goes to Done, MATCH to Matched. Variables:
  // float f, int i, bool b, string s, vector v, quaternion q, object o (the Target).
  void Load(const std::string& actions, bool record = false, const std::string& extra = "",
            const std::string& doneActions = "") {
    // The pieces are spliced in as raw JSON. `extra` stands between two components and so must end
    // with its own comma, while `actions` and `doneActions` must not. The human bones are matched
    // by place: the empty strings keep Hips at slot 0, the feet at 5 and 6, Head at 10 and
    // LeftHand at 17.
    LoadScene(R"({"$type": "Scene", "name": "Test", "objects": [
      {"$id": 1, "name": "Hero", "components": [
        {"$type": "UnityEngine.Animator", "controller": {"$asset": "Hero"},
         "humanBones": ["Hips", "", "", "", "", "Hips/LeftFoot", "Hips/RightFoot", "", "", "", "Hips/Head",
                        "", "", "", "", "", "", "Hips/LeftHand"]},)" +
              extra + R"(
        {"$type": "Ludomat.LudomatFSM", "fsm":
        {"Name": "Test", "StartState": "Test",
         "Variables": {"FloatVariables": [{"Name": "f"}, {"Name": "g"}], "IntVariables": [{"Name": "i"}],
                       "BoolVariables": [{"Name": "b"}], "StringVariables": [{"Name": "s"}],
                       "Vector3Variables": [{"Name": "v"}], "QuaternionVariables": [{"Name": "q"}],
                       "GameObjectVariables": [{"Name": "o", "Value": {"$ref": 10}}]},
         "States": [{"Name": "Test", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Done"},
                                                     {"FsmEvent": "MATCH", "ToState": "Matched"}],
                     "Actions": [)" +
              (record ? std::string(R"({"$type": "Ludomat.Tests.RecordEvents"}, )") : std::string()) + actions +
              R"(]}, {"Name": "Done", "Actions": [)" + doneActions + R"(]}, {"Name": "Matched"}]}}]},
      {"name": "Hips", "parent": 1, "position": [0, 1, 0]},
      {"$id": 10, "name": "Target", "position": [3, 1, 4]}]})");
    // These children complete the paths of the bone map, such as "Hips/LeftHand", before the first
    // frame runs. Passing false keeps the local position at zero, so each bone sits on the Hips at
    // height 1; keeping the world position would leave it at the origin, 1 below them.
    for (const char* bone : {"LeftFoot", "RightFoot", "Head", "LeftHand"}) {
      auto go = engine::GameObject::Create(bone);
      go->transform()->SetParent(engine::GameObject::Find("Hips")->transform(), false);
    }
  }
  // Looked up anew on each call, since each Load builds another Hero; a reference kept across a
  // Restart would point at the old one. The result is dereferenced unchecked, so Load must come
  // first.
  engine::Animator& Animator() { return *engine::GameObject::Find("Hero")->GetComponent<engine::Animator>(); }
  Fsm& Machine() { return MachineOf("Hero"); }
  // Reads a float variable of the machine, in these scenes f or g.
  float F(const char* name) { return Machine().Variables->GetFsmFloat(name)->Value; }
  // The events seen in state Test. Load must have been called with `record` true, otherwise no
  // RecordEvents action is there to note them.
  std::vector<std::string> Seen() const { return RecordEvents::NamesFor("Test"); }
};

// Runs one reader through four settings: once at entry, and repeated in the update, the move pass
// and the IK pass. Each case needs a fresh scene, as the pass is part of the action's stored data.
TEST_F(AnimatorActionsTest, BaseRepeatsInTheChosenPass) {
  struct Case {
    int option;
    bool everyFrame;
    bool moveFlag, ikFlag;
  };
  // GetAnimatorFloat reads Lean; Run's curve makes it differ each frame, so the reading
  // tells in which pass it was taken: 0 at entry (Idle), then Run's curve.
  for (const Case c : {Case{0, false, false, false}, Case{0, true, false, false}, Case{1, true, true, false},
                       Case{2, true, false, true}}) {
    SCOPED_TRACE(c.option);
    Restart();
    Prepare();
    Load(R"({"$type": "Ludomat.Actions.GetAnimatorFloat", "parameterName": "Lean", "result": {"$var": "f"},
             "everyFrame": )" + std::string(c.everyFrame ? "true" : "false") +
             R"(, "everyFrameOption": )" + std::to_string(c.option) + "}");
    // Checked before any frame has run: the machine must already ask for the move or IK message
    // once loaded, not only after it has entered its state. Option 1 raises the move flag alone,
    // option 2 the IK flag alone, and option 0 neither.
    EXPECT_EQ(Machine().HandleAnimatorMove, c.moveFlag);
    EXPECT_EQ(Machine().HandleAnimatorIK, c.ikFlag);
    // The machine enters its state in the first frame, before the animator plays Run.
    Animator().SetFloat("Speed", 1.0f);
    // Run is forced by hand because its curve changes Lean from frame to frame. In Idle the
    // parameter would stay at 0 and all the passes would read the same.
    Animator().Play("Run");
    Frames(3);
    const float lean = F("f");
    // Without everyFrame the action reads once at entry and finishes, which sends the machine to
    // Done. Lean is still at its default of 0 then, and later curve values must not reach f.
    if (!c.everyFrame) {
      EXPECT_EQ(ActiveState("Hero"), "Done");
      EXPECT_FLOAT_EQ(lean, 0.0f);
    } else {
      // A repeating reader never finishes, so the state stays active. The update reading lags by
      // one frame: Run lasts 0.5 s, so a frame is 0.03125 / 0.5 = 0.0625 of it, and the curve
      // rises from 0 to 1 over that span, giving a difference of 0.0625.
      EXPECT_EQ(ActiveState("Hero"), "Test");
      // Update runs before the animator's evaluation of the frame, the passes inside it.
      EXPECT_FLOAT_EQ(lean, c.option == 0 ? Animator().GetFloat("Lean") - 0.0625f : Animator().GetFloat("Lean"));
    }
  }
}

// The action reads the speed in the IK pass and also keeps the index of the layer the pass was
// called for.
TEST_F(AnimatorActionsTest, IkPassActionKnowsTheLayerOfThePass) {
  Load(R"({"$type": "Ludomat.Actions.GetAnimatorSpeed", "speed": {"$var": "f"}, "everyFrame": true,
           "everyFrameOption": 2})");
  Frames(2);
  // The cast is unchecked and relies on the reader being the state's first action. Loading with
  // `record` true would put RecordEvents at index 0 and make this cast wrong.
  const auto& action = static_cast<const actions::FsmStateActionAnimatorBase&>(*Machine().GetActiveState()->Actions[0]);
  // Only the second layer, Arms, has the IK pass turned on, so the pass arrives with index 1 and
  // not 0.
  EXPECT_EQ(action.ikLayerIndex, 1);
  EXPECT_FLOAT_EQ(F("f"), 1.0f);
}

// Two scenes: an undamped write that crosses the threshold at once, then a damped one that has to
// creep up to it.
TEST_F(AnimatorActionsTest, SetAnimatorFloatDrivesTheTransitionAndDamps) {
  Load(R"({"$type": "Ludomat.Actions.SetAnimatorFloat", "parameterName": "Speed", "value": 1})");
  Frames(1);
  // The value 1 is written before the animator evaluates the same frame, so it already passes the
  // 0.5 threshold and the blend starts. The blend takes 0.0625 s, or two frames, which is why Run
  // is the current state two frames later.
  EXPECT_TRUE(Animator().IsInTransition(0));
  Frames(2);
  EXPECT_TRUE(Animator().GetCurrentAnimatorStateInfo(0).IsName("Run"));

  Restart();
  Prepare();
  Load(R"({"$type": "Ludomat.Actions.SetAnimatorFloat", "parameterName": "Speed", "value": 1, "dampTime": 0.5,
           "everyFrame": true})");
  // With a damp time of 0.5 s, two frames cover just 0.0625 s. Speed has left 0 but is still far
  // from the target 1 and under the transition's threshold. Bounds are checked instead of a
  // number, so the test does not depend on the exact damping curve.
  Frames(2);
  const float speed = Animator().GetFloat("Speed");
  EXPECT_GT(speed, 0.0f);
  EXPECT_LT(speed, 0.5f);
}

// The name and the value are treated differently: the name is fixed when the state is entered, so
// filling the variable later has no effect.
TEST_F(AnimatorActionsTest, TheParameterNameIsReadAtEntry) {
  Load(R"({"$type": "Ludomat.Actions.SetAnimatorInt", "parameterName": {"$var": "s"}, "value": {"$var": "i"},
           "everyFrame": true})");
  Frames(1);
  // s was empty at entry: the action keeps addressing no parameter.
  Machine().Variables->GetFsmString("s")->Value = "Count";
  // The value is changed together with the name. If the action looked the name up again, Count
  // would become 4, so the 0 below can only come from the name kept at entry.
  Machine().Variables->GetFsmInt("i")->Value = 4;
  Frames(2);
  EXPECT_EQ(Animator().GetInteger("Count"), 0);
}

// An empty layer or time must not be passed on as a real number; the animator then finds the state
// itself and starts it at its beginning.
TEST_F(AnimatorActionsTest, PlayAndCrossFadeWithEmptyLayerAndTime) {
  Load(R"({"$type": "Ludomat.Actions.AnimatorCrossFade", "stateName": "Run", "transitionDuration": 0.0625,
           "layer": {"$none": true}, "normalizedTime": {"$none": true}})");
  Frames(1);
  // One frame into a two-frame blend Run is still the next state, not the current one. It started
  // at 0 and has moved one frame, 0.03125 s of its 0.5 s, which gives 0.0625.
  EXPECT_TRUE(Animator().GetNextAnimatorStateInfo(0).IsName("Run"));
  EXPECT_FLOAT_EQ(Animator().GetNextAnimatorStateInfo(0).normalizedTime, 0.0625f);

  Restart();
  Prepare();
  Load(R"({"$type": "Ludomat.Actions.AnimatorPlay", "stateName": "Base.Run", "layer": {"$none": true},
           "normalizedTime": 2.25})");
  Frames(1);
  // The state is named by its full path here, with the layer in front. The time keeps its whole
  // part and is not wrapped to one loop: 2.25 plus one frame of 0.0625 gives 2.3125.
  EXPECT_FLOAT_EQ(Animator().GetCurrentAnimatorStateInfo(0).normalizedTime, 2.3125f);
}

// Two actions that finish at entry, so the state is left in the first frame.
TEST_F(AnimatorActionsTest, TriggerAndCurveTest) {
  // The curve test's events are both unset: it still writes its result and finishes.
  Load(R"({"$type": "Ludomat.Actions.SetAnimatorTrigger", "triggerName": "Jump"},
          {"$type": "Ludomat.Actions.GetAnimatorIsParameterControlledByCurve", "parameterName": "Lean",
           "result": {"$var": "b"}})");
  Frames(1);
  // No transition in the controller uses Jump, so the trigger stays set and can be read back as a
  // bool. Lean counts as driven by a curve although Idle is playing at that moment and the curve
  // belongs to Run.
  EXPECT_TRUE(Animator().GetBool("Jump"));
  EXPECT_TRUE(Machine().Variables->GetFsmBool("b")->Value);
  EXPECT_EQ(ActiveState("Hero"), "Done");
}

// Wait keeps the state active for 0.09375 s, which is exactly 3 frames, and the stop action then
// runs as the entry action of Done.
TEST_F(AnimatorActionsTest, StopRecordingWritesBothTimes) {
  // Recording starts at entry, before the first evaluation; Done stops it three frames on.
  Load(R"({"$type": "Ludomat.Actions.AnimatorStartRecording", "frameCount": 0},
          {"$type": "Ludomat.Actions.Wait", "time": 0.09375})",
       false, "",
       R"({"$type": "Ludomat.Actions.AnimatorStopRecording", "recorderStartTime": {"$var": "f"},
           "recorderStopTime": {"$var": "g"}})");
  Frames(6);
  // An ASSERT, because f and g are written only when Done is entered; without that the comparisons
  // below would read unset variables.
  ASSERT_EQ(ActiveState("Hero"), "Done");
  // The first recorded frame is the first evaluation, and the clock stands at 1/32 s after it, so
  // the start time is one frame and not 0.
  EXPECT_FLOAT_EQ(F("f"), 1.0f / 32.0f);
  EXPECT_FLOAT_EQ(F("g"), Animator().recorderStopTime());
  EXPECT_GT(F("g"), F("f"));
  EXPECT_EQ(Animator().recorderMode(), engine::AnimatorRecorderMode::Offline);
}

// Both parts of the normalized time are cut towards zero and keep its sign. For 2.25 this gives 2
// loops and 0.25; for -1.5 it gives -1 and -0.5, where rounding down would give -2 and 0.5.
TEST_F(AnimatorActionsTest, StateInfoLoopCountAndProgress) {
  struct Case {
    float time;
    int count;
    float progress;
  };
  for (const Case c : {Case{2.25f, 2, 0.25f}, Case{-1.5f, -1, -0.5f}}) {
    Restart();
    Prepare();
    Load(R"({"$type": "Ludomat.Actions.GetAnimatorCurrentStateInfo", "name": {"$var": "s"},
             "nameHash": {"$var": "i"}, "loopCount": {"$none": true},
             "currentLoopProgress": {"$var": "f"}, "normalizedTime": {"$var": "g"}, "everyFrame": true})");
    // Idle lasts 1 s and plays at speed 0: the time stays where it is put.
    Animator().setSpeed(0.0f);
    // Placed before the first frame, so the reading at entry already sees this time. At speed 0
    // the frames add nothing to it, which allows an exact comparison.
    Animator().Play("Idle", 0, c.time);
    Frames(2);
    EXPECT_FLOAT_EQ(F("g"), c.time);
    EXPECT_FLOAT_EQ(F("f"), c.progress);
    // The name output gets the layer's name; the hashes name the state.
    EXPECT_EQ(Machine().Variables->GetFsmString("s")->Value, "Base");
    EXPECT_EQ(Machine().Variables->GetFsmInt("i")->Value, engine::Animator::StringToHash("Idle"));
    // The action's loopCount output is left empty in this scene, so the whole part is worked out
    // here from the normalized time. The empty output must not keep the progress from being
    // written.
    EXPECT_EQ(static_cast<int>(std::trunc(F("g"))), c.count);
  }
}

// The setter finishes at once, but the repeating check holds the state open until Run is the
// current state. A blend towards Run does not count as a match.
TEST_F(AnimatorActionsTest, IsNameSendsItsMatchEventOnTheFrameTheStateChanges) {
  Load(R"({"$type": "Ludomat.Actions.SetAnimatorFloat", "parameterName": "Speed", "value": 1},
          {"$type": "Ludomat.Actions.GetAnimatorCurrentStateInfoIsName", "name": "Run", "isMatch": {"$var": "b"},
           "matchEvent": "MATCH", "everyFrame": true})");
  // The blend starts in the first frame and ends in the third one's animation step; the
  // check in the fourth frame's update (frame 3) sees Run.
  Frames(3);
  EXPECT_EQ(ActiveState("Hero"), "Test");
  Frames(1);
  EXPECT_EQ(ActiveState("Hero"), "Matched");
  // Frames are numbered from 0, so the fourth one is 3. One event only: the match leaves the
  // state, and Matched has no actions that could send another.
  EXPECT_THAT(EventsOf("Hero"), ::testing::ElementsAre(ReceivedEvent{3, "MATCH", "Test"}));
}

// The event repeats as long as the condition holds, not just when it changes. No transition of
// Test listens to IDLE, so the machine stays and keeps sending.
TEST_F(AnimatorActionsTest, InTransitionReaderSendsEveryFrame) {
  Load(R"({"$type": "Ludomat.Actions.GetAnimatorIsLayerInTransition", "isInTransition": {"$var": "b"},
           "notInTransitionEvent": "IDLE", "everyFrame": true})", true);
  Frames(3);
  // Three frames give four events: one from the reading at entry and one from each of the three
  // updates.
  EXPECT_THAT(Seen(), ::testing::ElementsAre("IDLE", "IDLE", "IDLE", "IDLE"));
}

// With a goal object, `position` is an offset added to the object's place. The weights are not
// set, and the hand must still reach the goal fully.
TEST_F(AnimatorActionsTest, IkGoalFromAnObjectFinishesAfterTheFirstIkPass) {
  Load(R"({"$type": "Ludomat.Actions.SetAnimatorIKGoal", "ikGoal": "LeftHand", "goal": {"$var": "o"},
           "position": [0, 1, 0]})");
  // Seen before the first frame: without this flag the machine would not get the IK message and
  // the action could never finish.
  EXPECT_TRUE(Machine().HandleAnimatorIK);
  // Entered in the first frame's start; the IK pass of that frame finishes it.
  Frames(1);
  EXPECT_EQ(ActiveState("Hero"), "Done");
  // Target stands at (3, 1, 4) and the offset is (0, 1, 0), so the hand ends at (3, 2, 4) in world
  // space.
  const auto hand = engine::GameObject::Find("LeftHand")->transform()->position();
  EXPECT_FLOAT_EQ(hand.x, 3.0f);
  EXPECT_FLOAT_EQ(hand.y, 2.0f);
  EXPECT_FLOAT_EQ(hand.z, 4.0f);
}

// When all five weights are empty, the weight call is left out altogether, so the animator keeps
// its initial weight of 0 while the position is still set.
TEST_F(AnimatorActionsTest, LookAtWithEveryWeightEmptySetsOnlyThePosition) {
  Load(R"({"$type": "Ludomat.Actions.SetAnimatorLookAt", "targetPosition": [0, 2, 5],
           "weight": {"$none": true}, "bodyWeight": {"$none": true}, "headWeight": {"$none": true},
           "eyesWeight": {"$none": true}, "clampWeight": {"$none": true}})");
  Frames(1);
  EXPECT_EQ(Animator().lookAtPosition(), Vector3(0, 2, 5));
  EXPECT_FLOAT_EQ(Animator().lookAtWeight(), 0.0f);
}

TEST_F(AnimatorActionsTest, RootFollowsRootMotionEveryFrame) {
  // In the frame update the root of the frame before is read; the Animator moves the Hero.
  Load(R"({"$type": "Ludomat.Actions.GetAnimatorRoot", "rootPosition": {"$var": "v"}, "everyFrame": true})");
  Animator().Play("Run");
  Frames(3);
  // Run moves 2/32 m in a frame. The third update comes before the third evaluation and reads two
  // frames of motion, 4/32, while the Hero has been moved three times, to 6/32.
  EXPECT_FLOAT_EQ(Machine().Variables->GetFsmVector3("v")->Value.z, 4.0f / 32.0f);
  EXPECT_FLOAT_EQ(engine::GameObject::Find("Hero")->transform()->position().z, 6.0f / 32.0f);
}

TEST_F(AnimatorActionsTest, AMachineInTheMovePassTakesOverRootMotion) {
  // The machine's forwarding component handles the move message: the Animator leaves the
  // Hero standing, and the root is always one frame's motion ahead of it.
  Load(R"({"$type": "Ludomat.Actions.GetAnimatorRoot", "rootPosition": {"$var": "v"}, "everyFrame": true,
           "everyFrameOption": 1})");
  Animator().Play("Run");
  Frames(3);
  // The reading is taken inside the evaluation, so it includes the current frame's 2/32. It does
  // not add up over three frames, because each frame starts again from a Hero that has not moved.
  EXPECT_FLOAT_EQ(Machine().Variables->GetFsmVector3("v")->Value.z, 2.0f / 32.0f);
  EXPECT_FLOAT_EQ(engine::GameObject::Find("Hero")->transform()->position().z, 0.0f);
}

// The agent gets the root motion as a velocity: a frame's step of 2/32 m divided by 1/32 s gives 2
// m/s. With updatePosition off, the agent does not move the Hero on its own.
TEST_F(AnimatorActionsTest, SynchronizerGivesTheAgentTheRootMotionVelocity) {
  Load(R"({"$type": "Ludomat.Actions.NavMeshAgentAnimatorSynchronizer"})",
       false, R"({"$type": "UnityEngine.NavMeshAgent", "updatePosition": false},)");
  Animator().Play("Run");
  Frames(2);
  // The action has to go on for as long as the state is active, so it does not finish.
  EXPECT_EQ(ActiveState("Hero"), "Test");
  const auto agent = engine::GameObject::Find("Hero")->GetComponent<engine::NavMeshAgent>();
  EXPECT_FLOAT_EQ(agent->velocity().z, 2.0f);
}

// Actions of a state run in list order, so each reader sees what the setter before it has written.
TEST_F(AnimatorActionsTest, PropertyActions) {
  Load(R"({"$type": "Ludomat.Actions.SetAnimatorCullingMode", "alwaysAnimate": false},
          {"$type": "Ludomat.Actions.GetAnimatorCullingMode", "alwaysAnimate": {"$var": "b"}},
          {"$type": "Ludomat.Actions.GetAnimatorIsHuman", "isHuman": {"$var": "b"}},
          {"$type": "Ludomat.Actions.GetAnimatorIsControlled"})");
  Frames(1);
  EXPECT_EQ(Animator().cullingMode(), engine::AnimatorCullingMode::CullUpdateTransforms);
  // Both readers write to b. The culling reader puts false there first, so true shows that the
  // human check ran after it and found the bone map.
  EXPECT_TRUE(Machine().Variables->GetFsmBool("b")->Value);
  Frames(3);
  // The obsolete action never finishes.
  EXPECT_EQ(ActiveState("Hero"), "Test");
}

TEST_F(AnimatorActionsTest, TargetActionsAndMatching) {
  // SetAnimatorTarget with every frame off finishes at entry after its one call.
  Load(R"({"$type": "Ludomat.Actions.SetAnimatorTarget", "avatarTarget": "Root", "targetNormalizedTime": 1})");
  Frames(1);
  EXPECT_EQ(ActiveState("Hero"), "Done");
  // The match without a target object or offsets aims at the origin with the identity
  // rotation (a machine without the move pass, so the Animator moves the Hero).
  Restart();
  Prepare();
  Load(R"({"$type": "Ludomat.Actions.AnimatorMatchTarget", "startNormalizedTime": 0, "targetNormalizedTime": 0.5,
           "everyFrame": false},
          {"$type": "Ludomat.Actions.GetAnimatorIsMatchingTarget", "isMatching": {"$var": "b"}})");
  // Moved before the first frame, so that the match starts 1 m away from its goal and has a
  // distance to close.
  engine::GameObject::Find("Hero")->transform()->setPosition(Vector3(0, 0, 1));
  // The match starts at entry and the reader comes after it in the list, so it already sees a
  // match in progress within the same frame.
  Frames(1);
  EXPECT_EQ(ActiveState("Hero"), "Done");
  EXPECT_TRUE(Machine().Variables->GetFsmBool("b")->Value);
  EXPECT_TRUE(Animator().isMatchingTarget());
  // Idle lasts 1 s: the match ends at half of it, on the origin.
  Frames(16);
  // 17 frames have run by now, 17/32 = 0.53 of Idle's 1 s, which is just past the end of the match
  // at 0.5. The position is reached in many small steps, hence the tolerance.
  EXPECT_FALSE(Animator().isMatchingTarget());
  EXPECT_NEAR(engine::GameObject::Find("Hero")->transform()->position().z, 0.0f, 1e-5f);
}

// Writes the mode with one action and reads it back with the next, for both values of the flag.
TEST_F(AnimatorActionsTest, CullingModeRoundTrip) {
  struct Case {
    bool always;
    engine::AnimatorCullingMode mode;
  };
  for (const Case c : {Case{true, engine::AnimatorCullingMode::AlwaysAnimate},
                       Case{false, engine::AnimatorCullingMode::CullUpdateTransforms}}) {
    Restart();
    Prepare();
    Load(R"({"$type": "Ludomat.Actions.SetAnimatorCullingMode", "alwaysAnimate": )" +
         std::string(c.always ? "true" : "false") + R"(},
            {"$type": "Ludomat.Actions.GetAnimatorCullingMode", "alwaysAnimate": {"$var": "b"}})");
    Frames(1);
    EXPECT_EQ(Animator().cullingMode(), c.mode);
    EXPECT_EQ(Machine().Variables->GetFsmBool("b")->Value, c.always);
  }
}

// Two readers write to s at entry. The first asks for layer 1, Arms, and the second, on the
// default layer, writes over it, so "Base" also shows that the later action wins.
TEST_F(AnimatorActionsTest, TransitionInfoGivesTheLayersNameAndTheTransitionsHash) {
  Load(R"({"$type": "Ludomat.Actions.GetAnimatorCurrentTransitionInfo", "layerIndex": 1, "name": {"$var": "s"}},
          {"$type": "Ludomat.Actions.GetAnimatorCurrentTransitionInfo", "name": {"$var": "s"},
           "nameHash": {"$var": "i"}, "normalizedTime": {"$var": "f"}, "everyFrame": true})");
  Frames(1);
  // Speed is still 0 and no transition is running, yet the name is written: it comes from the
  // layer, not from a transition.
  EXPECT_EQ(Machine().Variables->GetFsmString("s")->Value, "Base");
  Animator().SetFloat("Speed", 1.0f);
  Frames(3);
  // The two-frame blend started in the second frame; the fourth frame's update reads it
  // half done.
  EXPECT_EQ(Machine().Variables->GetFsmString("s")->Value, "Base");
  EXPECT_EQ(Machine().Variables->GetFsmInt("i")->Value, engine::Animator::StringToHash("Idle -> Run"));
  // One of the blend's two frames has passed, so 0.03125 / 0.0625 = 0.5.
  EXPECT_FLOAT_EQ(F("f"), 0.5f);
}

// Stored fields follow each action's own order: the animator base's fields first, then the
// target and the action's parameters (the helper bases add nothing out of place).
TEST(AnimatorActionFields, StoredFieldsAreInTheirListedOrder) {
  // This test has no fixture, so it registers the action types itself; the lookups by name below
  // depend on it.
  actions::InstallKitModulesWithActions();
  const std::vector<std::string> base = {"everyFrame", "everyFrameOption", "ikLayerIndex"};
  // Takes the first list by value, so `base` stays unchanged and can be used again for the next
  // row.
  const auto with = [](std::vector<std::string> first, const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
  };
  // Shared by the readers of the current and of the next state, which must store the same fields.
  const std::vector<std::string> stateInfo = {"gameObject", "layerIndex", "name", "nameHash", "fullPathHash",
                                              "shortPathHash", "tagHash", "isStateLooping", "length",
                                              "normalizedTime", "loopCount", "currentLoopProgress"};
  // Names stand without their namespace. Rows built with `with(base, ...)` start with the three
  // shared fields; the others list their own, so an everyFrame of their own comes last, as in
  // AnimatorPlay. An empty list means that the action stores nothing.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"SetAnimatorBool", with(base, {"gameObject", "parameterName", "value"})},
      {"SetAnimatorInt", with(base, {"gameObject", "parameterName", "value"})},
      {"SetAnimatorFloat", with(base, {"gameObject", "parameterName", "value", "dampTime"})},
      {"GetAnimatorBool", with(base, {"gameObject", "parameterName", "result"})},
      {"GetAnimatorInt", with(base, {"gameObject", "parameterName", "result"})},
      {"GetAnimatorFloat", with(base, {"gameObject", "parameterName", "result"})},
      {"SetAnimatorTrigger", {"gameObject", "triggerName"}},
      {"GetAnimatorIsParameterControlledByCurve",
       {"gameObject", "parameterName", "result", "controlledEvent", "notControlledEvent"}},
      {"AnimatorPlay", {"gameObject", "stateName", "layer", "normalizedTime", "everyFrame"}},
      {"AnimatorCrossFade", {"gameObject", "stateName", "transitionDuration", "layer", "normalizedTime"}},
      {"AnimatorStartPlayback", {"gameObject"}},
      {"AnimatorStopPlayback", {"gameObject"}},
      {"AnimatorStartRecording", {"gameObject", "frameCount"}},
      {"AnimatorStopRecording", {"gameObject", "recorderStartTime", "recorderStopTime"}},
      {"GetAnimatorSpeed", with(base, {"gameObject", "speed"})},
      {"SetAnimatorSpeed", {"gameObject", "speed", "everyFrame"}},
      {"GetAnimatorPlaybackSpeed", {"gameObject", "playbackSpeed", "everyFrame"}},
      {"SetAnimatorPlayBackSpeed", {"gameObject", "playbackSpeed", "everyFrame"}},
      {"GetAnimatorPlaybackTime", {"gameObject", "playbackTime", "everyFrame"}},
      {"SetAnimatorPlayBackTime", {"gameObject", "playbackTime", "everyFrame"}},
      {"GetAnimatorLayerCount", {"gameObject", "layerCount"}},
      {"GetAnimatorLayerName", {"gameObject", "layerIndex", "layerName"}},
      {"GetAnimatorLayerWeight", with(base, {"gameObject", "layerIndex", "layerWeight"})},
      {"SetAnimatorLayerWeight", {"gameObject", "layerIndex", "layerWeight", "everyFrame"}},
      {"GetAnimatorCurrentStateInfo", with(base, stateInfo)},
      {"GetAnimatorNextStateInfo", with(base, stateInfo)},
      {"GetAnimatorCurrentStateInfoIsName",
       with(base, {"gameObject", "layerIndex", "name", "isMatch", "matchEvent", "noMatchEvent"})},
      {"GetAnimatorCurrentStateInfoIsTag",
       with(base, {"gameObject", "layerIndex", "tag", "tagMatch", "matchEvent", "noMatchEvent"})},
      {"GetAnimatorCurrentTransitionInfo",
       with(base, {"gameObject", "layerIndex", "name", "nameHash", "userNameHash", "normalizedTime"})},
      {"GetAnimatorCurrentTransitionInfoIsName",
       with(base, {"gameObject", "layerIndex", "name", "nameMatch", "matchEvent", "noMatchEvent"})},
      {"GetAnimatorCurrentTransitionInfoIsUserName",
       with(base, {"gameObject", "layerIndex", "userName", "nameMatch", "matchEvent", "noMatchEvent"})},
      {"GetAnimatorIsLayerInTransition",
       with(base, {"gameObject", "layerIndex", "isInTransition", "inTransitionEvent", "notInTransitionEvent"})},
      {"GetAnimatorBody", with(base, {"gameObject", "bodyPosition", "bodyRotation", "bodyGameObject"})},
      {"GetAnimatorRoot", with(base, {"gameObject", "rootPosition", "rootRotation", "bodyGameObject"})},
      {"GetAnimatorTarget", with(base, {"gameObject", "targetPosition", "targetRotation", "targetGameObject"})},
      {"GetAnimatorDelta", with(base, {"gameObject", "deltaPosition", "deltaRotation"})},
      {"GetAnimatorIKGoal", with(base, {"gameObject", "ikGoal", "goalGameObject", "position", "rotation",
                                        "positionWeight", "rotationWeight"})},
      {"GetAnimatorPivot", with(base, {"gameObject", "pivotWeight", "pivotPosition"})},
      {"GetAnimatorGravityWeight", with(base, {"gameObject", "gravityWeight"})},
      {"GetAnimatorIsMatchingTarget", with(base, {"gameObject", "isMatching", "matchingEvent", "notMatchingEvent"})},
      {"SetAnimatorIKGoal", {"gameObject", "ikGoal", "goal", "position", "rotation", "positionWeight",
                             "rotationWeight", "everyFrame"}},
      {"SetAnimatorLookAt", {"gameObject", "target", "targetPosition", "weight", "bodyWeight", "headWeight",
                             "eyesWeight", "clampWeight", "everyFrame"}},
      {"SetAnimatorBody", {"gameObject", "target", "position", "rotation", "everyFrame"}},
      {"SetAnimatorTarget", {"gameObject", "avatarTarget", "targetNormalizedTime", "everyFrame"}},
      {"NavMeshAgentAnimatorSynchronizer", {"gameObject"}},
      {"AnimatorMatchTarget", {"gameObject", "bodyPart", "target", "targetPosition", "targetRotation",
                               "positionWeight", "rotationWeight", "startNormalizedTime", "targetNormalizedTime",
                               "everyFrame"}},
      {"AnimatorInterruptMatchTarget", {"gameObject", "completeMatch"}},
      {"GetAnimatorApplyRootMotion", {"gameObject", "applied", "appliedEvent", "notAppliedEvent"}},
      {"SetAnimatorApplyRootMotion", {"gameObject", "applyRootMotion"}},
      {"GetAnimatorCullingMode", {"gameObject", "alwaysAnimate", "alwaysAnimateEvent", "basedOnRenderersEvent"}},
      {"SetAnimatorCullingMode", {"gameObject", "alwaysAnimate"}},
      {"GetAnimatorIsHuman", {"gameObject", "isHuman", "humanEvent", "genericEvent"}},
      {"GetAnimatorHumanScale", {"gameObject", "humanScale"}},
      {"GetAnimatorFeetPivotActive", {"gameObject", "feetPivotActive"}},
      {"SetAnimatorFeetPivotActive", {"gameObject", "feetPivotActive"}},
      {"GetAnimatorLayersAffectMassCenter", {"gameObject", "affectMassCenter", "affectsEvent", "doesNotAffectEvent"}},
      {"SetAnimatorLayersAffectMassCenter", {"gameObject", "affectMassCenter"}},
      {"SetAnimatorStabilizeFeet", {"gameObject", "stabilizeFeet"}},
      {"GetAnimatorLeftFootBottomHeight", {"gameObject", "leftFootHeight", "everyFrame"}},
      {"GetAnimatorRightFootBottomHeight", {"gameObject", "rightFootHeight", "everyFrame"}},
      {"GetAnimatorBoneGameObject", {"gameObject", "bone", "boneGameObject"}},
      {"GetAnimatorIsControlled", {}},
      {"AnimatorFollow", {"gameObject", "target", "minimumDistance", "speedDampTime", "directionDampTime"}},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    const engine::rt::Type* type = engine::rt::TypeRegistry::Instance().GetType("Ludomat.Actions." + name);
    // An unknown name ends the whole test here, since the next lines dereference the type.
    ASSERT_NE(type, nullptr);
    std::vector<std::string> stored;
    for (const auto* field : type->GetFields()) stored.push_back(field->Name());
    // Comparing the vectors checks order and number together: a swapped, missing or additional
    // field fails, and the trace names the action.
    EXPECT_EQ(stored, expected);
  }
}

// The speed and weight setters start empty, not at 1.
TEST(AnimatorActionResets, SpeedAndWeightSettersStartEmpty) {
  // Reset is called directly, with no scene, machine or Animator. Empty means a variable object
  // that reports none, not a null pointer, so the field must hold one after Reset for the check to
  // dereference.
  actions::SetAnimatorSpeed speed;
  speed.Reset();
  EXPECT_TRUE(speed.speed->IsNone());
  actions::SetAnimatorPlayBackSpeed playback;
  playback.Reset();
  EXPECT_TRUE(playback.playbackSpeed->IsNone());
  actions::SetAnimatorLayerWeight weight;
  weight.Reset();
  EXPECT_TRUE(weight.layerWeight->IsNone());
}

}  // namespace
}  // namespace ludomat::testing
