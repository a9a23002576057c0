// The legacy animation actions in running machines against the engine's Animation model:
// the play actions' finished and loop events per wrap mode, cross-fades, stop on exit,
// Blend's delayed finish, the every-frame setters, clip and pose capture, and a position
// curve moving an object frame by frame.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actions/presentation/AnimationActions.h"
#include "core/Fsm.h"
#include "core/FsmObject.h"
#include "core/FsmState.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationBinding.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Random.h"
#include "engine/player/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {
namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::Ref;
using engine::WrapMode;

// Runs animation actions in a machine on one object and checks the Animation beside it after a
// known number of fixed time steps. A test loads the machine first, then adds the Animation and
// its clips to the object that now exists, and only then runs frames, because the actions look for
// their clips when the start state is entered. Events are caught by a recorder action placed ahead
// of the tested one and are read back with frame numbers relative to the start of the run. Tests
// with several cases restart the engine and call SetUp again between them.
class AnimationActionsTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    InstallKitModulesWithTestActions();
    // The recorder's list is static and outlives a restart, so without this the events of an
    // earlier case would be counted in the next one.
    RecordEvents::Recorded().clear();
    engine::Time::setCaptureFramerate(4);  // 0.25 s a frame
  }

  // A machine on "Object" whose start state runs the action (readable JSON fields), with
  // RecordEvents first; LEAVE goes to the state Other.
  void Load(const std::string& action) {
    // The action text is pasted into the array as it is. LEAVE is a global transition, so it needs
    // no entry in Play, and Play has no transition that DONE or LOOP could take.
    LoadMachine(R"({"Name": "M", "StartState": "Play", "Events": ["DONE", "LOOP", "LEAVE"],
      "GlobalTransitions": [{"FsmEvent": "LEAVE", "ToState": "Other"}],
      "States": [
        {"Name": "Play", "Actions": [{"$type": "Ludomat.Tests.RecordEvents"}, )" +
                action + R"(]},
        {"Name": "Other"}]})");
  }

  // The Animation on "Object" with a clip of `length` seconds named "clip" (and others).
  Ref<Animation> AddAnimation(float length, WrapMode mode) {
    // Call this after a machine is loaded: the object has to exist to be found. The clip is only
    // added, not started, so that playing it is left to the action or to the test.
    auto animation = engine::GameObject::Find("Object")->AddComponent<Animation>();
    animation->AddClip(AnimationClip::Create("clip", length, mode), "clip");
    return animation;
  }

  // "EVENT@frame" of each recorded event, frames counted from the first run frame (1).
  std::vector<std::string> Recorded() {
    // START is left out, so the expected lists name only the events that an action sends.
    std::vector<std::string> out;
    for (const auto& e : RecordEvents::Recorded())
      if (e.event != "START") out.push_back(e.event + "@" + std::to_string(e.frame - firstFrame_));
    return out;
  }

  // The offset has to be taken before the frames run. With frameCount() at 10 it is 9, so an event
  // recorded in frame 10 reads as frame 1 and one in frame 15 as frame 6.
  void Run(int frames) {
    firstFrame_ = engine::Time::frameCount() - 1;
    Frames(frames);
  }

  int firstFrame_ = 0;
};

TEST_F(AnimationActionsTest, PlayAnimationFinishesOrLoopsByWrapMode) {
  // The last field tells whether the clip is still playing after the ninth frame. ClampForever
  // separates it from the events: it reports DONE and yet goes on playing.
  struct Case {
    WrapMode mode;
    std::vector<std::string> events;
    bool playing;
  };
  // A 1 s clip played in frame 1 (sampled at 0 there) has time 1 after the step of frame 5:
  // Once stops it there, so frame 6's update sees it disabled; Clamp forever and the looping
  // modes pass the length in frame 6's step, seen by frame 7's update.
  const std::vector<Case> cases = {
      {WrapMode::Once, {"DONE@6"}, false},
      {WrapMode::Default, {"DONE@6"}, false},
      {WrapMode::ClampForever, {"DONE@7"}, true},
      {WrapMode::Loop, {"LOOP@7", "LOOP@8", "LOOP@9"}, true},
      {WrapMode::PingPong, {"LOOP@7", "LOOP@8", "LOOP@9"}, true},
  };
  for (const Case& c : cases) {
    // Adds the wrap mode's number to any failure inside the loop, which otherwise would not show
    // which case it came from.
    SCOPED_TRACE(static_cast<int>(c.mode));
    // A restart comes before SetUp so that each mode gets a new object, a new machine and an empty
    // event list.
    Restart();
    SetUp();
    Load(R"({"$type": "Ludomat.Actions.PlayAnimation", "animationName": "clip", "blendTime": 0,
             "finishEvent": "DONE", "loopEvent": "LOOP"})");
    auto animation = AddAnimation(1.0f, c.mode);
    // Nine frames show three LOOP events in a row. Once the length is passed, the event comes with
    // every update and not once a round, which would be four frames for a 1 s clip at 0.25 s a
    // frame.
    Run(9);
    EXPECT_EQ(Recorded(), c.events);
    EXPECT_EQ(animation->IsPlaying("clip"), c.playing);
  }
}

