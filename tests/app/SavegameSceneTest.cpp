// The save-data example end to end: the runner plays examples/savegame.scene.json twice
// with one --save-folder. The first run's Saver saves every variable with SaveAll plus a
// typed int and a position; the second run's Loader finds the store, loads it back with
// LoadAll and typed loads, and its Clerk fills and saves a spreadsheet and works on files.
// The same with encryption on, then the error events: a wrong password and a damaged
// store each send BROKEN, with the machine's error entry, and change no variable.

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

namespace fs = std::filesystem;

class SavegameSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
    folder_ = fs::temp_directory_path() /
              ("ludomat_savegame_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  RunnerResult Run(const std::string& sends, const std::string& extra = "") {
    return RunRunnerWith("run \"" + SourcePath("examples/savegame.scene.json") + "\" --frames 2 --save-folder \"" +
                         folder_.string() + "\" --trace " + sends + " " + extra);
  }
  std::string FileText(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path folder_;
};

// The lines of the output that start with the prefix and mention the text.
std::vector<std::string> Lines(const std::string& out, const std::string& prefix, const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0 && line.find(text) != std::string::npos) lines.push_back(line);
  return lines;
}

const std::vector<std::string> kLoaded = {
    "[Watch] frame 1: Vault/Loader: speed = 2.5",
    "[Watch] frame 1: Vault/Loader: coins = 120",
    "[Watch] frame 1: Vault/Loader: level = 7",
    "[Watch] frame 1: Vault/Loader: best = 120",
    "[Watch] frame 1: Vault/Loader: alive = True",
    "[Watch] frame 1: Vault/Loader: name = Ayla",
    "[Watch] frame 1: Vault/Loader: aim = (0.5, -1.0)",
    "[Watch] frame 1: Vault/Loader: home = (1.0, 2.0, 3.0)",
    "[Watch] frame 1: Vault/Loader: heroAt = (3.0, 1.0, 4.0)",
    "[Watch] frame 1: Vault/Loader: view = (x:0.00, y:0.00, width:640.00, height:480.00)",
    "[Watch] frame 1: Vault/Loader: facing = (0.0, 90.0, 0.0)",
    "[Watch] frame 1: Vault/Loader: badge = UnityEngine.Texture2D",
    "[Watch] frame 1: Vault/Loader: tint = RGBA(1.000, 0.500, 0.250, 1.000)",
};

TEST_F(SavegameSceneTest, ASecondRunLoadsWhatTheFirstSaved) {
  const RunnerResult first = Run("--send 1:Vault/Saver:PLAIN");
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_EQ(Lines(first.out, "[Trace] frame 1: Vault/Saver", "->").back(),
            "[Trace] frame 1: Vault/Saver: Save plain -> Saved (FINISHED)")
      << first.out;
  ASSERT_TRUE(fs::exists(folder_ / "progress.sk7"));

  const RunnerResult second = Run("--send 1:Vault/Loader:PLAIN --send 1:Vault/Clerk:REPORT", "--watch all");
  ASSERT_EQ(second.code, 0) << second.out;
  EXPECT_EQ(Lines(second.out, "[Trace] frame 1: Vault/Loader", "->").back(),
            "[Trace] frame 1: Vault/Loader: Load plain -> Loaded (FINISHED)");
  EXPECT_EQ(Lines(second.out, "[Watch] frame 1: Vault/Loader", ""), kLoaded) << second.out;
  EXPECT_EQ(second.out.find("[Error]"), std::string::npos) << second.out;

  // The Clerk's files: the spreadsheet's text, the journal, and the copy without its flag.
  EXPECT_EQ(FileText("report.csv"), "player,coins,time,spot\nAyla,120,93.5,\"(3.0, 1.0, 4.0)\",\"well, done\"\n");
  EXPECT_EQ(FileText("journal.txt"), "report filed\n");
  const std::string backup = FileText("backup.sk7");
  EXPECT_NE(backup.find("coins"), std::string::npos);
  EXPECT_EQ(backup.find("flag"), std::string::npos);
}

TEST_F(SavegameSceneTest, TheSameWithEncryptionAndAWrongPassword) {
  const RunnerResult first = Run("--send 1:Vault/Saver:SECURE");
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_EQ(Lines(first.out, "[Trace] frame 1: Vault/Saver", "->").back(),
            "[Trace] frame 1: Vault/Saver: Save secure -> Saved (FINISHED)")
      << first.out;
  // The values are not readable in the file; the tags are.
  const std::string store = FileText("vault.sk7");
  EXPECT_NE(store.find("name"), std::string::npos);
  EXPECT_EQ(store.find("Ayla"), std::string::npos);

  const RunnerResult second = Run("--send 1:Vault/Loader:SECURE", "--watch all");
  ASSERT_EQ(second.code, 0) << second.out;
  EXPECT_EQ(Lines(second.out, "[Watch] frame 1: Vault/Loader", ""), kLoaded) << second.out;
  // The completion entries never show the password of a path.
  const RunnerResult logged = Run("--send 1:Vault/Loader:SECURE", "--log");
  EXPECT_EQ(logged.out.find("open sesame"), std::string::npos) << logged.out;
  EXPECT_NE(logged.out.find("Loaded from vault.sk7?encrypt=true&password=***"), std::string::npos) << logged.out;

  const RunnerResult wrong = Run("--send 1:Vault/Loader:WRONG", "--watch all --log");
  EXPECT_EQ(Lines(wrong.out, "[Trace] frame 1: Vault/Loader", "->").back(),
            "[Trace] frame 1: Vault/Loader: Load with a wrong password -> Broken (BROKEN)");
  EXPECT_EQ(Lines(wrong.out, "[Fsm] frame 1: Vault/Loader", "ERROR: LoadInt:").size(), 1u) << wrong.out;
  EXPECT_TRUE(Lines(wrong.out, "[Watch] frame 1: Vault/Loader", "").empty()) << wrong.out;
}

TEST_F(SavegameSceneTest, ADamagedStoreSendsTheErrorEvent) {
  fs::create_directories(folder_);
  std::ofstream(folder_ / "progress.sk7", std::ios::binary) << "not a store";
  const RunnerResult r = Run("--send 1:Vault/Loader:PLAIN", "--watch all --log");
  EXPECT_EQ(Lines(r.out, "[Trace] frame 1: Vault/Loader", "->").back(),
            "[Trace] frame 1: Vault/Loader: Load plain -> Broken (BROKEN)");
  EXPECT_EQ(Lines(r.out, "[Fsm] frame 1: Vault/Loader", "ERROR: LoadAll:").size(), 1u) << r.out;
  EXPECT_TRUE(Lines(r.out, "[Watch] frame 1: Vault/Loader", "").empty()) << r.out;
  EXPECT_EQ(FileText("progress.sk7"), "not a store");
}

}  // namespace
}  // namespace ludomat::testing
