/*
 * Turns the bytes of a store back into values, collections and tag lists, and passes whole records
 * on to a writer. NextRecord and ScanToTag set current_ and leave the stream at a record's header;
 * ReadHeader then consumes the encryption, shape and type bytes, and the data forms go on from
 * there, so these steps must run in that order. current_ holds the offsets of the record in hand,
 * and scanning goes by it rather than by the stream position. Encrypted data is decrypted into
 * memory as one block and read by a second reader whose settings have encryption off. The copy
 * functions move raw bytes and do not decode them.
 */
#include "savekit/SK7Reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "engine/player/Debug.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "savekit/SK7Cipher.h"
#include "savekit/SK7Data.h"
#include "savekit/SK7Writer.h"
#include "savekit/SaveKitTexts.h"

namespace ludomat::savekit {

using engine::rt::Box;

namespace {

// Value types give their default value; reference types and a null type give an empty Box.
Box ZeroOf(const engine::rt::Type* type) {
  return type && type->IsValueType() ? Box::DefaultValue(*type) : Box();
}

const engine::rt::Type* ObjectType() { return engine::rt::TypeRegistry::Instance().Core().Object; }

[[noreturn]] void Overflow() { throw engine::rt::OverflowException("Arithmetic operation resulted in an overflow."); }

// The kit's default chunk size of the chunked copies.
std::size_t ChunkSize() { return static_cast<std::size_t>(std::max(SK7Platform::Defaults().BufferSize, 1)); }

}  // namespace

// The index is looked up by the full path of the store. It may be null, and ScanToTag then walks
// the records.
SK7Reader::SK7Reader(SK7SettingsPtr settings) : settings_(std::move(settings)) {
  if (!settings_) throw engine::rt::ArgumentNullException("settings");
  stream_ = SK7Stream::Create(settings_, false);
  index_ = SK7TagIndexCache::Get(settings_->Path.FullPath);
  current_ = SK7RecordEntry{};
}

// Null settings are replaced by memory-location settings, so settings_ is set after either
// constructor. index_ stays null, which makes ScanToTag search record by record.
SK7Reader::SK7Reader(std::vector<std::uint8_t> bytes, SK7SettingsPtr settings) : settings_(std::move(settings)) {
  if (!settings_) settings_ = SK7Settings::CtorLocation(kLocationMemory);
  stream_ = SK7Stream::CreateMemory(std::move(bytes));
}

SK7Reader::~SK7Reader() { Dispose(); }

std::unique_ptr<SK7Reader> SK7Reader::Create(SK7SettingsPtr settings) {
  return std::make_unique<SK7Reader>(std::move(settings));
}

std::unique_ptr<SK7Reader> SK7Reader::CreateFromBytes(std::vector<std::uint8_t> bytes, SK7SettingsPtr settings) {
  return std::make_unique<SK7Reader>(std::move(bytes), std::move(settings));
}

std::unique_ptr<SK7Reader> SK7Reader::CreateFromPath(std::string_view path) {
  return Create(SK7Settings::CtorPath(path));
}

std::unique_ptr<SK7Reader> SK7Reader::CreateFromPathSettings(std::string_view path, const SK7Settings& settings) {
  return Create(settings.ClonePath(path));
}

// stream_ is kept after closing, so an explicit Dispose is followed by a second Close from the
// destructor.
void SK7Reader::Dispose() {
  if (stream_) stream_->Close();
}

// --- primitives -------------------------------------------------------------------------

void SK7Reader::Take(void* data, std::size_t size) {
  // A size of 0 returns before the stream is touched, so the null data() of an empty vector is
  // fine here.
  if (size == 0) return;
  // All or nothing: a short read throws, so a caller does not go on with a half-filled value.
  // ReadBytes is the form that accepts fewer bytes.
  if (stream_->Inner().Read(static_cast<std::uint8_t*>(data), size) != size) throw EndOfStreamException();
}

namespace {
// Builds the number by shifts, so the result does not depend on the byte order of the machine. The
// bytes 34 12 (hex) give 0x12 << 8 | 0x34 = 0x1234.
template <class U>
U LittleEndian(const std::uint8_t* bytes) {
  U u = 0;
  for (std::size_t i = 0; i < sizeof(U); ++i) u |= static_cast<U>(bytes[i]) << (8 * i);
  return u;
}
}  // namespace

// The bytes are gathered in the unsigned type U and then reinterpreted as T, which keeps sign bits
// and float bit patterns exactly. bit_cast compiles only when T and U have the same size, so a
// wrong pair in the list below is a build error.
#define LUDOMAT_SK7_READ(Name, T, U)            \
  T SK7Reader::Name() {                         \
    std::uint8_t bytes[sizeof(T)];              \
    Take(bytes, sizeof(T));                     \
    return std::bit_cast<T>(LittleEndian<U>(bytes)); \
  }
LUDOMAT_SK7_READ(ReadInt16, std::int16_t, std::uint16_t)
LUDOMAT_SK7_READ(ReadUInt16, std::uint16_t, std::uint16_t)
LUDOMAT_SK7_READ(ReadInt32, std::int32_t, std::uint32_t)
LUDOMAT_SK7_READ(ReadUInt32, std::uint32_t, std::uint32_t)
LUDOMAT_SK7_READ(ReadInt64, std::int64_t, std::uint64_t)
LUDOMAT_SK7_READ(ReadUInt64, std::uint64_t, std::uint64_t)
LUDOMAT_SK7_READ(ReadFloat, float, std::uint32_t)
LUDOMAT_SK7_READ(ReadDouble, double, std::uint64_t)
#undef LUDOMAT_SK7_READ

std::uint8_t SK7Reader::ReadByte() {
  std::uint8_t b;
  Take(&b, 1);
  return b;
}

bool SK7Reader::ReadBool() { return ReadByte() != 0; }
std::int8_t SK7Reader::ReadSByte() { return static_cast<std::int8_t>(ReadByte()); }

// Decodes one UTF-8 character: the first byte tells how many continuation bytes follow, and each
// of those adds six bits. The bytes E2 82 AC give 0x2, then 0x82, then 0x20AC.
char16_t SK7Reader::ReadChar() {
  const std::uint8_t first = ReadByte();
  if (first < 0x80) return first;
  std::size_t more;
  std::uint32_t c;
  if ((first & 0xE0) == 0xC0) {
    more = 1;
    c = first & 0x1Fu;
  } else if ((first & 0xF0) == 0xE0) {
    more = 2;
    c = first & 0x0Fu;
  } else if ((first & 0xF8) == 0xF0) {
    // Such a character cannot be returned as one code unit, but its three continuation bytes are
    // still read, so that the next read starts behind the character.
    more = 3;
    c = first & 0x07u;
  } else {
    // A continuation byte in first place, or F8 and above, is replaced after consuming that one
    // byte.
    return u'\uFFFD';
  }
  for (std::size_t i = 0; i < more; ++i) {
    const std::uint8_t b = ReadByte();
    if ((b & 0xC0) != 0x80) return u'\uFFFD';
    c = (c << 6) | (b & 0x3Fu);
  }
  // One code unit only: a character beyond the basic plane does not fit.
  return c <= 0xFFFF ? static_cast<char16_t>(c) : u'\uFFFD';
}

// The text is stored as its length in bytes, seven bits per byte with the low group first, then
// the bytes themselves. The length bytes AC 02 give 0x2C + (2 << 7) = 300. The bytes are returned
// as stored, with no check of their encoding.
std::string SK7Reader::ReadString() {
  std::uint32_t length = 0;
  for (int shift = 0;; shift += 7) {
    // Five length bytes use the shifts 0 to 28; a fifth byte that still has its top bit set brings
    // the shift to 35 and ends here instead of looping on.
    if (shift == 35) throw engine::rt::FormatException("Too many bytes in what should have been a 7 bit encoded Int32.");
    const std::uint8_t b = ReadByte();
    length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) break;
  }
  if (length > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
    throw engine::rt::IOException("Stowkeep: a text length in the store is negative");
  if (static_cast<std::int64_t>(length) > stream_->Inner().Remaining()) throw EndOfStreamException();
  std::string text(length, '\0');
  Take(text.data(), length);
  return text;
}

// The size is cut to what remains before the vector is allocated, so a large n costs nothing on a
// short stream. A caller that needs exactly n bytes must check the size of the result.
std::vector<std::uint8_t> SK7Reader::ReadBytes(std::int32_t n) {
  if (n < 0) throw engine::rt::ArgumentOutOfRangeException("count");
  const std::int64_t left = std::max<std::int64_t>(stream_->Inner().Remaining(), 0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::int64_t>(n, left)));
  const std::size_t got = bytes.empty() ? 0 : stream_->Inner().Read(bytes.data(), bytes.size());
  // Read may deliver less than was asked for; the tail it did not fill is dropped.
  bytes.resize(got);
  return bytes;
}

