// The levels example end to end (examples/levels: a build list of Menu and Level): the
// menu remembers its player in the preferences file, loads the level beside itself
// asynchronously, lets it activate once it is ready, merges it into the menu, and the
// level's player quits the game. Two runs share one preferences file given with --prefs.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

namespace fs = std::filesystem;

// Runs the runner on a menu scene and compares its trace and the Game object's log with a
// transcript that depends on whether a player was remembered. The fixture gives each test an empty
// folder and a preferences path in it; that file is the only thing passed from one run to the
// next. The tests cover an absent file, one already written, a damaged one, and a build list that
// is rejected.
std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("[Trace]", 0) == 0 || line.rfind("[Log] Game: ", 0) == 0) lines.push_back(line);
  return lines;
}

// The visits differ only in the greeting state, its event and the logged text; from Load on, the
// frames are the same. For example, true gives "Boot -> Welcome (FIRST)" and false "Boot ->
// WelcomeBack (RETURNING)" followed by the stored name Ann.
std::vector<std::string> Expected(bool firstVisit) {
  const std::string welcome = firstVisit ? "Welcome" : "WelcomeBack";
  return {
      "[Trace] frame 0: Game/Game: enabled",
      "[Trace] frame 1: Game/Game: (start) -> Boot",
      "[Trace] frame 1: Game/Game: Boot -> " + welcome + (firstVisit ? " (FIRST)" : " (RETURNING)"),
      std::string("[Log] Game: Game: ") + (firstVisit ? "Welcome, new player" : "Ann"),
      "[Trace] frame 1: Game/Game: " + welcome + " -> Load (FINISHED)",
      "[Trace] frame 4: Game/Game: Load -> Activate (READY)",
      "[Trace] frame 5: Player/Player: enabled",
      "[Trace] frame 5: Game/Game: Activate -> Merge (ARRIVED)",
      "[Trace] frame 5: Game/Game: Merge -> Count (MERGED)",
      "[Log] Game: Game: Menu",
      "[Trace] frame 5: Player/Player: (start) -> Play",
      "[Trace] frame 35: Player/Player: Play -> Quit (FINISHED)",
  };
}

class LevelsSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
    folder = fs::temp_directory_path() / ("ludomat-levels-" + std::to_string(::getpid()));
    // Leftovers under a reused process id would make a first visit look like a returning one.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Only the path is set; no file is created, so the first run finds no preferences.
    prefs = (folder / "prefs.json").string();
  }
  void TearDown() override { fs::remove_all(folder); }
  RunnerResult Run() {
    return RunRunnerWith("run \"" + SourcePath("examples/levels/menu.scene.json") + "\" --trace --prefs \"" + prefs +
                         "\"");
  }
  fs::path folder;
  std::string prefs;
};

TEST_F(LevelsSceneTest, TheSecondRunReadsThePreferencesTheFirstOneWrote) {
  const RunnerResult first = Run();
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_EQ(Lines(first.out), Expected(true)) << first.out;
  EXPECT_EQ(first.out.find("[Error]"), std::string::npos) << first.out;
  EXPECT_EQ(first.out.find("[Warning]"), std::string::npos) << first.out;

  // Must stay in the same test as the first run, because TearDown deletes the preferences between
  // tests.
  const RunnerResult second = Run();
  ASSERT_EQ(second.code, 0) << second.out;
  EXPECT_EQ(Lines(second.out), Expected(false)) << second.out;
}

TEST_F(LevelsSceneTest, ADamagedPreferencesFileIsReportedAndReplaced) {
  // The JSON is cut off inside an entry. The temporary stream closes at the end of this statement,
  // so the text is on disk before the runner starts.
  std::ofstream(prefs) << "{\"$type\": \"PlayerPrefs\", \"entries\": [{\"key\": \"player\"";
  const RunnerResult r = Run();
  // Damage is reported but not fatal: the run still exits with 0 and plays as a first visit.
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_THAT(r.out, ::testing::HasSubstr("[Error] PlayerPrefs file " + prefs + " is damaged"));
  EXPECT_EQ(Lines(r.out), Expected(true)) << r.out;
  // Finding the name Ann, which the damaged text did not contain, shows the file was written anew.
  std::ifstream in(prefs);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_THAT(text, ::testing::HasSubstr("\"Ann\""));
}

TEST_F(LevelsSceneTest, ABuildListThatLeavesItsFolderIsRefused) {
  // The menu is copied so that it sits beside the build list written next, leaving the examples
  // folder untouched.
  fs::copy_file(SourcePath("examples/levels/menu.scene.json"), folder / "menu.scene.json");
  // The first entry is valid; the second climbs out of the folder with "..", which is what the
  // expected message is about.
  std::ofstream(folder / "build.json") << R"({"$type": "BuildList", "scenes": ["menu.scene.json", "../level.scene.json"]})";
  const RunnerResult r = RunRunnerWith("run \"" + (folder / "menu.scene.json").string() + "\" --prefs \"" + prefs + "\"");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_THAT(r.out, ::testing::HasSubstr("inside the list's folder"));
}

}  // namespace
}  // namespace ludomat::testing
