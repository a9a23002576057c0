#pragma once
// Handlers of the primitive values: the integer widths, floats, booleans, characters,
// texts and enumerations. Their data carries no type, length or marker of its own.

#include "savekit/SK7Type.h"

namespace ludomat::savekit {

#define LUDOMAT_SK7_VALUE_TYPE(Name)                              \
  class Name final : public SK7Type {                             \
   public:                                                        \
    Name();                                                       \
    void Write(const engine::rt::Box& value, SK7Writer& writer) override; \
    engine::rt::Box Read(SK7Reader& reader) override;             \
  };

LUDOMAT_SK7_VALUE_TYPE(SK7ByteType)
LUDOMAT_SK7_VALUE_TYPE(SK7SByteType)
LUDOMAT_SK7_VALUE_TYPE(SK7ShortType)
LUDOMAT_SK7_VALUE_TYPE(SK7UShortType)
LUDOMAT_SK7_VALUE_TYPE(SK7IntType)
LUDOMAT_SK7_VALUE_TYPE(SK7UIntType)
LUDOMAT_SK7_VALUE_TYPE(SK7LongType)
LUDOMAT_SK7_VALUE_TYPE(SK7ULongType)
LUDOMAT_SK7_VALUE_TYPE(SK7FloatType)
LUDOMAT_SK7_VALUE_TYPE(SK7DoubleType)
LUDOMAT_SK7_VALUE_TYPE(SK7BoolType)
LUDOMAT_SK7_VALUE_TYPE(SK7CharType)
LUDOMAT_SK7_VALUE_TYPE(SK7StringType)
// Every enumeration type, stored as its 32-bit number under the hash of "System.Enum";
// read back as a 32-bit integer.
LUDOMAT_SK7_VALUE_TYPE(SK7EnumType)

#undef LUDOMAT_SK7_VALUE_TYPE

}  // namespace ludomat::savekit