std::int32_t SK7Reader::ReadCount() {
  const std::int32_t n = ReadInt32();
  // Remaining is taken after the four count bytes have been consumed, so it covers only what can
  // hold the counted things.
  if (n < 0 || n > stream_->Inner().Remaining()) throw SK7Exception(std::string(texts::kNegativeCount));
  return n;
}

std::int32_t SK7Reader::ReadCountOf(std::size_t elementSize) {
  const std::int32_t n = ReadInt32();
  // The product is formed in 64 bits, since a large 32-bit count times the element size could wrap
  // round and pass the test. A count of 1000 with 12-byte elements needs 12000 bytes left.
  if (n < 0 || static_cast<std::int64_t>(n) * static_cast<std::int64_t>(elementSize) > stream_->Inner().Remaining())
    throw SK7Exception(std::string(texts::kNegativeCount));
  return n;
}

// --- scanning ---------------------------------------------------------------------------

void SK7Reader::Rewind() {
  // Both lines are needed: NextRecord starts from current_.NextStart, so moving the stream alone
  // would not restart the scan.
  stream_->SetPosition(0);
  current_ = SK7RecordEntry::Empty();
}

// A record is a marker byte, the tag, an int32 length, then that many bytes of header and data.
// With the tag "hp" and length 9 at offset 0, the front part takes 1 + 3 + 4 = 8 bytes, so
// HeaderStart is 8 and NextStart 17. The jump to NextStart makes it irrelevant how far a caller
// read into the previous record.
bool SK7Reader::NextRecord() {
  const std::int64_t length = stream_->Length();
  if (current_.NextStart >= length) return false;
  stream_->SetPosition(current_.NextStart);
  const std::int64_t start = current_.NextStart;
  const std::uint8_t b = ReadByte();
  // A zero byte where a marker would stand ends the list of records. As with the end of the
  // stream, current_ then keeps the last record read.
  if (b == 0) return false;
  if (b != kRecordMarker) throw SK7Exception();
  std::string tag = ReadString();
  const std::int32_t l = ReadInt32();
  // A negative length would step back to a record already visited.
  if (l < 0) throw SK7Exception();
  const std::int64_t header = stream_->GetPosition();
  // NextStart comes from the stored length and may lie behind the end of a cut store. The next
  // call then returns false, and CopyCurrentRecord limits its range.
  current_ = SK7RecordEntry{std::move(tag), start, header, header + l, false};
  return true;
}

