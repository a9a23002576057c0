// Settings and paths: the parse of path texts with their parameters, the errors it logs,
// clones that leave the caller's settings alone, mesh flags and platform defaults.

#include <gtest/gtest.h>

#include "engine/player/Application.h"
#include "engine/runtime/Exceptions.h"
#include "savekit/SK7Settings.h"
#include "tests/savekit/SaveKitTest.h"

namespace ludomat::savekit::testing {
namespace {

// Checks how a path text turns into settings. CtorPath splits the text at the question mark, sorts
// the front into path parts and applies the name and value pairs behind it, while ClonePath does
// the same on top of existing settings. Bad parameters are logged and not thrown, so the tests
// count the lines in engineLog and clear it between cases. Platform and save folder are set
// through static calls and are read when settings are made, so they must be set first.
class SettingsTest : public SaveKitTest {};

TEST_F(SettingsTest, PathPartsByKind) {
  const std::string root = SK7Platform::DefaultFolder();
  // The expected full paths below are built from this root, so the table means nothing if it is
  // wrong.
  ASSERT_EQ(root, engine::Application::persistentDataPath());
  struct Case {
    std::string text;
    std::string folder, fileName, extension, key, fullPath;
    int kind;
    bool absolute;
  };
  // The rows mark the borders between the kinds. A trailing slash makes a folder without a file
  // name, "http:" without slashes is an ordinary file, and the web scheme is recognised in
  // capitals. For "C:\\games\\slot" the key is joined from folder and name with a forward slash,
  // while the full path keeps the text as given.
  const Case cases[] = {
      {"", "", "", "", root, root, SK7Path::kFolder, false},
      {"progress.txt", "", "progress", ".txt", "progress.txt", root + "/progress.txt", SK7Path::kFile, false},
      {"saves/progress.txt", "saves", "progress", ".txt", "saves/progress.txt", root + "/saves/progress.txt",
       SK7Path::kFile, false},
      {"saves/", "saves", "", "", "saves/", root + "/saves/", SK7Path::kFolder, false},
      {"/var/game/slot.sav", "/var/game", "slot", ".sav", "/var/game/slot.sav", "/var/game/slot.sav", SK7Path::kFile,
       true},
      {"C:\\games\\slot", "C:\\games", "slot", "", "C:\\games/slot", "C:\\games\\slot", SK7Path::kFile, true},
      {"HTTPS://example.org/s.php?tag=x", "HTTPS://example.org", "s", ".php", "HTTPS://example.org/s.php",
       "HTTPS://example.org/s.php", SK7Path::kWeb, false},
      {"http:", "", "http:", "", "http:", root + "/http:", SK7Path::kFile, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto settings = SK7Settings::CtorPath(c.text);
    // A reference into the settings, which the variable above keeps alive for the whole round.
    const SK7Path& p = settings->Path;
    EXPECT_EQ(p.Kind, c.kind);
    EXPECT_EQ(p.IsAbsolute, c.absolute);
    EXPECT_EQ(p.FileName, c.fileName);
    EXPECT_EQ(p.Extension, c.extension);
    EXPECT_EQ(p.FullPath, c.fullPath);
    // Only absolute paths drop the root; a web address does not count as absolute and still
    // reports it.
    EXPECT_EQ(p.Root, c.absolute ? "" : root);
    // Key and folder are compared for files and folders only.
    if (c.kind != SK7Path::kWeb) {
      EXPECT_EQ(p.Key, c.key);
      EXPECT_EQ(p.Folder, c.folder);
    }
    EXPECT_EQ(p.Tag, c.kind == SK7Path::kWeb ? "x" : "");
  }
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

TEST_F(SettingsTest, ParametersAndTheirErrors) {
  struct Case {
    std::string text;
    std::size_t errors;
    std::string tag;
    bool encrypt;
    int encryptionType;
    int location;
    bool normals;
  };
  // Expected values are the defaults (no tag, no encryption, type 0, location 1, normals on)
  // unless a parameter was applied. In the first row "xor" gives type 1 and "memory" gives
  // location 3. The row with "cloud" and "rot13" logs one error for each and keeps both defaults,
  // and "version" is accepted without touching any field checked here.
  const Case cases[] = {
      {"a.txt?tag=t&encrypt=true&cipher=xor&location=memory", 0, "t", true, 1, 3, true},
      {"a.txt?TAG=t&Encrypt=true", 0, "t", true, 0, 1, true},      // names in any case
      {"a.txt?encrypt=True", 1, "", false, 0, 1, true},            // value words exact
      {"a.txt?tag=t?encrypt=true", 1, "", false, 0, 1, true},      // two "?": nothing applied
      {"a.txt?", 1, "", false, 0, 1, true},                         // odd count, nothing applied
      {"a.txt?tag=t&savenormals", 1, "t", false, 0, 1, true},       // last name without value
      {"a.txt?colour=red&tag=t", 1, "t", false, 0, 1, true},        // unknown name, the rest goes on
      {"a.txt?location=cloud&encryptiontype=rot13", 2, "", false, 0, 1, true},
      {"a.txt?location=prefs&location=file&savenormals=false", 0, "", false, 0, 1, false},  // later wins
      {"a.txt?version=3", 0, "", false, 0, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The count belongs to one row, so errors of earlier rows must be gone.
    engineLog->Clear();
    const auto s = SK7Settings::CtorPath(c.text);
    EXPECT_EQ(ErrorCount(), c.errors) << ::testing::PrintToString(Errors());
    EXPECT_EQ(s->GetTag(), c.tag);
    EXPECT_EQ(s->Encrypt, c.encrypt);
    EXPECT_EQ(s->EncryptionType, c.encryptionType);
    EXPECT_EQ(s->SaveLocation, c.location);
    EXPECT_EQ(s->SaveNormals, c.normals);
  }
  // The errors name what was wrong.
  engineLog->Clear();
  // The returned settings are dropped, as only the logged text matters here.
  SK7Settings::CtorPath("a?location=cloud");
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("cloud"), std::string::npos);
  // A malformed parameter list may hold a password: its error names the path only.
  for (const char* text : {"a.sk7?password=hunter2?tag=t", "a.sk7?password=hunter2&tag"}) {
    SCOPED_TRACE(text);
    engineLog->Clear();
    SK7Settings::CtorPath(text);
    ASSERT_EQ(Errors().size(), 1u);
    // Both searches are needed: an empty message would pass the first, and a message that repeats
    // the whole text would pass the second.
    EXPECT_EQ(Errors()[0].find("hunter2"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[0].find("a.sk7"), std::string::npos) << Errors()[0];
  }
}

TEST_F(SettingsTest, ClonesLeaveTheCallerAlone) {
  const auto original = SK7Settings::CtorPath("one.txt?tag=first&webuser=ann");
  // Values away from the defaults, so the checks can tell a copied field from a fresh one.
  original->BufferSize = 123;
  original->AppendMode = 1;

  // A path without parameters replaces only the path: tag, user name and append mode carry over,
  // while the buffer size starts again from its default.
  const auto kept = original->ClonePath("two.txt");
  EXPECT_EQ(kept->GetTag(), "first");
  EXPECT_EQ(kept->WebUsername, "ann");
  EXPECT_EQ(kept->AppendMode, 1);
  EXPECT_EQ(kept->BufferSize, 4098);  // not copied
  EXPECT_EQ(kept->Path.FileName, "two");

  // Parameters in the new path win over what was inherited, here the tag.
  const auto replaced = original->ClonePath("two.txt?tag=second&encrypt=true");
  EXPECT_EQ(replaced->GetTag(), "second");
  EXPECT_TRUE(replaced->Encrypt);

  // Checked after both clones, so a write through to the original by either one would show.
  EXPECT_EQ(original->GetTag(), "first");
  EXPECT_FALSE(original->Encrypt);
  EXPECT_EQ(original->Path.FileName, "one");
  EXPECT_EQ(original->BufferSize, 123);
}

TEST_F(SettingsTest, NulInAPathIsRefused) {
  using namespace std::string_literals;
  // The s suffix matters: a plain literal would end at the NUL, and the settings would see just
  // "slot". The second call puts the NUL into a parameter value, so the text behind the question
  // mark is covered too.
  EXPECT_THROW(SK7Settings::CtorPath("slot\0.txt"s), engine::rt::ArgumentException);
  EXPECT_THROW(SK7Settings::Create()->ClonePath("a.txt?tag=x\0y"s), engine::rt::ArgumentException);
}

TEST_F(SettingsTest, MeshFlags) {
  auto s = SK7Settings::Create();
  const std::uint8_t three[] = {0, 0, 0};
  // Three flags are too few to be applied; otherwise these zeros would have turned normals, UV and
  // UV2 off.
  s->UnpackMeshFlags(three);
  EXPECT_TRUE(s->SaveNormals && s->SaveUV && s->SaveUV2);
  const std::uint8_t five[] = {0, 1, 0, 1, 0};
  // Five flags set normals, UV, UV2, tangents and submeshes in that order. Skinning and colours
  // have no byte here and keep their value.
  s->UnpackMeshFlags(five);
  EXPECT_FALSE(s->SaveNormals);
  EXPECT_TRUE(s->SaveUV);
  EXPECT_FALSE(s->SaveUV2);
  EXPECT_TRUE(s->SaveTangents);
  EXPECT_FALSE(s->SaveSubmeshes);
  EXPECT_TRUE(s->SaveSkinning && s->SaveColors);
  const auto packed = s->PackMeshFlags();
  // The first byte is the number of flags, 7. The five set above follow as 00 01 00 01 00, then
  // the two untouched ones as 01 01.
  EXPECT_EQ(Hex(Bytes(packed.begin(), packed.end())), "07 00 01 00 01 00 01 01");
}

TEST_F(SettingsTest, PlatformDefaults) {
  using P = engine::RuntimePlatform;
  for (P p : {P::OSXWebPlayer, P::WindowsWebPlayer, P::WebGLPlayer}) {
    // The platform has to be set before Create, because new settings take their location from it
    // at that moment.
    engine::Application::setPlatform(p);
    EXPECT_EQ(SK7Platform::DefaultLocation(), kLocationPrefs);
    EXPECT_EQ(SK7Settings::Create()->SaveLocation, kLocationPrefs);
  }
  engine::Application::setPlatform(P::IPhonePlayer);
  EXPECT_EQ(SK7Platform::DefaultLocation(), kLocationFile);

  // A configured save folder takes the place of the persistent data path.
  SK7Platform::SetSaveFolder("/tmp/elsewhere");
  EXPECT_EQ(SK7Settings::CtorPath("a.txt")->Path.FullPath, "/tmp/elsewhere/a.txt");
  // Image extensions in any case.
  EXPECT_TRUE(SK7Settings::CtorPath("shot.PNG")->IsImagePath());
  EXPECT_FALSE(SK7Settings::CtorPath("shot.txt")->IsImagePath());
}

}  // namespace
}  // namespace ludomat::savekit::testing
