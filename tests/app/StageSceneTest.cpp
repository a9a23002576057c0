// The stage example through the runner: a clip asset raises the bell (PlayAnimation's
// finished event), then its chime plays to the end (AudioPlay), a glow variable eases in
// and a drum sounds at the bell's place (PlaySound); --audio writes the run's mix, whose
// length is the run's game time and which sounds exactly where the two clips play.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sndfile.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

TEST(StageSceneTest, TheBellRisesChimesAndTheMixHoldsBothSounds) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const auto wav = std::filesystem::temp_directory_path() / "ludomat_stage_test.wav";
  std::filesystem::remove(wav);
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/stage.scene.json") +
                                       "\" --frames 180 --trace --watch glow --audio \"" + wav.string() + "\"");
  ASSERT_EQ(r.code, 0) << r.out;
  std::vector<std::string> trace;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("[Trace]", 0) == 0) trace.push_back(line);
  // At 60 frames a second: the 1 s clip started in frame 1 ends in the step of frame 61,
  // seen in frame 62; the 0.5 s chime started there ends 30 frames later.
  const std::vector<std::string> expected = {
      "[Trace] frame 0: Bell/Show: enabled",
      "[Trace] frame 1: Bell/Show: (start) -> Rise",
      "[Trace] frame 62: Bell/Show: Rise -> Chime (RISEN)",
      "[Trace] frame 92: Bell/Show: Chime -> Glow (CHIMED)",
      "[Trace] frame 124: Bell/Show: Glow -> Drum (GLOWN)",
      "[Trace] frame 124: Bell/Show: Drum -> Rest (FINISHED)",
  };
  EXPECT_EQ(trace, expected) << r.out;
  EXPECT_NE(r.out.find("glow = 1"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;

  SF_INFO info{};
  SNDFILE* file = sf_open(wav.string().c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr);
  std::vector<float> samples(static_cast<std::size_t>(info.frames) * 2);
  sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  std::filesystem::remove(wav);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.samplerate, 44100);
  EXPECT_EQ(info.frames, 3 * 44100);  // 180 frames of 1/60 s

  // The loudest sample between two times.
  auto loudest = [&](double from, double to) {
    float peak = 0.0f;
    for (auto i = static_cast<std::size_t>(from * 44100); i < static_cast<std::size_t>(to * 44100); ++i)
      peak = std::max(peak, std::fabs(samples[i * 2]));
    return peak;
  };
  // The chime from frame 62 (62/60 s) for 0.5 s, the drum from frame 124 for 0.25 s.
  EXPECT_EQ(loudest(0.0, 1.03), 0.0f);
  EXPECT_GT(loudest(1.04, 1.3), 0.2f);
  EXPECT_EQ(loudest(1.54, 2.06), 0.0f);
  EXPECT_GT(loudest(2.07, 2.2), 0.2f);
  EXPECT_EQ(loudest(2.32, 3.0), 0.0f);
}

}  // namespace
}  // namespace ludomat::testing
