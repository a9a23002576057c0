// The web save example end to end: the test starts the loopback web script, points a copy
// of examples/web_save.scene.json at it and runs the runner. The machine uploads an int
// and reads it back, sends an array-list proxy and brings it back, then asks for a tag
// nobody sent and reports the answer code.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/RunnerProcess.h"
#include "tools/webscript/LoopbackWebScript.h"

namespace ludomat::testing {
namespace {

// The trace and log lines without their frame numbers, which depend on the network.
std::vector<std::string> Steps(const std::string& out) {
  std::vector<std::string> steps;
  for (const std::string& line : OutputLines(out, "[Trace] frame ")) steps.push_back(line.substr(line.find(':') + 2));
  for (const std::string& line : OutputLines(out, "[Watch] frame ")) steps.push_back(line.substr(line.find(':') + 2));
  for (const std::string& line : OutputLines(out, "[Log] Vault: ")) steps.push_back(line);
  return steps;
}

TEST(WebSaveSceneTest, ScoresAndLootTravelThroughTheWebScript) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  webscript::LoopbackWebScript script;
  script.AddAccount("player", "letmein");
  ASSERT_NE(script.Start(), 0);
  std::ifstream in(SourcePath("examples/web_save.scene.json"));
  std::stringstream text;
  text << in.rdbuf();
  std::string scene = text.str();
  const std::string placeholder = "http://127.0.0.1:8642/SK7.php";
  ASSERT_NE(scene.find(placeholder), std::string::npos);
  scene.replace(scene.find(placeholder), placeholder.size(), script.url());
  const auto file = TempFile("web_save.scene.json", scene);
  const auto saves = std::filesystem::temp_directory_path() / ("ludomat_web_saves_" + std::to_string(::getpid()));

  const RunnerResult r = RunRunnerWith("run \"" + file.string() + "\" --frames 300 --trace --watch score --watch lootCount"
                                       " --save-folder \"" + saves.string() + "\"");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::vector<std::string> expected = {
      "Vault/Web: enabled",
      "Vault/Web: (start) -> UploadScore",
      "Vault/Web: UploadScore -> DownloadScore (OK)",
      "Vault/Web: DownloadScore -> UploadLoot (OK)",
      "Vault/Web: UploadLoot -> ClearLoot (OK)",
      "Vault/Web: ClearLoot -> DownloadLoot (FINISHED)",
      "Vault/Web: DownloadLoot -> CountLoot (OK)",
      "Vault/Web: CountLoot -> AskMissing (FINISHED)",
      "Vault/Web: AskMissing -> Report (ERR)",
      "Vault/Web: Report -> Done (FINISHED)",
      "Vault/Web: score = 0",
      "Vault/Web: lootCount = 0",
      "Vault/Web: score = 5",
      "Vault/Web: lootCount = 3",
      "[Log] Vault: Web: NT",
  };
  EXPECT_EQ(Steps(r.out), expected) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
  // The score arrived as its record; the loot list's local copy was kept.
  const auto score = script.Entry("player", "vault.sk7", "score");
  ASSERT_TRUE(score);
  EXPECT_EQ(score->size(), 21u);
  EXPECT_TRUE(std::filesystem::exists(saves / "loot-copy.sk7"));
  std::error_code ec;
  std::filesystem::remove_all(saves, ec);
  std::filesystem::remove(file, ec);
}

}  // namespace
}  // namespace ludomat::testing
