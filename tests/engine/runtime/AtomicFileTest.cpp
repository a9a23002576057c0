// The atomic writer: a failed write leaves the old file byte for byte and no temporary.

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/runtime/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so that contents compare byte for byte; a file that cannot be opened gives an
// empty string.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder.
    // Removing the folder first clears what an earlier run with the same id may have left.
    folder_ = fs::temp_directory_path() / ("ludomat-atomic-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // Counts the folder's entries. A result of 1 means the target alone, with no temporary beside
  // it.
  int FilesIn() const { return static_cast<int>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator())); }
  fs::path folder_;
};

TEST_F(AtomicFileTest, WritesAndReplaces) {
  const auto target = (folder_ / "out.txt").string();
  ASSERT_TRUE(engine::rt::WriteFileAtomically(target, std::string_view("first")));
  ASSERT_TRUE(engine::rt::WriteFileAtomically(target, std::string_view("second, longer")));
  EXPECT_EQ(Slurp(target), "second, longer");
  EXPECT_EQ(FilesIn(), 1);
}

TEST_F(AtomicFileTest, SizeLimitLeavesOldFileAndNoTemporary) {
  const auto target = (folder_ / "save.json").string();
  const std::string old(12000, 'o');
  // Written before the limit is lowered, as its 12000 bytes would not fit under 4096 either.
  ASSERT_TRUE(engine::rt::WriteFileAtomically(target, old));
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards.
  limited.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  std::string error;
  // Going past the limit also raises SIGXFSZ, whose default action ends the process, so the call
  // can return false only where that signal is ignored, blocked or handled. The limit is restored
  // before any check, so that the test's own output is not cut short.
  const bool ok = engine::rt::WriteFileAtomically(target, std::string(20000, 'n'), &error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("File too large"), std::string::npos) << error;
  EXPECT_EQ(Slurp(target), old);
  EXPECT_EQ(FilesIn(), 1);
}

// The parent folder "no" does not exist, and the writer reports that instead of creating it.
TEST_F(AtomicFileTest, MissingFolderIsReportedWithTheReason) {
  std::string error;
  EXPECT_FALSE(engine::rt::WriteFileAtomically((folder_ / "no" / "such.txt").string(), std::string_view("x"), &error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace

// The fixture is in the unnamed namespace above, which is still visible here because this is the
// same translation unit.
TEST_F(AtomicFileTest, FailureSeamCutsAWriteShort) {
  const auto target = (folder_ / "store.bin").string();
  ASSERT_TRUE(engine::rt::WriteFileAtomically(target, std::string_view("old content")));
  engine::rt::FailFileWritesAfter(3);
  std::string error;
  EXPECT_FALSE(engine::rt::WriteFileAtomically(target, std::string_view("new content"), &error));
  // Cleared straight after the one call, before the checks, so that the simulated full disk does
  // not carry over to later writes.
  engine::rt::ClearWriteFailure();
  EXPECT_NE(error.find("No space left"), std::string::npos) << error;
  EXPECT_EQ(Slurp(target), "old content");
  EXPECT_EQ(FilesIn(), 1);
}

TEST_F(AtomicFileTest, PieceByPieceWriterCommitsOrLeavesNothing) {
  const auto target = (folder_ / "pieces.bin").string();
  {
    engine::rt::AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(target));
    ASSERT_TRUE(writer.Write("xxxx-tail", 9));
    // Going back to the start lets the four bytes of "head" replace "xxxx" and leaves "-tail" as
    // it was, so the length stays 9.
    ASSERT_TRUE(writer.Seek(0));
    ASSERT_TRUE(writer.Write("head", 4));
    char back[9] = {};
    // Reads back through the writer, which must already show the overwritten bytes although
    // nothing is committed.
    EXPECT_EQ(writer.ReadAt(0, back, sizeof back), 9);
    EXPECT_EQ(std::string(back, 9), "head-tail");
    EXPECT_FALSE(fs::exists(target));  // nothing reaches the target before the commit
    ASSERT_TRUE(writer.Commit());
  }
  EXPECT_EQ(Slurp(target), "head-tail");
  {
    // Leaves its block without a commit, so its destructor has to discard "other" and remove the
    // temporary; the checks after the block need that to have happened.
    engine::rt::AtomicFileWriter dropped;
    ASSERT_TRUE(dropped.Open(target));
    ASSERT_TRUE(dropped.Write("other", 5));
  }
  EXPECT_EQ(Slurp(target), "head-tail");
  EXPECT_EQ(FilesIn(), 1);
}
