// The runner end to end: the real `ludomat` program on scene files, its output and its
// exit codes.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/render/Png.h"
#include "tests/app/RunnerProcess.h"

namespace {

using Result = ludomat::testing::RunnerResult;
using ludomat::testing::RunRunnerWith;
using ludomat::testing::TempFile;

// Starts the runner as a child process in each test and checks the text and exit code it hands
// back: 0 for a run that went through, 1 for a scene or an output file that fails, 2 for arguments
// it cannot use. The fixture asks for the program's path first, which also points XDG_DATA_HOME at
// a folder of this test process, and the runs that follow inherit it. The preferences test
// replaces that setting for single runs through RunWithEnvironment. Files made here carry the
// process id in their names, so test programs running side by side do not meet.
std::string Runner() { return ludomat::testing::RunnerPath(); }
std::string Source(const std::string& relative) { return ludomat::testing::SourcePath(relative); }
Result RunRunner(const std::string& arguments) { return RunRunnerWith(arguments); }

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip raised in SetUp keeps the test body from running, so the tests can start the program
    // without looking for it first.
    if (Runner().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  }
};

TEST_F(RunnerTest, TheExamplePlaysPingPongUntilTheWhistle) {
  // The transcript is compared whole, so one line more, less or out of order fails the test. The
  // rally has a period of 31 frames: Left enters Hit on frames 30, 61 and 92, and Right answers 16
  // frames later, on 46, 77 and 108. The next Hit would fall on frame 123, but the whistle on
  // frame 120 takes both players to Done first.
  const Result r = RunRunner("run \"" + Source("examples/ping_pong.scene.json") + "\" --frames 130 --trace");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::string expected =
      // Each host notes, outside the editor, when it adds its forwarding components; the
      // trace shows every state change as it happens, with its cause.
      "[Log] Adding event handler components: Left : Pinger\n"
      "[Trace] frame 0: Left/Pinger: enabled\n"
      "[Log] Adding event handler components: Right : Ponger\n"
      "[Trace] frame 0: Right/Ponger: enabled\n"
      "[Log] Adding event handler components: Referee : Clock\n"
      "[Trace] frame 0: Referee/Clock: enabled\n"
      "[Trace] frame 1: Left/Pinger: (start) -> Serve\n"
      "[Log] Left: Pinger: ready to serve\n"
      "[Trace] frame 1: Right/Ponger: (start) -> Idle\n"
      "[Trace] frame 1: Referee/Clock: (start) -> Play\n"
      "[Trace] frame 30: Left/Pinger: Serve -> Hit (FINISHED)\n"
      "[Log] Left: Pinger: ping!\n"
      "[Trace] frame 46: Right/Ponger: Idle -> Return (PING)\n"
      "[Log] Right: Ponger: pong!\n"
      "[Trace] frame 48: Left/Pinger: Hit -> Waiting (FINISHED)\n"
      "[Trace] frame 61: Left/Pinger: Waiting -> Hit (PONG)\n"
      "[Log] Left: Pinger: ping!\n"
      "[Trace] frame 63: Right/Ponger: Return -> Idle (FINISHED)\n"
      "[Trace] frame 77: Right/Ponger: Idle -> Return (PING)\n"
      "[Log] Right: Ponger: pong!\n"
      "[Trace] frame 79: Left/Pinger: Hit -> Waiting (FINISHED)\n"
      "[Trace] frame 92: Left/Pinger: Waiting -> Hit (PONG)\n"
      "[Log] Left: Pinger: ping!\n"
      "[Trace] frame 94: Right/Ponger: Return -> Idle (FINISHED)\n"
      "[Trace] frame 108: Right/Ponger: Idle -> Return (PING)\n"
      "[Log] Right: Ponger: pong!\n"
      "[Trace] frame 110: Left/Pinger: Hit -> Waiting (FINISHED)\n"
      // The referee's 2 s, counted from its first update on frame 1, end on frame 120.
      "[Trace] frame 120: Referee/Clock: Play -> Whistle (FINISHED)\n"
      "[Log] Referee: Clock: time is up\n"
      "[Trace] frame 120: Left/Pinger: Waiting -> Done (GAME_OVER)\n"
      "[Log] Left: Pinger: good game\n"
      "[Trace] frame 120: Right/Ponger: Return -> Done (GAME_OVER)\n"
      "[Log] Right: Ponger: good game\n"
      "[App] frame 130: the application quits\n";
  EXPECT_EQ(r.out, expected);
  // Without --trace only the log; the same on every run.
  const Result quiet = RunRunner("run \"" + Source("examples/ping_pong.scene.json") + "\" --frames 130");
  EXPECT_EQ(quiet.code, 0);
  // The trace lines go while the log lines stay; the whistle's message shows that the game still
  // ran to frame 120.
  EXPECT_EQ(quiet.out.find("[Trace]"), std::string::npos);
  EXPECT_NE(quiet.out.find("[Log] Referee: Clock: time is up\n"), std::string::npos);
}

