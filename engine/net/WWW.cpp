/*
 * Runs HTTP requests on one shared curl multi handle, without threads of its own. A constructor
 * calls Start, which sets up an easy handle, lists the request as running and makes sure the frame
 * hook exists. PumpAll then drives the sockets and passes each ended transfer to Finish, which
 * settles status and error, frees the curl objects and unlists the request. Dispose and the
 * destructor end an unfinished request through the same Finish. Curl's callbacks write straight
 * into the WWW object, so it must stay at its address while the transfer is alive.
 */
#include "engine/net/WWW.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

#include "engine/player/Engine.h"
#include "engine/player/Player.h"

namespace engine {

namespace {

// How long one pump waits on the sockets while transfers are running: a frame of the
// headless loop then leaves the network time to answer, without stalling idle frames.
constexpr int kPumpWaitMilliseconds = 5;

// Read once per request, in Start: a change does not reach transfers already under way.
double g_timeoutSeconds = 30.0;
// 64 << 20 is 67108864 bytes. It is compared as each chunk arrives, so a change also affects
// running requests.
std::size_t g_maxResponseBytes = std::size_t{64} << 20;

struct Transfers {
  CURLM* multi = nullptr;
  std::vector<WWW*> running;
  // Negative means no hook is registered, and the next Start adds one.
  int hookId = -1;
};

Transfers& State() {
  // Never destroyed: requests still alive at exit remove themselves from it.
  static Transfers* state = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    auto* s = new Transfers;
    s->multi = curl_multi_init();
    Engine::AddResetHook([] {
      // An engine reset ends whatever is still running; the Player drops its hooks.
      Transfers& t = State();
      // Dispose erases the request from t.running, so the loop walks a copy; iterating the list
      // itself would use invalidated iterators.
      const std::vector<WWW*> running = t.running;
      for (WWW* request : running) request->Dispose();
      t.hookId = -1;
    });
    return s;
  }();
  return *state;
}

void EnsureFrameHook() {
  Transfers& t = State();
  if (t.hookId < 0) t.hookId = Player::AddHook(PlayerPhase::Animation, [] { WWW::PumpAll(); });
}

}  // namespace

// What a request needs only while curl works on it. Finish drops it, and a null transfer_
// therefore marks a request that has ended.
struct WWW::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  // Curl does not copy a body given by CURLOPT_POSTFIELDS, so the bytes are held here until the
  // handle is cleaned up.
  std::vector<std::uint8_t> postBody;
  char errorText[CURL_ERROR_SIZE] = {};
  std::string statusLine;
  bool tooLarge = false;

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<WWW*>(user);
    const std::size_t n = size * count;
    // The check comes before the insert, so body_ keeps what earlier chunks brought and never
    // grows past the limit. With a limit of 100 and 90 bytes held, a chunk of 20 is refused whole.
    if (self->body_.size() + n > g_maxResponseBytes) {
      self->transfer_->tooLarge = true;
      return 0;  // ends the transfer with a write error
    }
    self->body_.insert(self->body_.end(), data, data + n);
    return n;
  }
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<WWW*>(user);
    const std::size_t n = size * count;
    std::string_view line(data, n);
    // Curl hands over one header line per call. A later status line replaces an earlier one, so
    // after an interim 100 answer the final status remains.
    if (line.rfind("HTTP/", 0) == 0) {
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
      self->transfer_->statusLine = std::string(line);
    }
    return n;
  }
  static int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* self = static_cast<WWW*>(user);
    // Curl reports a total of 0 while the size is unknown; progress() then stays at 0.
    self->expected_ = static_cast<double>(total);
    self->downloaded_ = static_cast<double>(now);
    return 0;
  }
};

WWW::WWW(std::string url) : url_(std::move(url)) { Start(nullptr, {}); }

WWW::WWW(std::string url, const WWWForm& form) : url_(std::move(url)) {
  // Building the body first is enough to fix a multipart boundary, which contentType() then
  // repeats in the header.
  const std::vector<std::uint8_t> body = form.data();
  Start(&body, form.contentType());
}

WWW::~WWW() { Dispose(); }

void WWW::Start(const std::vector<std::uint8_t>* body, const std::string& contentType) {
  Transfers& t = State();
  transfer_ = std::make_unique<Transfer>();
  CURL* easy = curl_easy_init();
  if (easy == nullptr) {
    error_ = "the request could not be created";
    done_ = true;
    transfer_.reset();
    return;
  }
  transfer_->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  // PumpAll gets from a finished easy handle back to its request through this pointer.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer_->errorText);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Curl takes whole milliseconds: 30.0 seconds becomes 30000.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(g_timeoutSeconds * 1000.0));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
  // Curl calls the progress function only when this option is off.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  if (body != nullptr) {
    transfer_->postBody = *body;
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer_->postBody.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer_->postBody.size()));
    transfer_->headers = curl_slist_append(transfer_->headers, ("Content-Type: " + contentType).c_str());
    // No "Expect: 100-continue" round trip before larger bodies.
    transfer_->headers = curl_slist_append(transfer_->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer_->headers);
  }
  // The handle joins the multi handle only once fully configured. A transfer that fails during the
  // first perform is still reported by a later PumpAll, not by the constructor.
  curl_multi_add_handle(t.multi, easy);
  t.running.push_back(this);
  EnsureFrameHook();
  // The request goes out now; the answer is collected by the frame pumps.
  int still = 0;
  curl_multi_perform(t.multi, &still);
}

