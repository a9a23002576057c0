#pragma once
// The record reader: finds a record of one store by its tag (through the store's tag
// index when one is cached, else by a scan), parses and checks its header, reads the
// value or collection through the handlers, reads every record at once, lists tags, and
// copies records as raw bytes into a writer (the merge, delete and rename of a save).
//
// Every count and length read from a store is checked against the bytes that remain
// before anything is allocated: a cut or damaged store fails with EndOfStreamException
// or SK7Exception, never with a huge allocation.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Box.h"
#include "savekit/SK7Collection.h"
#include "savekit/SK7Settings.h"
#include "savekit/SK7Stream.h"
#include "savekit/SK7TagIndex.h"
#include "savekit/SK7Type.h"

namespace ludomat::savekit {

class SK7Data;
class SK7Writer;

struct SK7Header {
  std::uint8_t CollectionCode = static_cast<std::uint8_t>(SK7Shape::Single);
  std::int32_t KeyTypeHash = 0;
  std::int32_t ValueTypeHash = 0;
  // Encrypt and EncryptionType tell the record's encryption marker.
  SK7SettingsPtr settings;
};

class SK7Reader {
 public:
  explicit SK7Reader(SK7SettingsPtr settings);
  // Over bytes held in memory; no tag index.
  SK7Reader(std::vector<std::uint8_t> bytes, SK7SettingsPtr settings);
  ~SK7Reader();
  SK7Reader(const SK7Reader&) = delete;
  SK7Reader& operator=(const SK7Reader&) = delete;

  static std::unique_ptr<SK7Reader> Create(SK7SettingsPtr settings);
  static std::unique_ptr<SK7Reader> CreateFromBytes(std::vector<std::uint8_t> bytes, SK7SettingsPtr settings);
  static std::unique_ptr<SK7Reader> CreateFromPath(std::string_view path);
  static std::unique_ptr<SK7Reader> CreateFromPathSettings(std::string_view path, const SK7Settings& settings);
  void Dispose();

  // --- primitive reads (past the end: EndOfStreamException) -----------------------------
  bool ReadBool();
  std::uint8_t ReadByte();
  std::int8_t ReadSByte();
  char16_t ReadChar();
  std::int16_t ReadInt16();
  std::uint16_t ReadUInt16();
  std::int32_t ReadInt32();
  std::uint32_t ReadUInt32();
  std::int64_t ReadInt64();
  std::uint64_t ReadUInt64();
  float ReadFloat();
  double ReadDouble();
  std::string ReadString();
  // Up to n bytes: fewer when fewer are left.
  std::vector<std::uint8_t> ReadBytes(std::int32_t n);
  // A count of things that each take at least one byte: negative or above the bytes
  // left is a damaged store.
  std::int32_t ReadCount();
  // The same for things of `elementSize` bytes each: their bytes must fit in what is left.
  std::int32_t ReadCountOf(std::size_t elementSize);

  // --- scanning ---------------------------------------------------------------------------
  std::int64_t DataLength() const { return stream_->Length(); }
  void Rewind();
  bool NextRecord();
  bool ScanToTag(const std::string& tag);
  bool ScanToSettingsTag() { return ScanToTag(settings_->GetTag()); }
  bool TagExists(const std::string& tag);
  bool SettingsTagExists() { return TagExists(settings_->GetTag()); }
  void SkipRecord();
  std::vector<std::string> GetTags();
  void BuildTagIndex();
  const SK7RecordEntry& current() const { return current_; }

  // --- header -----------------------------------------------------------------------------
  SK7Header ReadHeader();
  // Positions the reader at the tag's record header and reports every mismatch with
  // what is expected; false (logged) when the store has no record of the tag.
  bool CheckHeader(SK7Shape expected, const SK7Type* valueHandler, const SK7Type* keyHandler, const std::string& tag);
  bool CheckHeaderSettingsTag(SK7Shape expected, const SK7Type* valueHandler, const SK7Type* keyHandler) {
    return CheckHeader(expected, valueHandler, keyHandler, settings_->GetTag());
  }

