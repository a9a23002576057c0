// The runner's tools for scene authors end to end, on examples/runner_tools.scene.json:
// the live trace, the machine log, variable watches, events sent from outside, input
// scripts, the action reference and its generated page, and their argument errors.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>


#include <gtest/gtest.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

// Runs the example scene with different tool options, picks the lines of interest out of the
// joined output with LinesWith and compares them in order. A command starts with the text returned
// here, whose closing space lets a test append its options directly. Expected lines carry frame
// numbers, so a change to the timing of the example scenes shows up in these tests as well as a
// change to the runner. Tests of bad input check the exit code together with the message: 2 for
// the command line, 1 for an input file.
std::string Scene() { return "run \"" + SourcePath("examples/runner_tools.scene.json") + "\" "; }

// The lines of the output that contain every one of `parts`, in order.
std::vector<std::string> LinesWith(const std::string& out, const std::vector<std::string>& parts) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    // A line is kept when it holds all the parts, anywhere in it and in any order; after the first
    // part that is not found the rest are not searched. An empty list of parts keeps every line.
    bool all = true;
    for (const auto& part : parts) all = all && line.find(part) != std::string::npos;
    if (all) lines.push_back(line);
  }
  return lines;
}


class RunnerToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Asking for the path also gives this process its own data folder, so that has happened before
    // a test starts its first run.
    if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  }
};

TEST_F(RunnerToolsTest, TraceShowsEveryStateChangeAsItHappensWithItsCause) {
  const RunnerResult r = RunRunnerWith(Scene() + "--frames 16 --trace");
  ASSERT_EQ(r.code, 0) << r.out;
  // Red -> Green -> Red within frame 15: both switches show, though the frame ends in Red.
  EXPECT_EQ(LinesWith(r.out, {"[Trace]", "Light/Signal"}),
            (std::vector<std::string>{
                "[Trace] frame 0: Light/Signal: enabled",
                "[Trace] frame 1: Light/Signal: (start) -> Red",
                "[Trace] frame 15: Light/Signal: Red -> Green (FINISHED)",
                "[Trace] frame 15: Light/Signal: Green -> Red (BACK)",
            }))
      << r.out;
  // A machine disabled and enabled again by another, one that goes back by a direct
  // switch, and one that stops itself.
  std::vector<std::string> frame3 = LinesWith(r.out, {"[Trace] frame 3: "});
  // The lines of different machines interleave because a change made by an action takes effect
  // inside it: the lamp stops after Switch has entered Off and before it leaves that state. Off is
  // entered twice, but the second visit prints no disabling, as the lamp is off by then. The colon
  // in the filter keeps later frames such as 30 out.
  EXPECT_EQ(frame3, (std::vector<std::string>{
                        "[Trace] frame 3: Switch/Switch: Wait -> Off (FINISHED)",
                        "[Trace] frame 3: Lamp/Lamp: disabled",
                        "[Trace] frame 3: Lamp/Lamp: Lit -> (stop)",
                        "[Trace] frame 3: Switch/Switch: Off -> Return (AGAIN)",
                        "[Trace] frame 3: Switch/Switch: Return -> Off (direct switch)",
                        "[Trace] frame 3: Switch/Switch: Off -> On (FINISHED)",
                        "[Trace] frame 3: Lamp/Lamp: enabled",
                        "[Trace] frame 3: Lamp/Lamp: (start) -> Lit",
                        "[Trace] frame 3: Switch/Switch: On -> End (FINISHED)",
                        "[Trace] frame 3: Switch/Switch: End -> (stop)",
                    }))
      << r.out;
  // The trace and the machine log are separate switches: --trace must not bring [Fsm] entries with
  // it.
  EXPECT_TRUE(LinesWith(r.out, {"[Fsm]"}).empty());
}

