// Player preferences: one kind per key, the store file read back by a later run, a
// damaged file reported and replaced, and a failed write that leaves the old file as it
// was.

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include <gmock/gmock.h>

#include "engine/player/Debug.h"
#include "engine/player/PlayerPrefs.h"
#include "engine/player/SystemInfo.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// Reads in binary mode so that comparisons are byte for byte. A file that cannot be opened gives
// an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the old content. The temporary stream closes at the end of the statement, so the bytes
// can be read back as soon as this returns.
void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Gives each test its own folder, named after the process id and the test, so that parallel runs
// do not share a store.
class PlayerPrefsTest : public ludomat::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    log = engine::Debug::Record();
    folder = fs::temp_directory_path() / ("ludomat-prefs-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left behind.
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = (folder / "PlayerPrefs.json").string();
  }
  void TearDown() override {
    fs::remove_all(folder);
    EngineTest::TearDown();
  }
  std::shared_ptr<engine::RecordingLogSink> log;
  fs::path folder;
  std::string file;
};

// Setting a key replaces its value and its kind. Getters do not convert: the int 3 read as a float
// gives the default 1.5, not 3.0.
TEST_F(PlayerPrefsTest, AKeyHoldsOneKindAndOtherGettersGiveTheirDefault) {
  PlayerPrefs::SetInt("k", 3);
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("k", 1.5f), 1.5f);
  PlayerPrefs::SetString("k", "text");
  EXPECT_EQ(PlayerPrefs::GetInt("k", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "text");
  EXPECT_TRUE(PlayerPrefs::HasKey("k"));
  PlayerPrefs::DeleteKey("k");
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  EXPECT_EQ(PlayerPrefs::GetString("missing", "d"), "d");
}

TEST_F(PlayerPrefsTest, TheStoreFileIsReadBackByTheNextRun) {
  ASSERT_TRUE(PlayerPrefs::SetStoreFile(file));
  PlayerPrefs::SetInt("best", 42);
  // Compared exactly after reloading, so the text in the file must carry enough digits to give
  // back the same float.
  PlayerPrefs::SetFloat("volume", 0.1f);
  // JSON has no number for infinity, so this value needs a form of its own in the file.
  PlayerPrefs::SetFloat("odd", std::numeric_limits<float>::infinity());
  PlayerPrefs::SetString("name", "Zoë \"the\" one");
  const std::string id = engine::SystemInfo::deviceUniqueIdentifier();
  EXPECT_THAT(id, ::testing::MatchesRegex("[0-9a-f]{32}"));

  // Empties the values in memory, as the next check confirms; what is read after SetStoreFile must
  // therefore come from the file.
  PlayerPrefs::Reset();  // a new run
  EXPECT_FALSE(PlayerPrefs::HasKey("best"));
  ASSERT_TRUE(PlayerPrefs::SetStoreFile(file));
  EXPECT_EQ(PlayerPrefs::GetInt("best"), 42);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetFloat("odd"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Zoë \"the\" one");
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), id) << "one identifier per installation";
}

TEST_F(PlayerPrefsTest, ADamagedFileIsReportedAndReplacedAtTheNextWrite) {
  PlayerPrefs::SetStoreFile(file);
  PlayerPrefs::SetInt("a", 1);
  // Read right after SetInt with no separate save, because a setter writes the file at once.
  const std::string good = ReadAll(file);
  // The second sample needs its explicit length of 10: it starts with a zero byte, and without the
  // length the string would end up empty.
  for (const std::string& damaged : {good.substr(0, good.size() / 2), std::string("\x00\xff garbage", 10)}) {
    WriteAll(file, damaged);
    PlayerPrefs::Reset();
    log->Clear();
    // False reports the damage, yet the path is still adopted: the SetInt below writes to it and
    // replaces the damaged content.
    EXPECT_FALSE(PlayerPrefs::SetStoreFile(file));
    ASSERT_EQ(log->lines().size(), 1u);
    EXPECT_THAT(log->lines()[0], ::testing::HasSubstr(file));
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(ReadAll(file), damaged) << "kept until the next write";
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::Reset();
    EXPECT_TRUE(PlayerPrefs::SetStoreFile(file));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
  }
}

