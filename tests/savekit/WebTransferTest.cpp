// The kit's web transfer against the loopback web script: the digest, the answer parser
// and the list splitter, the forms the script receives, typed records up and down, the
// answer codes, engine errors and encrypted records.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/WWW.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "savekit/SK7Web.h"
#include "savekit/SK7WebTexts.h"
#include "tests/savekit/SaveKitTest.h"
#include "tools/webscript/LoopbackWebScript.h"

namespace ludomat::savekit::testing {
namespace {

namespace web = texts::web;
using webscript::Fault;
using webscript::LoopbackWebScript;

// Gives the tests a behaviour to start coroutines on; it needs no code of its own.
class Host : public engine::MonoBehaviour {};

// These tests drive SK7Web directly: Create takes the address with its parameters, an operation
// returns a routine, and Run plays it to the end. The results are then read from the transfer
// object and from the requests the script recorded.
class WebTransferTest : public SaveKitTest {
 protected:
  void SetUp() override {
    SaveKitTest::SetUp();
    script_.AddAccount("ann", "secret");
    ASSERT_NE(script_.Start(), 0);
    host_ = engine::GameObject::Create("Host")->AddComponent<Host>();
  }
  void TearDown() override {
    engine::WWW::SetTimeout(30);
    SaveKitTest::TearDown();
  }
  // The script's address with the account and a file name.
  std::string Url(const std::string& more = "") const {
    // The "?" is already there, so more has to start with "&".
    return script_.url() + "?webuser=ann&webpassword=secret&webfilename=save.sk7" + more;
  }
  // Starts the routine on the host and runs frames until the transfer is done.
  void Run(const SK7WebPtr& transfer, std::shared_ptr<engine::IEnumerator> routine) {
    host_->StartCoroutine(std::move(routine));
    for (int i = 0; i < 2000 && !transfer->done; ++i) Frames(1);
    // ASSERT_TRUE returns from Run alone, so after a transfer that does not finish the calling
    // test still goes on, already marked as failed.
    ASSERT_TRUE(transfer->done);
  }
  // Stores the number 5 under the tag the address names. Tests that need it just as a starting
  // state ignore the result.
  SK7WebPtr Upload5(const std::string& url) {
    auto up = SK7Web::Create(url);
    Run(up, up->Upload<std::int32_t>(5));
    return up;
  }
  LoopbackWebScript script_;
  engine::Ref<Host> host_;
};

TEST(Md5DigestTest, KnownDigestsAndThePasswordForm) {
  // The lengths matter. MD5 adds at least 9 bytes of padding and length and works in 64-byte
  // blocks, so 56 bytes of text make 65 and spill into a second block. The 80-byte text is longer
  // than one block by itself.
  const std::pair<std::string, std::string> cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {std::string(56, 'a'), LoopbackWebScript::Md5Hex(std::string(56, 'a'))},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const auto& [text, hex] : cases) {
    std::string upper = hex;
    // The cast is needed because toupper is undefined for a negative char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Md5Digest::HexOfUtf8(text), upper) << text.size();
    // No case conversion here: the password form must match the script's own digest text exactly.
    EXPECT_EQ(SK7Web::HashPassword(text), LoopbackWebScript::Md5Hex(text));
  }
  EXPECT_EQ(SK7Web::HashPassword("pässwörd"), LoopbackWebScript::Md5Hex("pässwörd"));
}

TEST(WebAnswerTest, AnswerCodesEngineErrorsAndLists) {
  struct Case {
    bool engineError;
    std::string body;
    bool error;
    std::string code;
  };
  // A code counts only when it is the whole body in upper case, so ua and UAX are ordinary data,
  // and so is an empty body. In the last case the engine error wins: the code is WWW even though
  // the body says NF.
  const Case cases[] = {
      {false, "UA", true, "UA"},   {false, "NF", true, "NF"},  {false, "NT", true, "NT"},
      {false, "ND", true, "ND"},   {false, "BR", true, "BR"},  {false, "ua", false, ""},
      {false, "OK", false, ""},    {false, "UAX", false, ""},  {false, "", false, ""},
      {false, "\xC3\xA9", false, ""}, {true, "NF", true, "WWW"},
  };
  for (const Case& c : cases) {
    const SK7WebAnswer a = SK7Web::ParseAnswer(c.engineError, "404 Not Found", c.body);
    EXPECT_EQ(a.error, c.error) << c.body;
    EXPECT_EQ(a.code, c.code) << c.body;
  }
  EXPECT_EQ(SK7Web::ParseAnswer(true, "404 Not Found", "").text,
            std::string(web::kEngineErrorPrefix) + "404 Not Found");
  // Index 2 has to be the entry for NT, so this check depends on the order of the table.
  EXPECT_EQ(SK7Web::ParseAnswer(false, "", "NT").text, web::kAnswerCodes[2].message);

  using List = std::vector<std::string>;
  // The split is at "\n" alone: a "\r" stays on its item, or forms an item by itself, while empty
  // items are dropped.
  EXPECT_EQ(SK7Web::SplitList("a\r\nb\r\n"), (List{"a\r", "b\r"}));
  EXPECT_EQ(SK7Web::SplitList("\n\na\n\n\nb"), (List{"a", "b"}));
  EXPECT_EQ(SK7Web::SplitList(""), List{});
  EXPECT_EQ(SK7Web::SplitList("\r"), List{"\r"});
}

TEST(WebAddressTest, PasswordParametersNeverStayInTheAddress) {
  // Letter case in the parameter names makes no difference, and webuser stays. When nothing is
  // left the "?" goes too, and the empty part between two "&" disappears.
  const std::pair<const char*, const char*> cases[] = {
      {"http://h/s.php", "http://h/s.php"},
      {"http://h/s.php?tag=a&webpassword=x&webuser=u", "http://h/s.php?tag=a&webuser=u"},
      {"http://h/s.php?WebPass=x&Password=y&encryptionpassword=z", "http://h/s.php"},
      {"http://h/s.php?webpass=x&&tag=b", "http://h/s.php?tag=b"},
  };
  for (const auto& [url, kept] : cases) EXPECT_EQ(SK7Web::WithoutSecrets(url), kept) << url;
}

TEST_F(WebTransferTest, AnIntUploadPostsItsRecordAndDownloadsBack) {
  const auto up = Upload5(Url("&tag=score"));
  EXPECT_FALSE(up->error) << up->errorText;
  const Bytes record = {0x7E, 0x05, 's', 'c', 'o', 'r', 'e', 0x0A, 0, 0, 0, 0xFF, 0x56, 0x08, 0xA8, 0xE2, 0x05, 0, 0, 0, 0x7B};
  EXPECT_EQ(script_.Entry("ann", "save.sk7", "score"), record);
  // The record upload goes to the address before "?"; the fields carry the rest.
  const auto seen = script_.requests();
  // Fatal on a mismatch, because seen[0] is read next.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target, "/SK7.php");
  EXPECT_EQ(seen[0].fields.at("tag"), "score");
  EXPECT_EQ(seen[0].fields.at("webfilename"), "save.sk7");
  EXPECT_EQ(seen[0].fields.at("webuser"), "ann");
  // The account password is sent as its MD5 digest, in a field named password.
  EXPECT_EQ(seen[0].fields.at("password"), LoopbackWebScript::Md5Hex("secret"));
  EXPECT_EQ(seen[0].fields.at("mode"), "upload");
  // With position 0, rfind tests for a prefix, as a multipart type is followed by its boundary.
  EXPECT_EQ(seen[0].contentType.rfind("multipart/form-data", 0), 0u);

  auto down = SK7Web::Create(Url("&tag=score"));
  Run(down, down->Download());
  EXPECT_FALSE(down->error) << down->errorText;
  EXPECT_EQ(down->Load<std::int32_t>("score"), 5);
  const auto asked = script_.requests().back();
  EXPECT_EQ(asked.fields.at("type"), "tag");
  // The object's own operations post to the whole address, without its passwords.
  EXPECT_EQ(asked.target.find("secret"), std::string::npos) << asked.target;
  EXPECT_NE(asked.target.find("tag=score"), std::string::npos) << asked.target;
}

TEST_F(WebTransferTest, AnswerCodesAndEngineErrorsEndTheTransferAsErrors) {
  Upload5(Url("&tag=score"));
  struct Case {
    const char* name;
    std::string url;
    // A function rather than a routine, because the routine comes from a transfer that the loop
    // creates afresh for each case.
    std::function<std::shared_ptr<engine::IEnumerator>(SK7Web&)> start;
    std::string code;
  };
  // The file exists with the tag score alone, so the tag other gives NT and the file none gives
  // NF. The last case fails on the local side and gets START instead of an answer code.
  const Case cases[] = {
      {"missing tag", Url("&tag=other"), [](SK7Web& w) { return w.Download(); }, "NT"},
      {"missing file", script_.url() + "?webuser=ann&webpassword=secret&webfilename=none&tag=a",
       [](SK7Web& w) { return w.Download(); }, "NF"},
      {"wrong password", script_.url() + "?webuser=ann&webpassword=wrong&webfilename=save.sk7",
       [](SK7Web& w) { return w.DownloadList(); }, "UA"},
      {"missing local file", Url(), [](SK7Web& w) { return w.UploadFile("no/such/file.bin"); }, "START"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto transfer = SK7Web::Create(c.url);
    Run(transfer, c.start(*transfer));
    EXPECT_TRUE(transfer->error);
    EXPECT_EQ(transfer->errorCode, c.code);
    EXPECT_FALSE(transfer->errorText.empty());
  }

  Fault status500;
  status500.status = 500;
  // The body says OK, yet the 500 status still makes this an engine error.
  status500.body = "OK";
  script_.SetFault(status500);
  auto failed = SK7Web::Create(Url("&tag=score"));
  Run(failed, failed->Download());
  EXPECT_EQ(failed->errorCode, "WWW");
  EXPECT_EQ(failed->errorText, std::string(web::kEngineErrorPrefix) + "500 Internal Server Error");

  Fault hung;
  hung.delay = std::chrono::milliseconds(3000);
  script_.SetFault(hung);
  engine::WWW::SetTimeout(0.3);
  auto timedOut = SK7Web::Create(Url("&tag=score"));
  Run(timedOut, timedOut->Download());
  EXPECT_EQ(timedOut->errorCode, "WWW");
  EXPECT_NE(timedOut->errorText.find("timed out"), std::string::npos) << timedOut->errorText;
}

TEST_F(WebTransferTest, ListsDeletesAndRawData) {
  Upload5(Url("&tag=a"));
  Upload5(Url("&tag=b"));
  script_.SetListLineEnd("\r\n");
  auto list = SK7Web::Create(Url());
  Run(list, list->DownloadList());
  EXPECT_EQ(list->GetList(), (std::vector<std::string>{"a\r", "b\r"}));

  // The tag in the address decides the scope: with it the request type is tag and one record goes,
  // without it the delete further down takes the whole file.
  auto deleteTag = SK7Web::Create(Url("&tag=a"));
  Run(deleteTag, deleteTag->Delete());
  EXPECT_FALSE(deleteTag->error);
  EXPECT_EQ(script_.requests().back().fields.at("type"), "tag");
  EXPECT_FALSE(script_.Entry("ann", "save.sk7", "a"));
  EXPECT_TRUE(script_.Entry("ann", "save.sk7", "b"));

  // The whole file downloaded is a store: its records load like a file's.
  auto whole = SK7Web::Create(Url());
  Run(whole, whole->Download());
  EXPECT_EQ(script_.requests().back().fields.at("type"), "file");
  EXPECT_EQ(whole->Load<std::int32_t>("b"), 5);
  whole->SaveToFile("kept.sav");
  EXPECT_EQ(SK7Api::Load<std::int32_t>("kept.sav?tag=b"), 5);

  auto deleteFile = SK7Web::Create(Url());
  Run(deleteFile, deleteFile->Delete());
  EXPECT_FALSE(script_.File("ann", "save.sk7"));

  auto raw = SK7Web::Create(Url());
  Run(raw, raw->UploadText("two\nlines"));
  // The line break is stored as it is and no record is put around the text: 3 + 1 + 5 = 9 bytes.
  EXPECT_EQ(script_.File("ann", "save.sk7"), (Bytes{'t', 'w', 'o', '\n', 'l', 'i', 'n', 'e', 's'}));
  auto back = SK7Web::Create(Url());
  Run(back, back->Download());
  EXPECT_EQ(back->Text(), "two\nlines");
  EXPECT_EQ(back->LoadRaw().size(), 9u);
}

TEST_F(WebTransferTest, AnEncryptedRecordTravelsEncryptedAndNeedsThePassword) {
  // Here password is the encryption password, separate from webpassword, which belongs to the
  // account. The download below uses the same string, so it has both.
  const std::string encrypted = "&tag=vault&encrypt=true&password=open-sesame";
  Upload5(Url(encrypted));
  const auto stored = script_.Entry("ann", "save.sk7", "vault");
  ASSERT_TRUE(stored);
  const Bytes plainData = {0x05, 0, 0, 0, 0x7B};
  // A plain record of 5 ends in exactly these five bytes, as the int upload test shows, so the
  // stored one must end differently.
  EXPECT_FALSE(std::equal(plainData.begin(), plainData.end(), stored->end() - 5));
  // The encryption password stays out of the address the upload posts to.
  for (const auto& r : script_.requests()) EXPECT_EQ(r.target.find("open-sesame"), std::string::npos);

  auto down = SK7Web::Create(Url(encrypted));
  Run(down, down->Download());
  EXPECT_EQ(down->Load<std::int32_t>("vault"), 5);
}

}  // namespace
}  // namespace ludomat::savekit::testing