TEST_F(RunnerTest, FramesZeroOnlyLoadsAndAFailedLoadExitsWithOne) {
  // With no frames the objects wake but no machine enters its start state: the exact comparison
  // below leaves no room for the "ready to serve" line that Pinger logs on frame 1.
  const Result check = RunRunner("run \"" + Source("examples/ping_pong.scene.json") + "\" --frames 0");
  EXPECT_EQ(check.code, 0) << check.out;
  // A clean scene reports no problem: only the hosts' wake-up notes.
  EXPECT_EQ(check.out,
            "[Log] Adding event handler components: Left : Pinger\n"
            "[Log] Adding event handler components: Right : Ponger\n"
            "[Log] Adding event handler components: Referee : Clock\n");

  // An unknown key in an object fails the load. The file, the object's quoted name and the key are
  // looked for one by one, so the message must lead to the spot while its wording stays free.
  const auto bad = TempFile("bad.scene.json", R"({"$type": "Scene", "objects": [{"name": "Obj", "colour": 1}]})");
  const Result failed = RunRunner("run \"" + bad.string() + "\" --frames 5");
  EXPECT_EQ(failed.code, 1);
  EXPECT_NE(failed.out.find("bad.scene.json"), std::string::npos) << failed.out;
  EXPECT_NE(failed.out.find("\"Obj\""), std::string::npos) << failed.out;
  EXPECT_NE(failed.out.find("colour"), std::string::npos) << failed.out;

  // A scene path that does not exist is a failed load, code 1, and not a usage error, code 2: the
  // arguments themselves are well formed.
  const Result missing = RunRunner("run /no/such/scene.json");
  EXPECT_EQ(missing.code, 1) << missing.out;
  std::filesystem::remove(bad);
}

TEST_F(RunnerTest, BadArgumentsExitWithTwo) {
  const std::string scene = "\"" + Source("examples/ping_pong.scene.json") + "\"";
  // The empty string starts the program with no arguments at all. The rest are an unknown command,
  // a missing scene, an option without its value, values that are out of range or no number, an
  // unknown option and a second scene.
  for (const std::string& args : {std::string(""), std::string("walk"), std::string("run"), "run " + scene + " --frames",
                                 "run " + scene + " --frames -1", "run " + scene + " --frames x",
                                 "run " + scene + " --fps 0", "run " + scene + " --bogus", "run " + scene + " " + scene}) {
    SCOPED_TRACE(args);
    const Result r = RunRunner(args);
    EXPECT_EQ(r.code, 2) << r.out;
    // The usage text is found on either stream, because RunRunnerWith joins standard error to
    // standard output.
    EXPECT_NE(r.out.find("Usage:"), std::string::npos);
  }
}

TEST_F(RunnerTest, HelpAndVersion) {
  const Result help = RunRunner("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("ludomat run SCENE"), std::string::npos);
  const Result version = RunRunner("--version");
  EXPECT_EQ(version.code, 0);
  // A reverse search from position 0 can match at the very start alone, so this asks that the
  // output begins with "ludomat " and leaves the version itself open.
  EXPECT_EQ(version.out.rfind("ludomat ", 0), 0u);
}

TEST_F(RunnerTest, SaveWritesAStoredSceneThatLoadsAgain) {
  // The path is put together here because TempFile would create the file, and this one has to come
  // from the runner.
  const auto saved = std::filesystem::temp_directory_path() / ("ludomat_runner_" + std::to_string(::getpid()) + "_saved.json");
  const Result first = RunRunner("run \"" + Source("examples/ping_pong.scene.json") + "\" --frames 130 --save \"" +
                           saved.string() + "\"");
  ASSERT_EQ(first.code, 0) << first.out;
  std::ifstream in(saved);
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function named text instead of a string.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The saved form keeps actions under another key than the hand-written one. The quotes belong to
  // the search: they keep type names such as Ludomat.Actions.Wait from counting as the key
  // "Actions".
  EXPECT_NE(text.find("\"ActionData\""), std::string::npos);
  EXPECT_EQ(text.find("\"Actions\""), std::string::npos);
  const Result again = RunRunner("run \"" + saved.string() + "\" --frames 0");
  EXPECT_EQ(again.code, 0) << again.out;
  std::filesystem::remove(saved);
}

TEST_F(RunnerTest, ScreenshotWritesThePngOfTheChosenFrame) {
  const auto shot = std::filesystem::temp_directory_path() / ("ludomat_runner_" + std::to_string(::getpid()) + "_shot.png");
  const std::string scene = "run \"" + Source("examples/ping_pong.scene.json") + "\" --frames 5 ";
  const Result r = RunRunner(scene + "--screenshot \"" + shot.string() + "\" --at 2");
  ASSERT_EQ(r.code, 0) << r.out;
  const auto image = engine::png::ReadFile(shot.string());
  // This has to be an ASSERT, since the next lines read through the optional and an empty one must
  // not be dereferenced.
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 1024);  // the stand-in's screen
  EXPECT_EQ(image->height, 768);
  // The picture has to go before the runs below, or the last check could not tell that the
  // rejected command wrote nothing.
  std::filesystem::remove(shot);

  // The scene runs 5 frames, so frame 6 can never be drawn and is refused as a bad argument, like
  // --at without a file. A folder that does not exist is no fault of the command's form and gives
  // 1.
  EXPECT_EQ(RunRunner(scene + "--at 2").code, 2);  // no file named
  EXPECT_EQ(RunRunner(scene + "--screenshot \"" + shot.string() + "\" --at 6").code, 2);  // after the last frame
  EXPECT_EQ(RunRunner(scene + "--screenshot /nonexistent-folder/shot.png").code, 1);
  EXPECT_FALSE(std::filesystem::exists(shot));
}

}  // namespace

