// The audio stand-in: playback on the scaled clock, one-shot voices counted by isPlaying,
// pause, loop, delay, the listener's pause, temporary sources at a point, the recorded mix
// and sound files read through the resources.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sndfile.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// A clip of `seconds` at 1000 Hz holding a constant 0.5.
Ref<AudioClip> Tone(const std::string& name, float seconds) {
  // With one channel, the sample count here and the size of the data below are both seconds * 1000
  // and have to agree. The casts cut off fractions; the lengths used in these tests come out
  // whole.
  auto clip = AudioClip::Create(name, static_cast<int>(seconds * 1000), 1, 1000);
  clip->SetData(std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.5f), 0);
  return clip;
}

class AudioSourceTest : public ludomat::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Time::setCaptureFramerate(4);  // 0.25 s a frame
    source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  }
  // Frames run until the source stops playing (at most 40).
  int FramesUntilSilent() {
    // Steps before it looks, so the result includes the frame in which the sound ended. A source
    // that is still playing after 40 frames gives -1, which fails the comparison instead of
    // hanging the test.
    for (int i = 1; i <= 40; ++i) {
      Player::Step();
      if (!source->isPlaying()) return i;
    }
    return -1;
  }
  Ref<AudioSource> source;
};

TEST_F(AudioSourceTest, PlaybackFollowsTheScaledClock) {
  source->setClip(Tone("one", 1.0f));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Player::Step();
  EXPECT_FLOAT_EQ(source->time(), 0.25f);
  // The frame right after Play already counts, so with the one above this makes 4 * 0.25 = 1 s.
  EXPECT_EQ(FramesUntilSilent(), 3);  // 1 s after the start
  // A clip that ends by itself puts the time back to 0.
  EXPECT_EQ(source->time(), 0.0f);

  // Half the time scale: twice the frames; pitch 2: half.
  Time::setTimeScale(0.5f);
  source->Play();
  // A frame now plays 0.25 * 0.5 = 0.125 s of the clip, and 1 / 0.125 = 8.
  EXPECT_EQ(FramesUntilSilent(), 8);
  Time::setTimeScale(1.0f);
  source->setPitch(2.0f);
  source->Play();
  // Pitch 2 plays 0.5 s of the clip in each frame.
  EXPECT_EQ(FramesUntilSilent(), 2);
}

TEST_F(AudioSourceTest, OneShotVoicesCountUntilTheLastEnds) {
  source->setClip(Tone("short", 0.5f));
  source->Play();
  source->PlayOneShot(Tone("long", 1.5f), 0.5f);
  // The source's own clip is over after 2 frames; the one-shot of 1.5 s keeps isPlaying true until
  // the sixth.
  EXPECT_EQ(FramesUntilSilent(), 6);
  source->PlayOneShot(Tone("long", 0.5f));
  // The source's own clip has already ended, so this shows that Stop silences one-shot voices as
  // well.
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseLoopDelayAndTheListenersPause) {
  source->setClip(Tone("one", 1.0f));
  source->Play();
  Player::Step();
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // Four frames would be enough to finish the whole clip if the pause did not hold its position.
  Player::Run(4);
  source->UnPause();
  EXPECT_FLOAT_EQ(source->time(), 0.25f);

  AudioListener::setPause(true);
  Player::Run(4);
  EXPECT_FLOAT_EQ(source->time(), 0.25f);
  AudioListener::setPause(false);

  source->setLoop(true);
  Player::Run(5);
  EXPECT_TRUE(source->isPlaying());
  // 0.25 + 5 * 0.25 = 1.5 s, which wraps to 0.5 in a clip of 1 s.
  EXPECT_FLOAT_EQ(source->time(), 0.5f);

  source->setLoop(false);
  source->PlayDelayed(0.5f);
  // A source waiting for its delay already counts as playing. The time stays at 0 for the two
  // frames of the delay and moves in the third.
  EXPECT_TRUE(source->isPlaying());
  Player::Run(2);
  EXPECT_EQ(source->time(), 0.0f);
  Player::Step();
  EXPECT_FLOAT_EQ(source->time(), 0.25f);
}

