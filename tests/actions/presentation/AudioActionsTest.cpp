// The audio actions in running machines against the engine's audio model: AudioPlay's
// finished event on the frame its sound ends (own clip and one-shot), volume handling,
// the setters, the weighted random pick and sounds played at a position.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmObject.h"
#include "core/SimpleVariables.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/player/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {
namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::Ref;

class AudioActionsTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    engine::Time::setCaptureFramerate(4);  // 0.25 s a frame
    // Clips as resources, so scenes name them with $asset.
    for (const auto& [name, seconds] : std::map<std::string, float>{{"one", 1.0f}, {"a", 100.0f}, {"b", 100.0f},
                                                                    {"c", 100.0f}})
      engine::Resources::Register(name, AudioClip::Create(name, static_cast<int>(seconds * 100), 1, 100));
  }

  // "Object" with an AudioSource (not playing on awake) holding the clip "one" and a
  // machine whose state Run holds the actions; DONE leads to Done.
  void Load(const std::string& actions, const std::string& variables = "{}") {
    LoadScene(R"({"$type": "Scene", "name": "Test", "objects": [{"$id": 1, "name": "Object", "components": [
      {"$type": "UnityEngine.AudioSource", "$id": 2, "clip": {"$asset": "one"}, "playOnAwake": false, "volume": 0.5},
      {"$type": "Ludomat.LudomatFSM", "$id": 3, "fsm": {"Name": "M", "StartState": "Run", "Events": ["DONE", "AGAIN"],
        "Variables": )" + variables + R"(,
        "GlobalTransitions": [{"FsmEvent": "AGAIN", "ToState": "Run"}],
        "States": [{"Name": "Run", "Transitions": [{"FsmEvent": "DONE", "ToState": "Done"}], "Actions": [)" +
              actions + R"(]}, {"Name": "Done"}]}}]}]})");
  }

  Ref<AudioSource> Source() { return engine::GameObject::Find("Object")->GetComponent<AudioSource>(); }

  // The frame (from 1) in which the machine reached Done; 0 when it did not in `frames`.
  int DoneFrame(int frames) {
    for (int i = 1; i <= frames; ++i) {
      Frames(1);
      if (ActiveState("Object") == "Done") return i;
    }
    return 0;
  }
};

TEST_F(AudioActionsTest, AudioPlayFinishesOnTheFrameTheSoundEnds) {
  // Started in frame 1; the 1 s clip has ended when Time.time is 1 s later, in frame 5.
  Load(R"({"$type": "Ludomat.Actions.AudioPlay", "finishedEvent": "DONE"})");
  EXPECT_EQ(DoneFrame(8), 5);
  EXPECT_EQ(Source()->volume(), 1.0f);

  // A one-shot of the same clip: entry plays it at the volume as its scale; while it plays,
  // the update brings the source's volume to the parameter's.
  Restart();
  SetUp();
  Load(R"({"$type": "Ludomat.Actions.AudioPlay", "oneShotClip": {"$asset": "one"}, "volume": 0.2,
           "finishedEvent": "DONE"})");
  Frames(1);
  EXPECT_TRUE(Source()->isPlaying());
  EXPECT_FLOAT_EQ(Source()->volume(), 0.2f);
  EXPECT_EQ(DoneFrame(8), 4);
}

TEST_F(AudioActionsTest, AudioPlayFollowsAVolumeVariableAndLeavesAnEmptyVolume) {
  Load(R"({"$type": "Ludomat.Actions.AudioPlay", "volume": {"$var": "level"}})",
       R"({"FloatVariables": [{"Name": "level", "Value": 0.8}]})");
  Frames(1);
  EXPECT_FLOAT_EQ(Source()->volume(), 0.8f);
  MachineOf("Object").GetFsmFloat("level")->Value = 0.3f;
  Frames(1);
  EXPECT_FLOAT_EQ(Source()->volume(), 0.3f);

  Restart();
  SetUp();
  Load(R"({"$type": "Ludomat.Actions.AudioPlay", "volume": {"$none": true}})");
  Frames(2);
  EXPECT_TRUE(Source()->isPlaying());
  EXPECT_EQ(Source()->volume(), 0.5f);
}

TEST_F(AudioActionsTest, SourceActionsAndSetters) {
  Load(R"({"$type": "Ludomat.Actions.SetAudioClip", "audioClip": {"$asset": "a"}},
          {"$type": "Ludomat.Actions.SetAudioLoop", "loop": true},
          {"$type": "Ludomat.Actions.SetAudioPitch", "pitch": {"$none": true}},
          {"$type": "Ludomat.Actions.SetAudioVolume", "volume": {"$var": "level"}, "everyFrame": true},
          {"$type": "Ludomat.Actions.SetGameVolume", "volume": 0.4},
          {"$type": "Ludomat.Actions.AudioMute", "mute": true},
          {"$type": "Ludomat.Actions.AudioPlay", "volume": {"$none": true}})",
       R"({"FloatVariables": [{"Name": "level", "Value": 0.7}]})");
  Frames(1);
  const auto source = Source();
  EXPECT_EQ(source->clip()->name(), "a");
  EXPECT_TRUE(source->loop());
  EXPECT_EQ(source->pitch(), 1.0f);
  EXPECT_FLOAT_EQ(source->volume(), 0.7f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.4f);
  EXPECT_TRUE(source->mute());
  EXPECT_TRUE(source->isPlaying());
  MachineOf("Object").GetFsmFloat("level")->Value = 0.1f;
  Frames(1);
  EXPECT_FLOAT_EQ(source->volume(), 0.1f);

  Restart();
  SetUp();
  Load(R"({"$type": "Ludomat.Actions.AudioPlay"}, {"$type": "Ludomat.Actions.AudioPause"})");
  Frames(1);
  EXPECT_FALSE(Source()->isPlaying());
  Restart();
  SetUp();
  Load(R"({"$type": "Ludomat.Actions.AudioPlay"}, {"$type": "Ludomat.Actions.AudioStop"})");
  Frames(1);
  EXPECT_FALSE(Source()->isPlaying());
  EXPECT_EQ(Source()->time(), 0.0f);
}

TEST_F(AudioActionsTest, PlayRandomSoundFollowsTheWeights) {
  engine::Random::InitState(3);
  Load(R"({"$type": "Ludomat.Actions.PlayRandomSound", "audioClips": [{"$asset": "a"}, {"$asset": "b"},
           {"$asset": "c"}], "weights": [1, 0, 1]})");
  for (int i = 0; i < 60; ++i) {
    MachineOf("Object").Event(FsmEvent::GetFsmEvent("AGAIN"));
    Frames(1);
  }
  std::map<std::string, int> played;
  for (const auto& source : engine::Object::FindObjectsOfType<AudioSource>())
    if (source->temporary()) ++played[source->clip()->name()];
  EXPECT_EQ(played.count("b"), 0u);
  EXPECT_EQ(played["a"] + played["c"], 61);
  EXPECT_GT(played["a"], 15);
  EXPECT_GT(played["c"], 15);

  Restart();
  SetUp();
  Load(R"({"$type": "Ludomat.Actions.PlayRandomSound", "audioClips": [{"$asset": "a"}], "weights": [0]})");
  Frames(2);
  EXPECT_FALSE(engine::GameObject::Find("One shot audio").exists());
}

TEST_F(AudioActionsTest, PlaySoundAtAPositionOrAtTheTarget) {
  // A position variable is used even without a target.
  Load(R"({"$type": "Ludomat.Actions.PlaySound", "gameObject": {"OwnerOption": 1, "GameObject": {"$none": true}},
           "position": [4, 5, 6], "clip": {"$asset": "a"}, "volume": 0.5})");
  Frames(1);
  auto temporary = engine::GameObject::Find("One shot audio");
  ASSERT_TRUE(temporary.exists());
  EXPECT_EQ(temporary->transformPtr()->position(), engine::Vector3(4, 5, 6));
  EXPECT_FLOAT_EQ(temporary->GetComponent<AudioSource>()->volume(), 0.5f);

  // No clip: a warning, nothing played.
  Restart();
  SetUp();
  Load(R"({"$type": "Ludomat.Actions.PlaySound"})");
  Frames(1);
  EXPECT_FALSE(engine::GameObject::Find("One shot audio").exists());
  const auto messages = MachineMessagesOf("Object");
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("No audio clip to play."), std::string::npos);
}

}  // namespace
}  // namespace ludomat::testing