// On success the stream stands at the record's header and current_ describes the record, whether
// the index or the scan found it. The scan starts at the beginning and stops at the first record
// with the tag. After a failure current_ no longer tells anything about the tag.
bool SK7Reader::ScanToTag(const std::string& tag) {
  if (stream_->Length() < 1) return false;
  if (index_) {
    const SK7RecordEntry entry = index_->TryGet(tag);
    // An entry that does not fit this content is not used: the scan decides.
    if (!entry.IsEmpty && entry.RecordStart >= 0 && entry.RecordStart < entry.HeaderStart &&
        entry.HeaderStart <= stream_->Length() && entry.NextStart >= entry.HeaderStart) {
      current_ = entry;
      current_.IsEmpty = false;
      stream_->SetPosition(entry.HeaderStart);
      return true;
    }
  }
  Rewind();
  while (NextRecord())
    if (current_.tag == tag) return true;
  return false;
}

// The rewind gives up the place that was found, so reading the record after this needs another
// ScanToTag.
bool SK7Reader::TagExists(const std::string& tag) {
  const bool found = ScanToTag(tag);
  Rewind();
  return found;
}

// Moves the stream only and leaves current_ alone. A loop over NextRecord does not need it,
// because NextRecord positions the stream itself.
void SK7Reader::SkipRecord() { stream_->SetPosition(current_.NextStart); }

// Lists from current_ onward without rewinding, so the reader must be at its start for a full
// list. A tag that occurs twice is listed twice.
std::vector<std::string> SK7Reader::GetTags() {
  std::vector<std::string> tags;
  if (stream_->Length() > 0)
    while (NextRecord()) tags.push_back(current_.tag);
  return tags;
}

void SK7Reader::BuildTagIndex() {
  // The new index takes the place of the old one before the length is tested, so an empty store
  // ends up with an empty index rather than stale entries.
  index_ = SK7TagIndexCache::Create(settings_->Path.FullPath);
  if (stream_->Length() <= 0) return;
  Rewind();
  // The first record of a tag is the one a lookup finds.
  while (NextRecord())
    if (index_->TryGet(current_.tag).IsEmpty)
      index_->Set(current_.tag, current_.RecordStart, current_.HeaderStart, current_.NextStart, false);
}

// --- header -----------------------------------------------------------------------------