  // --- data forms -------------------------------------------------------------------------
  // One single value's data; without a handler an error and the zero value of `type`.
  engine::rt::Box Read(const SK7TypePtr& handler, const engine::rt::Type* type);
  void ReadInto(const SK7TypePtr& handler, const engine::rt::Box& target, const engine::rt::Type* type);
  // The data of one collection shape. `rank` tells arrays (1, 2, 3).
  SK7Collection ReadCollectionData(SK7Shape shape, std::int32_t rank, const SK7TypePtr& handler,
                                   const SK7TypePtr& keyHandler);
  // Reads elements into an existing array or list: `count` of them into `items`.
  void ReadCollectionInto(SK7Shape shape, std::vector<engine::rt::Box>& items, const SK7TypePtr& handler);
  // A value of `type` by lookup inside a length-prefixed block; any failure inside
  // leaves the stream at the block's end and gives none.
  engine::rt::Box ReadLengthPrefixed(const engine::rt::Type& type);

  // --- record forms -----------------------------------------------------------------------
  // The tag's single value of `type` (zero value when the tag is missing).
  engine::rt::Box ReadRecord(const engine::rt::Type& type, const std::string& tag);
  void ReadRecordInto(const engine::rt::Type& type, const std::string& tag, const engine::rt::Box& target);
  // The tag's collection; `found` false (and an empty collection) when the tag is missing.
  SK7Collection ReadRecord(SK7Shape shape, std::int32_t rank, const engine::rt::Type& elementType,
                           const engine::rt::Type* keyType, const std::string& tag, bool& found);

  // --- objects (the type known from the record) -----------------------------------------
  engine::rt::Box ReadRecordObject();
  engine::rt::Box ReadObject(const std::string& tag);
  SK7Data ReadAll();
  void ReadRecordInto(const engine::rt::Box& target);
  void ReadInto(const std::string& tag, const engine::rt::Box& target);
  std::map<std::string, SK7Header> ReadHeaders();
  // Untyped data (the element type known at run time).
  SK7Collection ReadAnyArray(const SK7TypePtr& handler);
  SK7Collection ReadAnyCollection(SK7Shape shape, const SK7TypePtr& handler);
  SK7Collection ReadAnyDictionary(const SK7TypePtr& keyHandler, const SK7TypePtr& valueHandler);

  // The bytes from the position on.
  std::vector<std::uint8_t> ReadAllBytes();
  // One count byte n, then n bytes.
  std::vector<std::uint8_t> ReadMeshFlags();
  // A reader over the decrypted bytes of the record's encrypted block (memory, encryption
  // off).
  std::unique_ptr<SK7Reader> OpenDecrypted();
  std::vector<std::uint8_t> DecryptBlock();

  // --- record copying ---------------------------------------------------------------------
  void CopyCurrentRecord(SK7Writer& writer);
  bool CopyRecordsExcept(const std::set<std::string, std::less<>>& tags, SK7Writer& writer);
  bool CopyAllExceptTag(const std::string& tag, SK7Writer& writer);
  bool CopyBeforeTag(const std::string& tag, SK7Writer& writer);
  bool CopyBeforeTagChunked(const std::string& tag, SK7Writer& writer);
  bool CopyRest(SK7Writer& writer);
  bool CopyRestChunked(SK7Writer& writer);
  bool RenameTag(const std::string& oldTag, const std::string& newTag, SK7Writer& writer);

  const SK7SettingsPtr& settings() const { return settings_; }
  SK7Stream& stream() { return *stream_; }
  const SK7TagIndexPtr& tagIndex() const { return index_; }

 private:
  void Take(void* data, std::size_t size);
  engine::rt::Box ReadData(const SK7TypePtr& handler, const engine::rt::Type* type);
  SK7Collection ReadPlainCollection(SK7Shape shape, std::int32_t rank, const SK7TypePtr& handler,
                                    const SK7TypePtr& keyHandler);
  SK7Collection ReadCollectionObject(std::uint8_t code, const SK7TypePtr& handler, const SK7TypePtr& keyHandler);
  std::int32_t ReadUpperBoundLength();

  std::unique_ptr<SK7Stream> stream_;
  SK7SettingsPtr settings_;
  SK7TagIndexPtr index_;
  SK7RecordEntry current_;
};

}  // namespace ludomat::savekit
