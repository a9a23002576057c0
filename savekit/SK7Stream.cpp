/*
 * Moves a store's bytes between a working stream and the place the settings name.
 * SK7Stream::Create picks a subclass, whose constructor sets inner_: existing content for reading
 * where there is some, an empty stream or a scratch file for writing. Callers then work on inner_,
 * and what they write reaches the target only when Store runs. For preferences and files, Store
 * drops the path's cached tag index and, in append mode, puts the old content in front of the new.
 * File stores end in SK7FileSystem, where a stream from OpenAtomic changes its target only through
 * Commit.
 */
#include "savekit/SK7Stream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/player/Debug.h"
#include "engine/player/PlayerPrefs.h"
#include "engine/runtime/AtomicFile.h"
#include "engine/runtime/Base64.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TextAsset.h"
#include "savekit/SaveKitTexts.h"

namespace ludomat::savekit {

namespace fs = std::filesystem;
using engine::rt::IOException;

SK7Exception::SK7Exception() : engine::rt::Exception(std::string(texts::kFormatError)) {}
EndOfStreamException::EndOfStreamException() : engine::rt::IOException(std::string(texts::kEndOfData)) {}

// --- byte streams -----------------------------------------------------------------------

void MemoryByteStream::SetLength(std::int64_t length) {
  // Growing fills the new bytes with zeros. Shrinking pulls the position back to the new end, so
  // cutting 10 bytes to 4 with the position at 7 leaves it at 4.
  if (length < 0) throw engine::rt::ArgumentOutOfRangeException("length");
  bytes_.resize(static_cast<std::size_t>(length));
  position_ = std::min(position_, length);
}

void MemoryByteStream::Seek(std::int64_t position) {
  if (position < 0) throw IOException("An attempt was made to move the position before the beginning of the stream.");
  // A position past the end is accepted: Read then returns 0, and Write fills the gap.
  position_ = position;
}

std::size_t MemoryByteStream::Read(std::uint8_t* data, std::size_t size) {
  // Must come before the subtraction below: with the position past the end, the difference would
  // be negative and turn into a huge unsigned count.
  if (position_ >= Length()) return 0;
  const std::size_t n = std::min(size, static_cast<std::size_t>(Length() - position_));
  std::memcpy(data, bytes_.data() + position_, n);
  position_ += static_cast<std::int64_t>(n);
  return n;
}

void MemoryByteStream::Write(const std::uint8_t* data, std::size_t size) {
  // Writing overwrites from the position and grows the buffer only when the end lies beyond it.
  // With 4 bytes held and the position at 6, writing 2 bytes gives length 8, and bytes 4 and 5 are
  // zero.
  const auto end = static_cast<std::size_t>(position_) + size;
  if (end > bytes_.size()) bytes_.resize(end);
  // An empty vector may hand over a null pointer, which memcpy must not get even for zero bytes.
  if (size > 0) std::memcpy(bytes_.data() + position_, data, size);
  position_ = static_cast<std::int64_t>(end);
}

namespace {

// A file read in place.
class FileReadStream final : public ByteStream {
 public:
  // Takes ownership of the open file. The length is the one measured at opening and is not
  // measured again.
  FileReadStream(std::FILE* file, std::int64_t length) : file_(file), length_(length) {}
  ~FileReadStream() override { Close(); }
  std::int64_t Length() const override { return length_; }
  void SetLength(std::int64_t) override { throw engine::rt::NotSupportedException("The stream does not support writing."); }
  std::int64_t Position() const override { return position_; }
  void Seek(std::int64_t position) override {
    if (position < 0) throw IOException("An attempt was made to move the position before the beginning of the stream.");
    // Only notes the position; the file itself is moved in Read.
    position_ = position;
  }
  std::size_t Read(std::uint8_t* data, std::size_t size) override {
    // After Close the file is null, so a closed stream reads as if it were at its end.
    if (!file_ || position_ >= length_) return 0;
    // position_ is the authority, not the C file's own offset, so each read seeks first. Without
    // this, a Seek would have no effect on the data returned.
    if (std::fseek(file_, static_cast<long>(position_), SEEK_SET) != 0) throw IOException("seek failed");
    const std::size_t n = std::fread(data, 1, size, file_);
    position_ += static_cast<std::int64_t>(n);
    return n;
  }
  void Write(const std::uint8_t*, std::size_t) override {
    throw engine::rt::NotSupportedException("The stream does not support writing.");
  }
  void Close() override {
    // Clearing the pointer lets Close run twice, as it does when the destructor follows an
    // explicit Close; a second fclose on the same file would be undefined.
    if (file_) std::fclose(file_);
    file_ = nullptr;
  }