SK7Header SK7Reader::ReadHeader() {
  // Reads bytes until the value type is known: markers for encryption and shape only fill in the
  // result and loop on, a type ends the header. A type is either a marker with an int32 hash or a
  // single code up to 80. The stream is left at the first byte of the data.
  SK7Header header;
  header.settings = SK7Settings::Create();
  header.settings->Encrypt = false;
  bool legacyValue = false;
  // Turns a one-byte type code into the hash of its registered handler, so that callers compare
  // hashes for both forms of header. An unregistered code throws, because the data could not be
  // interpreted.
  auto legacyHash = [](std::uint8_t code) {
    const SK7TypePtr handler = SK7TypeRegistry::GetByCode(code);
    if (!handler) throw SK7Exception(std::string(texts::kUnknownLegacyCode) + std::to_string(code));
    return handler->typeHash();
  };
  while (true) {
    const std::uint8_t b = ReadByte();
    if (b == kTerminator) continue;
    if (b == kScramblerMarker || b == kCipherMarker) {
      header.settings->Encrypt = true;
      header.settings->EncryptionType = b == kScramblerMarker ? 1 : 0;
      continue;
    }
    const bool dictionary = header.CollectionCode == static_cast<std::uint8_t>(SK7Shape::Dictionary);
    if (b == kTypeHashMarker || b <= 80) {
      const std::int32_t h = b == kTypeHashMarker ? ReadInt32() : legacyHash(b);
      // With one-byte codes a dictionary gives its value type first and its key type second. After
      // the dictionary byte, the codes 5 and 7 make 5 the value and 7 the key.
      if (dictionary && legacyValue) {
        header.KeyTypeHash = h;
      } else {
        header.ValueTypeHash = h;
        header.KeyTypeHash = 0;
      }
      return header;
    }
    // This test has to stay ahead of the general range of shape codes below, because a dictionary
    // has two types to read and the other shapes have one.
    if (b == static_cast<std::uint8_t>(SK7Shape::Dictionary)) {
      header.CollectionCode = b;
      const std::uint8_t c = ReadByte();
      // In the hash form one marker covers both numbers, the value hash and then the key hash, so
      // the header is complete here.
      if (c == kTypeHashMarker) {
        header.ValueTypeHash = ReadInt32();
        header.KeyTypeHash = ReadInt32();
        return header;
      }
      if (c > 80) throw SK7Exception();
      header.ValueTypeHash = legacyHash(c);
      legacyValue = true;
      continue;
    }
    if (b >= 81 && b <= 100) {
      header.CollectionCode = b;
      continue;
    }
    throw SK7Exception();
  }
}

// Only a missing tag stops the read. A wrong shape, a wrong type or a null handler is logged and
// the result is still true, so the caller goes on to read with the handlers it asked for.
bool SK7Reader::CheckHeader(SK7Shape expected, const SK7Type* valueHandler, const SK7Type* keyHandler,
                            const std::string& tag) {
  if (!ScanToTag(tag)) {
    engine::Debug::LogError(texts::kTagMissing);
    return false;
  }
  const SK7Header header = ReadHeader();
  if (!valueHandler) engine::Debug::LogError(texts::kReadHandlerMissing);
  if (header.CollectionCode != static_cast<std::uint8_t>(expected))
    engine::Debug::LogError(expected == SK7Shape::Single ? texts::kSingleExpected : texts::kCollectionExpected);
  if (keyHandler && header.KeyTypeHash != keyHandler->typeHash()) engine::Debug::LogError(texts::kKeyTypeDiffers);
  if (valueHandler && header.ValueTypeHash != valueHandler->typeHash())
    engine::Debug::LogError(texts::kValueTypeDiffers);
  // The data forms look at settings_, not at the header, so the record's marker has to be carried
  // over before they run. The flag is only turned on here, and the settings object is shared with
  // whoever else holds it.
  if (header.settings->Encrypt) settings_->Encrypt = true;
  return true;
}

// --- data forms -------------------------------------------------------------------------

Box SK7Reader::ReadData(const SK7TypePtr& handler, const engine::rt::Type* type) {
  // Without a handler no byte is consumed, since the size of the value is unknown. Inside a
  // collection this logs once per element.
  if (!handler) {
    engine::Debug::LogError(std::string(texts::kReadNoHandlerBefore) + (type ? type->FullName() : "System.Object") +
                            std::string(texts::kReadNoHandlerAfter));
    return ZeroOf(type);
  }
  return handler->Read(*this);
}

Box SK7Reader::Read(const SK7TypePtr& handler, const engine::rt::Type* type) {
  if (settings_->Encrypt) return OpenDecrypted()->ReadData(handler, type);
  return ReadData(handler, type);
}

void SK7Reader::ReadInto(const SK7TypePtr& handler, const Box& target, const engine::rt::Type* type) {
  if (settings_->Encrypt) {
    // The inner reader has encryption off, so this call goes one level deep and then takes the
    // plain path below.
    auto plain = OpenDecrypted();
    plain->ReadInto(handler, target, type);
    return;
  }
  if (!handler) {
    engine::Debug::LogError(std::string(texts::kReadNoHandlerBefore) + (type ? type->FullName() : "System.Object") +
                            std::string(texts::kReadNoHandlerAfter));
    return;
  }
  handler->ReadIntoComponent(*this, target);
}

std::int32_t SK7Reader::ReadUpperBoundLength() {
  // The store holds the highest index, not the length: 4 means five elements and -1 means none.
  // The largest int32 is refused because adding 1 would overflow.
  const std::int32_t bound = ReadInt32();
  if (bound < -1 || bound == std::numeric_limits<std::int32_t>::max()) Overflow();
  return bound + 1;
}

