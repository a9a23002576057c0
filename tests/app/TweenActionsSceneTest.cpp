// The tween action examples end to end, through the runner at 20 frames a second.
//
// examples/tween_actions.scene.json: one machine walks the Dancer along a curved path
// facing ahead, grows it by speed, punches it up, shakes its rotation and swings it a
// quarter turn to and fro until a wait ends the state; each finish event switches the
// state on the frame the tween completes, and the swing reports its start every cycle.
//
// examples/tween_control.scene.json: a follower and a turret track a pacing leader; two
// machines on the Twin finish on their own tweens only; the Keeper's tween stops with its
// state, the Drifter's outlives it without reporting; the Conductor pauses every tween in
// the scene and resumes them a second later.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

RunnerResult RunExample(const std::string& scene, const std::string& options) {
  return RunRunnerWith("run \"" + SourcePath("examples/" + scene) + "\" --fps 20 " + options);
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

// The watch lines of one variable between two frames (both included).
std::vector<std::string> WatchOf(const std::string& out, const std::string& variable, int from, int to) {
  std::vector<std::string> lines;
  for (const std::string& line : OutputLines(out, "[Watch] frame ", ": " + variable + " = ")) {
    const int frame = std::stoi(line.substr(std::string("[Watch] frame ").size()));
    if (frame >= from && frame <= to) lines.push_back(line);
  }
  return lines;
}

TEST(TweenActionsSceneTest, TheDancerSwitchesStatesOnItsTweensFinishEvents) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const std::string options = "--frames 100 --trace --log --watch where --watch turn --watch size";
  const RunnerResult r = RunExample("tween_actions.scene.json", options);
  ASSERT_EQ(r.code, 0) << r.out;
  const std::vector<std::string> trace = {
      "[Trace] frame 0: Dancer/Dance: enabled",
      "[Trace] frame 0: Dancer/Watch: enabled",
      "[Trace] frame 1: Dancer/Dance: (start) -> Walk",
      "[Trace] frame 1: Dancer/Watch: (start) -> Watch",
      // One second of path: 20 update frames, completion on the next.
      "[Trace] frame 21: Dancer/Dance: Walk -> Grow (ARRIVED)",
      // From scale 1 to 2 at 2 a second: the distance is the square root of 3.
      "[Trace] frame 40: Dancer/Dance: Grow -> Jolt (GROWN)",
      "[Trace] frame 51: Dancer/Dance: Jolt -> Shake (PUNCHED)",
      "[Trace] frame 62: Dancer/Dance: Shake -> Spin (SHAKEN)",
      // The ping-pong never finishes its action; the wait ends the state and stops it.
      "[Trace] frame 94: Dancer/Dance: Spin -> Rest (REST)",
  };
  EXPECT_EQ(OutputLines(r.out, "[Trace]"), trace) << r.out;
  // The swing's start event at each cycle.
  const std::vector<std::string> swings = {
      "[Fsm] frame 63: Dancer/Dance: Spin: EVENT: SWING (no transition) (sent by outside code)",
      "[Fsm] frame 73: Dancer/Dance: Spin: EVENT: SWING (no transition) (sent by outside code)",
      "[Fsm] frame 84: Dancer/Dance: Spin: EVENT: SWING (no transition) (sent by outside code)",
  };
  EXPECT_EQ(OutputLines(r.out, "[Fsm]", "SWING"), swings) << r.out;

  // The watch reads at the start of each frame's machine pass, one frame behind the tween.
  const std::vector<std::string> watch = OutputLines(r.out, "[Watch]");
  // Facing along the curve: it starts heading right and ends heading down and right.
  EXPECT_TRUE(Has(watch, "[Watch] frame 2: Dancer/Watch: turn = 88.03564")) << r.out;
  EXPECT_TRUE(Has(watch, "[Watch] frame 21: Dancer/Watch: turn = 137.505")) << r.out;
  EXPECT_TRUE(Has(watch, "[Watch] frame 22: Dancer/Watch: where = (4.0, 0.0, 0.0)")) << r.out;
  EXPECT_TRUE(Has(watch, "[Watch] frame 40: Dancer/Watch: size = (2.0, 2.0, 2.0)")) << r.out;
  // The punch wobbles up and down and settles where it started.
  EXPECT_TRUE(Has(watch, "[Watch] frame 43: Dancer/Watch: where = (4.0, 0.4, 0.0)")) << r.out;
  EXPECT_TRUE(Has(watch, "[Watch] frame 44: Dancer/Watch: where = (4.0, -0.2, 0.0)")) << r.out;
  EXPECT_EQ(WatchOf(r.out, "where", 48, 100), std::vector<std::string>{}) << r.out;
  // The shake ends on the heading it began with.
  EXPECT_TRUE(Has(watch, "[Watch] frame 63: Dancer/Watch: turn = 137.505")) << r.out;
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;

  // A second run prints the same, to the character.
  EXPECT_EQ(RunExample("tween_actions.scene.json", options).out, r.out);
}

