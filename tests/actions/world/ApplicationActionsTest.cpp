// Application, time, preference, screenshot and mesh actions in running machines. The
// clock runs at 32 frames per second, so frame times add up exactly.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "core/Fsm.h"
#include "core/FsmEnum.h"
#include "core/SimpleVariables.h"
#include "engine/player/Application.h"
#include "engine/player/PlayerPrefs.h"
#include "engine/player/Screen.h"
#include "engine/player/Time.h"
#include "engine/render/Png.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {
namespace {

namespace fs = std::filesystem;
using Events = std::vector<std::string>;

class ApplicationActionsTest : public ActionTest {
 protected:
  // The test modules go in after the base SetUp, which prepares the engine and installs its own
  // modules. One frame is 1/32 = 0.03125 s, which a float holds exactly, so eight frames add up to
  // 0.25 s without rounding.
  void SetUp() override {
    ActionTest::SetUp();
    InstallKitModulesWithTestActions();
    engine::Application::setTargetFrameRate(32);
  }

  // One machine "Test" on "Object": state Test holds the actions (after RecordEvents
  // with `record`, which keeps the state from finishing); FINISHED and TIME go to Done.
  // Variables: float f, int i (5), string s, bool b, vector v.
  void Load(const std::string& actions, bool record = false, const std::string& components = "") {
    // The arguments are spliced in as raw JSON. A non-empty components text must end with a comma,
    // since the host follows it directly, while actions must not. The variable i starts at 5, so
    // an untouched value can be told from a stored one.
    LoadScene(R"({"$type": "Scene", "name": "Test", "objects": [
      {"$id": 1, "name": "Object", "position": [1, 0, 0], "components": [)" + components +
              R"({"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm":
        {"Name": "Test", "StartState": "Test",
         "Variables": {"FloatVariables": [{"Name": "f"}], "IntVariables": [{"Name": "i", "Value": 5}],
                       "StringVariables": [{"Name": "s"}], "BoolVariables": [{"Name": "b"}],
                       "Vector3Variables": [{"Name": "v"}]},
         "States": [{"Name": "Test", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Done"},
                                                     {"FsmEvent": "TIME", "ToState": "Done"}],
                     "Actions": [)" +
              (record ? std::string(R"({"$type": "Ludomat.Tests.RecordEvents"}, )") : std::string()) + actions +
              R"(]}, {"Name": "Done"}]}}]}]})");
  }
  Events Seen() const { return RecordEvents::NamesFor("Test"); }
  Fsm& Machine() { return MachineOf("Object"); }
  // Frames until the machine reaches Done (at most `limit`); the count run.
  int FramesUntilDone(int limit) {
    // The state is looked at after each step, so finishing in the first frame counts as 1; -1
    // means the limit passed first.
    for (int n = 1; n <= limit; ++n) {
      Frames(1);
      if (ActiveState("Object") == "Done") return n;
    }
    return -1;
  }
};

TEST_F(ApplicationActionsTest, WaitCountsScaledFrameTimeOrTheKitClock) {
  struct WaitCase {
    const char* name;
    std::string actions;
    int frames;  // until the state finished; -1 never (within 64 frames)
    float timeScale = 1.0f;
  };
  // At 32 frames per second 0.25 s is 0.25 x 32 = 8 frames; at half speed each frame counts 1/64
  // s, which makes 16. The random wait has both bounds at 0.5, so it must take 0.5 x 32 = 16. The
  // real-time wait is expected one frame later than the scaled one, at 9.
  for (const WaitCase& c : std::vector<WaitCase>{
           {"no time finishes on entry", R"({"$type": "Ludomat.Actions.Wait", "time": 0, "finishEvent": "TIME"})", 1},
           {"a quarter second is eight frames", R"({"$type": "Ludomat.Actions.Wait", "time": 0.25, "finishEvent": "TIME"})",
            8},
           {"game time stands still at time scale 0", R"({"$type": "Ludomat.Actions.Wait", "time": 0.25})", -1, 0.0f},
           {"real time runs at time scale 0",
            R"({"$type": "Ludomat.Actions.Wait", "time": 0.25, "realTime": true, "finishEvent": "TIME"})", 9, 0.0f},
           {"half speed takes twice as long", R"({"$type": "Ludomat.Actions.Wait", "time": 0.25})", 16, 0.5f},
           {"random wait between equal bounds",
            R"({"$type": "Ludomat.Actions.RandomWait", "minimum": 0.5, "maximum": 0.5, "finishEvent": "TIME"})", 16},
       }) {
    SCOPED_TRACE(c.name);
    Load(c.actions);
    engine::Time::setTimeScale(c.timeScale);
    EXPECT_EQ(FramesUntilDone(64), c.frames);
    if (c.frames > 0) {
      // The search is case-sensitive: the keys time and realTime do not match, only a finishEvent
      // of TIME does. Without one the state must have left through FINISHED.
      EXPECT_EQ(EventNamesOf("Object"), Events{c.actions.find("TIME") != std::string::npos ? "TIME" : "FINISHED"});
    }
    // Restart runs only the ActionTest part of SetUp, so the test modules and the frame rate have
    // to be put back.
    Restart();
    InstallKitModulesWithTestActions();
    engine::Application::setTargetFrameRate(32);
  }
}

// Frame times are floats (a 50th of a second is not exact), so their sums meet a written
// time within the frame-time tolerance: a wait of T seconds at F frames per second ends on
// frame ceil(T x F); a delayed event of T seconds goes out on the same frame, or one frame
// later when T x F is whole (a timer at zero waits a frame). Above 60 fps the display link
// runs at 60.
TEST_F(ApplicationActionsTest, WaitsAndDelayedEventsMeetWrittenTimesAtEveryFrameRate) {
  const std::vector<double> times = {0.25, 0.5, 1.0, 2.0};
  for (const int fps : {10, 24, 30, 50, 60, 120, 144}) {
    SCOPED_TRACE(std::to_string(fps) + " fps");
    Restart();
    InstallKitModulesWithTestActions();
    engine::Application::setTargetFrameRate(fps);
    // One machine per time and kind: W<i> waits, D<i> sends itself a delayed TIME (the
    // recorder keeps its state from finishing); both go to Done.
    std::string objects;
    for (std::size_t i = 0; i < times.size(); ++i) {
      const std::string time = std::to_string(times[i]);
      const std::pair<std::string, std::string> machines[] = {
          {"W", R"({"$type": "Ludomat.Actions.Wait", "time": )" + time + R"(, "finishEvent": "TIME"})"},
          {"D", R"({"$type": "Ludomat.Tests.RecordEvents"}, {"$type": "Ludomat.Actions.SendEvent", "sendEvent": "TIME", "delay": )" +
                    time + "}"}};
      for (const auto& [kind, actions] : machines) {
        objects += std::string(objects.empty() ? "" : ", ") + R"({"name": ")" + kind + std::to_string(i) +
                   R"(", "components": [{"$type": "Ludomat.LudomatFSM", "fsm": {"Name": "M", "StartState": "Run",
                   "States": [{"Name": "Run", "Transitions": [{"FsmEvent": "TIME", "ToState": "Done"}], "Actions": [)" +
                   actions + R"(]}, {"Name": "Done"}]}}]})";
      }
    }
    LoadScene(R"({"$type": "Scene", "name": "Test", "objects": [)" + objects + "]}");
    std::map<std::string, int> doneAt;
    // The longest case is the 2 s delayed event at 60 frames per second, due on frame 2 x 60 + 1 =
    // 121, so 130 leaves a margin.
    for (int frame = 1; frame <= 130; ++frame) {
      Frames(1);
      for (std::size_t i = 0; i < times.size(); ++i)
        for (const char* kind : {"W", "D"}) {
          const std::string name = kind + std::to_string(i);
          // Only the first frame seen in Done is kept. A machine that never gets there has no
          // entry, reads as 0 below and fails, since the smallest expected frame is 3.
          if (doneAt.count(name) == 0 && ActiveState(name) == "Done") doneAt[name] = frame;
        }
    }
    for (std::size_t i = 0; i < times.size(); ++i) {
      // The cap makes 120 and 144 count as 60. At 10 fps 0.25 s is 2.5 frames, not whole, so both
      // kinds are due on frame 3; at 24 fps it is exactly 6, so the wait ends on 6 and the delayed
      // event on 7.
      const double frames = times[i] * std::min(fps, 60);
      const bool whole = std::fabs(frames - std::round(frames)) < 1e-9;
      // The small slack keeps a product just above a whole number from being rounded up to an
      // extra frame.
      const int waitFrames = static_cast<int>(std::ceil(frames - 1e-9));
      EXPECT_EQ(doneAt["W" + std::to_string(i)], waitFrames) << times[i] << " s wait";
      EXPECT_EQ(doneAt["D" + std::to_string(i)], whole ? waitFrames + 1 : waitFrames) << times[i] << " s delayed event";
    }
  }
}

TEST_F(ApplicationActionsTest, WaitReadsItsTimeAgainEachUpdate) {
  Load(R"({"$type": "Ludomat.Actions.Wait", "time": {"$var": "f"}})");
  // Must be set before the first step: f starts at 0, and a wait of no time finishes on entry.
  Machine().GetFsmFloat("f")->Value = 10.0f;
  Frames(4);
  // Four frames have counted 4/32 = 0.125 s against the limit of 10. With the limit cut to 0.125
  // the next update is past it, while a wait that had kept its first value would not be done.
  Machine().GetFsmFloat("f")->Value = 0.125f;
  Frames(1);
  EXPECT_EQ(ActiveState("Object"), "Done");
}

TEST_F(ApplicationActionsTest, ScaleTimeStopsDelayedEventsAndScalesTheFixedStep) {
  Load(R"({"$type": "Ludomat.Actions.ScaleTime", "timeScale": 0},
          {"$type": "Ludomat.Actions.SendEvent", "sendEvent": "LATER", "delay": 0.1})",
       true);
  // 40 frames are 1.25 s of unscaled time, far beyond the 0.1 s delay, so the zero scale must be
  // what holds the event back.
  Frames(40);
  EXPECT_THAT(Seen(), ::testing::Not(::testing::Contains("LATER")));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  engine::Time::setTimeScale(1.0f);
  // 0.1 s is 3.2 frames at 32 fps, so five frames are enough for the delay to run out.
  Frames(5);
  EXPECT_THAT(Seen(), ::testing::Contains("LATER"));

  Restart();
  InstallKitModulesWithTestActions();
  Load(R"({"$type": "Ludomat.Actions.ScaleTime", "timeScale": 0.5},
          {"$type": "Ludomat.Actions.GetTimeInfo", "kind": 1, "storeValue": {"$var": "f"}})");
  Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.01f);
  EXPECT_EQ(Machine().GetFsmFloat("f")->Value, 0.5f);
}

class ScreenshotTest : public ApplicationActionsTest {
 protected:
  void SetUp() override {
    ApplicationActionsTest::SetUp();
    // The process id keeps test processes running side by side out of each other's files. Clearing
    // the folder first removes leftovers under a reused id, which could otherwise pass for new
    // screenshots.
    folder = fs::temp_directory_path() / ("ludomat-shots-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "shots");
    engine::Screen::SetResolution(40, 30);
  }
  void TearDown() override {
    fs::remove_all(folder);
    ApplicationActionsTest::TearDown();
  }
  // Shoot (the screenshot action), then a frame's pause, then Shoot again.
  void LoadShooter(const std::string& fileName, const std::string& customPath, int factor) {
    // At 32 fps the pause of 0.03 s is shorter than one frame of 0.03125 s, so a single frame
    // covers it and the machine shoots again. The path goes through the quoting helper because it
    // may hold backslashes; fileName is inserted as it is.
    LoadScene(R"({"$type": "Scene", "name": "Test", "objects": [{"$id": 1, "name": "Object", "components": [
      {"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm": {"Name": "Test", "StartState": "Shoot",
        "Variables": {"StringVariables": [{"Name": "path", "Value": )" + nlohmann_quote(customPath) + R"(}]},
        "States": [
          {"Name": "Shoot", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Pause"}],
           "Actions": [{"$type": "Ludomat.Actions.TakeScreenshot", "destination": 2, "customPath": {"$var": "path"},
                        "fileName": ")" + fileName + R"(", "autoNumber": true, "sizeFactor": )" +
              std::to_string(factor) + R"(}]},
          {"Name": "Pause", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Shoot"}],
           "Actions": [{"$type": "Ludomat.Actions.Wait", "time": 0.03}]}]}}]}]})");
  }
  // Adds the surrounding quotes and doubles backslashes; no other character is escaped, so the
  // text must not hold quotes or control characters.
  static std::string nlohmann_quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out + "\"";
  }
  fs::path folder;
};

TEST_F(ScreenshotTest, NamesAreNumberedAndEachFileIsAPngOfTheScreenTimesTheFactor) {
  // The folder's backslash becomes the path separator.
  LoadShooter("shot", folder.string() + "\\shots", 2);
  Frames(6);
  for (const char* name : {"shot.png", "shot1.png", "shot2.png"}) {
    SCOPED_TRACE(name);
    std::string error;
    const auto image = engine::png::ReadFile((folder / "shots" / name).string(), &error);
    ASSERT_TRUE(image) << error;
    // The 40 x 30 screen at factor 2 gives 80 x 60.
    EXPECT_EQ(image->width, 80);
    EXPECT_EQ(image->height, 60);
  }
}

TEST_F(ScreenshotTest, AFactorBeyondTheBoundIsClampedAndNamesLeavingTheFolderAreRefused) {
  LoadShooter("big", folder.string(), 50);
  Frames(1);
  const auto image = engine::png::ReadFile((folder / "big.png").string());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 40 * engine::Application::kMaxScreenshotSuperSize);

  Restart();
  InstallKitModulesWithTestActions();
  // Restart does not run this fixture's own TearDown, so the folder and its shots subfolder are
  // still there. From shots, ../escape would land in the folder itself, where the check looks.
  LoadShooter("../escape", (folder / "shots").string(), 1);
  Frames(2);
  EXPECT_FALSE(fs::exists(folder / "escape.png"));
  EXPECT_THAT(EngineLog(), ::testing::Contains(::testing::HasSubstr("leaves the folder")));
}

TEST_F(ApplicationActionsTest, PreferenceListsSkipNoneEmptyKeysAndKeepDefaults) {
  engine::PlayerPrefs::SetInt("old", 9);
  // Keys and values pair by position: a gets 5, the none key drops 6, and the variable s, still
  // empty at this point, stores 7 under the empty key. The order of the actions matters, since
  // PlayerPrefsGetString later fills s with Ann.
  Load(R"({"$type": "Ludomat.Actions.PlayerPrefsSetInt", "keys": ["a", {"$none": true}, {"$var": "s"}],
           "values": [5, 6, 7]},
          {"$type": "Ludomat.Actions.PlayerPrefsSetString", "keys": ["name"], "values": ["Ann"]},
          {"$type": "Ludomat.Actions.PlayerPrefsGetInt", "keys": ["missing", "old"],
           "variables": [{"$var": "i"}, {"$none": true}]},
          {"$type": "Ludomat.Actions.PlayerPrefsGetString", "keys": ["name"], "variables": [{"$var": "s"}]},
          {"$type": "Ludomat.Actions.PlayerPrefsHasKey", "key": "", "variable": {"$var": "b"},
           "trueEvent": "YES", "falseEvent": "NO"})",
       true);
  Frames(1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("a"), 5);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(""), 7) << "a key that names a variable is used even when empty";
  EXPECT_EQ(Machine().GetFsmInt("i")->Value, 5) << "a missing key leaves the variable";
  EXPECT_EQ(Machine().GetFsmString("s")->Value, "Ann");
  EXPECT_THAT(Seen(), ::testing::ElementsAre("NO")) << "from the variable's previous value";