TEST_F(AnimationActionsTest, PlayAnimationCrossFadesAboveAMillisecondAndStopsOnExit) {
  Load(R"({"$type": "Ludomat.Actions.PlayAnimation", "animationName": "walk", "blendTime": 0.5,
           "stopOnExit": true})");
  auto animation = AddAnimation(1.0f, WrapMode::Once);
  animation->AddClip(AnimationClip::Create("walk", 2.0f, WrapMode::Loop), "walk");
  // The test starts this clip itself, so that the action has something to fade out when it enters
  // in the next frame.
  animation->Play("clip");
  Frames(1);
  // Fading in from weight 0 while the other clip fades out.
  EXPECT_TRUE(animation->IsPlaying("walk"));
  EXPECT_TRUE(animation->IsPlaying("clip"));
  EXPECT_LT((*animation)["walk"]->weight(), 1.0f);
  // The 0.5 s fade is two frames of 0.25 s. At most 0.75 s have passed by then, less than the 1 s
  // length of "clip", so it was stopped by the fade and did not simply end.
  Frames(2);
  EXPECT_FLOAT_EQ((*animation)["walk"]->weight(), 1.0f);
  EXPECT_FALSE(animation->IsPlaying("clip"));

  MachineOf("Object").Event(FsmEvent::GetFsmEvent("LEAVE"));
  Frames(1);
  EXPECT_EQ(ActiveState("Object"), "Other");
  // "walk" loops and would play on in Other; only the action's stop on exit can have ended it.
  EXPECT_FALSE(animation->IsPlaying("walk"));
}

TEST_F(AnimationActionsTest, MissingNamesWarnAndFinish) {
  Load(R"({"$type": "Ludomat.Actions.PlayAnimation", "animationName": "nothing"})");
  AddAnimation(1.0f, WrapMode::Once);
  Frames(1);
  const auto messages = MachineMessagesOf("Object");
  // Checked fatally because back() on an empty list is undefined. The text is searched for within
  // the message, as it may stand among other words.
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("Missing animation: nothing"), std::string::npos);

  // The second case starts over, so its message cannot be one left behind by the first.
  Restart();
  SetUp();
  Load(R"({"$type": "Ludomat.Actions.PlayAnimation", "animationName": ""})");
  AddAnimation(1.0f, WrapMode::Once);
  Frames(1);
  EXPECT_NE(MachineMessagesOf("Object").back().find("No animation name given."), std::string::npos);
}

// The two times lie far apart on purpose: a 0.3 s fade is over by frame 3, while the 2 s clip
// takes eight frames from entry in frame 1, which gives frame 9.
TEST_F(AnimationActionsTest, BlendFinishesAfterTheClipsLengthNotTheFadeTime) {
  Load(R"({"$type": "Ludomat.Actions.Blend", "animationName": "clip", "targetWeight": 0.5, "time": 0.3,
           "finishEvent": "DONE"})");
  auto animation = AddAnimation(2.0f, WrapMode::Loop);
  // Three frames more than needed, so that a second DONE from the looping clip would show up in
  // the list.
  Run(12);
  // Scheduled at entry in frame 1; a 2 s delay is due in frame 9, and the action finishes
  // in the update after it was sent.
  EXPECT_EQ(Recorded(), std::vector<std::string>{"DONE@9"});
  EXPECT_FLOAT_EQ((*animation)["clip"]->weight(), 0.5f);

  // Without a finish event it finishes at once (the state then finishes too).
  Restart();
  SetUp();
  // The helper's machine has no transition on FINISHED, so this one is written out. Reaching Done
  // within two frames shows that the action did not wait for the 2 s clip.
  LoadMachine(R"({"Name": "M", "StartState": "Blend", "States": [
      {"Name": "Blend", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Done"}],
       "Actions": [{"$type": "Ludomat.Actions.Blend", "animationName": "clip"}]},
      {"Name": "Done"}]})");
  AddAnimation(2.0f, WrapMode::Loop);
  Frames(2);
  EXPECT_EQ(ActiveState("Object"), "Done");
}

