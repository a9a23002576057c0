/*
 * Replaces a file's content in one step: bytes go to a temporary in the target's own folder, which
 * is synced, closed and then renamed over the target. The whole-buffer functions run Open, Write
 * and Commit on a local writer, whose destructor removes the temporary if a step fails. A writer
 * is in use while its descriptor is non-negative; a failed write, seek or sync aborts it, so later
 * calls report EBADF until Open succeeds again. Writes pass through one process-wide budget that
 * can imitate a full disk.
 */
#include "engine/runtime/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

namespace engine::rt {

namespace {

bool Fail(const std::string& path, int err, std::string* error) {
  if (error) *error = path + ": " + std::strerror(err);
  return false;
}

// A write past a file-size limit raises SIGXFSZ, which would end the process; with it
// ignored the write fails with EFBIG and is reported like any other failure.
void IgnoreFileSizeSignal() {
  // The static's initializer runs on the first call only, and the ignored signal then holds for
  // the whole process.
  static const bool once = [] {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
    return true;
  }();
  (void)once;
}

// Bytes the seam still lets through; none while no failure is armed.
std::optional<std::size_t>& WriteBudget() {
  static std::optional<std::size_t> budget;
  return budget;
}

// One write(2) of at most `size` bytes, cut short by the test seam: returns the count
// written, or -1 with errno set.
ssize_t WriteSome(int fd, const char* bytes, std::size_t size) {
  auto& budget = WriteBudget();
  if (budget) {
    if (*budget == 0) {
      // No system call runs on this path, so errno is set by hand for WriteAll to read.
      errno = ENOSPC;
      return -1;
    }
    // With a budget of 10 and 16 bytes to write, 10 go through; WriteAll then asks for the other 6
    // and gets ENOSPC.
    if (size > *budget) size = *budget;
  }
  const ssize_t n = ::write(fd, bytes, size);
  if (n > 0 && budget) *budget -= static_cast<std::size_t>(n);
  return n;
}

bool WriteAll(int fd, const void* data, std::size_t size, int& err) {
  const auto* bytes = static_cast<const char*>(data);
  std::size_t written = 0;
  // write(2) may take fewer bytes than asked, so each round resumes after the last byte taken. A
  // size of 0 succeeds without a call.
  while (written < size) {
    const ssize_t n = WriteSome(fd, bytes + written, size - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Kept in `err` because the cleanup that follows makes system calls that may change errno.
      err = errno;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// A new temporary beside `path`, with the permissions an existing file has (a new file
// gets the usual 0644); -1 with errno set when it cannot be made.
int MakeTemporary(const std::string& path, std::string& temp) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  // rename cannot cross file systems, so the temporary must share the target's folder. A bare
  // "a.txt" has no parent and gives "./.a.txt.XXXXXX".
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  // mkstemp fills in the X's in place, so `temp` then holds the real name. It creates the file for
  // the owner only, hence the change of mode below.
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return -1;
  struct stat existing {};
  ::fchmod(fd, ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644);
  return fd;
}

}  // namespace

void FailFileWritesAfter(std::size_t bytes) { WriteBudget() = bytes; }
void ClearWriteFailure() { WriteBudget().reset(); }

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size, std::string* error) {
  AtomicFileWriter writer;
  return writer.Open(path, error) && writer.Write(data, size, error) && writer.Commit(error);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  return WriteFileAtomically(path, bytes.data(), bytes.size(), error);
}

bool AtomicFileWriter::Open(const std::string& path, std::string* error) {
  // Drops an unfinished earlier temporary, so one writer can serve several files in turn.
  Abort();
  IgnoreFileSizeSignal();
  target_ = path;
  fd_ = MakeTemporary(path, temp_);
  if (fd_ < 0) {
    const int err = errno;
    // No file was made, so the name is cleared to keep Abort from unlinking it.
    temp_.clear();
    return Fail(err, error);
  }
  position_ = size_ = 0;
  return true;
}

bool AtomicFileWriter::Fail(int err, std::string* error) {
  // Abort leaves target_ alone, so the message can still name the file.
  Abort();
  return rt::Fail(target_, err, error);
}

bool AtomicFileWriter::Write(const void* data, std::size_t size, std::string* error) {
  if (fd_ < 0) return rt::Fail(target_, EBADF, error);
  int err = 0;
  if (!WriteAll(fd_, data, size, err)) return Fail(err, error);
  position_ += static_cast<std::int64_t>(size);
  // Writing inside existing content does not grow it: at size 100, a seek to 20 and a write of 30
  // give position 50 and size 100.
  if (position_ > size_) size_ = position_;
  return true;
}

bool AtomicFileWriter::Seek(std::int64_t position, std::string* error) {
  if (fd_ < 0) return rt::Fail(target_, EBADF, error);
  if (position < 0 || ::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) return Fail(EINVAL, error);
  position_ = position;
  return true;
}

std::int64_t AtomicFileWriter::ReadAt(std::int64_t offset, void* data, std::size_t size) const {
  if (fd_ < 0 || offset < 0) return -1;
  std::size_t done = 0;
  auto* bytes = static_cast<char*>(data);
  while (done < size) {
    // pread leaves the descriptor's offset alone, so reads can be mixed with Write without a Seek.
    const ssize_t n = ::pread(fd_, bytes + done, size - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    // End of file: the caller gets the shorter count, not an error.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::int64_t>(done);
}

bool AtomicFileWriter::Commit(std::string* error) {
  if (fd_ < 0) return rt::Fail(target_, EBADF, error);
  // Must precede the rename; otherwise a crash could leave the target's name on content that never
  // reached the disk.
  if (::fsync(fd_) != 0) return Fail(errno, error);
  const int fd = fd_;
  // Cleared before close, so that neither Abort nor the destructor can close the same number
  // twice, even when close fails.
  fd_ = -1;
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp_.c_str());
    temp_.clear();
    return rt::Fail(target_, err, error);
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp_.c_str());
    temp_.clear();
    return rt::Fail(target_, err, error);
  }
  // The temporary's name is gone after the rename; clearing it keeps a later Abort from unlinking
  // that path.
  temp_.clear();
  return true;
}

void AtomicFileWriter::Abort() noexcept {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

}  // namespace engine::rt
