/*
 * Frames values as tagged records in a stream and commits that stream to the store on request.
 * WriteRecord looks up handlers by type, writes the header with a zero length, lets the handler
 * write the data, adds the terminator and then goes back to fill in the length. With encryption
 * on, the data first goes into a memory writer and reaches the stream as one encrypted block,
 * while the tag and type hashes stay plain. Tags are collected along the way, and a merging Store
 * uses them to choose which earlier records to carry over.
 */
#include "savekit/SK7Writer.h"

#include <bit>
#include <cstring>

#include "engine/player/Debug.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Type.h"
#include "savekit/SK7Cipher.h"
#include "savekit/SK7Reader.h"
#include "savekit/SaveKitTexts.h"

namespace ludomat::savekit {

using engine::rt::Box;

namespace {

// Reinterprets the value's bits as an unsigned integer of the same width and shifts out the lowest
// byte first, so the stored order does not depend on the machine: 258 as an int32 becomes 02 01 00
// 00. T must be 2, 4 or 8 bytes wide, or the bit_cast does not compile.
template <class T>
void PutLittleEndian(SK7Writer& w, T value, void (SK7Writer::*raw)(std::span<const std::uint8_t>)) {
  std::uint8_t bytes[sizeof(T)];
  auto u = std::bit_cast<std::conditional_t<sizeof(T) == 8, std::uint64_t,
                                            std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint16_t>>>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<std::uint8_t>(u >> (8 * i));
  (w.*raw)(std::span<const std::uint8_t>(bytes, sizeof(T)));
}

SK7TypePtr HandlerOf(const engine::rt::Type* type) { return type ? SK7TypeRegistry::Get(*type) : nullptr; }

void LogNoHandler(const engine::rt::Type* type) {
  engine::Debug::LogError((type ? type->FullName() : std::string("null")) +
                          std::string(texts::kCollectionNoHandlerAfter));
}

}  // namespace

SK7Writer::SK7Writer(SK7SettingsPtr settings) : settings_(std::move(settings)) {
  if (!settings_) throw engine::rt::ArgumentNullException("settings");
  stream_ = SK7Stream::Create(settings_, true);
}

SK7Writer::~SK7Writer() { Dispose(); }

std::unique_ptr<SK7Writer> SK7Writer::Create(SK7SettingsPtr settings) {
  return std::make_unique<SK7Writer>(std::move(settings));
}

std::unique_ptr<SK7Writer> SK7Writer::CreateFromPath(std::string_view path) {
  return Create(SK7Settings::CtorPath(path));
}

std::unique_ptr<SK7Writer> SK7Writer::CreateFromPathSettings(std::string_view path, const SK7Settings& settings) {
  return Create(settings.ClonePath(path));
}

std::unique_ptr<SK7Writer> SK7Writer::CreateMemory() const {
  auto memory = SK7Settings::CtorLocation(kLocationMemory);
  // Keeps nested writes plain: a handler that calls Write on the memory writer would otherwise
  // encrypt its part once before the whole block is encrypted.
  memory->Encrypt = false;
  // EncryptBytes takes the type from the memory writer's own settings but gets the password as an
  // argument, so only the type is copied.
  memory->EncryptionType = settings_->EncryptionType;
  // The encrypted data of a mesh follows the operation's mesh options, as the reader's
  // decrypted block does.
  memory->UnpackMeshFlags(std::span<const std::uint8_t>(settings_->PackMeshFlags()).subspan(1));
  return Create(memory);
}

// stream_ stays set after closing, so the destructor calls Close again after a Dispose by hand;
// Close has to accept that.
void SK7Writer::Dispose() {
  if (stream_) stream_->Close();
}

// --- primitives -------------------------------------------------------------------------

void SK7Writer::Put(const void* data, std::size_t size) {
  stream_->Inner().Write(static_cast<const std::uint8_t*>(data), size);
}

void SK7Writer::WriteRaw(std::span<const std::uint8_t> bytes) {
  if (!bytes.empty()) Put(bytes.data(), bytes.size());
}

void SK7Writer::WriteBool(bool v) { WriteByte(v ? 1 : 0); }
void SK7Writer::WriteByte(std::uint8_t v) { Put(&v, 1); }
void SK7Writer::WriteSByte(std::int8_t v) { WriteByte(static_cast<std::uint8_t>(v)); }
void SK7Writer::WriteInt16(std::int16_t v) { PutLittleEndian(*this, v, &SK7Writer::WriteRaw); }
void SK7Writer::WriteUInt16(std::uint16_t v) { PutLittleEndian(*this, v, &SK7Writer::WriteRaw); }
void SK7Writer::WriteInt32(std::int32_t v) { PutLittleEndian(*this, v, &SK7Writer::WriteRaw); }
void SK7Writer::WriteUInt32(std::uint32_t v) { PutLittleEndian(*this, v, &SK7Writer::WriteRaw); }
void SK7Writer::WriteInt64(std::int64_t v) { PutLittleEndian(*this, v, &SK7Writer::WriteRaw); }
void SK7Writer::WriteUInt64(std::uint64_t v) { PutLittleEndian(*this, v, &SK7Writer::WriteRaw); }
void SK7Writer::WriteFloat(float v) { PutLittleEndian(*this, v, &SK7Writer::WriteRaw); }
void SK7Writer::WriteDouble(double v) { PutLittleEndian(*this, v, &SK7Writer::WriteRaw); }

// Each code unit is encoded alone, so a surrogate pair written with two calls becomes two
// replacement characters.
void SK7Writer::WriteChar(char16_t v) {
  // A lone surrogate has no UTF-8 form: the encoder writes the replacement character.
  std::uint32_t c = v;
  if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
  std::uint8_t bytes[3];
  std::size_t n;
  if (c < 0x80) {
    bytes[0] = static_cast<std::uint8_t>(c);
    n = 1;
  } else if (c < 0x800) {
    // U+00E9 comes here: 0xE9 >> 6 is 3, giving C3, and the low six bits give A9.
    bytes[0] = static_cast<std::uint8_t>(0xC0 | (c >> 6));
    bytes[1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    n = 2;
  } else {
    // U+20AC comes here and becomes E2 82 AC.
    bytes[0] = static_cast<std::uint8_t>(0xE0 | (c >> 12));
    bytes[1] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
    bytes[2] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    n = 3;
  }
  Put(bytes, n);
}

// The length prefix holds seven bits per byte, lowest group first, with the top bit set while more
// follow: 300 becomes AC 02. Five bytes are enough for a 32-bit count.
void SK7Writer::WriteString(std::string_view v) {
  auto n = static_cast<std::uint32_t>(v.size());
  std::uint8_t prefix[5];
  std::size_t count = 0;
  while (n >= 0x80) {
    prefix[count++] = static_cast<std::uint8_t>(n | 0x80);
    n >>= 7;
  }
  prefix[count++] = static_cast<std::uint8_t>(n);
  Put(prefix, count);
  Put(v.data(), v.size());
}

// --- framing ----------------------------------------------------------------------------

bool SK7Writer::WriteHeader(const std::string& tag, SK7Shape code, const SK7Type* valueHandler,
                            const SK7Type* keyHandler) {
  // Checked before the first byte goes out, so a false result leaves the stream unchanged; the
  // caller must then skip the data, the terminator and PatchLength.
  if (!valueHandler) {
    engine::Debug::LogError(texts::kHeaderNoHandler);
    return false;
  }
  WriteByte(kRecordMarker);
  WriteString(tag);
  // Remembered for PatchLength. There is one such field per writer, so a record must be patched
  // before the next header is written.
  lengthPosition_ = stream_->GetPosition();
  WriteInt32(0);
  if (settings_->Encrypt) WriteByte(settings_->EncryptionType != 0 ? kScramblerMarker : kCipherMarker);
  // A single value has no code byte, so its type-hash marker directly follows the length or the
  // encryption marker.
  if (code != SK7Shape::Single) WriteByte(static_cast<std::uint8_t>(code));
  WriteByte(kTypeHashMarker);
  WriteInt32(valueHandler->typeHash());
  if (keyHandler) WriteInt32(keyHandler->typeHash());
  return true;
}

// Neither this nor WriteHeader adds the tag to writtenTags_. Code that frames a record by hand
// must call MarkTagWritten, or a merging Store also keeps the earlier record of that tag.
bool SK7Writer::WriteHeaderSettingsTag(SK7Shape code, const SK7Type* valueHandler, const SK7Type* keyHandler) {
  return WriteHeader(settings_->GetTag(), code, valueHandler, keyHandler);
}

void SK7Writer::WriteTerminator() { WriteByte(kTerminator); }

// Call it after WriteTerminator, because the length includes the terminator. With tag "a" at the
// start of an unencrypted stream, the length field is at 3; marker, hash, four data bytes and
// terminator end at 17, so 17 - 3 - 4 = 10 is written.
void SK7Writer::PatchLength() {
  const std::int64_t end = stream_->GetPosition();
  stream_->SetPosition(lengthPosition_);
  WriteInt32(static_cast<std::int32_t>(end - lengthPosition_ - 4));
  // Back to the end, or the next write would overwrite the data after the length field.
  stream_->SetPosition(end);
  lengthPosition_ = 0;
}

// The caller holds the position, so blocks can nest, unlike the record length kept in
// lengthPosition_.
std::int32_t SK7Writer::BeginBlock() {
  const auto position = static_cast<std::int32_t>(stream_->GetPosition());
  WriteInt32(1);
  return position;
}

void SK7Writer::EndBlock(std::int32_t position) {
  // A block begun at 20 with 8 bytes of data ends at 32 and gets the length 12.
  const std::int64_t end = stream_->GetPosition();
  stream_->SetPosition(position);
  WriteInt32(static_cast<std::int32_t>(end - position));
  stream_->SetPosition(end);
}

// --- records ----------------------------------------------------------------------------

bool SK7Writer::WriteRecord(const Box& value, const std::string& tag) {
  if (value.IsNone()) throw engine::rt::NullReferenceException("Object reference not set to an instance of an object");
  return WriteRecordWithHandler(value, tag, HandlerOf(value.GetType()));
}

bool SK7Writer::WriteRecordWithHandler(const Box& value, const std::string& tag, const SK7TypePtr& handler) {
  // Marked before the header can fail, so the earlier record of this tag is left out of a merge
  // even when no new one was written.
  writtenTags_.insert(tag);
  if (!WriteHeader(tag, SK7Shape::Single, handler.get(), nullptr)) return false;
  WriteWithHandler(value, handler);
  WriteTerminator();
  PatchLength();
  return true;
}

bool SK7Writer::WriteRecord(const SK7Collection& collection, const std::string& tag) {
  SK7TypePtr handler = HandlerOf(collection.elementType);
  SK7TypePtr keyHandler;
  // Only names the type in the log; the call goes on, and WriteHeader refuses the missing handler.
  if (!handler) LogNoHandler(collection.elementType);
  if (collection.shape == SK7Shape::Dictionary) {
    keyHandler = HandlerOf(collection.keyType);
    if (!keyHandler) {
      LogNoHandler(collection.keyType);
      // A dictionary header without its key hash could not be read back: nothing of it
      // is written.
      writtenTags_.insert(tag);
      engine::Debug::LogError(texts::kHeaderNoHandler);
      return false;
    }
  }
  return WriteRecordWithHandlers(collection, tag, handler, keyHandler);
}

// For a dictionary the caller must supply keyHandler: WriteHeader accepts a null one and just
// omits the key hash.
bool SK7Writer::WriteRecordWithHandlers(const SK7Collection& collection, const std::string& tag,
                                        const SK7TypePtr& handler, const SK7TypePtr& keyHandler) {
  writtenTags_.insert(tag);
  if (!WriteHeader(tag, collection.shape, handler.get(), keyHandler.get())) return false;
  WriteWithHandler(collection, handler, keyHandler);
  WriteTerminator();
  PatchLength();
  return true;
}

void SK7Writer::WriteWithHandler(const Box& value, const SK7TypePtr& handler) {
  if (settings_->Encrypt) {
    // The lambda must write to plain, the memory writer; writing to this one would put unencrypted
    // data into the record.
    WriteEncrypted([&](SK7Writer& plain) { plain.WriteData(value, handler); });
    return;
  }
  WriteData(value, handler);
}

void SK7Writer::WriteWithHandler(const SK7Collection& collection, const SK7TypePtr& handler,
                                 const SK7TypePtr& keyHandler) {
  if (settings_->Encrypt) {
    WriteEncrypted([&](SK7Writer& plain) { plain.WriteCollectionData(collection, handler, keyHandler); });
    return;
  }
  WriteCollectionData(collection, handler, keyHandler);
}

void SK7Writer::Write(const Box& value) { WriteWithHandler(value, HandlerOf(value.GetType())); }

void SK7Writer::WriteLengthPrefixed(const Box& value) {
  const std::int32_t block = BeginBlock();
  Write(value);
  EndBlock(block);
}

// Without a handler nothing is written for the value, and the caller is not told except through
// the log.
void SK7Writer::WriteData(const Box& value, const SK7TypePtr& handler) {
  if (!handler) {
    const engine::rt::Type* type = value.GetType();
    engine::Debug::LogError(std::string(texts::kWriteNoHandlerBefore) + (type ? type->FullName() : "null") +
                            std::string(texts::kWriteNoHandlerAfter));
    return;
  }
  handler->Write(value, *this);
}

void SK7Writer::WriteCollectionData(const SK7Collection& c, const SK7TypePtr& handler, const SK7TypePtr& keyHandler) {
  switch (c.shape) {
    case SK7Shape::Single:
      throw engine::rt::ArgumentException("a single value is not a collection");
    case SK7Shape::Array:
      // One dimension is stored as a plain item count. More are stored as the rank and each upper
      // bound, so a 2 by 3 array writes 2, 1, 2 and then its six items.
      if (c.Rank() <= 1) {
        WriteInt32(static_cast<std::int32_t>(c.items.size()));
      } else {
        WriteInt32(c.Rank());
        for (std::int32_t length : c.lengths) WriteInt32(length - 1);
      }
      for (const Box& item : c.items) WriteData(item, handler);
      return;
    case SK7Shape::Dictionary:
      WriteByte(0);
      WriteByte(0);
      WriteInt32(static_cast<std::int32_t>(c.items.size()));
      for (std::size_t i = 0; i < c.items.size(); ++i) {
        // Guards against keys being shorter than items: a missing key is passed to its handler as
        // an empty Box.
        WriteData(i < c.keys.size() ? c.keys[i] : Box(), keyHandler);
        WriteData(c.items[i], handler);
      }
      return;
    case SK7Shape::List:
    case SK7Shape::HashSet:
    case SK7Shape::Queue:
    case SK7Shape::Stack:
      WriteByte(0);
      WriteInt32(static_cast<std::int32_t>(c.items.size()));
      for (const Box& item : c.items) WriteData(item, handler);
      return;
  }
}

// Unlike WriteCollectionData, this writes the rank for one dimension too: five items give 1, 4 and
// then the items, and an empty array gives 1, -1. Without lengths, the item count serves as the
// only dimension.
void SK7Writer::WriteAnyArray(const SK7Collection& array, const SK7TypePtr& handler) {
  auto write = [&](SK7Writer& w) {
    const std::vector<std::int32_t> lengths =
        array.lengths.empty() ? std::vector<std::int32_t>{static_cast<std::int32_t>(array.items.size())} : array.lengths;
    w.WriteInt32(static_cast<std::int32_t>(lengths.size()));
    for (std::int32_t length : lengths) w.WriteInt32(length - 1);
    for (const Box& item : array.items) w.WriteData(item, handler);
  };
  if (settings_->Encrypt)
    WriteEncrypted(write);
  else
    write(*this);
}

// Writes the same layout as a list, whatever shape the collection carries.
void SK7Writer::WriteAnyCollection(const SK7Collection& collection, const SK7TypePtr& handler) {
  auto write = [&](SK7Writer& w) {
    w.WriteByte(0);
    w.WriteInt32(static_cast<std::int32_t>(collection.items.size()));
    for (const Box& item : collection.items) w.WriteData(item, handler);
  };
  if (settings_->Encrypt)
    WriteEncrypted(write);
  else
    write(*this);
}

void SK7Writer::WriteAnyDictionary(const SK7Collection& dictionary, const SK7TypePtr& keyHandler,
                                   const SK7TypePtr& valueHandler) {
  // The copy lets the shape be forced to Dictionary, which selects the key and value layout,
  // without changing the caller's object. Mind the handler order: this method takes the key
  // handler first, WriteCollectionData the value handler.
  SK7Collection c = dictionary;
  c.shape = SK7Shape::Dictionary;
  if (settings_->Encrypt)
    WriteEncrypted([&](SK7Writer& w) { w.WriteCollectionData(c, valueHandler, keyHandler); });
  else
    WriteCollectionData(c, valueHandler, keyHandler);
}

void SK7Writer::WriteEncrypted(const std::function<void(SK7Writer&)>& writeData) {
  auto memory = CreateMemory();
  writeData(*memory);
  const std::vector<std::uint8_t> block = memory->EncryptBytes(settings_->EncryptionPassword);
  // This is the size after encryption, not that of the plain data.
  WriteInt32(static_cast<std::int32_t>(block.size()));
  WriteRaw(block);
}

// Encrypts everything the stream holds, so it belongs on a writer from CreateMemory that contains
// only one block.
std::vector<std::uint8_t> SK7Writer::EncryptBytes(const std::string& password) {
  const std::vector<std::uint8_t> plain = stream_->ReadAll();
  return SK7EncryptBlock(plain, password, settings_->EncryptionType);
}

// --- store ------------------------------------------------------------------------------

bool SK7Writer::RenameTag(const std::string& oldTag, const std::string& newTag) {
  SK7Reader reader(settings_);
  return reader.RenameTag(oldTag, newTag, *this);
}

bool SK7Writer::MergeEarlierRecords() {
  SK7Reader reader(settings_);
  return reader.CopyRecordsExcept(writtenTags_, *this);
}

void SK7Writer::Store(bool merge) {
  // Merging appends to this writer's stream, so it has to come before the commit, and every new
  // tag must be marked by then.
  if (merge && stream_->HoldsData()) MergeEarlierRecords();
  stream_->Store();
}

}  // namespace ludomat::savekit