 private:
  std::FILE* file_;
  std::int64_t length_;
  std::int64_t position_ = 0;
};

// A new file on its way to its target through the atomic writer.
class AtomicStream final : public ByteStream {
 public:
  explicit AtomicStream(const std::string& path) {
    std::string error;
    if (!writer_.Open(path, &error)) throw IOException(error);
  }
  std::int64_t Length() const override { return writer_.Size(); }
  void SetLength(std::int64_t) override { throw engine::rt::NotSupportedException("The stream cannot be shortened."); }
  std::int64_t Position() const override { return writer_.Position(); }
  void Seek(std::int64_t position) override {
    std::string error;
    if (!writer_.Seek(position, &error)) throw IOException(error);
  }
  std::size_t Read(std::uint8_t* data, std::size_t size) override {
    // ReadAt gets its offset as an argument, so the position is moved on by hand afterwards.
    // CopyChunks depends on that step: without it, each round would start from the same offset.
    const std::int64_t n = writer_.ReadAt(writer_.Position(), data, size);
    if (n < 0) throw IOException(writer_.target() + ": read failed");
    Seek(writer_.Position() + n);
    return static_cast<std::size_t>(n);
  }
  void Write(const std::uint8_t* data, std::size_t size) override {
    std::string error;
    if (!writer_.Write(data, size, &error)) throw IOException(error);
  }
  // Closing gives the write up rather than finishing it; Commit is the one way to keep the data.
  void Close() override { writer_.Abort(); }
  void Commit() {
    std::string error;
    if (!writer_.Commit(&error)) throw IOException(error);
  }

 private:
  engine::rt::AtomicFileWriter writer_;
};

// Copies `source` from its position to its end into `target`, `chunk` bytes at a time.
void CopyChunks(ByteStream& source, ByteStream& target, std::int32_t chunk) {
  // The chunk is at least 1: a size of 0 would make the first Read return 0 and end the copy with
  // nothing moved, and a negative one would become an enormous allocation. With chunk 4 and 10
  // bytes in memory, the reads give 4, 4, 2 and then 0, which ends the loop.
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::max(chunk, 1)));
  while (true) {
    const std::size_t n = source.Read(buffer.data(), buffer.size());
    if (n == 0) return;
    target.Write(buffer.data(), n);
  }
}

void CreateFolderOf(const SK7Path& path) {
  // A path with no folder part gives an empty string here and needs no folder made.
  const std::string folder = path.FolderPath();
  if (!folder.empty() && !SK7FileSystem::FolderExists(folder)) SK7FileSystem::CreateFolder(folder);
}

}  // namespace

// --- SK7Stream --------------------------------------------------------------------------

std::vector<std::uint8_t> SK7Stream::ReadBytes(std::int32_t n) {
  // Checked before the cast to an unsigned size, where -1 would become the largest possible count.
  if (n < 0) throw engine::rt::OverflowException("Arithmetic operation resulted in an overflow.");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
  if (n > 0) inner_->Read(bytes.data(), bytes.size());
  return bytes;
}

std::vector<std::uint8_t> SK7Stream::ReadAll() {
  // Moves the position as a side effect: callers that go on reading afterwards must set it again.
  inner_->Seek(0);
  const std::int64_t length = inner_->Length();
  // ReadBytes counts in 32 bits, so a longer stream is refused instead of having its length cut by
  // the cast.
  if (length > std::numeric_limits<std::int32_t>::max())
    throw engine::rt::OverflowException("Arithmetic operation resulted in an overflow.");
  return ReadBytes(static_cast<std::int32_t>(length));
}

void SK7Stream::WriteAllTo(ByteStream& target) {
  // GetBytes is virtual: a memory stream that has been stored hands over its stored copy here, not
  // the current content of inner_.
  const std::vector<std::uint8_t> bytes = GetBytes();
  target.Write(bytes.data(), bytes.size());
}

void SK7Stream::CopyTo(ByteStream& target) {
  inner_->Seek(0);
  // Streams made from plain bytes have no settings, so the platform defaults supply the chunk
  // size. Unlike WriteAllTo, this reads inner_ directly and never holds the whole content in a
  // buffer of its own, which suits scratch files.
  CopyChunks(*inner_, target, settings_ ? settings_->BufferSize : SK7Platform::Defaults().BufferSize);
}

