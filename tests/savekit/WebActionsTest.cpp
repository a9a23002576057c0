// The web transfer actions against the loopback web script: typed records up and down
// with their events, the answer codes and engine errors in errorMessage and errorCode,
// deletes with and without a tag, encrypted records, the timeout, local files, raw text,
// components, and that each transfer's outcome is reported once.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmVariableSet.h"
#include "engine/net/WWW.h"
#include "engine/physics/BoxCollider.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7WebTexts.h"
#include "savekit/actions/SK7WebActionTexts.h"
#include "savekit/actions/SaveKitActionTexts.h"
#include "tests/savekit/SaveKitTest.h"
#include "tools/webscript/LoopbackWebScript.h"

namespace ludomat::savekit::testing {
namespace {

using webscript::Fault;
using webscript::LoopbackWebScript;

// Each test builds a small machine from JSON with one web action in it, runs it frame by frame,
// then checks the state it ended in, its output variables and what the loopback script holds. The
// script outlives Restart, so one machine can upload and the next download.
class WebActionsTest : public SaveKitTest {
 protected:
  void SetUp() override {
    SaveKitTest::SetUp();
    script_.AddAccount("ann", "secret");
    // A zero here is fatal: googletest then skips the test body but still calls TearDown.
    ASSERT_NE(script_.Start(), 0);
  }
  void TearDown() override {
    // The timeout is set through a static call, so a lowered value could outlast its test. Putting
    // it back here works even when a check has failed.
    engine::WWW::SetTimeout(30);
    SaveKitTest::TearDown();
  }
  // The common fields of a web action: the script, the account, the remote file.
  std::string Web(const std::string& tag, const std::string& more = "") const {
    // These are JSON fields without braces, so anything passed in more has to begin with a comma.
    // The outputs are bound to the machine's variables msg and code, where Text reads them.
    return R"("tag": ")" + tag + R"(", "path": "save.sk7", "webUsername": "ann", "webPassword": "secret", "url": ")" +
           script_.url() + R"(", "successEvent": "OK", "errorEvent": "ERR", "errorMessage": {"$var": "msg"},
           "errorCode": {"$var": "code"})" + more;
  }
  // A machine on "Object" running the action in "Run" until OK or ERR leads out of it.
  void Run(const std::string& type, const std::string& fields, int frames = 400) {
    // The variables i and s start at -1 and "-", values no test expects from a download, so an
    // output that was not written shows up. An action that sends no event leaves the machine in
    // Run.
    LoadMachine(R"({"Name": "M", "StartState": "Run", "Events": ["OK", "ERR"],
        "Variables": {"IntVariables": [{"Name": "i", "Value": -1}],
                      "StringVariables": [{"Name": "s", "Value": "-"}, {"Name": "msg"}, {"Name": "code"}]},
        "States": [{"Name": "Run", "Transitions": [{"FsmEvent": "OK", "ToState": "Ok"}, {"FsmEvent": "ERR", "ToState": "Err"}],
                    "Actions": [{"$type": "Ludomat.Actions.)" +
                type + R"(", )" + fields + R"(}]}, {"Name": "Ok"}, {"Name": "Err"}]})");
    // Leaving Run ends the loop early. A test that expects the machine to stay there uses up all
    // the frames, so it passes a small count.
    for (int i = 0; i < frames && ActiveState("Object") == "Run"; ++i) Frames(1);
  }
  FsmVariableSet& Vars() { return *MachineOf("Object").Variables; }
  std::string Text(const char* name) { return Vars().FindFsmString(name)->ValueOrEmpty(); }
  LoopbackWebScript script_;
};

