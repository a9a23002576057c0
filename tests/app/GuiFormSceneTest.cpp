// The crew form example end to end: the runner plays examples/gui_form.scene.json with
// examples/gui_form.input.json, which clicks the toolbar's "Medic" and the "Sign up"
// button, focuses the name field and types "Ada" one character at a time. Each click sends
// one event, each character one changed event; the runner's screenshot of the last frame
// is the stored picture of the in-process test.

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

std::vector<std::string> LinesStarting(const std::string& out, const std::string& lead) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(lead, 0) == 0) lines.push_back(line);
  return lines;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(GuiFormSceneTest, ClicksAndTypingDriveTheFormAndTheScreenshotShowsIt) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const auto shot = TempFile("gui_form.png", "");
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/gui_form.scene.json") + "\" --frames 20 --trace" +
                                       " --watch signups --watch edits --input \"" +
                                       SourcePath("examples/gui_form.input.json") + "\" --screenshot \"" +
                                       shot.string() + "\" --at 20");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::vector<std::string> events = {
      "[Trace] frame 4: Form/Form: Form -> Role picked (ROLE)",
      "[Trace] frame 7: Form/Form: Form -> Signed up (SIGN UP)",
      "[Trace] frame 13: Form/Form: Form -> Name edited (NAME CHANGED)",
      "[Trace] frame 16: Form/Form: Form -> Name edited (NAME CHANGED)",
      "[Trace] frame 19: Form/Form: Form -> Name edited (NAME CHANGED)",
  };
  std::vector<std::string> transitions;
  for (const auto& line : LinesStarting(r.out, "[Trace] frame "))
    if (line.find(": Form -> ") != std::string::npos) transitions.push_back(line);
  EXPECT_EQ(transitions, events) << r.out;
  EXPECT_EQ(LinesStarting(r.out, "[Watch] frame 19: Form/Form: edits = 3").size(), 1u) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;

  if (engine::text::usingFallback()) GTEST_SKIP() << "the stored picture is drawn with DejaVu Sans, which is missing";
  const std::string picture = Bytes(shot.string());
  ASSERT_FALSE(picture.empty()) << "no screenshot written";
  EXPECT_TRUE(picture == Bytes(SourcePath("tests/actions/presentation/golden/gui_form_filled.png")))
      << "the runner's screenshot differs from the stored picture";
}

}  // namespace
}  // namespace ludomat::testing