void SK7Stream::Close() {
  if (inner_) inner_->Close();
}

std::unique_ptr<SK7Stream> SK7Stream::Create(const SK7SettingsPtr& settings, bool forWriting) {
  if (!settings) throw engine::rt::ArgumentNullException("settings");
  // Tested before the save location, so a web path gets a memory stream whatever location the
  // settings name.
  if (settings->Path.Kind == SK7Path::kWeb) return std::make_unique<SK7MemoryStream>(settings);
  switch (settings->SaveLocation) {
    case kLocationPrefs: return std::make_unique<SK7PrefsStream>(settings, forWriting);
    case kLocationFile:
      // On the web platform a file location falls back to preferences after logging an error. The
      // data then lives under Path.Key instead of at Path.FullPath.
      if (SK7Platform::IsWebPlatform()) {
        engine::Debug::LogError(texts::kNoFilesOnPlatform);
        return std::make_unique<SK7PrefsStream>(settings, forWriting);
      }
      return std::make_unique<SK7FileStream>(settings, forWriting);
    case kLocationResource: return std::make_unique<SK7ResourceStream>(settings);
    case kLocationMemory: return std::make_unique<SK7MemoryStream>(settings);
    default:
      throw engine::rt::ArgumentOutOfRangeException(std::string(texts::kBadLocationCode) +
                                                    std::to_string(settings->SaveLocation));
  }
}

std::unique_ptr<SK7Stream> SK7Stream::CreateMemory(std::vector<std::uint8_t> bytes) {
  return std::make_unique<SK7MemoryStream>(std::move(bytes));
}

// --- player preferences -----------------------------------------------------------------

SK7PrefsStream::SK7PrefsStream(SK7SettingsPtr settings, bool forWriting) : SK7Stream(std::move(settings)) {
  // A missing key gives an empty stream when reading, where a missing file raises IOException. For
  // writing, the old value is left out even if it exists, because Store decides whether to append
  // to it.
  const std::string& key = settings_->Path.Key;
  if (!forWriting && engine::PlayerPrefs::HasKey(key))
    inner_ = std::make_unique<MemoryByteStream>(engine::rt::FromBase64String(engine::PlayerPrefs::GetString(key)));
  else
    inner_ = std::make_unique<MemoryByteStream>();
}

void SK7PrefsStream::Store() {
  // The content changes: positions an index kept for the store no longer hold.
  SK7TagIndexCache::Remove(settings_->Path.FullPath);
  const std::string& key = settings_->Path.Key;
  // The cast holds because both branches of the constructor create a MemoryByteStream. The whole
  // buffer is taken, wherever the position stands.
  const auto& bytes = static_cast<MemoryByteStream&>(*inner_).bytes();
  if (settings_->AppendMode == 1 && engine::PlayerPrefs::HasKey(key)) {
    // Appending has to decode first and encode the joined bytes: base64 pads its end, so two
    // encoded texts set side by side are in general not the encoding of the joined data.
    std::vector<std::uint8_t> all = engine::rt::FromBase64String(engine::PlayerPrefs::GetString(key));
    all.insert(all.end(), bytes.begin(), bytes.end());
    engine::PlayerPrefs::SetString(key, engine::rt::ToBase64String(all));
  } else {
    engine::PlayerPrefs::SetString(key, engine::rt::ToBase64String(bytes));
  }
}

// Pays no attention to AppendMode: the old value is overwritten without being read.
void SK7PrefsStream::StoreReplacing() {
  engine::PlayerPrefs::SetString(settings_->Path.Key,
                                 engine::rt::ToBase64String(static_cast<MemoryByteStream&>(*inner_).bytes()));
}

bool SK7PrefsStream::HoldsData() { return engine::PlayerPrefs::HasKey(settings_->Path.Key); }

// --- files ------------------------------------------------------------------------------

SK7FileStream::SK7FileStream(SK7SettingsPtr settings, bool forWriting) : SK7Stream(std::move(settings)) {
  const std::string& path = settings_->Path.FullPath;
  if (!forWriting) {
    // StoreMethod 0 works in memory, so the whole file is loaded and its handle is closed again
    // before the constructor ends. Other values keep the file open and read it in place.
    if (settings_->StoreMethod == 0)
      inner_ = std::make_unique<MemoryByteStream>(SK7FileSystem::ReadAllBytes(path));
    else
      inner_ = SK7FileSystem::OpenFileForReading(path);
  } else if (settings_->StoreMethod == 0) {
    inner_ = std::make_unique<MemoryByteStream>();
  } else {
    // Records go to a scratch file beside the target, which is never committed: the
    // store copies it into the target's own atomic write, and closing removes it.
    CreateFolderOf(settings_->Path);
    inner_ = SK7FileSystem::OpenAtomic(path + std::string(texts::kTemporarySuffix));
  }
}