TEST_F(AnimationActionsTest, SetAnimationTimeEveryFrameHoldsTheClipOnTheVariable) {
  LoadMachine(R"({"Name": "M", "StartState": "S", "Variables": {"FloatVariables": [{"Name": "t", "Value": 0.4}]},
    "States": [{"Name": "S", "Actions": [{"$type": "Ludomat.Actions.SetAnimationTime", "animationName": "clip",
      "time": {"$var": "t"}, "everyFrame": true}]}]})");
  auto animation = AddAnimation(2.0f, WrapMode::Loop);
  Frames(3);
  // The clip stands at 0.4 after three frames instead of moving on by 0.25 a frame, because the
  // action also sets its speed to 0.
  EXPECT_FLOAT_EQ((*animation)["clip"]->time(), 0.4f);
  EXPECT_EQ((*animation)["clip"]->speed(), 0.0f);
  // The value is changed between frames and picked up in the next one, so the variable is read on
  // each update and not just on entry. 1.5 lies within the 2 s clip, which keeps wrapping out of
  // the comparison.
  MachineOf("Object").GetFsmFloat("t")->Value = 1.5f;
  Frames(1);
  EXPECT_FLOAT_EQ((*animation)["clip"]->time(), 1.5f);
}

// Four actions share one state and all run in the first frame. They work on two clips, so what the
// settings action does to "clip" can be told from what the others do to "walk".
TEST_F(AnimationActionsTest, OneShotActionsChangeTheStates) {
  LoadMachine(R"({"Name": "M", "StartState": "S", "States": [{"Name": "S", "Actions": [
      {"$type": "Ludomat.Actions.AnimationSettings", "animationName": "clip", "wrapMode": "PingPong",
       "blendMode": "Additive", "speed": 2, "layer": 3},
      {"$type": "Ludomat.Actions.SetAnimationWeight", "animationName": "walk", "weight": 0.25},
      {"$type": "Ludomat.Actions.EnableAnimation", "animationName": "walk", "enable": true, "resetOnExit": true},
      {"$type": "Ludomat.Actions.AddMixingTransform", "animationName": "walk", "transform": "Arm", "recursive": false}
    ]}]})");
  auto animation = AddAnimation(1.0f, WrapMode::Once);
  animation->AddClip(AnimationClip::Create("walk", 1.0f), "walk");
  auto arm = engine::GameObject::Create("Arm");
  // Arm has to be a child of the object before the first frame, since the mixing action looks up
  // its transform by that path on entry.
  arm->transformPtr()->SetParent(engine::GameObject::Find("Object")->transform());
  Frames(1);
  const auto clip = (*animation)["clip"];
  EXPECT_EQ(clip->wrapMode(), WrapMode::PingPong);
  EXPECT_EQ(clip->blendMode(), engine::AnimationBlendMode::Additive);
  EXPECT_EQ(clip->speed(), 2.0f);
  EXPECT_EQ(clip->layer(), 3);
  const auto walk = (*animation)["walk"];
  EXPECT_EQ(walk->weight(), 0.25f);
  EXPECT_TRUE(walk->enabled());
  // The size is asserted before element 0 is read. The recursive flag was given as false in the
  // data, so it must have been passed on.
  ASSERT_EQ(walk->mixingTransforms().size(), 1u);
  EXPECT_FALSE(walk->mixingTransforms()[0].recursive);

  // Reset on exit disables the state again.
  MachineOf("Object").Stop();
  // Stopping the machine leaves its active state, which runs the exit step of the enabling action.
  EXPECT_FALSE(walk->enabled());
}