// Reads a collection from data that is already plain; ReadCollectionData decides about decryption.
// A rank 1 array starts with its element count, a higher rank with the rank and one upper bound
// per dimension. A dictionary has two bytes before its count and the remaining shapes have one.
SK7Collection SK7Reader::ReadPlainCollection(SK7Shape shape, std::int32_t rank, const SK7TypePtr& handler,
                                             const SK7TypePtr& keyHandler) {
  SK7Collection c;
  c.shape = shape;
  c.elementType = handler ? &handler->handledType() : ObjectType();
  c.keyType = keyHandler ? &keyHandler->handledType() : nullptr;
  const std::int64_t before = stream_->Inner().Remaining();
  auto checkCount = [&](std::int64_t n) {
    // Each element takes at least one byte of the store.
    if (n > stream_->Inner().Remaining() || n > before) throw SK7Exception(std::string(texts::kNegativeCount));
  };
  switch (shape) {
    case SK7Shape::Single: throw engine::rt::ArgumentException("a single value is not a collection");
    case SK7Shape::Array: {
      if (rank <= 1) {
        const std::int32_t n = ReadInt32();
        if (n < 0) Overflow();
        checkCount(n);
        c.lengths = {n};
      } else {
        const std::int32_t stored = ReadInt32();
        // A differing rank is only logged; the loop reads as many bounds as the caller's rank asks
        // for.
        if (stored != rank) engine::Debug::LogError(std::string(texts::kRankError) + std::to_string(stored));
        std::int64_t total = 1;
        for (std::int32_t d = 0; d < rank; ++d) {
          const std::int32_t length = ReadUpperBoundLength();
          c.lengths.push_back(length);
          total *= length;
          // Tested after each dimension, so both factors of the next product fit in 31 bits and
          // the 64-bit total cannot overflow.
          if (total > std::numeric_limits<std::int32_t>::max()) Overflow();
        }
        checkCount(total);
      }
      std::int64_t total = 1;
      for (std::int32_t length : c.lengths) total *= length;
      // The elements go into one flat list in stored order, with the dimensions kept apart in
      // lengths: a 2 by 3 array has 6 items. Reserving is left until the counts have been checked.
      c.items.reserve(static_cast<std::size_t>(total));
      for (std::int64_t i = 0; i < total; ++i) c.items.push_back(ReadData(handler, c.elementType));
      return c;
    }
    case SK7Shape::Dictionary: {
      ReadByte();
      ReadByte();
      const std::int32_t n = ReadInt32();
      // A negative count is treated as an empty collection here, since the loop does not run; for
      // an array it raises an overflow instead.
      checkCount(std::max(n, 0));
      for (std::int32_t i = 0; i < n; ++i) {
        // Each key is stored directly before its value, so keys[i] belongs to items[i].
        c.keys.push_back(ReadData(keyHandler, c.keyType));
        c.items.push_back(ReadData(handler, c.elementType));
      }
      return c;
    }
    case SK7Shape::List:
    case SK7Shape::HashSet:
    case SK7Shape::Queue:
    case SK7Shape::Stack: {
      // These four shapes share one layout. The items keep their stored order, for a stack too, so
      // any reversal is up to the code that builds the container.
      ReadByte();
      const std::int32_t n = ReadInt32();
      checkCount(std::max(n, 0));
      for (std::int32_t i = 0; i < n; ++i) c.items.push_back(ReadData(handler, c.elementType));
      return c;
    }
  }
  return c;
}

SK7Collection SK7Reader::ReadCollectionData(SK7Shape shape, std::int32_t rank, const SK7TypePtr& handler,
                                            const SK7TypePtr& keyHandler) {
  if (settings_->Encrypt) return OpenDecrypted()->ReadPlainCollection(shape, rank, handler, keyHandler);
  return ReadPlainCollection(shape, rank, handler, keyHandler);
}

// Fills objects that already exist rather than making new ones. The stored count decides how many
// are touched: items behind it stay as they are, and a count below 1 changes nothing.
void SK7Reader::ReadCollectionInto(SK7Shape shape, std::vector<Box>& items, const SK7TypePtr& handler) {
  if (settings_->Encrypt) {
    auto plain = OpenDecrypted();
    plain->ReadCollectionInto(shape, items, handler);
    return;
  }
  if (shape == SK7Shape::List) ReadByte();
  const std::int32_t n = ReadInt32();
  if (n < 1) return;
  for (std::int32_t i = 0; i < n; ++i) {
    // Checked per element, so when three are stored and two exist, both are filled before the
    // exception is thrown.
    if (static_cast<std::size_t>(i) >= items.size())
      throw engine::rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
    ReadInto(handler, items[static_cast<std::size_t>(i)], handler ? &handler->handledType() : nullptr);
  }
}

