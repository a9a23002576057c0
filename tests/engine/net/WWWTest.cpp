// The engine's web request against the loopback web script: form bodies, the frame pump,
// HTTP and transport errors as the request reports them, the timeout and the size bound.

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/WWW.h"
#include "engine/net/WWWForm.h"
#include "engine/player/Player.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "tests/support/EngineTest.h"
#include "tools/webscript/LoopbackWebScript.h"

namespace ludomat::testing {
namespace {

using engine::WWW;
using engine::WWWForm;
using webscript::Fault;
using webscript::LoopbackWebScript;

// Sends requests from the engine's web client to a script server on the loopback interface and
// checks what each request object reports afterwards. The fixture starts one server per test with
// a single account. A server test builds a request, steps player frames until it is done, and then
// reads its text, bytes or error. The timeout and the response size limit are static settings that
// outlive a test, so tear-down sets both again. Form encoding and URL redaction are checked on
// their own, without a server or frames.
std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class WWWTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    script_.AddAccount("ann", "secret");
    // A fatal failure in set-up makes the test framework skip the test body, so no request is sent
    // to a server that did not start.
    ASSERT_NE(script_.Start(), 0);
  }
  void TearDown() override {
    // The fault test leaves a timeout of 0.3 seconds and the size test a limit of 1000 bytes;
    // without this, later tests in the same process would run under them.
    WWW::SetTimeout(30);
    WWW::SetMaxResponseBytes(std::size_t{64} << 20);
    EngineTest::TearDown();
  }
  // Runs frames until the request is done; at most about ten seconds.
  static void RunUntilDone(const WWW& request) {
    // The bound counts frames, so a stuck request ends the loop silently; callers have to check
    // isDone themselves where it matters.
    for (int i = 0; i < 2000 && !request.isDone(); ++i) engine::Player::Step();
  }
  static WWWForm ListForm(const std::string& password) {
    WWWForm form;
    form.AddField("webfilename", "save.sk7");
    form.AddField("tag", "");
    form.AddField("webuser", "ann");
    form.AddField("password", LoopbackWebScript::Md5Hex(password));
    form.AddField("mode", "download");
    form.AddField("type", "file");
    return form;
  }
  LoopbackWebScript script_;
};

TEST(WWWFormTest, TextFieldsAreUrlEncodedInOrderAndBinaryDataMakesAMultipartBody) {
  WWWForm form;
  form.AddField("tag", "a b&c=d/é");
  form.AddField("n", 5);
  EXPECT_FALSE(form.multipart());
  EXPECT_EQ(form.contentType(), "application/x-www-form-urlencoded");
  // The space becomes +, the & and = inside the value become %26 and %3D, and é is escaped as its
  // two UTF-8 bytes, C3 A9. The only bare & and = left are the separators between fields.
  EXPECT_EQ(AsText(form.data()), "tag=a+b%26c%3Dd%2F%C3%A9&n=5");

  // The payload holds a line break followed by two dashes, which is how a boundary line begins,
  // and a zero byte, which would cut off anything handled as a C string.
  const std::vector<std::uint8_t> payload = {'x', '\r', '\n', '-', '-', 0, 0xFF};
  form.AddBinaryData("data", payload);
  ASSERT_TRUE(form.multipart());
  const std::string body = AsText(form.data());
  const std::string boundary = form.boundary();
  EXPECT_EQ(form.contentType(), "multipart/form-data; boundary=" + boundary);
  const std::size_t tag = body.find("name=\"tag\"");
  const std::size_t n = body.find("name=\"n\"");
  const std::size_t data = body.find("name=\"data\"; filename=\"file.dat\"\r\nContent-Type: application/octet-stream");
  ASSERT_NE(data, std::string::npos) << body;
  // A missing text field would give npos, the largest size, so these two comparisons also fail
  // when a name is absent.
  EXPECT_LT(tag, n);
  EXPECT_LT(n, data);
  // In a multipart body the same value stands unescaped, although it was added before the form
  // changed its kind.
  EXPECT_NE(body.find("a b&c=d/é\r\n"), std::string::npos);
  EXPECT_NE(body.find(std::string(payload.begin(), payload.end()) + "\r\n--" + boundary + "--\r\n"), std::string::npos);
}

TEST_F(WWWTest, APostIsAnsweredThroughTheFramePumpAndBinaryDataArrivesWhole) {
  std::vector<std::uint8_t> record(3000);
  // The product is cut to one byte; 7 shares no factor with 256, so every byte value occurs before
  // the pattern repeats at index 256.
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(i * 7);
  WWWForm upload;
  upload.AddField("webfilename", "save.sk7");
  upload.AddField("tag", "");
  upload.AddField("webuser", "ann");
  upload.AddField("password", LoopbackWebScript::Md5Hex("secret"));
  upload.AddField("mode", "upload");
  upload.AddBinaryData("data", record);
  WWW post(script_.url(), upload);
  EXPECT_FALSE(post.isDone());
  RunUntilDone(post);
  ASSERT_TRUE(post.isDone());
  EXPECT_FALSE(post.hasError()) << post.error();
  EXPECT_EQ(post.text(), "OK");
  EXPECT_EQ(post.responseCode(), 200);
  EXPECT_FLOAT_EQ(post.progress(), 1.0f);
  EXPECT_EQ(script_.File("ann", "save.sk7"), record);

  WWW download(script_.url(), ListForm("secret"));
  RunUntilDone(download);
  EXPECT_EQ(download.bytes(), record);
  // Both request objects are still in scope here, so the count must drop when a request finishes,
  // not when it is destroyed.
  EXPECT_EQ(WWW::runningCount(), 0u);
}

