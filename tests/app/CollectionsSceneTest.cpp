// The collections example end to end: the Keeper machine adds two items to the inventory
// list prefilled in the scene file (each addition announced to every machine, the Herald
// reading the item from the event data), sorts it, walks it item by item with
// ArrayListGetNext and reverts it to the snapshot taken at wake-up. Saved with --save and
// run again, the scene plays the same.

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

// Plays one scene file twice in a separate runner process, first from the examples and then from
// the copy the first run saved, and holds both runs to one expected transcript. The helper cuts
// the raw output down to the lines that transcript covers, in their order, matching each prefix at
// position 0 only. Since other lines are dropped here, warnings and errors are looked for in the
// unfiltered output instead.
std::vector<std::string> SceneLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("[Trace]", 0) == 0 || line.rfind("[Watch]", 0) == 0 || line.rfind("[Log] Inventory: ", 0) == 0 ||
        line.rfind("[Log] Herald: ", 0) == 0)
      lines.push_back(line);
  return lines;
}

// Order matters as much as content. The Herald's transitions for both items come before the Keeper
// leaves Stock, so each announcement is handled while the adding state is still running. Watch
// lines follow the frame's transitions and appear only for changed values: in frame 1 count goes
// from 0 straight to 5 (three prefilled plus two added) and heard shows arrow, never bow. After
// the revert count is 3 again.
const std::vector<std::string> kExpected = {
    "[Trace] frame 0: Inventory/Keeper: enabled",
    "[Trace] frame 0: Herald/Herald: enabled",
    "[Watch] frame 0: Inventory/Keeper: count = 0",
    "[Watch] frame 0: Inventory/Keeper: item = ",
    "[Watch] frame 0: Herald/Herald: heard = ",
    "[Trace] frame 1: Inventory/Keeper: (start) -> Stock",
    "[Trace] frame 1: Herald/Herald: (start) -> Listen",
    "[Trace] frame 1: Herald/Herald: Listen -> Heard (ITEM ADDED)",
    "[Log] Herald: Herald: bow",
    "[Trace] frame 1: Herald/Herald: Heard -> Listen (FINISHED)",
    "[Trace] frame 1: Herald/Herald: Listen -> Heard (ITEM ADDED)",
    "[Log] Herald: Herald: arrow",
    "[Trace] frame 1: Herald/Herald: Heard -> Listen (FINISHED)",
    "[Trace] frame 1: Inventory/Keeper: Stock -> Sort (FINISHED)",
    "[Trace] frame 1: Inventory/Keeper: Sort -> Walk (FINISHED)",
    "[Trace] frame 1: Inventory/Keeper: Walk -> Show (NEXT)",
    "[Log] Inventory: Keeper: arrow",
    "[Watch] frame 1: Inventory/Keeper: count = 5",
    "[Watch] frame 1: Inventory/Keeper: item = arrow",
    "[Watch] frame 1: Herald/Herald: heard = arrow",
    "[Trace] frame 3: Inventory/Keeper: Show -> Walk (FINISHED)",
    "[Trace] frame 3: Inventory/Keeper: Walk -> Show (NEXT)",
    "[Log] Inventory: Keeper: bow",
    "[Watch] frame 3: Inventory/Keeper: item = bow",
    "[Trace] frame 6: Inventory/Keeper: Show -> Walk (FINISHED)",
    "[Trace] frame 6: Inventory/Keeper: Walk -> Show (NEXT)",
    "[Log] Inventory: Keeper: potion",
    "[Watch] frame 6: Inventory/Keeper: item = potion",
    "[Trace] frame 9: Inventory/Keeper: Show -> Walk (FINISHED)",
    "[Trace] frame 9: Inventory/Keeper: Walk -> Show (NEXT)",
    "[Log] Inventory: Keeper: shield",
    "[Watch] frame 9: Inventory/Keeper: item = shield",
    "[Trace] frame 12: Inventory/Keeper: Show -> Walk (FINISHED)",
    "[Trace] frame 12: Inventory/Keeper: Walk -> Show (NEXT)",
    "[Log] Inventory: Keeper: sword",
    "[Watch] frame 12: Inventory/Keeper: item = sword",
    "[Trace] frame 15: Inventory/Keeper: Show -> Walk (FINISHED)",
    "[Trace] frame 15: Inventory/Keeper: Walk -> Revert (WALKED)",
    "[Trace] frame 15: Inventory/Keeper: Revert -> Done (FINISHED)",
    "[Watch] frame 15: Inventory/Keeper: count = 3",
};

// Begins with the quote that closes the scene path, so a caller must open that quote and put the
// path directly before it. Both runs share these switches because one expected list serves them
// both; 30 frames leave room after the last expected line at frame 15.
const char* const kArguments = "\" --frames 30 --trace --watch item --watch count --watch heard";

TEST(CollectionsSceneTest, TheInventoryIsFilledAnnouncedSortedWalkedAndReverted) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  // The process id keeps test processes running at the same time from overwriting each other's
  // file.
  const auto saved =
      std::filesystem::temp_directory_path() / ("ludomat_collections_" + std::to_string(::getpid()) + ".scene.json");
  const RunnerResult first = RunRunnerWith("run \"" + SourcePath("examples/collections.scene.json") + kArguments +
                                           " --save \"" + saved.string() + "\"");
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_EQ(SceneLines(first.out), kExpected) << first.out;

  std::ifstream in(saved);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. If the file could not be opened the text is empty and the searches below fail.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The quotes are part of the search, so the whole JSON string must match, not a piece of a
  // longer name.
  EXPECT_NE(text.find("\"Ludomat.LudomatArrayListProxy\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"potion\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"ITEM ADDED\""), std::string::npos) << text;

  // No --save this time: the saved scene is only read. It must again start with three items and
  // count to five.
  const RunnerResult again = RunRunnerWith("run \"" + saved.string() + kArguments);
  ASSERT_EQ(again.code, 0) << again.out;
  EXPECT_EQ(SceneLines(again.out), kExpected) << again.out;
  for (const RunnerResult* run : {&first, &again}) {
    EXPECT_EQ(run->out.find("[Warning]"), std::string::npos) << run->out;
    EXPECT_EQ(run->out.find("[Error]"), std::string::npos) << run->out;
  }
  std::filesystem::remove(saved);
}

}  // namespace
}  // namespace ludomat::testing
