// The library example end to end: the runner plays examples/library.scene.json, in which a
// proxy loads a text asset, the Librarian selects the books after a year, reads each one's
// attributes into variables and adds a book, and the Reader, the proxy's event target, hears
// the insertion inside that change and reads the new book.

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
    if (line.rfind("[Trace] frame 1:", 0) == 0 || line.rfind("[Log] Shelf: ", 0) == 0 ||
        line.rfind("[Log] Reader: ", 0) == 0 || (!line.empty() && line[0] != '['))
      lines.push_back(line);
  return lines;
}

TEST(LibrarySceneTest, TheLibrarianReadsTheSelectedBooksAndTheReaderHearsTheNewOne) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/library.scene.json") + "\" --frames 5 --trace");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::vector<std::string> expected = {
      "[Trace] frame 1: Shelf/Librarian: (start) -> Select",
      "[Trace] frame 1: Shelf/Librarian: Select -> Read (FOUND)",
      "[Trace] frame 1: Shelf/Librarian: Read -> Tell (LOOP)",
      "[Log] Shelf: Librarian: Neuromancer, 1984",
      "[Trace] frame 1: Shelf/Librarian: Tell -> Read (NEXT)",
      "[Trace] frame 1: Shelf/Librarian: Read -> Tell (LOOP)",
      "[Log] Shelf: Librarian: Hyperion, 1989",
      "[Trace] frame 1: Shelf/Librarian: Tell -> Read (NEXT)",
      "[Trace] frame 1: Shelf/Librarian: Read -> Add (DONE)",
      "[Trace] frame 1: Reader/Reader: (start) -> Listen",
      "[Trace] frame 1: Reader/Reader: Listen -> Heard (XML_NODE_INSERTED)",
      "[Log] Reader: Reader: Dune Messiah",
      "[Trace] frame 1: Shelf/Librarian: Add -> Done (FINISHED)",
      "[Log] Shelf: Librarian: <library>",
      "  <book title=\"Dune\" year=\"1965\" />",
      "  <book title=\"Neuromancer\" year=\"1984\" />",
      "  <book title=\"Hyperion\" year=\"1989\" />",
      "  <book title=\"Dune Messiah\" year=\"1969\" />",
      "</library>",
  };
  EXPECT_EQ(Lines(r.out), expected) << r.out;
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ludomat::testing
