// The JSON example end to end: the runner plays examples/json_hero.scene.json, whose
// Loader machine reads a JSON text asset into variables and the Inventory's collection
// proxies, decodes a nested object again from its JSON text, converts the JSON to an XML
// document (stored by name and injected into the Inventory's XML proxy), reads values
// back from it with an XML action, and looks at what the proxies received.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("[Trace]", 0) == 0 || line.rfind("[Watch]", 0) == 0) lines.push_back(line);
  return lines;
}

TEST(JsonHeroSceneTest, TheHeroIsReadFromJsonAndBackFromXml) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/json_hero.scene.json") +
                                       "\" --frames 4 --trace --watch name --watch level --watch gold --watch town"
                                       " --watch strength --watch fire --watch potions --watch itemCount --watch thirdItem"
                                       " --watch statsEmpty");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::vector<std::string> expected = {
      "[Trace] frame 0: Loader/Loader: enabled",
      "[Watch] frame 0: Loader/Loader: gold = 0",
      "[Watch] frame 0: Loader/Loader: fire = 0",
      "[Watch] frame 0: Loader/Loader: level = 0",
      "[Watch] frame 0: Loader/Loader: strength = 0",
      "[Watch] frame 0: Loader/Loader: potions = 0",
      "[Watch] frame 0: Loader/Loader: itemCount = 0",
      "[Watch] frame 0: Loader/Loader: statsEmpty = True",
      "[Watch] frame 0: Loader/Loader: name = ",
      "[Watch] frame 0: Loader/Loader: town = ",
      "[Watch] frame 0: Loader/Loader: thirdItem = ",
      "[Trace] frame 1: Loader/Loader: (start) -> Load",
      "[Trace] frame 1: Loader/Loader: Load -> Decode (FINISHED)",
      "[Trace] frame 1: Loader/Loader: Decode -> Home (DECODED)",
      "[Trace] frame 1: Loader/Loader: Home -> Convert (FINISHED)",
      "[Trace] frame 1: Loader/Loader: Convert -> Query (FINISHED)",
      "[Trace] frame 1: Loader/Loader: Query -> Inventory (FINISHED)",
      "[Trace] frame 1: Loader/Loader: Inventory -> Done (FINISHED)",
      "[Watch] frame 1: Loader/Loader: gold = 12.5",
      "[Watch] frame 1: Loader/Loader: fire = 0.25",
      "[Watch] frame 1: Loader/Loader: level = 7",
      "[Watch] frame 1: Loader/Loader: strength = 14",
      "[Watch] frame 1: Loader/Loader: potions = 3",
      "[Watch] frame 1: Loader/Loader: itemCount = 3",
      "[Watch] frame 1: Loader/Loader: statsEmpty = False",
      "[Watch] frame 1: Loader/Loader: name = Ayla \u00c5kesson",
      "[Watch] frame 1: Loader/Loader: town = Norrby",
      "[Watch] frame 1: Loader/Loader: thirdItem = {\"potion\":3}",
  };
  EXPECT_EQ(Lines(r.out), expected) << r.out;
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ludomat::testing