TEST_F(WebActionsTest, UploadIntPutsTheRecordOnTheServerAndDownloadIntReadsItBack) {
  Run("UploadInt", Web("score", R"(, "data": 5)"));
  EXPECT_EQ(ActiveState("Object"), "Ok") << Text("msg");
  // The stored bytes are compared whole, so a change to any part of the record layout fails here.
  // The value 5 is the little-endian 05 00 00 00 just before the last byte.
  const Bytes record = {0x7E, 0x05, 's', 'c', 'o', 'r', 'e', 0x0A, 0, 0, 0, 0xFF, 0x56, 0x08, 0xA8, 0xE2, 0x05, 0, 0, 0, 0x7B};
  EXPECT_EQ(script_.Entry("ann", "save.sk7", "score"), record);
  const auto messages = MachineMessagesOf("Object");
  EXPECT_NE(std::find(messages.begin(), messages.end(), "UploadInt: Uploading to save.sk7"), messages.end());

  // The new machine starts with i at -1 again, so the 5 found below must have come from the
  // server.
  Restart();
  script_.ClearFault();
  Run("DownloadInt", Web("score", R"(, "data": {"$var": "i"})"));
  EXPECT_EQ(ActiveState("Object"), "Ok") << Text("msg");
  EXPECT_EQ(Vars().FindFsmInt("i")->Value, 5);
  EXPECT_EQ(Text("code"), "");
}

TEST_F(WebActionsTest, FailuresFillTheOutputsAndSendTheErrorEvent) {
  // The entry makes the file exist, so asking for the tag other is answered NT for a missing tag,
  // not NF for a missing file. Its one byte need not be a valid record, because all three cases
  // fail before reading it.
  script_.PutEntry("ann", "save.sk7", "score", {0x7E});
  Fault status500;
  status500.status = 500;
  struct Case {
    const char* name;
    std::string fields;
    bool serverError;
    std::string code;
  };
  // The wrong-password case spells out its fields because Web has the right password built in.
  // HTTP 500 has to stay last, since the check after the loop reads the msg it left behind.
  const std::vector<Case> cases = {
      {"missing tag", Web("other", R"(, "data": {"$var": "i"})"), false, "NT"},
      {"wrong password",
       R"("tag": "score", "path": "save.sk7", "webUsername": "ann", "webPassword": "nope", "url": ")" + script_.url() +
           R"(", "errorEvent": "ERR", "errorMessage": {"$var": "msg"}, "errorCode": {"$var": "code"}, "data": {"$var": "i"})",
       false, "UA"},
      {"HTTP 500", Web("score", R"(, "data": {"$var": "i"})"), true, "WWW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    if (c.serverError) script_.SetFault(status500);
    Run("DownloadInt", c.fields);
    script_.ClearFault();
    EXPECT_EQ(ActiveState("Object"), "Err");
    EXPECT_EQ(Text("code"), c.code);
    EXPECT_FALSE(Text("msg").empty());
    EXPECT_EQ(Vars().FindFsmInt("i")->Value, -1);
  }
  EXPECT_EQ(Text("msg"), std::string(texts::web::kEngineErrorPrefix) + "500 Internal Server Error");
}

TEST_F(WebActionsTest, AHungRequestEndsAtTheTimeoutWithTheEnginesError) {
  Fault hung;
  // The answer is held back for 3 seconds, ten times the 0.3 second limit, so the timeout ends the
  // request. It is reported under WWW, the same code as an HTTP error status.
  hung.delay = std::chrono::milliseconds(3000);
  script_.SetFault(hung);
  engine::WWW::SetTimeout(0.3);
  Run("DownloadInt", Web("score", R"(, "data": {"$var": "i"})"));
  EXPECT_EQ(ActiveState("Object"), "Err");
  EXPECT_EQ(Text("code"), "WWW");
  EXPECT_NE(Text("msg").find("timed out"), std::string::npos) << Text("msg");
}

TEST_F(WebActionsTest, DeleteWithATagRemovesTheRecordAndWithoutOneTheFile) {
  script_.PutEntry("ann", "save.sk7", "a", {1});
  script_.PutEntry("ann", "save.sk7", "b", {2});
  Run("DeleteFromWeb", Web("a"));
  EXPECT_EQ(ActiveState("Object"), "Ok");
  EXPECT_FALSE(script_.Entry("ann", "save.sk7", "a"));
  EXPECT_TRUE(script_.Entry("ann", "save.sk7", "b"));
  Restart();
  // With an empty tag the same action removes the whole file, although b is still in it.
  Run("DeleteFromWeb", Web(""));
  EXPECT_EQ(ActiveState("Object"), "Ok");
  EXPECT_FALSE(script_.File("ann", "save.sk7"));
}