Box SK7Reader::ReadLengthPrefixed(const engine::rt::Type& type) {
  // Taken before the length is read, because the length counts its own four bytes: a block at 100
  // with length 24 ends at 124.
  const std::int64_t start = stream_->GetPosition();
  const std::int32_t length = ReadInt32();
  try {
    return Read(SK7TypeRegistry::Get(type), &type);
  } catch (...) {
    // Whatever went wrong inside the block, the outer read can go on behind it. After a success
    // the stream stays where the handler left it.
    stream_->SetPosition(start + length);
    return ZeroOf(&type);
  }
}

// --- record forms -----------------------------------------------------------------------

Box SK7Reader::ReadRecord(const engine::rt::Type& type, const std::string& tag) {
  // A null handler is passed on rather than tested here: CheckHeader logs it and Read then returns
  // the zero value.
  const SK7TypePtr handler = SK7TypeRegistry::Get(type);
  if (!CheckHeader(SK7Shape::Single, handler.get(), nullptr, tag)) return ZeroOf(&type);
  return Read(handler, &type);
}

void SK7Reader::ReadRecordInto(const engine::rt::Type& type, const std::string& tag, const Box& target) {
  const SK7TypePtr handler = SK7TypeRegistry::Get(type);
  // With the tag missing, the target keeps the values it had.
  if (!CheckHeader(SK7Shape::Single, handler.get(), nullptr, tag)) return;
  ReadInto(handler, target, &type);
}

SK7Collection SK7Reader::ReadRecord(SK7Shape shape, std::int32_t rank, const engine::rt::Type& elementType,
                                    const engine::rt::Type* keyType, const std::string& tag, bool& found) {
  const SK7TypePtr handler = SK7TypeRegistry::Get(elementType);
  const SK7TypePtr keyHandler = keyType ? SK7TypeRegistry::Get(*keyType) : nullptr;
  found = CheckHeader(shape, handler.get(), keyHandler.get(), tag);
  if (!found) return {};
  return ReadCollectionData(shape, rank, handler, keyHandler);
}

// --- objects ----------------------------------------------------------------------------

SK7Collection SK7Reader::ReadCollectionObject(std::uint8_t code, const SK7TypePtr& handler,
                                              const SK7TypePtr& keyHandler) {
  // The rank is fixed at 1, so an array is read in its plain form with a single element count.
  SK7Collection c = ReadCollectionData(static_cast<SK7Shape>(code), 1, handler, keyHandler);
  // The record does not tell the elements' type: they are objects.
  c.elementType = ObjectType();
  if (code == static_cast<std::uint8_t>(SK7Shape::Dictionary)) c.keyType = ObjectType();
  return c;
}

Box SK7Reader::ReadRecordObject() {
  // The stream must stand at a record's header, as NextRecord and ScanToTag leave it.
  const SK7Header header = ReadHeader();
  const SK7TypePtr handler = SK7TypeRegistry::GetByHash(header.ValueTypeHash);
  std::unique_ptr<SK7Reader> plain;
  SK7Reader* from = this;
  // The record's marker is honoured for this record alone and not copied to settings_, so within
  // ReadAll an encrypted record does not make the following plain one be decrypted.
  if (header.settings->Encrypt || settings_->Encrypt) {
    plain = OpenDecrypted();
    from = plain.get();
  }
  const std::uint8_t code = header.CollectionCode;
  if (code == static_cast<std::uint8_t>(SK7Shape::Single)) return from->ReadData(handler, nullptr);
  // Codes outside the collection shapes give an empty Box without reading the data.
  if (code < 81 || code > 86) return {};
  const SK7TypePtr keyHandler = code == static_cast<std::uint8_t>(SK7Shape::Dictionary)
                                    ? SK7TypeRegistry::GetByHash(header.KeyTypeHash)
                                    : nullptr;
  return Box(std::make_shared<SK7BoxedCollection>(from->ReadCollectionObject(code, handler, keyHandler)));
}

Box SK7Reader::ReadObject(const std::string& tag) {
  if (stream_->Length() < 1 || !ScanToTag(tag)) return {};
  return ReadRecordObject();
}

SK7Data SK7Reader::ReadAll() {
  SK7Data data;
  if (stream_->Length() < 1) return data;
  Rewind();
  // Handlers may stop short of a record's end or leave its data unread; NextRecord still finds the
  // next record by its offset.
  while (NextRecord()) {
    const std::string tag = current_.tag;
    data.Set(tag, ReadRecordObject());
  }
  return data;
}

void SK7Reader::ReadRecordInto(const Box& target) {
  const SK7Header header = ReadHeader();
  const SK7TypePtr handler = SK7TypeRegistry::GetByHash(header.ValueTypeHash);
  if (header.settings->Encrypt) settings_->Encrypt = true;
  // There is no declared type at this point, so a missing handler is reported under the name
  // System.Object.
  ReadInto(handler, target, nullptr);
}