TEST(TweenActionsSceneTest, FollowersTwinsStopsOnExitAndAPauseOfTheWholeScene) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const std::string options = "--frames 100 --trace --watch all";
  const RunnerResult r = RunExample("tween_control.scene.json", options);
  ASSERT_EQ(r.code, 0) << r.out;
  const std::vector<std::string> trace = OutputLines(r.out, "[Trace] frame ");
  const std::vector<std::string> changes = {
      // Both leave "Go" after half a second; only the Drifter's tween goes on, and its
      // completion reaches no machine (no "Left -> Late").
      "[Trace] frame 10: Keeper/Keep: Go -> Left (LEAVE)",
      "[Trace] frame 10: Drifter/Drift: Go -> Left (LEAVE)",
      // Two machines on one object, each finishing on its own tween.
      "[Trace] frame 11: Twin/Slide: Slide -> Done (DONE)",
      "[Trace] frame 21: Twin/Swell: Swell -> Done (DONE)",
      "[Trace] frame 50: Conductor/Baton: Wait -> Pause (FINISHED)",
      "[Trace] frame 50: Conductor/Baton: Pause -> Hold (FINISHED)",
      "[Trace] frame 70: Conductor/Baton: Hold -> Resume (FINISHED)",
      "[Trace] frame 70: Conductor/Baton: Resume -> Play (FINISHED)",
  };
  std::vector<std::string> later;
  for (const std::string& line : trace)
    if (line.find("frame 0:") == std::string::npos && line.find("frame 1:") == std::string::npos) later.push_back(line);
  EXPECT_EQ(later, changes) << r.out;

  // Stopped with its state: the Keeper stands where it was left.
  EXPECT_EQ(WatchOf(r.out, "keeper", 10, 100), std::vector<std::string>{"[Watch] frame 10: Conductor/Watch: keeper = 0.8000001"})
      << r.out;
  // The Drifter goes on to the end of its move (the last step lands on it exactly).
  EXPECT_EQ(WatchOf(r.out, "drifter", 42, 100),
            (std::vector<std::string>{"[Watch] frame 42: Conductor/Watch: drifter = 3.999998",
                                      "[Watch] frame 43: Conductor/Watch: drifter = 4"}))
      << r.out;
  // The pause holds the leader from the frame it was paused until the resume.
  EXPECT_EQ(WatchOf(r.out, "leader", 51, 71), std::vector<std::string>{}) << r.out;
  EXPECT_EQ(WatchOf(r.out, "leader", 72, 72), std::vector<std::string>{"[Watch] frame 72: Conductor/Watch: leader = 1.4"})
      << r.out;
  // The follower is no tween: it closes in on the paused leader meanwhile.
  EXPECT_EQ(WatchOf(r.out, "follower", 50, 52),
            (std::vector<std::string>{"[Watch] frame 50: Conductor/Watch: follower = (0.8, 0.0, -2.0)",
                                      "[Watch] frame 51: Conductor/Watch: follower = (0.9, 0.0, -2.0)",
                                      "[Watch] frame 52: Conductor/Watch: follower = (1.0, 0.0, -2.0)"}))
      << r.out;
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
  EXPECT_EQ(RunExample("tween_control.scene.json", options).out, r.out);
}

}  // namespace
}  // namespace ludomat::testing
