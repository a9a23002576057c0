// Whole-store operations on player preferences, files and memory: raw saves and appends,
// exists, delete by tag and whole store, rename, the listings and the root-delete guard.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/player/Application.h"
#include "engine/player/PlayerPrefs.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Data.h"
#include "savekit/SK7FileOps.h"
#include "savekit/SK7TagIndex.h"
#include "tests/savekit/SaveKitTest.h"

namespace ludomat::savekit::testing {
namespace {

namespace fs = std::filesystem;

class FileOpsTest : public SaveKitTest {
 protected:
  static SK7SettingsPtr S(const std::string& path) { return SK7Settings::CtorPath(path); }
};

TEST_F(FileOpsTest, RawSaveAppendAndLoadOnEveryLocation) {
  for (const char* location : {"file", "prefs"}) {
    SCOPED_TRACE(location);
    const std::string q = std::string("?location=") + location;
    SK7Api::Save<std::int32_t>(1, "raw.sav?tag=a&location=" + std::string(location));
    // Raw bytes replace the store; appends keep it.
    SK7Api::SaveRaw(Bytes{1, 2}, "raw.sav" + q);
    EXPECT_EQ(SK7Api::LoadRaw("raw.sav" + q), (Bytes{1, 2}));
    SK7Api::AppendRawText("h\xC3\xA4", "raw.sav" + q);
    EXPECT_EQ(SK7Api::LoadRaw("raw.sav" + q), (Bytes{1, 2, 'h', 0xC3, 0xA4}));
    SK7Api::SaveRaw(Bytes{}, "raw.sav" + q);
    EXPECT_TRUE(SK7Api::LoadRaw("raw.sav" + q).empty());
    EXPECT_TRUE(SK7Api::Exists("raw.sav" + q));
  }
  EXPECT_TRUE(SK7Api::LoadRaw("never.sav?location=prefs").empty());
  // Records saved through the raw path load back as records.
  SK7Api::Save<std::int32_t>(7, "m.sav?tag=x");
  const Bytes store = SK7Api::LoadRaw("m.sav");
  SK7Api::SaveRaw(store, "copy.sav");
  EXPECT_EQ(SK7Api::Load<std::int32_t>("copy.sav?tag=x"), 7);
  EXPECT_EQ(SK7Api::LoadAll("copy.sav").Load<std::int32_t>("x"), 7);
  EXPECT_EQ(SK7Api::LoadObject("copy.sav?tag=x").ToString(), "7");
  EXPECT_TRUE(SK7Api::LoadObject("copy.sav?tag=none").IsNone());
  // Images go out as PNG and come back at their size.
  auto texture = engine::Texture2D::Create(3, 2);
  texture->SetPixel(1, 1, engine::Color(1, 0, 0, 1));
  SK7Api::SaveImage(*texture, "shot.png");
  const auto loaded = SK7Api::LoadImage("shot.png");
  EXPECT_EQ(loaded->width(), 3);
  EXPECT_EQ(loaded->GetPixel(1, 1), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

TEST_F(FileOpsTest, ExistsDeleteAndTags) {
  for (const char* location : {"file", "prefs"}) {
    SCOPED_TRACE(location);
    const std::string q = std::string("&location=") + location;
    SK7Api::Save<std::int32_t>(1, "d.sav?tag=a" + q);
    SK7Api::Save<std::int32_t>(2, "d.sav?tag=b" + q);
    SK7Api::Save<std::int32_t>(3, "d.sav?tag=c" + q);
    EXPECT_TRUE(SK7FileOps::Exists(S("d.sav?tag=b" + q)));
    EXPECT_FALSE(SK7FileOps::Exists(S("d.sav?tag=z" + q)));
    EXPECT_FALSE(SK7FileOps::Exists(S("none.sav?tag=a" + q)));
    SK7FileOps::Delete(S("d.sav?tag=b" + q));
    EXPECT_EQ(SK7FileOps::ListTags(S("d.sav?" + q.substr(1))), (std::vector<std::string>{"c", "a"}));  // the newest record first
    SK7Api::Delete("d.sav?" + q.substr(1));
    EXPECT_FALSE(SK7FileOps::Exists(S("d.sav?" + q.substr(1))));
  }
  EXPECT_FALSE(SK7FileOps::Exists(S("http://example.invalid/a.sav")));
  // Deleting a tag of a store that does not exist leaves an empty store.
  SK7FileOps::Delete(S("ghost.sav?tag=a"));
  EXPECT_TRUE(fs::exists(InFolder("ghost.sav")));
  EXPECT_EQ(fs::file_size(InFolder("ghost.sav")), 0u);
  // A whole-store delete forgets the cached tag index.
  SK7Api::Save<std::int32_t>(1, "idx.sav?tag=a");
  SK7Api::IndexFile("idx.sav");
  ASSERT_TRUE(SK7TagIndexCache::Get(S("idx.sav")->Path.FullPath));
  SK7FileOps::Delete(S("idx.sav"));
  EXPECT_FALSE(SK7TagIndexCache::Get(S("idx.sav")->Path.FullPath));
}

TEST_F(FileOpsTest, FoldersListsAndRenames) {
  SK7Api::SaveRaw(Bytes{1}, "slot/a.sav");
  SK7Api::SaveRaw(Bytes{2}, "slot/b.txt");
  SK7Api::SaveRaw(Bytes{3}, "slot/inner/c.sav");
  EXPECT_TRUE(SK7FileOps::Exists(S("slot/")));
  EXPECT_FALSE(SK7FileOps::Exists(S("empty/")));
  EXPECT_EQ(SK7Api::ListFiles("slot/"), (std::vector<std::string>{"a.sav", "b.txt"}));
  EXPECT_EQ(SK7Api::ListFilesMatching("slot/", "*.sav"), (std::vector<std::string>{"a.sav"}));
  EXPECT_EQ(SK7FileOps::ListFolders(S("slot/")), (std::vector<std::string>{"inner"}));
  // A file path logs and lists the folder it lies in.
  EXPECT_EQ(SK7FileOps::ListFiles(S("slot/a.sav"), "b*"), (std::vector<std::string>{"b.txt"}));
  EXPECT_EQ(ErrorCount(), 1u);

  // Files move; a move onto an existing store is refused.
  SK7Api::Rename("slot/a.sav", "other/moved.sav");
  EXPECT_EQ(SK7Api::LoadRaw("other/moved.sav"), Bytes{1});
  EXPECT_FALSE(fs::exists(InFolder("slot/a.sav")));
  EXPECT_THROW(SK7FileOps::Rename(S("slot/b.txt"), S("other/moved.sav")), engine::rt::IOException);
  // Tags are renamed within the store of the first path.
  SK7Api::Save<std::int32_t>(5, "t.sav?tag=old");
  SK7FileOps::Rename(S("t.sav?tag=old"), S("t.sav?tag=new"));
  EXPECT_EQ(SK7FileOps::ListTags(S("t.sav")), std::vector<std::string>{"new"});
  // Preference keys: the new key is stored, the old one removed; a missing key gives "".
  engine::PlayerPrefs::SetString("p1", "AQI=");
  SK7FileOps::Rename(S("p1?location=prefs"), S("p2?location=prefs"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("p1"));
  EXPECT_EQ(engine::PlayerPrefs::GetString("p2"), "AQI=");
  SK7FileOps::Rename(S("nokey?location=prefs"), S("p3?location=prefs"));
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("p3"));
  EXPECT_EQ(engine::PlayerPrefs::GetString("p3"), "");
  // Folders delete with their content.
  SK7FileOps::Delete(S("slot/"));
  EXPECT_FALSE(fs::exists(InFolder("slot")));
}

// A short stereo sound file: frames of (i / frames, -i / frames).
void WriteSound(const std::string& path, int frames, int rate) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  std::vector<float> samples;
  for (int i = 0; i < frames; ++i) {
    samples.push_back(static_cast<float>(i) / static_cast<float>(frames));
    samples.push_back(-static_cast<float>(i) / static_cast<float>(frames));
  }
  sf_writef_float(file, samples.data(), frames);
  sf_close(file);
}

TEST_F(FileOpsTest, AudioLoadReadsTheFileOfThePath) {
  fs::create_directories(Folder());
  WriteSound(InFolder("beep.wav"), 4410, 22050);
  // The location plays no part: the clip always comes from the file at the full path.
  for (const char* path : {"beep.wav", "beep.wav?location=prefs", "beep.wav?location=memory"}) {
    SCOPED_TRACE(path);
    const auto clip = SK7Api::LoadAudio(path);
    ASSERT_TRUE(clip.exists());
    EXPECT_EQ(clip->samples(), 4410);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_FLOAT_EQ(clip->Sample(2205, 0), 0.5f);
    EXPECT_FLOAT_EQ(clip->Sample(2205, 1), -0.5f);
    EXPECT_EQ(clip->name(), "beep");
  }
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
  // A missing file, bytes that are no sound and a folder end with none and the reason.
  std::ofstream(InFolder("noise.wav")) << "not a sound";
  fs::create_directories(InFolder("dir.wav"));
  for (const char* path : {"missing.wav", "noise.wav", "dir.wav"}) {
    const std::size_t before = ErrorCount();
    EXPECT_FALSE(SK7Api::LoadAudio(path).exists()) << path;
    EXPECT_EQ(ErrorCount(), before + 1) << path;
  }
}

TEST_F(FileOpsTest, AudioLoadChecksThePlatformAndBoundsItsWait) {
  fs::create_directories(Folder());
  WriteSound(InFolder("a.mp3"), 10, 8000);  // WAV bytes under another name: the decoder detects the type
  WriteSound(InFolder("a.ogg"), 10, 8000);
  WriteSound(InFolder("b.MP3"), 10, 8000);
  struct Case {
    engine::RuntimePlatform platform;
    const char* path;
    std::size_t errors;
  };
  const Case cases[] = {
      {engine::RuntimePlatform::WindowsPlayer, "a.mp3", 1}, {engine::RuntimePlatform::OSXPlayer, "b.MP3", 1},
      {engine::RuntimePlatform::LinuxPlayer, "a.mp3", 0},   {engine::RuntimePlatform::IPhonePlayer, "a.ogg", 1},
      {engine::RuntimePlatform::Android, "a.ogg", 1},       {engine::RuntimePlatform::WindowsPlayer, "a.ogg", 0},
      {engine::RuntimePlatform::WebGLPlayer, "a.ogg", 1},
  };
  // Absolute paths: the desktop players keep their saves in a folder of their own.
  for (const Case& c : cases) {
    engine::Application::setPlatform(c.platform);
    const std::size_t before = ErrorCount();
    // The checks only log: the clip still loads.
    EXPECT_TRUE(SK7Api::LoadAudio(InFolder(c.path)).exists()) << c.path;
    EXPECT_EQ(ErrorCount() - before, c.errors) << c.path << " on " << static_cast<int>(c.platform);
  }
  engine::Application::setPlatform(engine::RuntimePlatform::LinuxPlayer);
  // A pipe whose writer sends nothing never finishes: the wait gives up with an error.
  const std::string pipe = InFolder("live.wav");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int writer = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  const std::size_t before = ErrorCount();
  EXPECT_FALSE(SK7Api::LoadAudio("live.wav", std::chrono::milliseconds(30)).exists());
  ::close(writer);
  ASSERT_EQ(ErrorCount(), before + 1);
  EXPECT_NE(Errors().back().find("did not arrive in time"), std::string::npos) << Errors().back();
}

TEST_F(FileOpsTest, RootAndDefaultFolderGuards) {
  // Nothing that names a root or the working folder is ever deleted recursively.
  const std::pair<const char*, bool> folders[] = {
      {"", false},     {"/", false},     {"//", false},        {"/.", false},         {"/a/..", false},
      {".", false},    {"a/../..", false}, {"/tmp/save", true}, {"/tmp/save/", true}, {"slot", true},
  };
  for (const auto& [folder, deletable] : folders) EXPECT_EQ(SK7FileOps::IsDeletableFolder(folder), deletable) << folder;
  // A default folder configured as the root is refused, not emptied.
  ASSERT_FALSE(SK7FileOps::IsDeletableFolder("/"));
  SK7Platform::SetSaveFolder("/");
  SK7Api::DeleteDefaultFolder();
  EXPECT_EQ(ErrorCount(), 1u);
  EXPECT_TRUE(fs::exists("/tmp"));
  SK7Platform::SetSaveFolder("");
  // The default folder goes with its content.
  SK7Api::SaveRaw(Bytes{1}, "keep/a.sav");
  SK7Api::DeleteDefaultFolder();
  EXPECT_FALSE(fs::exists(InFolder("keep/a.sav")));
  // With preferences as the default, every preference goes.
  engine::PlayerPrefs::SetString("k", "v");
  SK7Platform::SetDefaultLocation(kLocationPrefs);
  SK7Api::DeleteDefaultFolder();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("k"));
}

}  // namespace
}  // namespace ludomat::savekit::testing