// A missing tag leaves the target untouched and, unlike the typed form, logs nothing.
void SK7Reader::ReadInto(const std::string& tag, const Box& target) {
  if (stream_->Length() < 1) return;
  Rewind();
  if (ScanToTag(tag)) ReadRecordInto(target);
}

std::map<std::string, SK7Header> SK7Reader::ReadHeaders() {
  std::map<std::string, SK7Header> headers;
  if (stream_->Length() < 1) return headers;
  Rewind();
  while (NextRecord()) {
    const std::string tag = current_.tag;
    // When a tag occurs more than once, the header of its last record remains in the map.
    headers[tag] = ReadHeader();
  }
  return headers;
}

// Here the rank stands in the data even for one dimension, followed by upper bounds. The int32
// values 1 and 4 mean one dimension with five elements, while ReadPlainCollection would take a
// leading 1 as an element count.
SK7Collection SK7Reader::ReadAnyArray(const SK7TypePtr& handler) {
  if (!handler) throw engine::rt::ArgumentNullException("handler");
  if (settings_->Encrypt) {
    auto plain = OpenDecrypted();
    return plain->ReadAnyArray(handler);
  }
  SK7Collection c;
  c.shape = SK7Shape::Array;
  c.elementType = &handler->handledType();
  const std::int32_t rank = ReadInt32();
  if (rank < 1 || rank > 32) throw SK7Exception(std::string(texts::kRankError) + std::to_string(rank));
  std::int64_t total = 1;
  for (std::int32_t d = 0; d < rank; ++d) {
    const std::int32_t length = ReadUpperBoundLength();
    c.lengths.push_back(length);
    total *= length;
    // Compared with the remaining bytes on each pass, so an oversized product stops before the
    // element loop starts.
    if (total > stream_->Inner().Remaining()) throw SK7Exception(std::string(texts::kNegativeCount));
  }
  for (std::int64_t i = 0; i < total; ++i) c.items.push_back(ReadData(handler, c.elementType));
  return c;
}

SK7Collection SK7Reader::ReadAnyCollection(SK7Shape shape, const SK7TypePtr& handler) {
  if (!handler) throw engine::rt::ArgumentNullException("handler");
  return ReadCollectionData(shape, 1, handler, nullptr);
}

SK7Collection SK7Reader::ReadAnyDictionary(const SK7TypePtr& keyHandler, const SK7TypePtr& valueHandler) {
  if (!keyHandler || !valueHandler) throw engine::rt::ArgumentNullException("handler");
  return ReadCollectionData(SK7Shape::Dictionary, 1, valueHandler, keyHandler);
}

std::vector<std::uint8_t> SK7Reader::ReadAllBytes() {
  const std::int64_t length = stream_->Length();
  if (length > std::numeric_limits<std::int32_t>::max()) Overflow();
  // The whole length is only an upper limit; ReadBytes cuts it to what lies behind the current
  // position.
  return ReadBytes(static_cast<std::int32_t>(length));
}

std::vector<std::uint8_t> SK7Reader::ReadMeshFlags() {
  const std::uint8_t n = ReadByte();
  std::vector<std::uint8_t> flags(n);
  Take(flags.data(), n);
  return flags;
}

// The block is an int32 size followed by that many bytes. It is consumed whole, so this stream
// ends up behind it however much of the decrypted data is used. Password and type are taken from
// settings_.
std::vector<std::uint8_t> SK7Reader::DecryptBlock() {
  const std::int32_t n = ReadCount();
  std::vector<std::uint8_t> block(static_cast<std::size_t>(n));
  Take(block.data(), block.size());
  return SK7DecryptBlock(block, settings_->EncryptionPassword, settings_->EncryptionType);
}

std::unique_ptr<SK7Reader> SK7Reader::OpenDecrypted() {
  auto memory = SK7Settings::CtorLocation(kLocationMemory);
  // This ends the recursion of the data forms: with encryption left on, the inner reader would try
  // to decrypt plain bytes again.
  memory->Encrypt = false;
  memory->EncryptionType = settings_->EncryptionType;
  // The first packed byte is left out, so PackMeshFlags must return at least one byte. The inner
  // reader needs the flags because handlers see its settings instead of these.
  memory->UnpackMeshFlags(std::span<const std::uint8_t>(settings_->PackMeshFlags()).subspan(1));
  return CreateFromBytes(DecryptBlock(), memory);
}

// --- record copying ---------------------------------------------------------------------

