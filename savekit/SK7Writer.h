#pragma once
// The record writer: turns values into tagged records and puts them into one store.
// One writer serves one save: create it from settings, write records (or raw bytes),
// Save (which keeps the store's earlier records whose tags were not written, after the
// new ones) and let it go. Handlers write their values' data through its primitive
// writes. A writer that is dropped without being stored leaves the store as it was.
//
// Record: 126, tag (text), int32 L, header (an encryption marker when encrypted, the
// collection code unless a single value, 255 and the value-type hash, the key-type hash
// of a dictionary), data, 123; L counts everything after itself.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "engine/runtime/Box.h"
#include "savekit/SK7Collection.h"
#include "savekit/SK7Settings.h"
#include "savekit/SK7Stream.h"
#include "savekit/SK7Type.h"

namespace ludomat::savekit {

class SK7Writer {
 public:
  explicit SK7Writer(SK7SettingsPtr settings);
  ~SK7Writer();
  SK7Writer(const SK7Writer&) = delete;
  SK7Writer& operator=(const SK7Writer&) = delete;

  static std::unique_ptr<SK7Writer> Create(SK7SettingsPtr settings);
  static std::unique_ptr<SK7Writer> CreateFromPath(std::string_view path);
  // Works on a clone of the settings with the path parsed into it.
  static std::unique_ptr<SK7Writer> CreateFromPathSettings(std::string_view path, const SK7Settings& settings);
  // A writer for an encrypted block: memory, encryption off, this writer's encryption type.
  std::unique_ptr<SK7Writer> CreateMemory() const;
  // Closes the stream; content not stored is lost.
  void Dispose();

  // --- primitive writes (little-endian) ---------------------------------------------------
  void WriteBool(bool v);
  void WriteByte(std::uint8_t v);
  void WriteSByte(std::int8_t v);
  // The UTF-8 encoding of one UTF-16 code unit (1 to 3 bytes).
  void WriteChar(char16_t v);
  void WriteInt16(std::int16_t v);
  void WriteUInt16(std::uint16_t v);
  void WriteInt32(std::int32_t v);
  void WriteUInt32(std::uint32_t v);
  void WriteInt64(std::int64_t v);
  void WriteUInt64(std::uint64_t v);
  void WriteFloat(float v);
  void WriteDouble(double v);
  // UTF-8 byte count in 7-bit groups, then the bytes.
  void WriteString(std::string_view v);
  // The bytes as they are; nothing for an empty span.
  void WriteRaw(std::span<const std::uint8_t> bytes);

  // --- framing ----------------------------------------------------------------------------
  // False (with an error in the engine log, nothing written) without a value handler.
  bool WriteHeader(const std::string& tag, SK7Shape code, const SK7Type* valueHandler, const SK7Type* keyHandler);
  bool WriteHeaderSettingsTag(SK7Shape code, const SK7Type* valueHandler, const SK7Type* keyHandler);
  void WriteTerminator();
  void PatchLength();
  // A length-prefixed block: the position of its length field, which holds 1 until
  // EndBlock writes the block's length (its own four bytes included).
  std::int32_t BeginBlock();
  void EndBlock(std::int32_t position);

  // --- records ----------------------------------------------------------------------------
  // One whole record of a single value, its handler found by the value's own type (none
  // is a NullReferenceException). False when no handler wrote its header.
  bool WriteRecord(const engine::rt::Box& value, const std::string& tag);
  bool WriteRecordWithHandler(const engine::rt::Box& value, const std::string& tag, const SK7TypePtr& handler);
  // One whole record of a collection; handlers found by its element (and key) type.
  bool WriteRecord(const SK7Collection& collection, const std::string& tag);
  bool WriteRecordWithHandlers(const SK7Collection& collection, const std::string& tag, const SK7TypePtr& handler,
                               const SK7TypePtr& keyHandler);

  // The data of a single value or a collection with the given handler(s), encrypted when
  // the settings say so.
  void WriteWithHandler(const engine::rt::Box& value, const SK7TypePtr& handler);
  void WriteWithHandler(const SK7Collection& collection, const SK7TypePtr& handler, const SK7TypePtr& keyHandler);
  // The data of a single value, its handler found by the value's own type.
  void Write(const engine::rt::Box& value);
  // The data found by lookup inside a length-prefixed block.
  void WriteLengthPrefixed(const engine::rt::Box& value);
  // Untyped data of any shape (arrays: rank and every upper bound, also for rank 1).
  void WriteAnyArray(const SK7Collection& array, const SK7TypePtr& handler);
  void WriteAnyCollection(const SK7Collection& collection, const SK7TypePtr& handler);
  void WriteAnyDictionary(const SK7Collection& dictionary, const SK7TypePtr& keyHandler,
                          const SK7TypePtr& valueHandler);

  void MarkTagWritten(const std::string& tag) { writtenTags_.insert(tag); }
  const std::set<std::string, std::less<>>& writtenTags() const { return writtenTags_; }
  // The store's current content with the first record of `oldTag` renamed; false when
  // the store has no such record. Commit with StoreWithoutMerge.
  bool RenameTag(const std::string& oldTag, const std::string& newTag);
  bool RenameSettingsTag(const std::string& newTag) { return RenameTag(settings_->GetTag(), newTag); }

  // Commits the content; with merge, the store's earlier records whose tags were not
  // written follow the new ones.
  void Store(bool merge);
  void Save() { Store(true); }
  void StoreWithoutMerge() { Store(false); }
  bool MergeEarlierRecords();
  // The content of a memory writer, encrypted.
  std::vector<std::uint8_t> EncryptBytes(const std::string& password);

  const SK7SettingsPtr& settings() const { return settings_; }
  SK7Stream& stream() { return *stream_; }
  std::int64_t Position() const { return stream_->GetPosition(); }

 private:
  void WriteData(const engine::rt::Box& value, const SK7TypePtr& handler);
  void WriteCollectionData(const SK7Collection& collection, const SK7TypePtr& handler, const SK7TypePtr& keyHandler);
  void WriteEncrypted(const std::function<void(SK7Writer&)>& writeData);
  void Put(const void* data, std::size_t size);

  SK7SettingsPtr settings_;
  std::unique_ptr<SK7Stream> stream_;
  std::set<std::string, std::less<>> writtenTags_;
  std::int64_t lengthPosition_ = 0;
};

}  // namespace ludomat::savekit
