// Stores: player preferences, files (atomic replacement, appends, the chunked method, a
// write that fails part way), read-only resources and memory.

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/player/Application.h"
#include "engine/player/PlayerPrefs.h"
#include "engine/runtime/AtomicFile.h"
#include "engine/runtime/Base64.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TextAsset.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Stream.h"
#include "savekit/SK7Writer.h"
#include "tests/savekit/SaveKitTest.h"

namespace ludomat::savekit::testing {
namespace {

namespace fs = std::filesystem;

// Checks each kind of store by writing through the kit and then looking at the place itself: the
// preference text, the file bytes or the memory buffer. A raw write creates a stream from
// settings, puts bytes into its inner stream and calls Store, which brings them to their place.
// The settings choose the store and how it is written (location, append mode, store method, buffer
// size), and several tests change one settings object between stores. Failed writes must leave
// both the old bytes and the folder's list of files as they were.
class StreamTest : public SaveKitTest {
 protected:
  // Stores raw bytes through a stream of these settings.
  static void StoreRaw(const SK7SettingsPtr& settings, const Bytes& bytes) {
    // The second argument asks for a stream to write to; the tests pass false where they read.
    auto stream = SK7Stream::Create(settings, true);
    stream->Inner().Write(bytes.data(), bytes.size());
    stream->Store();
  }
  // Lists regular files by their path relative to the folder, so a scratch file left behind shows
  // up while empty folders do not. The sort is needed because directory iteration has no fixed
  // order.
  std::vector<std::string> FilesUnder(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_regular_file()) names.push_back(fs::relative(e.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(StreamTest, PreferenceStores) {
  auto settings = SK7Settings::CtorPath("slot/one.sav?location=prefs");
  // Preferences have no folders, so the whole path with its slash serves as the key.
  EXPECT_EQ(settings->Path.Key, "slot/one.sav");
  // A preference that was never stored opens as an empty stream, unlike a missing file, which
  // throws.
  auto fresh = SK7Stream::Create(settings, false);
  EXPECT_EQ(fresh->Length(), 0);
  EXPECT_FALSE(fresh->HoldsData());

  // The pieces of 3, 1 and 2 bytes show that an append joins bytes and not Base64 texts. Joined
  // texts would give "AQIDBA==BQY=" with padding in the middle, while the six bytes encoded
  // together give "AQIDBAUG".
  settings->AppendMode = 1;
  StoreRaw(settings, {1, 2, 3});
  StoreRaw(settings, {4});
  StoreRaw(settings, {5, 6});
  EXPECT_EQ(engine::PlayerPrefs::GetString("slot/one.sav"), engine::rt::ToBase64String(Bytes{1, 2, 3, 4, 5, 6}));
  settings->AppendMode = 0;
  StoreRaw(settings, {9});
  EXPECT_EQ(SK7Stream::Create(settings, false)->ReadAll(), Bytes{9});

  // Typed saves merge there as in files.
  SK7Api::Save<std::int32_t>(1, "p.sav?location=prefs&tag=a");
  SK7Api::Save<std::int32_t>(2, "p.sav?location=prefs&tag=b");
  EXPECT_EQ(SK7Api::Load<std::int32_t>("p.sav?location=prefs&tag=a"), 1);
  // The record saved last comes first in the store, before the ones kept from earlier saves.
  EXPECT_EQ(SK7Reader::CreateFromPath("p.sav?location=prefs")->GetTags(), (std::vector<std::string>{"b", "a"}));
}

TEST_F(StreamTest, FileStoresCreateFoldersAppendAndReplace) {
  auto settings = SK7Settings::CtorPath("deep/er/f.sav");
  StoreRaw(settings, {1, 2});
  EXPECT_EQ(FileBytes(InFolder("deep/er/f.sav")), (Bytes{1, 2}));
  settings->AppendMode = 1;
  StoreRaw(settings, {3});
  EXPECT_EQ(FileBytes(InFolder("deep/er/f.sav")), (Bytes{1, 2, 3}));
  settings->AppendMode = 0;
  StoreRaw(settings, {4});
  EXPECT_EQ(FileBytes(InFolder("deep/er/f.sav")), (Bytes{4}));

  // The chunked method: records go to a scratch file, which is gone after the store.
  auto chunked = SK7Settings::CtorPath("deep/c.sav?tag=big");
  chunked->StoreMethod = 1;
  // Far smaller than the 5000 characters saved next, so that record cannot pass through the buffer
  // in one piece.
  chunked->BufferSize = 7;
  SK7Api::SaveWithSettings<std::string>(std::string(5000, 'q'), "deep/c.sav?tag=big", chunked.get());
  // The shared settings were made with the tag "big"; the tag in the path given to the call takes
  // precedence, so this adds a second record and the first one stays.
  SK7Api::SaveWithSettings<std::int32_t>(3, "deep/c.sav?tag=small", chunked.get());
  EXPECT_EQ(SK7Api::LoadWithSettings<std::string>("deep/c.sav?tag=big", chunked.get()), std::string(5000, 'q'));
  EXPECT_EQ(SK7Api::LoadWithSettings<std::int32_t>("deep/c.sav?tag=small", chunked.get()), 3);
  // The exact list proves that no scratch file remains beside the two stores.
  EXPECT_EQ(FilesUnder(Folder()), (std::vector<std::string>{"deep/c.sav", "deep/er/f.sav"}));

  // A missing file cannot be read.
  EXPECT_THROW(SK7Reader::CreateFromPath("none.sav"), engine::rt::IOException);
}

TEST_F(StreamTest, AWriteThatFailsPartWayLeavesTheOldStore) {
  SK7Api::Save<std::string>(std::string(300, 'o'), "keep.sav?tag=a");
  SK7Api::Save<std::string>("b", "keep.sav?tag=b");
  // The complete file is kept for comparison, since checking single records would miss a change
  // elsewhere in it.
  const Bytes before = FileBytes(InFolder("keep.sav"));
  for (int method : {0, 1}) {
    // The limits run from an immediate failure at 0 to one far into the output, and each is tried
    // with both store methods.
    for (std::size_t after : {0u, 1u, 200u, 311u}) {
      SCOPED_TRACE(::testing::Message() << "method " << method << " after " << after);
      auto settings = SK7Settings::CtorPath("keep.sav?tag=c");
      settings->StoreMethod = method;
      // The failure is armed just before the save and cleared right after it, so it cannot reach
      // into the next round or the code that follows the loops.
      engine::rt::FailFileWritesAfter(after);
      EXPECT_THROW(SK7Api::SaveWithSettings<std::string>(std::string(400, 'n'), "keep.sav?tag=c", settings.get()),
                   engine::rt::IOException);
      engine::rt::ClearWriteFailure();
      EXPECT_EQ(FileBytes(InFolder("keep.sav")), before);
      // An aborted save must also remove whatever temporary file it had begun.
      EXPECT_EQ(FilesUnder(Folder()), std::vector<std::string>{"keep.sav"});
    }
  }
  EXPECT_EQ(SK7Api::Load<std::string>("keep.sav?tag=b"), "b");
}

TEST_F(StreamTest, MemoryAndWebAddressStores) {
  // A web address works in memory whatever the location says, and memory never merges.
  auto web = SK7Settings::CtorPath("https://example.org/s.php?tag=a");
  // Makes sure the settings really say "file", so the memory stream below can only come from the
  // web address.
  ASSERT_EQ(web->SaveLocation, kLocationFile);
  auto stream = SK7Stream::Create(web, true);
  EXPECT_NE(dynamic_cast<SK7MemoryStream*>(stream.get()), nullptr);
  EXPECT_FALSE(stream->HoldsData());

  auto memory = SK7Settings::CtorLocation(kLocationMemory);
  SK7Writer writer(memory);
  writer.WriteRecord(engine::rt::Box(std::int32_t{1}), "a");
  writer.Save();
  auto& stored = static_cast<SK7MemoryStream&>(writer.stream());
  EXPECT_TRUE(stored.stored());
  EXPECT_EQ(stored.GetBytes().size(), 17u);
  EXPECT_TRUE(FilesUnder(Folder()).empty());

  // Reading past the end gives the requested size; the bytes not there are zero.
  auto over = SK7Stream::CreateMemory({7, 8});
  // One byte is left after position 1, so a request for four gives the 8 and three zeros.
  over->SetPosition(1);
  EXPECT_EQ(over->ReadBytes(4), (Bytes{8, 0, 0, 0}));
}

TEST_F(StreamTest, ResourceStores) {
  engine::Resources::Register("levels/one",
                              engine::Ref<engine::Object>(std::make_shared<engine::TextAsset>("one", Bytes{0x00})));
  const auto settings = SK7Settings::CtorPath("levels/one.bytes?location=resource");
  // Assets are registered without an extension, so the name for the lookup drops ".bytes".
  EXPECT_EQ(settings->Path.ResourceName(), "levels/one");
  auto stream = SK7Stream::Create(settings, false);
  EXPECT_EQ(stream->ReadAll(), Bytes{0x00});
  EXPECT_EQ(ErrorCount(), 0u);
  // Asking a resource store whether it holds data already logs an error, and Store logs the second
  // one counted below.
  EXPECT_FALSE(stream->HoldsData());
  stream->Store();
  EXPECT_EQ(ErrorCount(), 2u);  // read only, both times

  // Without this the two errors from above would be counted again.
  engineLog->Clear();
  EXPECT_THROW(SK7Stream::Create(SK7Settings::CtorPath("levels/two.txt?location=resource"), false),
               engine::rt::IOException);
  EXPECT_EQ(ErrorCount(), 2u);  // the extension, then the missing asset
}

TEST_F(StreamTest, FilesOnAWebPlatformUsePreferences) {
  engine::Application::setPlatform(engine::RuntimePlatform::WebGLPlayer);
  auto settings = SK7Settings::CtorPath("w.sav");
  // Set by hand, because on this platform new settings start with preferences as their location.
  settings->SaveLocation = kLocationFile;
  auto stream = SK7Stream::Create(settings, true);
  // The request for a file is not refused: the stream falls back to preferences and a single error
  // reports it.
  EXPECT_NE(dynamic_cast<SK7PrefsStream*>(stream.get()), nullptr);
  EXPECT_EQ(ErrorCount(), 1u);
}

}  // namespace
}  // namespace ludomat::savekit::testing