void SK7FileStream::Store() {
  const SK7Path& path = settings_->Path;
  // The index goes before the file is touched, so positions measured in the old content cannot be
  // looked up for the new.
  SK7TagIndexCache::Remove(path.FullPath);
  CreateFolderOf(path);
  // Everything below goes into the atomic writer's file, so the old file is still whole and can be
  // read while its content is copied. Appending 20 bytes to a file of 100 writes a new file of
  // 120.
  auto destination = SK7FileSystem::OpenAtomic(path.FullPath);
  // Append mode with no file yet is a plain write. The old file's handle closes at the end of this
  // block, ahead of the commit, since some platforms refuse to replace a file that is still open.
  if (settings_->AppendMode == 1 && SK7FileSystem::FileExists(path.FullPath)) {
    auto old = SK7FileSystem::OpenFileForReading(path.FullPath);
    CopyChunks(*old, *destination, settings_->BufferSize);
  }
  if (settings_->StoreMethod == 0)
    WriteAllTo(*destination);
  else
    CopyTo(*destination);
  // Has to follow both copies: what is written after it would not be part of the committed file.
  SK7FileSystem::Commit(*destination);
  // The scratch file is the source of CopyTo, so it can be given up only now.
  if (settings_->StoreMethod != 0) inner_->Close();
}

bool SK7FileStream::HoldsData() { return SK7FileSystem::FileExists(settings_->Path.FullPath); }

// --- resources --------------------------------------------------------------------------

SK7ResourceStream::SK7ResourceStream(SK7SettingsPtr settings) : SK7Stream(std::move(settings)) {
  const SK7Path& path = settings_->Path;
  // A wrong extension is logged but does not stop the load; only a missing asset does, with the
  // same message logged and thrown.
  if (path.Extension != texts::kResourceExtension)
    engine::Debug::LogError(std::string(texts::kResourceExtensionWrong) + path.Text);
  const std::string name = path.ResourceName();
  const auto asset = engine::Resources::Load<engine::TextAsset>(name);
  if (!asset) {
    const std::string message = std::string(texts::kResourceMissing) + name;
    engine::Debug::LogError(message);
    throw IOException(message);
  }
  inner_ = std::make_unique<MemoryByteStream>(asset->bytes());
}

// Resources cannot be written, so storing logs an error and returns normally; callers get no
// exception to tell them that nothing was saved.
void SK7ResourceStream::Store() { engine::Debug::LogError(std::string(texts::kResourceReadOnly) + settings_->Path.Text); }

bool SK7ResourceStream::HoldsData() {
  engine::Debug::LogError(std::string(texts::kResourceReadOnly) + settings_->Path.Text);
  return false;
}

// --- memory -----------------------------------------------------------------------------

SK7MemoryStream::SK7MemoryStream() : SK7Stream(SK7Settings::Create()) { inner_ = std::make_unique<MemoryByteStream>(); }

// Starts empty even when Create was asked for a stream to read, because there is no outside target
// to load from.
SK7MemoryStream::SK7MemoryStream(SK7SettingsPtr settings) : SK7Stream(std::move(settings)) {
  inner_ = std::make_unique<MemoryByteStream>();
}

SK7MemoryStream::SK7MemoryStream(std::vector<std::uint8_t> bytes) : SK7Stream(nullptr) {
  inner_ = std::make_unique<MemoryByteStream>(std::move(bytes));
}

// Takes a copy of the content at this moment. Writes made later stay out of GetBytes until Store
// runs again.
void SK7MemoryStream::Store() {
  storedBytes_ = static_cast<MemoryByteStream&>(*inner_).bytes();
  stored_ = true;
}

std::vector<std::uint8_t> SK7MemoryStream::GetBytes() { return stored_ ? storedBytes_ : ReadAll(); }

// --- file system ------------------------------------------------------------------------

bool SK7FileSystem::FolderExists(const std::string& path) {
  // With an error code passed in, a path that cannot be examined counts as "not a folder" and
  // nothing is thrown.
  std::error_code ec;
  return fs::is_directory(path, ec);
}