  Restart();
  InstallKitModulesWithTestActions();
  engine::PlayerPrefs::SetInt("gone", 1);
  // The first check has only a true event and the last only a false one, so a wrong answer from
  // either leaves its event out. The delete between them is what turns the answer from YES to NO.
  Load(R"({"$type": "Ludomat.Actions.PlayerPrefsHasKey", "key": "gone", "variable": {"$var": "b"}, "trueEvent": "YES"},
          {"$type": "Ludomat.Actions.PlayerPrefsDeleteKey", "key": "gone"},
          {"$type": "Ludomat.Actions.PlayerPrefsHasKey", "key": "gone", "variable": {"$var": "b"}, "falseEvent": "NO"})",
       true);
  Frames(1);
  EXPECT_THAT(Seen(), ::testing::ElementsAre("YES", "NO"));
}

TEST_F(ApplicationActionsTest, MeshReadersUseTheFiltersMeshInLocalOrWorldSpace) {
  // The object stands at (1, 0, 0), so a world position differs from the local one and the two
  // cannot be confused. The count overwrites the 5 that i starts with.
  Load(R"({"$type": "Ludomat.Actions.GetVertexCount", "storeCount": {"$var": "i"}},
          {"$type": "Ludomat.Actions.GetVertexPosition", "vertexIndex": 0, "space": 0, "storePosition": {"$var": "v"}})",
       false, R"({"$type": "UnityEngine.MeshFilter", "$id": 3, "primitive": 5}, )");
  Frames(1);
  EXPECT_EQ(Machine().GetFsmInt("i")->Value, 4);
  const engine::Vector3 v = Machine().GetFsmVector3("v")->Value;
  EXPECT_EQ(v, engine::Vector3(0.5f, -0.5f, 0.0f)) << "(-0.5, -0.5, 0) moved by (1, 0, 0)";

  Restart();
  InstallKitModulesWithTestActions();
  // With no MeshFilter on the object the action must leave i at 5 and report the lack in the
  // machine's log.
  Load(R"({"$type": "Ludomat.Actions.GetVertexCount", "storeCount": {"$var": "i"}})");
  Frames(1);
  EXPECT_EQ(Machine().GetFsmInt("i")->Value, 5);
  EXPECT_THAT(MachineMessagesOf("Object"), ::testing::Contains(::testing::HasSubstr("MeshFilter")));
}