TEST_F(WebActionsTest, AnEncryptedValueRoundTripsWithThePassword) {
  const std::string encrypted = R"(, "encrypt": true, "encryptionPassword": "open-sesame")";
  Run("UploadString", Web("note", encrypted + R"(, "data": "hidden words")"));
  EXPECT_EQ(ActiveState("Object"), "Ok") << Text("msg");
  const auto stored = script_.Entry("ann", "save.sk7", "note");
  ASSERT_TRUE(stored);
  // A word of the text is searched for in the stored bytes, since it must not be readable on the
  // server.
  EXPECT_EQ(std::string(stored->begin(), stored->end()).find("hidden"), std::string::npos);
  Restart();
  Run("DownloadString", Web("note", encrypted + R"(, "data": {"$var": "s"})"));
  EXPECT_EQ(ActiveState("Object"), "Ok") << Text("msg");
  EXPECT_EQ(Text("s"), "hidden words");
}

TEST_F(WebActionsTest, RawTextLocalFilesAndTheOneReportPerTransfer) {
  // Raw text with an empty tag becomes the whole remote file: exactly these ten bytes, with no
  // record around them. The downloads below read this same file.
  Run("UploadRaw", Web("", R"(, "data": "plain text")"));
  EXPECT_EQ(script_.File("ann", "save.sk7"), (Bytes{'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'}));

  // DownloadFile replaces the local file in one commit; without events the state stays and
  // the success is still reported (and the file written) once.
  Restart();
  WriteFile(InFolder("copy.txt"), {'o', 'l', 'd'});
  Run("DownloadFile", R"("path": "save.sk7", "webUsername": "ann", "webPassword": "secret", "url": ")" + script_.url() +
                          R"(", "localFile": "copy.txt")",
      60);
  EXPECT_EQ(ActiveState("Object"), "Run");
  EXPECT_EQ(FileBytes(InFolder("copy.txt")), (Bytes{'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'}));
  const auto messages = MachineMessagesOf("Object");
  // The machine sat in Run for all 60 frames, so a repeated report would have had time to show up.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "DownloadFile: The web transfer of save.sk7 succeeded"), 1);

  Restart();
  Run("DownloadRaw", Web("", R"(, "data": {"$var": "s"})"));
  EXPECT_EQ(Text("s"), "plain text");

  // A local file that is missing fails the guarded start: no request goes out.
  Restart();
  const std::size_t before = script_.requests().size();
  Run("UploadFile", Web("", R"(, "localFile": "no-such-file.bin")"), 10);
  EXPECT_EQ(ActiveState("Object"), "Err");
  EXPECT_EQ(script_.requests().size(), before);
}

TEST_F(WebActionsTest, ComponentsTravelAndAMissingComponentFinishesWithoutARequest) {
  // The machine's own object has no box collider: the upload logs it and finishes.
  const std::size_t before = script_.requests().size();
  Run("UploadBoxCollider", Web("box", R"(, "gameObject": {"OwnerOption": 0})"), 10);
  // Web names both events, so staying in Run shows that neither was sent.
  EXPECT_EQ(ActiveState("Object"), "Run");
  EXPECT_EQ(script_.requests().size(), before);
  const auto messages = MachineMessagesOf("Object");
  EXPECT_NE(std::find(messages.begin(), messages.end(), "UploadBoxCollider: " + std::string(texts::kSaveComponentMissing)), messages.end());

  // A stored box collider record arrives on an object without one: it is added.
  Restart();
  auto source = engine::GameObject::Create("Source");
  auto box = source->AddComponent<engine::BoxCollider>();
  box->setSize(engine::Vector3(2, 3, 4));
  SK7Api::Save(box, "crate.sav?tag=box");
  // LoadRaw is given no tag and returns the whole of crate.sav. That file holds just the one
  // record, so its bytes can serve as the script's entry.
  script_.PutEntry("ann", "save.sk7", "box", SK7Api::LoadRaw("crate.sav"));
  Run("DownloadBoxCollider", Web("box", R"(, "gameObject": {"OwnerOption": 0})"));
  EXPECT_EQ(ActiveState("Object"), "Ok") << Text("msg");
  auto added = HostOf("Object").gameObject()->GetComponent<engine::BoxCollider>();
  ASSERT_TRUE(added);
  EXPECT_EQ(added->size(), engine::Vector3(2, 3, 4));
}

}  // namespace
}  // namespace ludomat::savekit::testing
