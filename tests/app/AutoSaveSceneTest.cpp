// The auto-save example end to end: a first run of examples/autosave.scene.json moves and
// renames the Crate, switches the Lamp off, moves the Beacon and spawns Barrel 1, then the
// runner quits the application, which saves; a second, shorter run restores all of it
// into the fresh scene (the scene record as the scene loads, the Beacon's own record at
// its start). The runner's --pause-at pauses and resumes the application.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

namespace fs = std::filesystem;

class AutoSaveSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
    folder = fs::temp_directory_path() / ("ludomat-autosave-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  RunnerResult Run(const std::string& options) {
    return RunRunnerWith("run \"" + SourcePath("examples/autosave.scene.json") + "\" --save-folder \"" +
                         (folder / "saves").string() + "\" --prefs \"" + (folder / "prefs.json").string() + "\" " +
                         options);
  }
  // The last value each watched variable showed.
  static std::vector<std::string> LastWatched(const std::string& out, int frame) {
    std::vector<std::string> values;
    for (const char* name : {"crateName", "cratePosition", "beaconPosition"}) {
      std::string last;
      for (const std::string& line : OutputLines(out, "[Watch] frame " + std::to_string(frame) + ":"))
        if (line.find(std::string(": ") + name + " = ") != std::string::npos) last = line.substr(line.find(name));
      values.push_back(last);
    }
    return values;
  }
  fs::path folder;
};

TEST_F(AutoSaveSceneTest, ASecondRunRestoresWhatTheFirstChangedAndSpawned) {
  const std::string watch = " --trace --watch crateName --watch cratePosition --watch beaconPosition";
  const RunnerResult first = Run("--frames 40" + watch);
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_EQ(OutputLines(first.out, "[Trace]", "Change -> Watch").size(), 1u) << first.out;
  EXPECT_EQ(OutputLines(first.out, "[App]"), (std::vector<std::string>{"[App] frame 40: the application quits"}));
  const std::vector<std::string> changed = {"crateName = Moved crate", "cratePosition = (3.0, 1.0, 0.0)",
                                            "beaconPosition = (0.0, 3.0, 4.0)"};
  EXPECT_EQ(LastWatched(first.out, 30), changed) << first.out;

  // Five frames: the director is still waiting, so what it shows is what was restored.
  const fs::path saved = folder / "restored.scene.json";
  const RunnerResult second = Run("--frames 5 --save \"" + saved.string() + "\"" + watch);
  ASSERT_EQ(second.code, 0) << second.out;
  EXPECT_EQ(LastWatched(second.out, 1), changed) << second.out;
  EXPECT_EQ(OutputLines(second.out, "[Trace]", "Change").size(), 0u) << second.out;
  EXPECT_EQ(OutputLines(second.out, "[Error]").size(), 0u) << second.out;

  // The scene as it stood once loaded: the scene record is already restored.
  std::ifstream in(saved);
  const nlohmann::json scene = nlohmann::json::parse(in);
  auto object = [&](const std::string& name) -> const nlohmann::json* {
    for (const auto& o : scene["objects"])
      if (o["name"] == name) return &o;
    return nullptr;
  };
  const nlohmann::json* crate = object("Moved crate");
  ASSERT_NE(crate, nullptr) << scene.dump(1);
  EXPECT_EQ((*crate)["position"], nlohmann::json::parse("[3.0, 1.0, 0.0]"));
  ASSERT_NE(object("Lamp"), nullptr);
  EXPECT_EQ((*object("Lamp"))["active"], false);
  const nlohmann::json* barrel = object("Barrel 1");
  ASSERT_NE(barrel, nullptr) << scene.dump(1);
  EXPECT_EQ((*barrel)["active"], true);
  EXPECT_EQ((*barrel)["position"], nlohmann::json::parse("[0.0, 0.0, 5.0]"));
  EXPECT_EQ(object("Crate"), nullptr);
}

TEST_F(AutoSaveSceneTest, PauseAtSendsThePauseAndTheResume) {
  const RunnerResult r = Run("--frames 4 --pause-at 2 --log");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(OutputLines(r.out, "[App]"),
            (std::vector<std::string>{"[App] frame 2: the application pauses", "[App] frame 3: the application resumes",
                                      "[App] frame 4: the application quits"}))
      << r.out;
  EXPECT_EQ(RunRunnerWith("run \"" + SourcePath("examples/autosave.scene.json") + "\" --frames 4 --pause-at 5").code, 2);
}

}  // namespace
}  // namespace ludomat::testing
