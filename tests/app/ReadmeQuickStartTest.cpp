// The README's quick start runs as it is written: its scene file, then each block of
// commands with the output shown after it.

#include <unistd.h>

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

struct Block {
  std::string info;  // what follows the fence: "json file=NAME", "sh", "text"
  std::string text;
};

// The fenced blocks of the quick-start section.
std::vector<Block> QuickStartBlocks(const std::string& readme) {
  std::vector<Block> blocks;
  const auto start = readme.find("## Quick start");
  const auto end = readme.find("\n## ", start + 1);
  std::istringstream in(readme.substr(start, end - start));
  std::string line;
  Block* open = nullptr;
  while (std::getline(in, line)) {
    if (open != nullptr) {
      if (line == "```") open = nullptr;
      else open->text += line + "\n";
    } else if (line.rfind("```", 0) == 0) {
      blocks.push_back({line.substr(3), ""});
      open = &blocks.back();
    }
  }
  return blocks;
}

// Runs shell commands in `folder` with `ludomat` standing for the runner; stdout and
// stderr together.
std::string RunCommands(const fs::path& folder, const std::string& commands) {
  return RunShell("cd \"" + folder.string() + "\" && ludomat() { \"" + RunnerPath() + "\" \"$@\"; } && {\n" + commands +
                  "} 2>&1")
      .out;
}

TEST(ReadmeQuickStartTest, EveryCommandGivesTheOutputShown) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found";
  std::ifstream in(SourcePath("README.md"));
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto blocks = QuickStartBlocks(readme);
  const fs::path folder = fs::temp_directory_path() / ("ludomat_quick_start_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  int commands = 0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& block = blocks[i];
    if (block.info.rfind("json file=", 0) == 0) {
      std::ofstream(folder / block.info.substr(10)) << block.text;
    } else if (block.info == "sh") {
      ASSERT_LT(i + 1, blocks.size());
      ASSERT_EQ(blocks[i + 1].info, "text") << block.text;
      SCOPED_TRACE(block.text);
      EXPECT_EQ(RunCommands(folder, block.text), blocks[i + 1].text);
      ++commands;
    }
  }
  EXPECT_GE(commands, 4);
  std::error_code ec;
  fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace ludomat::testing
