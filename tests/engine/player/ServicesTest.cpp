// The static services: the debug log and its sinks, application facts and folders,
// the screen.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>

#include "engine/player/Application.h"
#include "engine/player/Debug.h"
#include "engine/player/Engine.h"
#include "engine/player/Screen.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using engine::Application;
using engine::Debug;
using engine::LogType;

class ServicesTest : public ludomat::testing::EngineTest {};

// Seven calls give six entries, because an assertion that holds logs nothing. Exceptions are
// listed by type name without the namespace, for engine and standard types alike.
TEST_F(ServicesTest, LogEntriesCarryKindTextAndContext) {
  auto log = Debug::Record();
  auto go = engine::GameObject::Create("cube");
  Debug::Log("hello", go);
  Debug::LogWarning("careful");
  Debug::LogError("broken");
  Debug::LogException(engine::rt::ArgumentException("bad argument"), go->transform());
  Debug::LogException(std::out_of_range("index"));
  Debug::Assert(true, "fine");
  Debug::Assert(false);
  EXPECT_THAT(log->lines(),
              ::testing::ElementsAre("[Log] hello", "[Warning] careful", "[Error] broken",
                                     "[Exception] ArgumentException: bad argument", "[Exception] out_of_range: index",
                                     "[Assert] Assertion failed"));
  EXPECT_TRUE(log->entries()[0].context == go);
  EXPECT_FALSE(log->entries()[1].context.isSet());
  // Pins the numeric values, so reordering the enumeration fails here.
  EXPECT_EQ(static_cast<int>(LogType::Exception), 4);
  EXPECT_EQ(static_cast<int>(LogType::Error), 0);
}

// A removed sink keeps the entries it already has and only stops receiving new ones. The reset is
// checked through the second sink, whose count stays at 2.
TEST_F(ServicesTest, EverySinkGetsEveryEntryUntilRemoved) {
  auto first = Debug::Record();
  auto second = Debug::Record();
  Debug::Log("both");
  Debug::RemoveSink(first);
  Debug::Log("second only");
  EXPECT_THAT(first->lines(), ::testing::ElementsAre("[Log] both"));
  EXPECT_THAT(second->lines(), ::testing::ElementsAre("[Log] both", "[Log] second only"));
  engine::Engine::Reset();
  Debug::Log("after reset");
  EXPECT_EQ(second->entries().size(), 2u) << "a reset removes the sinks";
}

// The tag is written once per entry and the message goes out unchanged, so a message with a line
// break takes two lines and the second has no tag.
TEST_F(ServicesTest, ConsoleSinkWritesOneTaggedLinePerEntry) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  Debug::AddSink(std::make_shared<engine::ConsoleLogSink>(file));
  Debug::LogWarning("low fuel");
  Debug::Log("two\nlines");
  // Switching a stream from writing to reading needs a repositioning call in between; rewind also
  // flushes what the sink has written.
  std::rewind(file);
  char buffer[128] = {};
  const std::size_t n = std::fread(buffer, 1, sizeof(buffer) - 1, file);
  std::fclose(file);
  EXPECT_EQ(std::string(buffer, n), "[Warning] low fuel\n[Log] two\nlines\n");
}

// Checks the defaults, changes three of them and expects a reset to bring the defaults back. A
// target of -1 means that no rate was chosen, and the effective rate is then 30; a chosen 45 is
// used as it is.
TEST_F(ServicesTest, ApplicationDefaults) {
  EXPECT_TRUE(Application::isPlaying());
  EXPECT_FALSE(Application::isEditor());
  EXPECT_EQ(Application::platform(), engine::RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(static_cast<int>(Application::platform()), 8);
  EXPECT_TRUE(Application::isMobilePlatform());
  EXPECT_EQ(Application::targetFrameRate(), -1);
  EXPECT_EQ(Application::effectiveFrameRate(), 30);
  EXPECT_FALSE(Application::quitRequested());
  Application::setIsEditor(true);
  Application::setPlatform(engine::RuntimePlatform::OSXEditor);
  Application::setTargetFrameRate(45);
  EXPECT_EQ(Application::effectiveFrameRate(), 45);
  engine::Engine::Reset();
  EXPECT_FALSE(Application::isEditor());
  EXPECT_EQ(Application::platform(), engine::RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(Application::targetFrameRate(), -1);
}

TEST_F(ServicesTest, PersistentFolderIsFreshPerResetUnlessSet) {
  // Asking for the path is enough for the folder to exist; the test creates nothing itself before
  // writing into it.
  const fs::path first = Application::persistentDataPath();
  EXPECT_TRUE(fs::is_directory(first));
  EXPECT_TRUE(fs::is_directory(Application::temporaryCachePath()));
  // Puts a file in the folder, so its removal by the reset below is checked on a folder with
  // content.
  std::ofstream(first / "save.dat") << "data";
  EXPECT_EQ(fs::path(Application::persistentDataPath()), first) << "stable within a run";

  engine::Engine::Reset();
  const fs::path second = Application::persistentDataPath();
  EXPECT_NE(second, first);
  EXPECT_FALSE(fs::exists(first)) << "the old default folder is removed";
  // Nothing is carried over from the folder before the reset.
  EXPECT_TRUE(fs::is_empty(second));

  const fs::path chosen = second / "chosen";
  fs::create_directories(chosen);
  Application::setPersistentDataPath(chosen.string());
  EXPECT_EQ(fs::path(Application::persistentDataPath()), chosen);
}

// A height of 0 is raised to 1, so the screen keeps at least one pixel row and a width to height
// ratio can still be formed. The reset brings the default width back.
TEST_F(ServicesTest, ScreenDefaultsAndResolution) {
  EXPECT_EQ(engine::Screen::width(), 1024);
  EXPECT_EQ(engine::Screen::height(), 768);
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
  engine::Screen::SetResolution(640, 0, false);
  EXPECT_EQ(engine::Screen::width(), 640);
  EXPECT_EQ(engine::Screen::height(), 1);
  EXPECT_FALSE(engine::Screen::fullScreen());
  engine::Engine::Reset();
  EXPECT_EQ(engine::Screen::width(), 1024);
}

// The last of the three modes has the default screen's width. An empty list from a host is kept as
// given and not replaced by the defaults; only a reset restores them.
TEST_F(ServicesTest, ScreenOffersItsModesUntilAHostSetsOthers) {
  ASSERT_EQ(engine::Screen::resolutions().size(), 3u);
  EXPECT_EQ(engine::Screen::resolutions().back().width, 1024);
  EXPECT_EQ(engine::Screen::resolutions().back().refreshRate, 60);
  engine::Screen::setResolutions({});
  EXPECT_TRUE(engine::Screen::resolutions().empty());
  engine::Engine::Reset();
  EXPECT_EQ(engine::Screen::resolutions().size(), 3u);
}

}  // namespace