namespace {

// The runner with environment settings before it; stdout and stderr together.
Result RunWithEnvironment(const std::string& environment, const std::string& arguments) {
  // The environment text is left unquoted so that the shell splits it into words for env: "-u
  // XDG_DATA_HOME HOME=/x" becomes an option, its value and an assignment. The values in it must
  // therefore hold no spaces.
  return ludomat::testing::RunShell("env " + environment + " \"" + Runner() + "\" " + arguments + " 2>&1");
}

TEST_F(RunnerTest, PreferencesLiveInTheUsersDataFolderAndTheRunnerSaysWhereOnce) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("ludomat_prefs_home_" + std::to_string(::getpid()));
  // A folder left by an earlier process with the same id would already hold preferences, and the
  // first run would then report reading them.
  fs::remove_all(folder);
  const auto scene = TempFile("prefs.scene.json", R"({"$type": "Scene", "objects": [{"$id": 1, "name": "P", "components": [
    {"$type": "Ludomat.LudomatFSM", "fsm": {"Name": "P", "StartState": "S", "States": [{"Name": "S", "Actions": [
      {"$type": "Ludomat.Actions.PlayerPrefsSetInt", "keys": ["best"], "values": [3]}]}]}}]}]})");
  const std::string run = "run \"" + scene.string() + "\" --frames 2";
  struct Case {
    const char* what;
    std::string environment;
    fs::path file;
  };
  // In the first case both variables are set and XDG_DATA_HOME wins. The second has to remove it
  // with -u, because the test process has set its own and children inherit it. The third uses
  // home2, as home already holds the file written by the second and the first run of a case needs
  // an empty place.
  const Case cases[] = {
      {"XDG_DATA_HOME", "XDG_DATA_HOME=" + (folder / "data").string() + " HOME=" + (folder / "home").string(),
       folder / "data" / "ludomat" / "PlayerPrefs.json"},
      {"HOME alone", "-u XDG_DATA_HOME HOME=" + (folder / "home").string(),
       folder / "home" / ".local" / "share" / "ludomat" / "PlayerPrefs.json"},
      {"a relative XDG_DATA_HOME is ignored", "XDG_DATA_HOME=relative HOME=" + (folder / "home2").string(),
       folder / "home2" / ".local" / "share" / "ludomat" / "PlayerPrefs.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The two runs of a case differ in the file alone: it is absent for the first, which reports
    // writing, and present for the second, which reports reading as well.
    const Result first = RunWithEnvironment(c.environment, run);
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_TRUE(fs::exists(c.file)) << first.out;
    EXPECT_NE(first.out.find("[Prefs] preferences written to " + c.file.string() + "\n"), std::string::npos) << first.out;
    const Result again = RunWithEnvironment(c.environment, run);
    EXPECT_NE(again.out.find("[Prefs] preferences read from and written to " + c.file.string() + "\n"), std::string::npos)
        << again.out;
    // The second search starts one character after the first match, so it finds nothing when the
    // line was printed once. With no line at all, npos + 1 wraps to 0 and this passes; the check
    // above is the one that fails then.
    EXPECT_EQ(again.out.find("[Prefs]", again.out.find("[Prefs]") + 1), std::string::npos) << again.out;
  }
  // A scene that never touches the preferences says nothing of them.
  const Result quiet = RunWithEnvironment("XDG_DATA_HOME=" + (folder / "quiet").string(),
                                          "run \"" + Source("examples/ping_pong.scene.json") + "\" --frames 1");
  EXPECT_EQ(quiet.out.find("[Prefs]"), std::string::npos) << quiet.out;
  fs::remove(scene);
  fs::remove_all(folder);
}

}  // namespace
