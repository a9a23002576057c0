// docs/SCENES.md is true to the code: every example on it is a file that loads with no
// error and no warning.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

namespace fs = std::filesystem;

struct Example {
  std::string file;  // a resource's path, or empty for a scene
  std::string text;
  // 1-based line of the opening fence, so a failure can point at the block in the page.
  int line = 0;
};

// The page's ```json blocks; "```json file=PATH" is a resource the scenes after it use.
std::vector<Example> Examples(const std::string& page) {
  std::vector<Example> examples;
  std::istringstream in(page);
  std::string line;
  int number = 0;
  // Points into examples. A push_back could move the elements, but one happens only while this is
  // null, so the pointer stays valid for the whole block.
  Example* open = nullptr;
  while (std::getline(in, line)) {
    ++number;
    if (open != nullptr) {
      // Only a bare fence closes a block; with a trailing space it would be taken as text and the
      // block would run on.
      if (line == "```") open = nullptr;
      else open->text += line + "\n";
      continue;
    }
    if (line.rfind("```json", 0) != 0) continue;
    Example example;
    example.line = number;
    // The path is the rest of the line after the five characters of "file=": "```json
    // file=resources/a.json" gives "resources/a.json".
    if (const auto at = line.find("file="); at != std::string::npos) example.file = line.substr(at + 5);
    examples.push_back(example);
    open = &examples.back();
  }
  return examples;
}

TEST(ScenesPageTest, EveryExampleLoadsWithoutErrorOrWarning) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found";
  std::ifstream in(SourcePath("docs/SCENES.md"));
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto examples = Examples(page);
  const fs::path folder = fs::temp_directory_path() / ("ludomat_scenes_page_" + std::to_string(::getpid()));
  fs::create_directories(folder / "resources");
  int scenes = 0;
  // Page order matters: a resource is written before the scenes below it run, and a later block
  // with the same path overwrites it.
  for (const Example& example : examples) {
    SCOPED_TRACE("docs/SCENES.md line " + std::to_string(example.line));
    if (!example.file.empty()) {
      fs::create_directories((folder / example.file).parent_path());
      std::ofstream(folder / example.file) << example.text;
      continue;
    }
    ++scenes;
    const fs::path scene = folder / ("example" + std::to_string(scenes) + ".scene.json");
    std::ofstream(scene) << example.text;
    const RunnerResult r = RunRunnerWith("run \"" + scene.string() + "\" --frames 0 --strict");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  }
  // An unreadable page gives no examples and skips the loop, which would otherwise pass.
  EXPECT_GE(scenes, 1);
  std::error_code ec;
  fs::remove_all(folder, ec);
}

TEST(ScenesPageTest, TheReadmeAndTheActionsPageLinkIt) {
  for (const char* file : {"README.md", "docs/ACTIONS.md"}) {
    std::ifstream in(SourcePath(file));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The closing parenthesis matches the end of a Markdown link target, so "docs/SCENES.md)"
    // counts too, but a target with an anchor does not.
    EXPECT_NE(text.find("SCENES.md)"), std::string::npos) << file;
  }
}

}  // namespace
}  // namespace ludomat::testing