TEST_F(AudioSourceTest, AClipAtAPointPlaysOnATemporaryObject) {
  AudioSource::PlayClipAtPoint(Tone("ping", 0.5f), {1, 2, 3}, 0.5f);
  Ref<GameObject> temporary = GameObject::Find("One shot audio");
  ASSERT_TRUE(temporary.exists());
  EXPECT_EQ(temporary->transformPtr()->position(), Vector3(1, 2, 3));
  EXPECT_TRUE(temporary->GetComponent<AudioSource>()->isPlaying());
  // The clip lasts two frames; by the end of the third its object has been destroyed too.
  Player::Run(3);
  EXPECT_FALSE(temporary.exists());
}

TEST_F(AudioSourceTest, TheMixHoldsWhatPlaysWhereItPlays) {
  // Starts before the first frame, so the file opens with 0.25 s of silence and a position in it
  // equals the time since this call.
  AudioSystem::BeginRecording();
  source->setVolume(0.5f);
  Player::Step();
  source->setClip(Tone("one", 0.5f));
  source->Play();  // at 0.25 s, for 0.5 s
  Player::Run(5);  // to 1.5 s
  const auto path = (std::filesystem::temp_directory_path() / "ludomat_mix_test.wav").string();
  ASSERT_TRUE(AudioSystem::WriteRecording(path));

  // Zeroed because libsndfile expects an empty format field when it opens a file for reading.
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr);
  // The samples are interleaved in stereo, so the buffer needs two floats per frame, while
  // sf_readf_float counts in frames.
  std::vector<float> samples(static_cast<std::size_t>(info.frames) * 2);
  sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  std::filesystem::remove(path);
  EXPECT_EQ(info.samplerate, AudioSystem::kMixRate);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.frames, AudioSystem::kMixRate * 3 / 2);
  // Turns a time into a frame index; doubling it lands on the first channel of that frame.
  auto at = [&](double seconds) { return samples[static_cast<std::size_t>(seconds * AudioSystem::kMixRate) * 2]; };
  EXPECT_EQ(at(0.1), 0.0f);
  EXPECT_NEAR(at(0.3), 0.25f, 1e-3f);  // 0.5 times the volume 0.5
  EXPECT_NEAR(at(0.7), 0.25f, 1e-3f);
  // The clip runs from 0.25 to 0.75 s, so this moment is just past its end.
  EXPECT_EQ(at(0.8), 0.0f);
  EXPECT_EQ(at(1.4), 0.0f);
}

TEST_F(AudioSourceTest, SoundFilesLoadThroughTheResources) {
  const auto folder = std::filesystem::temp_directory_path() / "ludomat_audio_resources";
  std::filesystem::create_directories(folder);
  SF_INFO info{};
  // For writing, the rate, channels and format must be filled in before sf_open.
  info.samplerate = 8000;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open((folder / "beep.wav").string().c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  // 4000 samples at 8000 Hz make the 0.5 s checked below.
  std::vector<float> data(4000, 0.25f);
  sf_writef_float(file, data.data(), 4000);
  // Closing completes the file, so it has to come before the load.
  sf_close(file);
  { std::FILE* bad = std::fopen((folder / "broken.wav").string().c_str(), "wb"); std::fputs("not a sound", bad); std::fclose(bad); }

  Resources::setRoot(folder.string());
  const Ref<AudioClip> clip = Resources::Load<AudioClip>("beep");
  ASSERT_TRUE(clip.exists());
  EXPECT_EQ(clip->name(), "beep");
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 8000);
  // Near and not equal, because 16-bit storage rounds the value.
  EXPECT_NEAR(clip->Sample(100, 0), 0.25f, 1e-3f);
  // A file that cannot be decoded gives a reference to nothing, not an exception.
  EXPECT_FALSE(Resources::Load<AudioClip>("broken").exists());
  std::filesystem::remove_all(folder);
}

}  // namespace