TEST_F(ApplicationActionsTest, ApplicationAndScreenValues) {
  engine::Application::setPersistentDataPath("/data");
  // The resolution vector disagrees with width, height and refresh rate, which shows that it wins,
  // with 480.9 cut to 480. GetCurrentResolution and GetScreenWidth come after it, so they read the
  // new size in the same frame.
  Load(R"({"$type": "Ludomat.Actions.GetPersistentDataPath", "storeResult": {"$var": "s"}, "appendedText": "/saves"},
          {"$type": "Ludomat.Actions.ScreenSetResolution", "width": 10, "height": 10,
           "preferredRefreshRate": 1, "resolution": [640, 480.9, 50]},
          {"$type": "Ludomat.Actions.GetCurrentResolution", "resolution": {"$var": "v"}},
          {"$type": "Ludomat.Actions.GetScreenWidth", "store": {"$var": "f"}},
          {"$type": "Ludomat.Actions.ApplicationOpenUrl", "webAddress": "https://example.org/?a=1;rm -rf"},
          {"$type": "Ludomat.Actions.ApplicationQuit"})");
  Frames(1);
  EXPECT_EQ(Machine().GetFsmString("s")->Value, "/data/saves");
  EXPECT_EQ(Machine().GetFsmVector3("v")->Value, engine::Vector3(640, 480, 50));
  EXPECT_EQ(Machine().GetFsmFloat("f")->Value, 640.0f);
  // The address is recorded whole as one entry, with the text after the semicolon neither split
  // off nor dropped.
  EXPECT_THAT(engine::Application::openedURLs(), ::testing::ElementsAre("https://example.org/?a=1;rm -rf"));
  // The quit request shows up as a state to query and the process goes on, so the checks after the
  // frame still run.
  EXPECT_TRUE(engine::Application::isQuitting());
}

}  // namespace
}  // namespace ludomat::testing
