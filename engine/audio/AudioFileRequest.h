#pragma once
// engine::AudioFileRequest: the engine's request for a sound at a local file address
// ("file://" followed by the file's path). Like a download, it arrives in pieces: each
// isDone() poll reads the next piece without blocking (a pipe that has nothing yet gives
// nothing), and once the whole file is in, decodes it through libsndfile. audioClip() is
// the clip the request fills: it exists at once and holds the samples once the request is
// done without error. A failed request names its reason in error() and writes it to the
// engine log, as the engine does.

#include <cstddef>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioFileRequest {
 public:
  // The text that starts a local file address.
  static constexpr std::string_view kFilePrefix = "file://";
  // The largest file a request reads: a longer one fails before its bytes are kept.
  static constexpr std::size_t kMaxBytes = std::size_t{256} << 20;
  // Bytes read per poll.
  static constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

  explicit AudioFileRequest(std::string url);
  ~AudioFileRequest();
  AudioFileRequest(const AudioFileRequest&) = delete;
  AudioFileRequest& operator=(const AudioFileRequest&) = delete;

  const std::string& url() const noexcept { return url_; }
  // The clip this request fills; silent (one sample) until the request is done.
  Ref<AudioClip> audioClip();
  // Reads the next piece when the request is still running; true once it has finished,
  // with the clip or with an error.
  bool isDone();
  // Empty while running and after success.
  const std::string& error() const noexcept { return error_; }
  // The share of the file read so far, 0 to 1 (0 while the size is not known).
  float progress() const noexcept;

 private:
  void Fail(std::string reason);
  void Finish();

  std::string url_;
  std::string path_;
  int fd_ = -1;
  std::size_t expected_ = 0;  // the file's size when it is a regular file
  std::string bytes_;
  bool done_ = false;
  std::string error_;
  Ref<AudioClip> clip_;
};

}  // namespace engine