// A behaviour whose coroutine waits on a request.
class Fetcher : public engine::MonoBehaviour {
 public:
  std::shared_ptr<WWW> request;
  bool resumed = false;
  bool doneWhenResumed = false;
  // The pointer is taken by value, so the coroutine's own frame keeps the request alive while it
  // is suspended.
  engine::IEnumeratorTask Fetch(std::shared_ptr<WWW> www) {
    co_yield www;
    resumed = true;
    doneWhenResumed = www->isDone();
  }
};

TEST_F(WWWTest, ACoroutineThatYieldsTheRequestResumesOnceItIsDone) {
  auto object = engine::GameObject::Create("Fetcher");
  auto fetcher = object->AddComponent<Fetcher>();
  fetcher->request = std::make_shared<WWW>(script_.url(), ListForm("wrong"));
  fetcher->StartCoroutine(fetcher->Fetch(fetcher->request));
  // The loop watches the coroutine's flag and not isDone, since the request may finish before the
  // coroutine gets its turn.
  for (int i = 0; i < 2000 && !fetcher->resumed; ++i) engine::Player::Step();
  ASSERT_TRUE(fetcher->resumed);
  EXPECT_TRUE(fetcher->doneWhenResumed);
  EXPECT_EQ(fetcher->request->text(), "UA");
}

struct FaultCase {
  const char* name;
  Fault fault;
  double timeout;
  std::string errorHas;
};

TEST_F(WWWTest, FaultsEndTheRequestWithTheEnginesError) {
  Fault status500;
  status500.status = 500;
  status500.body = "boom";
  Fault dropped;
  dropped.dropConnection = true;
  dropped.body = "a body that is cut short";
  Fault hung;
  hung.delay = std::chrono::milliseconds(3000);
  const FaultCase cases[] = {
      {"HTTP 500", status500, 30, "500 Internal Server Error"},
      {"dropped connection", dropped, 30, "transfer closed"},
      {"no answer", hung, 0.3, "timed out"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    script_.SetFault(c.fault);
    WWW::SetTimeout(c.timeout);
    const auto started = std::chrono::steady_clock::now();
    WWW request(script_.url(), ListForm("secret"));
    RunUntilDone(request);
    ASSERT_TRUE(request.isDone());
    EXPECT_NE(request.error().find(c.errorHas), std::string::npos) << request.error();
    if (c.fault.status == 500) {
      EXPECT_EQ(request.text(), "boom");
    }
    // Two seconds lies between the 0.3 second timeout and the 3 second delay of the answer, so
    // passing shows that the timeout ended the request.
    if (c.timeout < 1) {
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    }
  }
}

TEST_F(WWWTest, RefusedConnectionsOtherSchemesAndOversizedAnswersAreErrors) {
  {
    // Starting and stopping a second server yields a well-formed loopback URL on which nothing
    // listens any more.
    LoopbackWebScript stopped;
    ASSERT_NE(stopped.Start(), 0);
    const std::string url = stopped.url();
    stopped.Stop();
    WWW refused(url, ListForm("secret"));
    RunUntilDone(refused);
    EXPECT_NE(refused.error().find("Could"), std::string::npos) << refused.error();
  }
  WWW file("file:///etc/hostname");
  RunUntilDone(file);
  EXPECT_TRUE(file.hasError());
  EXPECT_TRUE(file.bytes().empty());

  Fault big;
  big.body = std::string(5000, 'x');
  script_.SetFault(big);
  WWW::SetMaxResponseBytes(1000);
  WWW oversized(script_.url(), ListForm("secret"));
  RunUntilDone(oversized);
  EXPECT_EQ(oversized.error(), "the response is larger than 1000 bytes");
  // Part of the answer may be kept, but never more than the limit.
  EXPECT_LE(oversized.bytes().size(), 1000u);
}

TEST_F(WWWTest, DisposingARunningRequestEndsIt) {
  Fault hung;
  hung.delay = std::chrono::milliseconds(3000);
  script_.SetFault(hung);
  WWW request(script_.url(), ListForm("secret"));
  // One frame runs before the disposal, and the 3 second delay keeps the answer from arriving
  // first.
  engine::Player::Step();
  request.Dispose();
  EXPECT_TRUE(request.isDone());
  EXPECT_EQ(request.error(), "the request was aborted");
  EXPECT_EQ(WWW::runningCount(), 0u);
}

TEST(WWWUrlTest, RedactedUrlsDropTheCredentialsOfTheAuthority) {
  // Only the part before the @ of the authority goes; the @ in the query, after the first slash,
  // must stay.
  EXPECT_EQ(WWW::RedactedUrl("http://ann:pw@127.0.0.1:80/a?b=c@d"), "http://127.0.0.1:80/a?b=c@d");
  EXPECT_EQ(WWW::RedactedUrl("https://host/p"), "https://host/p");
  EXPECT_EQ(WWW::RedactedUrl("no scheme"), "no scheme");
}

}  // namespace
}  // namespace ludomat::testing