void SK7Reader::CopyCurrentRecord(SK7Writer& writer) {
  stream_->SetPosition(current_.RecordStart);
  // A cut last record is copied with the bytes that exist.
  const std::int64_t end = std::min(current_.NextStart, stream_->Length());
  const std::int64_t n = end - current_.RecordStart;
  if (n <= 0) return;
  // At most 64 KiB are held at a time: a record of 150000 bytes goes out as 65536, 65536 and
  // 18928. Copying starts at the marker byte, so tag and length are included and encrypted data
  // stays encrypted.
  std::vector<std::uint8_t> buffer(std::min<std::size_t>(static_cast<std::size_t>(n), 1 << 16));
  for (std::int64_t left = n; left > 0;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(buffer.size())));
    const std::size_t got = stream_->Inner().Read(buffer.data(), want);
    if (got == 0) break;
    writer.WriteRaw(std::span<const std::uint8_t>(buffer.data(), got));
    left -= static_cast<std::int64_t>(got);
  }
}

// The result tells whether one of the tags was met, not whether anything was copied. Every record
// with a listed tag is left out, repeated ones included.
bool SK7Reader::CopyRecordsExcept(const std::set<std::string, std::less<>>& tags, SK7Writer& writer) {
  if (stream_->Length() <= 0) return false;
  Rewind();
  if (!NextRecord()) return false;
  bool met = false;
  do {
    if (tags.count(current_.tag) != 0)
      met = true;
    else
      CopyCurrentRecord(writer);
  } while (NextRecord());
  return met;
}

bool SK7Reader::CopyAllExceptTag(const std::string& tag, SK7Writer& writer) {
  return CopyRecordsExcept({tag}, writer);
}

// Copies the bytes from the start of the store up to the record's marker. The stream then returns
// to the record's header, so CopyRest straight afterwards would start there and not at the next
// record. Nothing is written when the tag is missing.
bool SK7Reader::CopyBeforeTag(const std::string& tag, SK7Writer& writer) {
  if (!ScanToTag(tag)) return false;
  const std::int64_t position = stream_->GetPosition();
  stream_->SetPosition(0);
  const std::vector<std::uint8_t> bytes = ReadBytes(static_cast<std::int32_t>(current_.RecordStart));
  writer.WriteRaw(bytes);
  stream_->SetPosition(position);
  return true;
}

// Same bytes and same final position as CopyBeforeTag, but holding only one chunk in memory.
bool SK7Reader::CopyBeforeTagChunked(const std::string& tag, SK7Writer& writer) {
  if (!ScanToTag(tag)) return false;
  const std::int64_t position = stream_->GetPosition();
  stream_->SetPosition(0);
  std::vector<std::uint8_t> buffer(ChunkSize());
  for (std::int64_t left = current_.RecordStart; left > 0;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(buffer.size())));
    const std::size_t got = stream_->Inner().Read(buffer.data(), want);
    if (got == 0) break;
    writer.WriteRaw(std::span<const std::uint8_t>(buffer.data(), got));
    left -= static_cast<std::int64_t>(got);
  }
  stream_->SetPosition(position);
  return true;
}

// Starts at the current stream position, which the caller must have set. False means that nothing
// was left to copy.
bool SK7Reader::CopyRest(SK7Writer& writer) {
  const std::int64_t n = stream_->Length() - stream_->GetPosition();
  if (n < 1) return false;
  if (n > std::numeric_limits<std::int32_t>::max()) Overflow();
  writer.WriteRaw(stream_->ReadBytes(static_cast<std::int32_t>(n)));
  return true;
}

// Has no int32 limit, because it copies piece by piece until a read returns nothing.
bool SK7Reader::CopyRestChunked(SK7Writer& writer) {
  if (stream_->Length() - stream_->GetPosition() < 1) return false;
  std::vector<std::uint8_t> buffer(ChunkSize());
  while (true) {
    const std::size_t got = stream_->Inner().Read(buffer.data(), buffer.size());
    if (got == 0) return true;
    writer.WriteRaw(std::span<const std::uint8_t>(buffer.data(), got));
  }
}

bool SK7Reader::RenameTag(const std::string& oldTag, const std::string& newTag, SK7Writer& writer) {
  const bool chunked = settings_->StoreMethod != 0;
  // The tag is searched before anything is written, so an unknown tag leaves the writer as it was.
  if (!(chunked ? CopyBeforeTagChunked(oldTag, writer) : CopyBeforeTag(oldTag, writer))) return false;
  // The copy left the stream at the header, behind the old tag; going back to the marker lets the
  // old tag be read past and the length be picked up.
  stream_->SetPosition(current_.RecordStart);
  ReadByte();
  ReadString();
  writer.WriteByte(kRecordMarker);
  writer.WriteString(newTag);
  // The length counts only what follows it, so a tag of another size does not change it: renaming
  // "hp" to "health" makes the front part 12 bytes instead of 8, and a length of 9 stays 9. The
  // copy below then takes this record's content and all the records behind it.
  writer.WriteInt32(ReadInt32());
  if (chunked)
    CopyRestChunked(writer);
  else
    CopyRest(writer);
  return true;
}

}  // namespace ludomat::savekit