TEST_F(AnimationActionsTest, StopAnimationWithoutANameStopsEveryClip) {
  LoadMachine(R"({"Name": "M", "StartState": "S", "States": [{"Name": "S", "Actions": [
      {"$type": "Ludomat.Actions.StopAnimation"}]}]})");
  auto animation = AddAnimation(1.0f, WrapMode::Loop);
  animation->AddClip(AnimationClip::Create("walk", 1.0f, WrapMode::Loop), "walk");
  // Both clips are set going, the second by Blend beside the first, and both loop. Neither can end
  // by itself, so nothing playing after one frame means that the action stopped them both.
  animation->Play("clip");
  animation->Blend("walk");
  Frames(1);
  EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationActionsTest, PlayRandomAnimationFollowsTheWeights) {
  // A fixed seed makes the draws, and so the counts below, the same in every run.
  engine::Random::InitState(7);
  LoadMachine(R"({"Name": "M", "StartState": "Play", "Events": ["AGAIN"],
    "GlobalTransitions": [{"FsmEvent": "AGAIN", "ToState": "Play"}],
    "States": [{"Name": "Play", "Actions": [{"$type": "Ludomat.Actions.PlayRandomAnimation",
      "animations": ["a", "b", "c"], "weights": [1, 0, 3], "blendTime": 0}]}]})");
  auto animation = engine::GameObject::Find("Object")->AddComponent<Animation>();
  for (const char* name : {"a", "b", "c"}) animation->AddClip(AnimationClip::Create(name, 1.0f, WrapMode::Loop), name);
  int counts[3] = {0, 0, 0};
  for (int run = 0; run < 400; ++run) {
    // The first round is played by entering the start state. Each later one re-enters Play through
    // the global transition, which makes the action draw again.
    if (run > 0) MachineOf("Object").Event(FsmEvent::GetFsmEvent("AGAIN"));
    Frames(1);
    for (int i = 0; i < 3; ++i)
      if (animation->IsPlaying(std::string(1, static_cast<char>('a' + i)))) ++counts[i];
  }
  // Play mode 4 stops the others, so exactly one plays after each entry.
  EXPECT_EQ(counts[1], 0);
  EXPECT_EQ(counts[0] + counts[2], 400);
  // Weights 1 and 3 share 400 rounds as about 100 to 300. The two bounds allow "a" between 81 and
  // 133 rounds, while "b" with weight 0 must not be drawn at all.
  EXPECT_GT(counts[2], 2 * counts[0]);
  EXPECT_LT(counts[2], 4 * counts[0]);
}

TEST_F(AnimationActionsTest, APositionCurveMovesTheObjectFrameByFrame) {
  Load(R"({"$type": "Ludomat.Actions.PlayAnimation", "animationName": "slide", "blendTime": 0})");
  auto animation = engine::GameObject::Find("Object")->AddComponent<Animation>();
  // The length is given as 0 and grows with the curves set below; both of them end at 1 s.
  auto clip = AnimationClip::Create("slide", 0.0f, WrapMode::ClampForever);
  // x goes 0 -> 4 over 1 s in a straight line; y holds 2.
  clip->SetCurve("", "UnityEngine.Transform", "m_LocalPosition.x", engine::AnimationCurve::Linear(0, 0, 1, 4));
  clip->SetCurve("", "UnityEngine.Transform", "m_LocalPosition.y", engine::AnimationCurve::Constant(0, 1, 2));
  animation->AddClip(clip, "slide");
  const engine::Transform& t = *engine::GameObject::Find("Object")->transformPtr();
  std::vector<float> xs;
  // The first frame samples the clip at 0 s and each later one 0.25 s further, so x gains 1 a
  // frame and reaches 4 in frame 5. ClampForever then holds it there for the last two frames.
  for (int i = 0; i < 7; ++i) {
    Frames(1);
    xs.push_back(t.localPosition().x);
  }
  // The values can be compared exactly because quarter seconds have no rounding error in binary
  // floats.
  EXPECT_EQ(xs, (std::vector<float>{0, 1, 2, 3, 4, 4, 4}));
  EXPECT_EQ(t.localPosition().y, 2.0f);
  // No curve drives z, so playing the clip must leave it as it was.
  EXPECT_EQ(t.localPosition().z, 0.0f);
}

TEST_F(AnimationActionsTest, ClipsAreAddedWholeOrTrimmed) {
  auto source = AnimationClip::Create("source", 0.0f);
  source->setFrameRate(10.0f);
  // The line rises by 10 a second at 10 frames a second, so the value at any time equals the frame
  // number. That makes the trimmed part easy to check: it must run from 10 to 20.
  source->SetCurve("", "Transform", "m_LocalPosition.x", engine::AnimationCurve::Linear(0, 0, 3, 30));
  LoadMachine(R"({"Name": "M", "StartState": "S",
    "Variables": {"ObjectVariables": [{"Name": "clip", "TypeName": "UnityEngine.AnimationClip"}]},
    "States": [{"Name": "S", "Actions": [
      {"$type": "Ludomat.Actions.AddAnimationClip", "animationClip": {"$var": "clip"}, "animationName": "whole"},
      {"$type": "Ludomat.Actions.AddAnimationClip", "animationClip": {"$var": "clip"}, "animationName": "part",
       "firstFrame": 10, "lastFrame": 20, "addLoopFrame": true}]}]})");
  // The clip cannot be written in the machine's JSON, so the variable is filled here, before the
  // first frame lets the actions read it.
  MachineOf("Object").GetFsmObject("clip")->Value = source;
  auto animation = engine::GameObject::Find("Object")->AddComponent<Animation>();
  Frames(1);
  // The index operator gives null for an unknown name, so a clip that was not added stops the test
  // here and not at a null access.
  ASSERT_NE((*animation)["whole"], nullptr);
  EXPECT_FLOAT_EQ((*animation)["whole"]->length(), 3.0f);
  const auto part = (*animation)["part"];
  ASSERT_NE(part, nullptr);
  // Frames 10..20 at 10 per second are 1 s..2 s, then one frame repeating the first.
  EXPECT_FLOAT_EQ(part->length(), 1.1f);
  const auto& curve = part->clip()->curves().at(0).curve;
  // Times in the part start over at 0: second 1 of the source is second 0 here. The added frame at
  // 1.1 s repeats the value 10, which lets the clip loop back to its start.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 10.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 20.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.1f), 10.0f);
}

