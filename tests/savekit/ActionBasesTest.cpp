// The bases of the save-data actions: constructor and reset values from the kit defaults,
// the settings hand-over, and how paths and messages hide their passwords.

#include <gtest/gtest.h>

#include "savekit/actions/SaveKitActionBases.h"
#include "tests/savekit/SaveKitTest.h"

namespace ludomat::savekit::testing {
namespace {

// Both probes are empty subclasses, so the values and effects the tests see come from the bases
// alone. The root probe stands for an action without web fields, the stored probe for one that
// also hands over a web user and password.
class RootProbe final : public SaveKitActionRoot {};
class StoredProbe final : public SaveKitStoredActionBase {};

class ActionBasesTest : public SaveKitTest {};

TEST_F(ActionBasesTest, ResetPutsTheKitDefaultsIntoTheExistingParameters) {
  // The defaults are reached by reference and must be filled before the probe is built, because
  // its constructor already takes its values from them.
  SK7Defaults& defaults = SK7Platform::Defaults();
  defaults.Encrypt = true;
  defaults.EncryptionPassword = "from settings";
  defaults.WebUsername = "user";
  defaults.WebPassword = "web secret";
  StoredProbe action;
  EXPECT_EQ(action.path->ValueOrEmpty(), texts::kDefaultFileName);
  EXPECT_TRUE(action.encrypt->Value);
  EXPECT_EQ(action.encryptionPassword->ValueOrEmpty(), "from settings");
  EXPECT_EQ(action.webPassword->ValueOrEmpty(), "web secret");

  // Kept to compare identity later: Reset has to write new values into these parameter objects,
  // not put fresh ones in their place.
  const auto tagObject = action.tag.shared();
  const auto pathObject = action.path.shared();
  action.tag->Value = "t";
  action.path->Value = "other.sav";
  action.encrypt->Value = false;
  action.webUsername->Value = "someone";
  action.errorEvent = FsmEvent::GetFsmEvent("BROKEN");
  action.Reset();
  EXPECT_EQ(action.tag.shared(), tagObject);
  EXPECT_EQ(action.path.shared(), pathObject);
  EXPECT_EQ(action.tag->ValueOrEmpty(), "");
  EXPECT_EQ(action.path->ValueOrEmpty(), texts::kDefaultFileName);
  EXPECT_TRUE(action.encrypt->Value);
  EXPECT_EQ(action.webUsername->ValueOrEmpty(), "user");
  ASSERT_NE(action.errorEvent, nullptr);
}

TEST_F(ActionBasesTest, ApplySettingsSetsEncryptionAndTagOnly) {
  StoredProbe action;
  action.tag->Value = "hero";
  action.encrypt->Value = true;
  action.encryptionPassword->Value = "pw";
  action.webUsername->Value = "u";
  action.webPassword->Value = "w";
  const SK7SettingsPtr settings = SK7Settings::Create();
  // Location and encryption type get values up front so that the checks at the end can show
  // ApplySettings leaves them alone.
  settings->SaveLocation = kLocationMemory;
  settings->EncryptionType = 1;
  const SK7SettingsPtr out = action.ApplySettings(settings);
  // The same object comes back, changed in place, which is what allows the chained call on the
  // root probe below.
  EXPECT_EQ(out, settings);
  EXPECT_TRUE(out->Encrypt);
  EXPECT_EQ(out->EncryptionPassword, "pw");
  EXPECT_EQ(out->GetTag(), "hero");
  EXPECT_EQ(out->WebUsername, "u");
  EXPECT_EQ(out->WebPassword, "w");
  EXPECT_EQ(out->SaveLocation, kLocationMemory);
  EXPECT_EQ(out->EncryptionType, 1);

  // The root alone leaves the web fields as they were.
  RootProbe root;
  const SK7SettingsPtr plain = SK7Settings::Create();
  plain->WebUsername = "kept";
  EXPECT_EQ(root.ApplySettings(plain)->WebUsername, "kept");
  // A missing parameter object is an error, which the guarded attempt catches.
  root.encryptionPassword = nullptr;
  EXPECT_THROW(root.ApplySettings(plain), engine::rt::NullReferenceException);
}

TEST_F(ActionBasesTest, PathsAndMessagesHideTheirPasswords) {
  // Each row pairs a path with its loggable form. Key case does not matter and other keys such as
  // tag keep their values. An empty value gets no stars, and a key without an equals sign stays as
  // it is.
  const struct {
    const char* path;
    const char* shown;
  } cases[] = {
      {"save.sk7", "save.sk7"},
      {"save.sk7?tag=a&encrypt=true", "save.sk7?tag=a&encrypt=true"},
      {"save.sk7?password=hunter2", "save.sk7?password=***"},
      {"save.sk7?tag=a&EncryptionPassword=x&webpass=y&webPassword=z",
       "save.sk7?tag=a&EncryptionPassword=***&webpass=***&webPassword=***"},
      {"save.sk7?password=", "save.sk7?password="},
      {"save.sk7?password", "save.sk7?password"},
  };
  for (const auto& c : cases) EXPECT_EQ(PathForLog(c.path), c.shown) << c.path;
  // The second argument supplies the secret: its value hunter2 is replaced wherever it occurs in
  // the message, even in the brackets, where no key precedes it.
  EXPECT_EQ(HidePasswords("cannot open save.sk7?password=hunter2 (hunter2)", "save.sk7?password=hunter2"),
            "cannot open save.sk7?password=*** (***)");
}

}  // namespace
}  // namespace ludomat::savekit::testing