TEST_F(RunnerToolsTest, LogShowsTheMachineLogThatIsOffWithoutIt) {
  const RunnerResult quiet = RunRunnerWith(Scene() + "--frames 16");
  ASSERT_EQ(quiet.code, 0) << quiet.out;
  // Without --log the failed send leaves no sign in either log: both its [Fsm] entry and its
  // [Error] echo depend on the option, as the same command with --log shows below.
  EXPECT_EQ(quiet.out.find("No machine to receive"), std::string::npos) << quiet.out;
  EXPECT_EQ(quiet.out.find("[Fsm]"), std::string::npos) << quiet.out;

  const RunnerResult r = RunRunnerWith(Scene() + "--frames 16 --log");
  // The exit code stays 0 although the run logs an error: an action that fails inside the game is
  // not a failure of the runner. The Red state's 0.23 s below are the 14 frames from its entry on
  // frame 1 to frame 15, at 1/60 s a frame.
  ASSERT_EQ(r.code, 0) << r.out;
  // The action's error: its entry, then its echo in the engine log.
  EXPECT_EQ(LinesWith(r.out, {"No machine to receive"}),
            (std::vector<std::string>{
                "[Fsm] frame 1: Caller/Caller: Call: ERROR: SendEventToFsm: No machine to receive the event on: Bell "
                "with the name: Bell",
                "[Error] Caller : Caller : CallRing a bell that has no machine : SendEventToFsm: No machine to receive "
                "the event on: Bell with the name: Bell",
            }))
      << r.out;
  // Start, state entries and exits, events with their sender, transitions.
  EXPECT_EQ(LinesWith(r.out, {"[Fsm]", "Light/Signal"}),
            (std::vector<std::string>{
                "[Fsm] frame 1: Light/Signal: Red: START",
                "[Fsm] frame 1: Light/Signal: Red: ENTER: Red",
                "[Fsm] frame 15: Light/Signal: Red: EVENT: FINISHED (sent by Light/Signal: Red: Wait)",
                "[Fsm] frame 15: Light/Signal: Red: TRANSITION: FINISHED -> Green",
                "[Fsm] frame 15: Light/Signal: Red: EXIT: Red [0.23s]",
                "[Fsm] frame 15: Light/Signal: Green: ENTER: Green",
                "[Fsm] frame 15: Light/Signal: Green: EVENT: BACK (sent by Light/Signal: Green: Say)",
                "[Fsm] frame 15: Light/Signal: Green: TRANSITION: BACK -> Red",
                "[Fsm] frame 15: Light/Signal: Green: EXIT: Green [0.00s]",
                "[Fsm] frame 15: Light/Signal: Red: ENTER: Red",
                // The runner quits the application after the last frame.
                "[Fsm] frame 16: Light/Signal: Red: EVENT: APPLICATION QUIT (no transition) (sent by outside code)",
            }))
      << r.out;
  // The loop guard's error, which is recorded even with the log off, shows as an entry.
  const auto spin = TempFile("spin.scene.json", R"({"$type": "Scene", "name": "Spin", "objects": [{"$id": 1, "name": "Spin",
    "components": [{"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm": {"Name": "Spin", "StartState": "A", "States": [
      {"Name": "A", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "B"}]},
      {"Name": "B", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "A"}]}]}}]}]})");
  // Neither state has an action to wait for, so A and B pass FINISHED back and forth within one
  // frame until the guard ends it. One frame is enough to see that, and the program still has to
  // exit normally.
  const RunnerResult guard = RunRunnerWith("run \"" + spin.string() + "\" --frames 1 --log");
  // The file is removed before the ASSERT, which would leave the test at once and the file behind.
  std::filesystem::remove(spin);
  ASSERT_EQ(guard.code, 0) << guard.out;
  // The guard's error counts once, not once per turn of the loop, and its place reads (none) where
  // a state's name would stand.
  EXPECT_EQ(LinesWith(guard.out, {"[Fsm] frame 1: Spin/Spin: (none): ERROR: Loop guard: "}).size(), 1u) << guard.out;
  // A stop that resets the machine leaves its state first.
  EXPECT_EQ(LinesWith(r.out, {"[Fsm] frame 3: Switch/Switch: "}).back(), "[Fsm] frame 3: Switch/Switch: (none): STOP");
}