// Uses the process's file size limit to make a real write fail partway, then checks the file, the
// log, the value in memory and the folder.
TEST_F(PlayerPrefsTest, AFailedWriteLeavesTheOldFileByteForByte) {
  PlayerPrefs::SetStoreFile(file);
  PlayerPrefs::SetString("save", "first");
  const std::string before = ReadAll(file);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  // Leaves 16 bytes of room beyond the present file, far too little for the 4096-character value.
  // Only the soft limit is lowered, because a process may raise that again without privileges; it
  // is restored before the checks.
  limited.rlim_cur = before.size() + 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  log->Clear();
  PlayerPrefs::SetString("save", std::string(4096, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_EQ(ReadAll(file), before);
  ASSERT_EQ(log->lines().size(), 1u);
  EXPECT_THAT(log->lines()[0], ::testing::StartsWith("[Error] PlayerPrefs could not be saved"));
  EXPECT_EQ(PlayerPrefs::GetString("save").size(), 4096u) << "the value stays for the next write";
  // Counts everything in the folder except the store, so a partly written helper file would be
  // noticed.
  int leftovers = 0;
  for (const auto& entry : fs::directory_iterator(folder)) leftovers += entry.path() != file ? 1 : 0;
  EXPECT_EQ(leftovers, 0);
}

// Each sample breaks one rule: a missing, foreign or extra field, an entry with no value or with
// two, a duplicate key, or a value that does not fit its kind. 4294967296 is 2^32 and too large
// for 32 bits, 1e39 exceeds a float and 1e400 even a double.
TEST_F(PlayerPrefsTest, TheReaderRefusesAnythingButACompleteStore) {
  PlayerPrefs::Store store;
  const std::string entries = R"({"$type": "PlayerPrefs", "entries": [)";
  for (const std::string& bad : {
           std::string(""), std::string("[]"), std::string(R"({"$type": "Other", "entries": []})"),
           std::string(R"({"$type": "PlayerPrefs"})"), std::string(R"({"$type": "PlayerPrefs", "entries": [], "x": 1})"),
           entries + R"({"key": "a"}]})", entries + R"({"key": "a", "int": 1.5}]})",
           entries + R"({"key": "a", "int": 4294967296}]})", entries + R"({"key": "a", "float": 1e39}]})",
           entries + R"({"key": "a", "string": 3}]})", entries + R"({"key": "a", "int": 1}, {"key": "a", "int": 2}]})",
           entries + R"({"key": "a", "int": 1, "float": 2}]})", entries + R"({"key": "a", "float": 1e400}]})",
           std::string(100, '[')}) {
    SCOPED_TRACE(bad);
    std::string error;
    EXPECT_FALSE(PlayerPrefs::Parse(bad, store, &error));
    EXPECT_FALSE(error.empty());
    // The same store serves all samples, so entries kept from a half-read text would show here.
    // The duplicate-key sample has already passed one good entry when it fails.
    EXPECT_TRUE(store.entries.empty());
  }
  // The error argument may be left out. NaN is written as a string, and the int is the lowest
  // 32-bit value, just inside the range.
  ASSERT_TRUE(PlayerPrefs::Parse(entries + R"({"key": "n", "float": "NaN"}, {"key": "i", "int": -2147483648}]})", store));
  EXPECT_EQ(std::get<std::int32_t>(store.entries.at("i")), std::numeric_limits<std::int32_t>::min());
  // NaN is unequal to itself, so an equality check could not confirm it.
  EXPECT_TRUE(std::isnan(std::get<float>(store.entries.at("n"))));
}

}  // namespace