TEST_F(AnimationActionsTest, CapturePoseRecordsTheChildrenByPath) {
  LoadMachine(R"({"Name": "M", "StartState": "S",
    "Variables": {"ObjectVariables": [{"Name": "pose", "TypeName": "UnityEngine.AnimationClip"}]},
    "States": [{"Name": "S", "Actions": [
      {"$type": "Ludomat.Actions.CapturePoseAsAnimationClip", "storeAnimationClip": {"$var": "pose"}}]}]})");
  auto root = engine::GameObject::Find("Object");
  auto arm = engine::GameObject::Create("Arm");
  auto hand = engine::GameObject::Create("Hand");
  arm->transformPtr()->SetParent(root->transform());
  hand->transformPtr()->SetParent(arm->transform());
  // A quarter turn about y makes w about 0.707. Without it the pose would hold the same identity
  // rotation for both children, and the last check could not tell Hand from Arm.
  hand->transformPtr()->setLocalRotation(engine::Quaternion::Euler(0, 90, 0));
  Frames(1);
  const Ref<AnimationClip> pose = MachineOf("Object").GetFsmObject("pose")->Value.as<AnimationClip>();
  ASSERT_TRUE(pose.exists());
  std::vector<std::string> bindings;
  for (const auto& c : pose->curves()) {
    bindings.push_back(c.path + " " + c.propertyName);
    // Two keys, the last at 100 s, hold one still pose for the clip's whole length.
    EXPECT_EQ(c.curve.length(), 2);
    EXPECT_EQ(c.curve.keys().back().time, 100.0f);
    EXPECT_EQ(c.curve.postWrapMode(), WrapMode::Loop);
  }
  // The order matters: a parent comes before its child, and each has x, y, z and w. The root
  // itself is missing, and Arm is recorded although it was never turned.
  EXPECT_EQ(bindings, (std::vector<std::string>{"Arm m_LocalRotation.x", "Arm m_LocalRotation.y",
                                                "Arm m_LocalRotation.z", "Arm m_LocalRotation.w",
                                                "Arm/Hand m_LocalRotation.x", "Arm/Hand m_LocalRotation.y",
                                                "Arm/Hand m_LocalRotation.z", "Arm/Hand m_LocalRotation.w"}));
  // Index 7 is Hand's w, after four curves for Arm and three more for Hand. Sampling halfway, at
  // 50 s, checks that the value holds between the two keys.
  EXPECT_FLOAT_EQ(pose->curves()[7].curve.Evaluate(50.0f), hand->transformPtr()->localRotation().w);
}

TEST_F(AnimationActionsTest, AnOfferedClipIsAddedUnderItsName) {
  LoadMachine(R"({"Name": "M", "StartState": "S", "States": [{"Name": "S", "Actions": [
      {"$type": "Ludomat.Actions.RewindAnimation", "animationName": "x"}]}]})");
  auto animation = engine::GameObject::Find("Object")->AddComponent<Animation>();
  Frames(1);
  // The rewind action is only a carrier here: its clip "x" does not exist, and the hook is called
  // on it from outside the machine's run.
  auto& action = *MachineOf("Object").GetState("S")->Actions.at(0);
  action.EditorHook(AnimationClip::Create("dropped", 1.0f));
  EXPECT_NE((*animation)["dropped"], nullptr);
  // An object of another type is ignored, so the count stays at the one clip added before.
  action.EditorHook(engine::GameObject::Create("not a clip"));
  EXPECT_EQ(animation->GetClipCount(), 1);
}

}  // namespace
}  // namespace ludomat::testing