void SK7FileSystem::CreateFolder(const std::string& path) {
  std::error_code ec;
  // Creates missing parents too, and a folder that is already there is no error.
  fs::create_directories(path, ec);
  if (ec) throw IOException(path + ": " + ec.message());
}

void SK7FileSystem::DeleteFolder(const std::string& path, bool recursive) {
  // Without recursive, a folder that still has entries makes remove fail, and so raises
  // IOException. A path that does not exist is no error in either case.
  std::error_code ec;
  if (recursive)
    fs::remove_all(path, ec);
  else
    fs::remove(path, ec);
  if (ec) throw IOException(path + ": " + ec.message());
}

void SK7FileSystem::MoveFolder(const std::string& from, const std::string& to) {
  std::error_code ec;
  // A rename, not a copy, so it fails when the two paths lie on different file systems. The
  // message names only the source.
  fs::rename(from, to, ec);
  if (ec) throw IOException(from + ": " + ec.message());
}

namespace {

// Matches greedily with one point of return: star is the last "*" seen and mark is where the text
// it covers ends. On a mismatch that star takes one more character and matching resumes after it.
// For "aab" and "*ab", the star first covers nothing, fails at the second "a", then covers one
// "a", and "ab" fits. Earlier stars need no second try, as the last one can absorb whatever they
// could.
bool Matches(std::string_view name, std::string_view pattern) {
  std::size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Full paths of the entries of `path` that `keep` accepts, sorted.
template <class Keep>
std::vector<std::string> List(const std::string& path, Keep keep) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(path, ec))
    if (keep(entry)) out.push_back(entry.path().string());
  // A folder that cannot be opened gives an empty loop and sets the error code, so this check
  // tells it apart from an empty folder.
  if (ec) throw IOException(path + ": " + ec.message());
  // Directory iteration has no defined order; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::vector<std::string> SK7FileSystem::ListFolders(const std::string& path) {
  return List(path, [](const fs::directory_entry& e) { return e.is_directory(); });
}

std::vector<std::string> SK7FileSystem::ListFiles(const std::string& path, const std::string& pattern) {
  return List(path, [&](const fs::directory_entry& e) {
    return e.is_regular_file() && Matches(e.path().filename().string(), pattern);
  });
}

bool SK7FileSystem::FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

void SK7FileSystem::DeleteFile(const std::string& path) {
  std::error_code ec;
  // Deleting a file that does not exist passes silently; only a real failure raises.
  fs::remove(path, ec);
  if (ec) throw IOException(path + ": " + ec.message());
}

void SK7FileSystem::MoveFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  // An existing file at the destination is replaced.
  fs::rename(from, to, ec);
  if (ec) throw IOException(from + ": " + ec.message());
}

std::vector<std::uint8_t> SK7FileSystem::ReadAllBytes(const std::string& path) {
  auto stream = OpenFileForReading(path);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream->Length()));
  std::size_t done = 0;
  // A single read may return less than asked, so reading goes on until the buffer is full. If the
  // file has become shorter since it was opened, a read returns 0 and the result is cut to what
  // arrived.
  while (done < bytes.size()) {
    const std::size_t n = stream->Read(bytes.data() + done, bytes.size() - done);
    if (n == 0) break;
    done += n;
  }
  bytes.resize(done);
  return bytes;
}

std::unique_ptr<ByteStream> SK7FileSystem::OpenFileForReading(const std::string& path) {
  std::error_code ec;
  // Checked before fopen, because some platforms let a folder be opened for reading.
  if (!fs::is_regular_file(path, ec)) throw IOException("Could not find file \"" + path + "\"");
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw IOException("Could not open file \"" + path + "\": " + std::strerror(errno));
  std::fseek(file, 0, SEEK_END);
  const long length = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  // The length is found by seeking to the end. If ftell fails and gives -1, the stream counts as
  // empty.
  return std::make_unique<FileReadStream>(file, length < 0 ? 0 : length);
}

std::unique_ptr<ByteStream> SK7FileSystem::OpenAtomic(const std::string& path) {
  return std::make_unique<AtomicStream>(path);
}

// The cast is unchecked: the stream must come from OpenAtomic, as any other ByteStream would be
// undefined behaviour here.
void SK7FileSystem::Commit(ByteStream& atomicStream) { static_cast<AtomicStream&>(atomicStream).Commit(); }

}  // namespace ludomat::savekit
