/*
 * Loads a sound from a local file address bit by bit over repeated isDone polls. The constructor
 * checks the address and opens the file, isDone gathers the bytes, and Finish decodes them and
 * moves the result into the clip that audioClip hands out. A request ends in Finish or Fail, and
 * both close the descriptor.
 */
#include "engine/audio/AudioFileRequest.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/player/Debug.h"

namespace engine {

AudioFileRequest::AudioFileRequest(std::string url) : url_(std::move(url)) {
  if (url_.compare(0, kFilePrefix.size(), kFilePrefix) != 0) {
    Fail("only local file addresses (" + std::string(kFilePrefix) + "...) can be requested");
    return;
  }
  path_ = url_.substr(kFilePrefix.size());
  // Non-blocking, so that a pipe with nothing in it yet leaves the poll at once.
  fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    Fail(std::strerror(errno));
    return;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    Fail(std::strerror(errno));
    return;
  }
  if (S_ISDIR(info.st_mode)) {
    Fail("it is a folder");
    return;
  }
  if (S_ISREG(info.st_mode)) {
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxBytes) {
      Fail("the file is larger than " + std::to_string(kMaxBytes >> 20) + " MB");
      return;
    }
    expected_ = static_cast<std::size_t>(info.st_size);
    bytes_.reserve(expected_);
  }
}

AudioFileRequest::~AudioFileRequest() {
  if (fd_ >= 0) ::close(fd_);
}

Ref<AudioClip> AudioFileRequest::audioClip() {
  // Made on first demand, and again if the former clip no longer exists. Finish comes through here
  // too, so there is a clip to fill even if nobody asked for one.
  if (!clip_.exists()) clip_ = AudioClip::Create(std::filesystem::path(path_).stem().string(), 1, 1, 44100);
  return clip_;
}

bool AudioFileRequest::isDone() {
  if (done_) return true;
  char piece[64 * 1024];
  std::size_t readThisPoll = 0;
  // The end shows only as a read of 0 bytes: with full reads, a file of exactly 1 MB fills this
  // poll with sixteen 64 KB pieces and finishes in the next one.
  while (readThisPoll < kPieceBytes) {
    const ssize_t n = ::read(fd_, piece, sizeof piece);
    if (n == 0) {
      Finish();
      return true;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return false;
      Fail(std::strerror(errno));
      return true;
    }
    const auto count = static_cast<std::size_t>(n);
    // The size check at opening covers regular files only; this one also bounds pipes and files
    // that grow while being read.
    if (bytes_.size() + count > kMaxBytes) {
      Fail("the file is larger than " + std::to_string(kMaxBytes >> 20) + " MB");
      return true;
    }
    bytes_.append(piece, count);
    readThisPoll += count;
  }
  return false;
}

float AudioFileRequest::progress() const noexcept {
  if (done_) return 1.0f;
  return expected_ > 0 ? static_cast<float>(bytes_.size()) / static_cast<float>(expected_) : 0.0f;
}

void AudioFileRequest::Finish() {
  ::close(fd_);
  // Reset before decoding, since Fail would otherwise close the same descriptor number a second
  // time.
  fd_ = -1;
  std::string reason;
  std::shared_ptr<AudioClip> decoded = AudioClip::Decode(std::move(bytes_), reason);
  bytes_.clear();
  if (!decoded) {
    Fail(reason);
    return;
  }
  // The samples go into the existing clip object, so a Ref taken while the request was running
  // sees them.
  const Ref<AudioClip> clip = audioClip();
  clip->data_ = std::move(decoded->data_);
  clip->channels_ = decoded->channels_;
  clip->frequency_ = decoded->frequency_;
  done_ = true;
}

void AudioFileRequest::Fail(std::string reason) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  bytes_.clear();
  done_ = true;
  error_ = std::move(reason);
  Debug::LogError("Cannot load audio clip " + url_ + ": " + error_);
}

}  // namespace engine
