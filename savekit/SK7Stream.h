#pragma once
// Stores and their streams. A store is one sequence of bytes in player preferences
// (base64 text under the path's key), a file, a read-only text asset among the engine's
// resources, or memory. SK7StreamCreate picks the stream from the settings; the writer
// fills a stream and stores it, the reader reads one.
//
// A file store is committed through the atomic writer (a temporary beside the target,
// synced, renamed over it): a failed store leaves the old file byte for byte and no
// temporary behind; an append writes the old content and then the new into the new file.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Exceptions.h"
#include "savekit/SK7Settings.h"
#include "savekit/SK7TagIndex.h"

namespace ludomat::savekit {

// The kit's format error: a byte that cannot start a record, a header byte it does not
// know, a length that cannot be.
class SK7Exception : public engine::rt::Exception {
 public:
  SK7Exception();
  explicit SK7Exception(const std::string& message) : engine::rt::Exception(message) {}
  const char* typeName() const noexcept override { return "SK7Exception"; }
};

// A read past the end of the data.
class EndOfStreamException : public engine::rt::IOException {
 public:
  EndOfStreamException();
  const char* typeName() const noexcept override { return "EndOfStreamException"; }
};

// A seekable byte stream: in memory, a file read in place, or an atomic writer's file.
class ByteStream {
 public:
  virtual ~ByteStream() = default;
  virtual std::int64_t Length() const = 0;
  virtual void SetLength(std::int64_t length) = 0;
  virtual std::int64_t Position() const = 0;
  virtual void Seek(std::int64_t position) = 0;
  // Up to `size` bytes at the position; the count read (0 at the end).
  virtual std::size_t Read(std::uint8_t* data, std::size_t size) = 0;
  virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
  virtual void Close() {}
  std::int64_t Remaining() const { return Length() - Position(); }
};

class MemoryByteStream final : public ByteStream {
 public:
  MemoryByteStream() = default;
  explicit MemoryByteStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::int64_t Length() const override { return static_cast<std::int64_t>(bytes_.size()); }
  void SetLength(std::int64_t length) override;
  std::int64_t Position() const override { return position_; }
  void Seek(std::int64_t position) override;
  std::size_t Read(std::uint8_t* data, std::size_t size) override;
  void Write(const std::uint8_t* data, std::size_t size) override;
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::int64_t position_ = 0;
};

class SK7Stream {
 public:
  explicit SK7Stream(SK7SettingsPtr settings) : settings_(std::move(settings)) {}
  virtual ~SK7Stream() = default;
  SK7Stream(const SK7Stream&) = delete;
  SK7Stream& operator=(const SK7Stream&) = delete;

  // Commits the content to the target.
  virtual void Store() = 0;
  // The target already holds data.
  virtual bool HoldsData() = 0;
  // All of the stream's bytes.
  virtual std::vector<std::uint8_t> GetBytes() { return ReadAll(); }

  std::int64_t Length() const { return inner_->Length(); }
  void SetLength(std::int64_t length) { inner_->SetLength(length); }
  std::int64_t GetPosition() const { return inner_->Position(); }
  void SetPosition(std::int64_t position) { inner_->Seek(position); }
  // n bytes from the position in one read; bytes past the end stay zero.
  std::vector<std::uint8_t> ReadBytes(std::int32_t n);
  // Everything from position 0.
  std::vector<std::uint8_t> ReadAll();
  // GetBytes in one write.
  void WriteAllTo(ByteStream& target);
  // From position 0, in chunks of the settings' BufferSize.
  void CopyTo(ByteStream& target);

  ByteStream& Inner() { return *inner_; }
  const SK7SettingsPtr& settings() const { return settings_; }
  void Close();

  static std::unique_ptr<SK7Stream> Create(const SK7SettingsPtr& settings, bool forWriting);
  static std::unique_ptr<SK7Stream> CreateMemory(std::vector<std::uint8_t> bytes);

 protected:
  SK7SettingsPtr settings_;
  std::unique_ptr<ByteStream> inner_;
};

class SK7PrefsStream final : public SK7Stream {
 public:
  SK7PrefsStream(SK7SettingsPtr settings, bool forWriting);
  void Store() override;
  bool HoldsData() override;
  // Replaces the key's content with the stream's (nothing in the kit calls it).
  void StoreReplacing();
};

class SK7FileStream final : public SK7Stream {
 public:
  SK7FileStream(SK7SettingsPtr settings, bool forWriting);
  void Store() override;
  bool HoldsData() override;
};

class SK7ResourceStream final : public SK7Stream {
 public:
  explicit SK7ResourceStream(SK7SettingsPtr settings);
  void Store() override;
  bool HoldsData() override;
};

class SK7MemoryStream final : public SK7Stream {
 public:
  // New default settings and an empty stream.
  SK7MemoryStream();
  explicit SK7MemoryStream(SK7SettingsPtr settings);
  // Over given bytes, without settings; only read.
  explicit SK7MemoryStream(std::vector<std::uint8_t> bytes);
  void Store() override;
  bool HoldsData() override { return false; }
  std::vector<std::uint8_t> GetBytes() override;
  bool stored() const { return stored_; }

 private:
  std::vector<std::uint8_t> storedBytes_;
  bool stored_ = false;
};

// Thin wrappers over the file system.
class SK7FileSystem {
 public:
  static bool FolderExists(const std::string& path);
  static void CreateFolder(const std::string& path);
  static void DeleteFolder(const std::string& path, bool recursive);
  static void MoveFolder(const std::string& from, const std::string& to);
  static std::vector<std::string> ListFolders(const std::string& path);
  // Files whose names match the pattern ("*" any run, "?" one character).
  static std::vector<std::string> ListFiles(const std::string& path, const std::string& pattern = "*");
  static bool FileExists(const std::string& path);
  static void DeleteFile(const std::string& path);
  static void MoveFile(const std::string& from, const std::string& to);
  static std::vector<std::uint8_t> ReadAllBytes(const std::string& path);
  // An existing file opened for reading in place; a missing one raises IOException.
  static std::unique_ptr<ByteStream> OpenFileForReading(const std::string& path);
  // A new file written through the atomic writer: nothing reaches `path` until Commit.
  static std::unique_ptr<ByteStream> OpenAtomic(const std::string& path);
  static void Commit(ByteStream& atomicStream);
};

}  // namespace ludomat::savekit
