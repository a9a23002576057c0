/*
 * Moves single primitive values between boxes and the save stream. Each handler's constructor
 * looks up its runtime type in the core type table and sets the one-byte legacy code; Write checks
 * the box's kind before it hands the value to the writer, and Read boxes what the reader returns.
 * Nothing but the value is written here, so a reader must already know which handler to use.
 */
#include "savekit/SK7ValueTypes.h"

#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeRegistry.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Writer.h"

namespace ludomat::savekit {

using engine::rt::Box;
using engine::rt::BoxKind;

namespace {

const engine::rt::CoreTypes& Core() { return engine::rt::TypeRegistry::Instance().Core(); }

// The exact-type check of a value handler: none is a missing object, another kind a
// type mismatch.
void Expect(const Box& value, BoxKind kind) {
  // None is tested first so that a missing object and a wrong type raise different exceptions;
  // either way nothing has been written yet.
  if (value.IsNone()) throw engine::rt::NullReferenceException("Object reference not set to an instance of an object");
  if (value.Kind() != kind) throw engine::rt::InvalidCastException("Specified cast is not valid.");
}

}  // namespace

// Read uses neither Kind nor CppType: its box is built from whatever type ReadCall returns. Each
// row must therefore name a write and a read call of the same width, or later data in the stream
// is read from the wrong position.
#define LUDOMAT_SK7_NUMBER(Name, CoreName, Code, Kind, CppType, WriteCall, ReadCall) \
  Name::Name() : SK7Type(*Core().CoreName) { legacyCode_ = Code; }                 \
  void Name::Write(const Box& value, SK7Writer& writer) {                          \
    Expect(value, BoxKind::Kind);                                                  \
    writer.WriteCall(static_cast<CppType>(value.Get<CppType>()));                  \
  }                                                                                \
  Box Name::Read(SK7Reader& reader) { return Box(reader.ReadCall()); }

// The number in each row is the legacy code by which older headers name the type, so it must not
// be renumbered.
LUDOMAT_SK7_NUMBER(SK7ByteType, Byte, 0, Byte, std::uint8_t, WriteByte, ReadByte)
LUDOMAT_SK7_NUMBER(SK7IntType, Int32, 2, Int32, std::int32_t, WriteInt32, ReadInt32)
LUDOMAT_SK7_NUMBER(SK7UIntType, UInt32, 3, UInt32, std::uint32_t, WriteUInt32, ReadUInt32)
LUDOMAT_SK7_NUMBER(SK7ShortType, Int16, 4, Int16, std::int16_t, WriteInt16, ReadInt16)
LUDOMAT_SK7_NUMBER(SK7UShortType, UInt16, 5, UInt16, std::uint16_t, WriteUInt16, ReadUInt16)
LUDOMAT_SK7_NUMBER(SK7FloatType, Single, 6, Single, float, WriteFloat, ReadFloat)
LUDOMAT_SK7_NUMBER(SK7LongType, Int64, 7, Int64, std::int64_t, WriteInt64, ReadInt64)
LUDOMAT_SK7_NUMBER(SK7DoubleType, Double, 8, Double, double, WriteDouble, ReadDouble)
LUDOMAT_SK7_NUMBER(SK7BoolType, Boolean, 9, Boolean, bool, WriteBool, ReadBool)
LUDOMAT_SK7_NUMBER(SK7CharType, Char, 19, Char, char16_t, WriteChar, ReadChar)
LUDOMAT_SK7_NUMBER(SK7ULongType, UInt64, 20, UInt64, std::uint64_t, WriteUInt64, ReadUInt64)
LUDOMAT_SK7_NUMBER(SK7SByteType, SByte, 32, SByte, std::int8_t, WriteSByte, ReadSByte)

#undef LUDOMAT_SK7_NUMBER

SK7StringType::SK7StringType() : SK7Type(*Core().String) { legacyCode_ = 1; }

void SK7StringType::Write(const Box& value, SK7Writer& writer) {
  // This must precede Expect, which would report none as a null reference instead of a null
  // argument.
  if (value.IsNone()) throw engine::rt::ArgumentNullException("value");
  Expect(value, BoxKind::String);
  writer.WriteString(value.AsString());
}

Box SK7StringType::Read(SK7Reader& reader) { return Box(reader.ReadString()); }

SK7EnumType::SK7EnumType() : SK7Type(*Core().Enum) { legacyCode_ = 32; }

void SK7EnumType::Write(const Box& value, SK7Writer& writer) {
  // Only the kind is checked, not which enumeration it is, so one handler can serve them all.
  Expect(value, BoxKind::Enum);
  writer.WriteInt32(value.EnumValue());
}

Box SK7EnumType::Read(SK7Reader& reader) { return Box(reader.ReadInt32()); }

}  // namespace ludomat::savekit
