#pragma once
// engine::WWW: one HTTP request, sent when it is constructed and carried on by libcurl's
// multi interface on the main thread. The transfers advance once per frame (a Player hook
// pumps them at the animation point of the frame, waiting on the sockets for a few
// milliseconds while any is running); a coroutine that yields the request resumes in the
// first later frame in which it is done.
//
// Only http and https are spoken and redirects are not followed. A request that has not
// ended after timeout() seconds ends with the transport's timeout error; a body larger
// than maxResponseBytes() ends the request with an error. HTTP statuses of 400 and above
// are errors ("404 Not Found"); the body is still kept.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/WWWForm.h"
#include "engine/player/YieldInstruction.h"

namespace engine {

class WWW : public AsyncOperation {
 public:
  // A GET of the URL.
  explicit WWW(std::string url);
  // A POST of the form's body to the URL.
  WWW(std::string url, const WWWForm& form);
  ~WWW() override;
  WWW(const WWW&) = delete;
  WWW& operator=(const WWW&) = delete;

  bool isDone() const override;
  float progress() const override;
  // Empty while running and after a success.
  const std::string& error() const noexcept { return error_; }
  bool hasError() const noexcept { return !error_.empty(); }
  const std::vector<std::uint8_t>& bytes() const noexcept { return body_; }
  // The body as UTF-8 text, a leading byte-order mark left out.
  std::string text() const;
  const std::string& url() const noexcept { return url_; }
  // The HTTP status of the answer; 0 when none arrived.
  long responseCode() const noexcept { return status_; }
  // Ends a running request; it reports the abort as its error.
  void Dispose();

  // Seconds a request may take in all (30 by default); tests shorten it.
  static void SetTimeout(double seconds);
  static double timeout();
  // The largest body kept (64 MiB by default).
  static void SetMaxResponseBytes(std::size_t bytes);
  static std::size_t maxResponseBytes();
  // Advances every running transfer once (what the frame hook does).
  static void PumpAll();
  static std::size_t runningCount();

  // The URL without credentials in its authority ("user:pass@"): what logs may show.
  static std::string RedactedUrl(std::string_view url);

  struct Transfer;

 private:
  void Start(const std::vector<std::uint8_t>* body, const std::string& contentType);
  void Finish(int curlCode, const char* detail);
  friend struct Transfer;

  std::string url_;
  std::string error_;
  std::vector<std::uint8_t> body_;
  long status_ = 0;
  bool done_ = false;
  double downloaded_ = 0;
  double expected_ = 0;
  std::unique_ptr<Transfer> transfer_;
};

}  // namespace engine
