#pragma once
// The one way the system writes a file: into a temporary file beside the target, flushed
// and synced, then renamed over it. A failed write leaves the old file as it was and no
// temporary behind.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::rt {

// Writes `bytes` to `path` atomically. On failure returns false and, when `error` is
// given, sets it to "<path>: <the system's reason>".
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size, std::string* error = nullptr);

// The same writer for content that is produced piece by piece and may be larger than one
// should hold in memory: Open makes the temporary beside the target; Write, Seek and
// ReadAt work on it (a seekable scratch file); Commit syncs it and renames it over the
// target. A writer that is closed without a commit (Abort, or its destructor) removes the
// temporary, so the target keeps its old content.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter() { Abort(); }
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool Open(const std::string& path, std::string* error = nullptr);
  bool isOpen() const noexcept { return fd_ >= 0; }
  const std::string& target() const noexcept { return target_; }
  const std::string& temporaryPath() const noexcept { return temp_; }

  // Writes at the current position (extending the file as needed).
  bool Write(const void* data, std::size_t size, std::string* error = nullptr);
  bool Seek(std::int64_t position, std::string* error = nullptr);
  std::int64_t Position() const noexcept { return position_; }
  std::int64_t Size() const noexcept { return size_; }
  // Reads up to `size` bytes at `offset` of what was written; the count read, or -1.
  std::int64_t ReadAt(std::int64_t offset, void* data, std::size_t size) const;

  bool Commit(std::string* error = nullptr);
  void Abort() noexcept;

 private:
  bool Fail(int err, std::string* error);

  int fd_ = -1;
  std::string target_;
  std::string temp_;
  std::int64_t position_ = 0;
  std::int64_t size_ = 0;
};

// A test seam: after `bytes` more bytes have gone through the atomic writers of this
// process, every further write fails as a full disk does (ENOSPC). Cleared by
// ClearWriteFailure and by engine resets.
void FailFileWritesAfter(std::size_t bytes);
void ClearWriteFailure();

}  // namespace engine::rt