TEST_F(RunnerToolsTest, LogShowsEventsThatFireNoTransitionAndWhatScheduledADelayedOne) {
  // The run ends on frame 48 on purpose: that is the frame on which Left goes from Hit to Waiting,
  // so the unanswered FINISHED and the quit event of the last frame both land in Waiting and
  // appear together below.
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/ping_pong.scene.json") + "\" --frames 48 --log");
  ASSERT_EQ(r.code, 0) << r.out;
  // The delayed PING goes out while the Hit state's Wait runs; the Say that scheduled it
  // is named beside it.
  EXPECT_EQ(LinesWith(r.out, {": EVENT: PING"}),
            (std::vector<std::string>{"[Fsm] frame 46: Right/Ponger: Idle: EVENT: PING (sent by Left/Pinger: Hit: Wait, "
                                      "delayed by Left/Pinger: Hit: Send ping)"}))
      << r.out;
  // Waiting has no FINISHED transition: the event shows, and why nothing happened.
  EXPECT_EQ(LinesWith(r.out, {"frame 48: Left/Pinger: Waiting: EVENT"}),
            (std::vector<std::string>{
                "[Fsm] frame 48: Left/Pinger: Waiting: EVENT: FINISHED (no transition) (sent by Left/Pinger: Waiting)",
                "[Fsm] frame 48: Left/Pinger: Waiting: EVENT: APPLICATION QUIT (no transition) (sent by outside code)"}))
      << r.out;
  // Sent from outside to a state that takes no transition on it.
  const RunnerResult sent = RunRunnerWith(Scene() + "--frames 2 --log --send 2:Door:KNOCK");
  // Frame 2 is both the frame of the send and the last of the run, so a send on the final frame is
  // still delivered.
  ASSERT_EQ(sent.code, 0) << sent.out;
  // The [Fsm] part is needed beside the event's name, because the runner's own [Send] line names
  // the event too.
  EXPECT_EQ(LinesWith(sent.out, {"KNOCK", "[Fsm]"}),
            (std::vector<std::string>{"[Fsm] frame 2: Door/Door: Closed: EVENT: KNOCK (no transition) (sent by outside code)"}))
      << sent.out;
}

TEST_F(RunnerToolsTest, WatchShowsVariablesAtStartAndWhenTheyChange) {
  // Twelve frames cover two steps of the counter, on frames 6 and 12, where count rises by 1 and
  // speed by 0.25. The lines do not follow the order of the options: speed comes first although
  // count was asked for first.
  const RunnerResult r = RunRunnerWith(Scene() + "--frames 12 --watch count --watch speed");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(LinesWith(r.out, {"[Watch]"}), (std::vector<std::string>{
                                               "[Watch] frame 0: Tally/Counter: speed = 1.5",
                                               "[Watch] frame 0: Tally/Counter: count = 0",
                                               "[Watch] frame 6: Tally/Counter: speed = 1.75",
                                               "[Watch] frame 6: Tally/Counter: count = 1",
                                               "[Watch] frame 12: Tally/Counter: speed = 2",
                                               "[Watch] frame 12: Tally/Counter: count = 2",
                                           }))
      << r.out;
  // "all" takes every variable; a name nothing has is reported, and the run goes on.
  const RunnerResult all = RunRunnerWith(Scene() + "--frames 3 --watch all --watch colour");
  ASSERT_EQ(all.code, 0) << all.out;
  // The value goes from 0 to 2 in frame 3 and gives one line for that frame, not a line for each
  // step on the way.
  EXPECT_EQ(LinesWith(all.out, {"[Watch]", "visits"}),
            (std::vector<std::string>{"[Watch] frame 0: Switch/Switch: visits = 0",
                                      "[Watch] frame 3: Switch/Switch: visits = 2"}))
      << all.out;
  // A name that matches nothing is warned of once for the whole run, not once per machine or per
  // frame.
  EXPECT_EQ(LinesWith(all.out, {"warning: --watch colour"}).size(), 1u) << all.out;
  // Global variables, from the globals asset in the resources.
  const auto resources = std::filesystem::temp_directory_path() / ("ludomat_tools_resources_" + std::to_string(::getpid()));
  std::filesystem::create_directories(resources);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the runner reads it.
  std::ofstream(resources / "LudomatGlobals.json")
      << R"({"$type": "Ludomat.LudomatGlobals", "Variables": {"IntVariables": [{"Name": "score", "Value": 7}]}})";
  const RunnerResult globals = RunRunnerWith(Scene() + "--frames 1 --watch score --resources \"" + resources.string() + "\"");
  std::filesystem::remove_all(resources);
  ASSERT_EQ(globals.code, 0) << globals.out;
  // A global variable has no object or machine, so "(globals)" stands in their place. The filter
  // takes all watch lines, which also shows that no machine's variables slipped in under --watch
  // score.
  EXPECT_EQ(LinesWith(globals.out, {"[Watch]"}), std::vector<std::string>{"[Watch] frame 0: (globals): score = 7"})
      << globals.out;
}