// The one way out for a started request. The detail text may point into transfer_->errorText, so
// error_ must take its copy before transfer_ is reset.
void WWW::Finish(int curlCode, const char* detail) {
  Transfers& t = State();
  if (transfer_ && transfer_->easy) {
    curl_easy_getinfo(transfer_->easy, CURLINFO_RESPONSE_CODE, &status_);
    if (curlCode != CURLE_OK) {
      if (transfer_->tooLarge)
        error_ = "the response is larger than " + std::to_string(g_maxResponseBytes) + " bytes";
      else if (detail != nullptr && *detail != '\0')
        error_ = detail;
      else
        error_ = curl_easy_strerror(static_cast<CURLcode>(curlCode));
    } else if (status_ >= 400) {
      // The status line's code and reason, as "500 Internal Server Error".
      const std::string& line = transfer_->statusLine;
      // The first space ends the protocol version. A line without a space, or with nothing after
      // it, gives the bare number, such as "404".
      const std::size_t space = line.find(' ');
      error_ = space == std::string::npos ? std::to_string(status_) : line.substr(space + 1);
      if (error_.empty()) error_ = std::to_string(status_);
    }
    // Curl wants the easy handle out of the multi handle before cleanup, and the header list kept
    // until the handle no longer uses it.
    curl_multi_remove_handle(t.multi, transfer_->easy);
    curl_easy_cleanup(transfer_->easy);
    curl_slist_free_all(transfer_->headers);
  }
  transfer_.reset();
  t.running.erase(std::remove(t.running.begin(), t.running.end(), this), t.running.end());
  // Status, error and list entry are settled before SetDone signals the end.
  done_ = true;
  SetDone();
}

void WWW::Dispose() {
  // Makes repeated calls, and the destructor's call after a normal end, do nothing.
  if (!transfer_) return;
  Finish(CURLE_ABORTED_BY_CALLBACK, "the request was aborted");
}

bool WWW::isDone() const { return done_; }

float WWW::progress() const {
  if (done_) return 1.0f;
  if (expected_ <= 0) return 0.0f;
  // The cap keeps 1 for requests that have ended: 500 of 1000 bytes gives 0.5, while 1000 of 1000
  // gives 0.999 until Finish has run.
  return static_cast<float>(std::min(0.999, downloaded_ / expected_));
}

std::string WWW::text() const {
  std::size_t start = 0;
  if (body_.size() >= 3 && body_[0] == 0xEF && body_[1] == 0xBB && body_[2] == 0xBF) start = 3;
  return std::string(reinterpret_cast<const char*>(body_.data()) + start, body_.size() - start);
}

// Zero and negative values restore the default, so -1 gives 30 seconds.
void WWW::SetTimeout(double seconds) { g_timeoutSeconds = seconds > 0 ? seconds : 30.0; }
double WWW::timeout() { return g_timeoutSeconds; }
void WWW::SetMaxResponseBytes(std::size_t bytes) { g_maxResponseBytes = bytes; }
std::size_t WWW::maxResponseBytes() { return g_maxResponseBytes; }
std::size_t WWW::runningCount() { return State().running.size(); }

void WWW::PumpAll() {
  Transfers& t = State();
  // Without running requests a frame skips curl and its socket wait altogether.
  if (t.running.empty()) return;
  int still = 0;
  curl_multi_perform(t.multi, &still);
  if (still > 0) {
    int events = 0;
    // Returns as soon as a socket has activity, so the wait is an upper bound; the second perform
    // handles what arrived meanwhile.
    curl_multi_poll(t.multi, nullptr, 0, kPumpWaitMilliseconds, &events);
    curl_multi_perform(t.multi, &still);
  }
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(t.multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    WWW* owner = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&owner));
    if (owner == nullptr || !owner->transfer_) continue;
    // The result is copied out first, because removing the handle in Finish invalidates the
    // message.
    const CURLcode code = message->data.result;
    owner->Finish(code, owner->transfer_->errorText);
  }
}

// The authority ends at the first slash, question mark or hash, so an "@" in a path or query is
// not taken for credentials. A text without "://" comes back unchanged.
std::string WWW::RedactedUrl(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return std::string(url);
  const std::size_t hostStart = scheme + 3;
  const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
  const std::string_view authority = url.substr(hostStart, hostEnd == std::string_view::npos ? url.npos : hostEnd - hostStart);
  // The last "@" is the separator: "user:a@b@host" becomes "host", with no piece of the password
  // left over.
  const std::size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(url);
  return std::string(url.substr(0, hostStart)) + std::string(authority.substr(at + 1)) +
         (hostEnd == std::string_view::npos ? std::string() : std::string(url.substr(hostEnd)));
}

}  // namespace engine