TEST_F(RunnerToolsTest, WatchReachesTheVariablesOfSubMachines) {
  // The messenger runs the Courier template as a sub-machine of its Sender machine.
  const RunnerResult r =
      RunRunnerWith("run \"" + SourcePath("examples/messenger.scene.json") + "\" --frames 90 --watch travelTime");
  ASSERT_EQ(r.code, 0) << r.out;
  // The frame number and the value are left open here; what counts is the place, which begins with
  // Sender and ends with Courier.
  const auto lines = LinesWith(r.out, {"[Watch]", "/Courier: travelTime = "});
  // front() on an empty vector is undefined, so the test has to stop here when nothing was found.
  ASSERT_FALSE(lines.empty()) << r.out;
  EXPECT_EQ(lines.front().find("[Watch] frame "), 0u) << lines.front();
  EXPECT_NE(lines.front().find(": Sender/"), std::string::npos) << lines.front();
  // The name must not be reported as unknown when a sub-machine has it.
  EXPECT_EQ(r.out.find("no machine of the scene"), std::string::npos) << r.out;
}

TEST_F(RunnerToolsTest, SendDeliversAnEventFromOutsideAtTheStartOfItsFrame) {
  struct Case {
    const char* send;
    // The lines expected for the door after its first two; empty when it must stay as it is.
    std::vector<std::string> door;
  };
  // An object name alone reaches the same machine as object and machine together. The last case
  // sends nothing and is the control: the door does not open by itself, so the opening in the
  // first two comes from the send.
  const std::vector<Case> cases = {
      {"--send 5:Door:OPEN",
       {"[Send] frame 5: Door/Door: OPEN", "[Trace] frame 5: Door/Door: Closed -> Open (OPEN)"}},
      {"--send 5:Door/Door:OPEN",
       {"[Send] frame 5: Door/Door: OPEN", "[Trace] frame 5: Door/Door: Closed -> Open (OPEN)"}},
      {"--send 5:Door/Lock:OPEN", {}},  // no machine of that name: nothing moves
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.send);
    const RunnerResult r = RunRunnerWith(Scene() + "--frames 6 --trace " + c.send);
    ASSERT_EQ(r.code, 0) << r.out;
    std::vector<std::string> door = LinesWith(r.out, {"Door/Door"});
    // This relies on --trace and on the door waking and starting in each case: with fewer than two
    // lines the erase would run past the end. What remains is the send and its effect, in that
    // order.
    door.erase(door.begin(), door.begin() + 2);  // enabled, started
    EXPECT_EQ(door, c.door) << r.out;
  }
  const RunnerResult none = RunRunnerWith(Scene() + "--frames 6 --send 5:Door/Lock:OPEN");
  // The warning has to name both the frame and the target, so that one of several sends on a
  // command line can be told from the others.
  EXPECT_EQ(LinesWith(none.out, {"warning: --send at frame 5", "Door/Lock"}).size(), 1u) << none.out;
}

// Standard output is written once per frame, standard error at once: a warning still
// comes after everything the frames before it printed and before its own frame's lines.
TEST_F(RunnerToolsTest, WarningsKeepTheirPlaceAmongTheFramesOutput) {
  // Two sends share frame 5: the first finds no machine and causes the warning, the second reaches
  // the door and prints the frame's own output to compare it with.
  const RunnerResult r = RunRunnerWith(Scene() + "--frames 6 --trace --send 5:Door/Lock:OPEN --send 5:Door:OPEN");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::size_t warning = r.out.find("warning: --send at frame 5");
  // The two comparisons below need a real position: npos is the largest value, so any line found
  // would count as coming before a missing warning.
  ASSERT_NE(warning, std::string::npos) << r.out;
  EXPECT_LT(r.out.find("[Trace] frame 0:"), warning) << r.out;
  EXPECT_GT(r.out.find("[Send] frame 5: Door/Door: OPEN"), warning) << r.out;
  // The first line of frame 5 is the send.
  EXPECT_EQ(r.out.find("] frame 5:"), r.out.find("[Send] frame 5:") + std::string("[Send").size()) << r.out;
}

TEST_F(RunnerToolsTest, InputScriptReachesTheEngineOnItsFrameAndNotBefore) {
  const RunnerResult example =
      RunRunnerWith(Scene() + "--frames 12 --trace --input \"" + SourcePath("examples/runner_tools.input.json") + "\"");
  ASSERT_EQ(example.code, 0) << example.out;
  // A single line is expected: once pressed, the machine does not leave Waiting a second time in
  // these 12 frames.
  EXPECT_EQ(LinesWith(example.out, {"[Trace]", "Keys/Keys: Waiting ->"}),
            (std::vector<std::string>{"[Trace] frame 10: Keys/Keys: Waiting -> Pressed (PRESSED)"}))
      << example.out;
  // A key, and a virtual button pressed through its key; entries out of frame order.
  struct Case {
    // The entries without the array and object around them, which the loop adds.
    const char* entries;
    // The one line expected, or null when the entries must leave the machine in Waiting.
    const char* expected;
  };
  // In the second case the release on frame 9 stands before the press on frame 7, and the press
  // must still arrive on 7, so the order in the file does not matter. The third sends another key
  // and an axis, to show that not just any input moves the machine.
  const std::vector<Case> cases = {
      {R"({"frame": 3, "keyDown": "space"})", "[Trace] frame 3: Keys/Keys: Waiting -> Pressed (PRESSED)"},
      {R"({"frame": 9, "buttonUp": "Jump"}, {"frame": 7, "buttonDown": "Jump"})",
       "[Trace] frame 7: Keys/Keys: Waiting -> Pressed (PRESSED)"},
      {R"({"frame": 2, "keyDown": "a"}, {"frame": 4, "axis": "Horizontal", "value": 1})", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    const auto file = TempFile("input.json", std::string("{\"input\": [") + c.entries + "]}");
    const RunnerResult r = RunRunnerWith(Scene() + "--frames 12 --trace --input \"" + file.string() + "\"");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto pressed = LinesWith(r.out, {"[Trace]", "Keys/Keys: Waiting ->"});
    // The null case needs its own branch, because a std::string cannot be built from a null
    // pointer.
    if (c.expected == nullptr) EXPECT_TRUE(pressed.empty()) << r.out;
    else EXPECT_EQ(pressed, std::vector<std::string>{c.expected}) << r.out;
    std::filesystem::remove(file);
  }
}

TEST_F(RunnerToolsTest, BadSendWatchAndInputAreErrorsThatSayWhatIsWrong) {
  struct Case {
    std::string arguments;
    int code;
    std::string message;
  };
  // Near misses are told apart: "5:Door" lacks the event part, while "5:Door:" has it but empty.
  // The bare --watch works as a case because it ends the command line, and the quoted empty string
  // reaches the program as a real but empty argument. The input file that cannot be read is the
  // one case with code 1, since the option itself is well formed.
  const std::vector<Case> arguments = {
      {"--send 5Door:OPEN", 2, "the frame is not a number"},
      {"--send 5:Door", 2, "no event"},
      {"--send 0:Door:OPEN", 2, "frames count from 1"},
      {"--send 5::OPEN", 2, "no object name"},
      {"--send 5:Door:", 2, "no event name"},
      {"--send 5:Door/:OPEN", 2, "the machine name after '/' is empty"},
      {"--frames 10 --send 50:Door:OPEN", 2, "--send names frame 50, after the last one"},
      {"--watch", 2, "--watch needs a variable name"},
      {"--watch \"\"", 2, "--watch needs a variable name"},
      {"--input /nonexistent/input.json", 1, "/nonexistent/input.json: the input file cannot be read"},
  };
  for (const Case& c : arguments) {
    SCOPED_TRACE(c.arguments);
    const RunnerResult r = RunRunnerWith(Scene() + c.arguments);
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
  const std::vector<std::pair<std::string, std::string>> files = {
      {"{\n  \"input\": [\n    {\"frame\": 1, \"keyDown\": \"space\"\n  ]\n}\n", ":4: not valid JSON"},
      {"{\n  \"input\": [\n    {\"frame\": 1, \"keyDown\": \"space\"},\n    {\"frame\": 2, \"keyDown\": \"spaec\"}\n]}",
       ":4: no key named \"spaec\""},
      {"{\"input\": [\n{\"frame\": 2, \"jump\": true}\n]}", ":2: the entry has no command"},
      {"{\"input\": [\n{\"frame\": 2, \"axis\": \"Horizontal\", \"valeu\": 1}\n]}", ":2: unknown key \"valeu\" for \"axis\""},
      {"{\"input\": [\n\n{\"frame\": 2, \"axis\": \"Horizontal\", \"value\": 2}]}", ":3: \"value\" needs a whole number from -1 to 1"},
      {"{\"input\": [{\"frame\": 0, \"mouseDown\": 0}]}", ":1: \"frame\" needs a whole number from 1"},
      {"{\"input\": [{\"frame\": 1, \"mouseDown\": 0, \"keyDown\": \"a\"}]}", ":1: the entry has two commands"},
      {"{\"inputs\": []}", ":1: an input script is an object"},
      {"{\"input\": [{\"frame\": 1e400, \"keyDown\": \"a\"}]}", ": not valid JSON: a number is out of range"},
      {"{\"input\": [\n  {\"frame\": 2, \"mouse\": [1, 2]},\n  3,\n  {\"frame\": 2}\n]}", ":3: an entry is an object"},
      {"{\"input\": [\n{\"frame\": 2, \"location\": [91, 0]}]}", ":2: \"location\" needs a latitude from -90 to 90"},
      {"{\"input\": [\n{\"frame\": 2, \"orientation\": \"Sideways\"}]}", ":2: \"orientation\" needs one of Unknown, Portrait"},
      {"{\"input\": [\n{\"frame\": 2, \"locationStart\": \"running\", \"frames\": 0}]}",
       ":2: \"frames\" needs a whole number from 1"},
      {"{\"input\": [\n{\"frame\": 2, \"touch\": 0, \"phase\": \"began\", \"position\": [1, 1], \"tap\": 2}]}",
       ":2: unknown key \"tap\" for \"touch\""},
  };
  for (const auto& [text, message] : files) {
    SCOPED_TRACE(text);
    const auto file = TempFile("bad.json", text);
    const RunnerResult r = RunRunnerWith(Scene() + "--input \"" + file.string() + "\"");
    EXPECT_EQ(r.code, 1) << r.out;
    // The path and the message are searched as one string, so the line number must follow the path
    // directly and belong to this file.
    EXPECT_NE(r.out.find(file.string() + message), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("[Trace]"), std::string::npos) << r.out;
    std::filesystem::remove(file);
  }
}

TEST_F(RunnerToolsTest, EveryToolTogetherGivesTheSameOutputOnEveryRun) {
  // All the tools are switched on together, so their lines also have to interleave the same way in
  // both runs.
  const std::string arguments = Scene() + "--frames 20 --trace --log --watch all --send 5:Door:OPEN --input \"" +
                                SourcePath("examples/runner_tools.input.json") + "\"";
  const RunnerResult first = RunRunnerWith(arguments);
  const RunnerResult second = RunRunnerWith(arguments);
  ASSERT_EQ(first.code, 0) << first.out;
  // The whole text is compared, so anything that differs from run to run, such as a time of day or
  // a memory address, would fail here.
  EXPECT_EQ(first.out, second.out);
}

TEST_F(RunnerToolsTest, ActionsListsEveryActionAndShowsOneWithItsParameters) {
  const RunnerResult list = RunRunnerWith("actions");
  ASSERT_EQ(list.code, 0) << list.out;
  // The space after the full name ends it, so a longer name that begins the same way does not
  // match. A count of 1 asks that the action is listed, and listed once.
  EXPECT_EQ(LinesWith(list.out, {"Ludomat.Actions.SendEventToFsm ", "StateMachine"}).size(), 1u) << list.out;
  EXPECT_EQ(LinesWith(list.out, {"Ludomat.Examples.Wait ", "Examples", "Finishes after a time"}).size(), 1u)
      << list.out;

  // The short name is enough to find the action; the reply opens with its full name. The text is
  // compared whole, which fixes the order of the parameters along with their kinds and defaults.
  const RunnerResult one = RunRunnerWith("actions SendEventToFsm");
  ASSERT_EQ(one.code, 0) << one.out;
  EXPECT_EQ(one.out,
            "Ludomat.Actions.SendEventToFsm\n"
            "  category: StateMachine\n"
            "  description: Sends an event by name to a machine on a game object, at once or after a delay.\n"
            "  parameters, in order (scene-file key: kind, variable use; default):\n"
            "    gameObject: FsmOwnerRef, holds a value only; default none\n"
            "    fsmName: FsmString, can name a variable; default none\n"
            "    eventName: FsmString, can name a variable; default none\n"
            "    delay: FsmFloat, can name a variable; default none\n"
            "    requireReceiver: Boolean, holds a value only; default false\n");
  const RunnerResult byFullName = RunRunnerWith("actions Ludomat.Examples.Say");
  ASSERT_EQ(byFullName.code, 0);
  // A parameter with a description of its own gets it on a second line, indented two spaces
  // further than the parameter.
  EXPECT_NE(byFullName.out.find("    sendEvent: FsmEvent, holds a value only; default none\n"
                                "      An event to send after writing; none sends nothing.\n"),
            std::string::npos)
      << byFullName.out;
  // An enumeration parameter lists its members with their numbers.
  const RunnerResult rotate = RunRunnerWith("actions Rotate");
  EXPECT_NE(rotate.out.find("    space: Space, holds a value only; default Self\n"
                            "      members (the number or the exact name): 0 World, 1 Self\n"),
            std::string::npos)
      << rotate.out;
  const RunnerResult unknown = RunRunnerWith("actions NoSuchAction");
  // An unknown action name is treated like any other bad argument, hence 2.
  EXPECT_EQ(unknown.code, 2);
  EXPECT_NE(unknown.out.find("no action named \"NoSuchAction\""), std::string::npos) << unknown.out;
}

TEST_F(RunnerToolsTest, EveryActionHasADescription) {
  const RunnerResult list = RunRunnerWith("actions");
  ASSERT_EQ(list.code, 0) << list.out;
  std::istringstream lines(list.out);
  std::string line;
  while (std::getline(lines, line)) {
    // "<full name>  <category>  <description>": three columns apart by two spaces or more.
    std::istringstream words(line);
    std::string name, category, firstWord;
    // Reading by words skips the padding between columns however wide it is. When the description
    // is missing the third read fails and leaves firstWord empty. This counts on a category being
    // a single word, as a second one would pass for a description.
    words >> name >> category >> firstWord;
    EXPECT_FALSE(firstWord.empty()) << "no description: " << line;
  }
}

TEST_F(RunnerToolsTest, TheActionsPageIsTheRunnersReference) {
  const RunnerResult generated = RunRunnerWith("actions --markdown");
  ASSERT_EQ(generated.code, 0) << generated.out;
  // Binary mode keeps the bytes as they are on disk, since the comparison below is exact. A page
  // that cannot be opened reads as empty text.
  std::ifstream in(SourcePath("docs/ACTIONS.md"), std::ios::binary);
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The comparison is made inside EXPECT_TRUE because EXPECT_EQ would print both pages on a
  // mismatch and bury the advice on what to do.
  EXPECT_TRUE(page == generated.out)
      << "docs/ACTIONS.md is stale: regenerate it with `bash scripts/actions-doc.sh` and commit it";
  // Equality alone would also hold for two empty texts; these two headings show that the page has
  // content, with categories on the second level and actions on the third.
  EXPECT_NE(page.find("\n## StateMachine\n"), std::string::npos);
  EXPECT_NE(page.find("\n### Ludomat.Actions.SendEvent\n"), std::string::npos);
}

TEST_F(RunnerToolsTest, HelpNamesEveryTool) {
  const RunnerResult help = RunRunnerWith("--help");
  ASSERT_EQ(help.code, 0);
  // The options are searched in the form the help shows, with their placeholders, so a change to
  // the syntax of --send has to be made here too.
  for (const char* tool : {"--trace", "--log", "--watch NAME", "--send N:OBJECT[/MACHINE]:EVENT", "--input FILE",
                           "ludomat actions [NAME | --markdown]", "docs/INPUT.md"})
    EXPECT_NE(help.out.find(tool), std::string::npos) << tool;
}

}  // namespace
}  // namespace ludomat::testing
