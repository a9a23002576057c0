#pragma once
// Handlers of the primitive values: the integer widths, floats, booleans, characters,
// texts and enumerations. Their data carries no type, length or marker of its own.

#include "savekit/SK7Type.h"

namespace ludomat::savekit {

LUDOMAT_SK7_DECLARE_HANDLER(SK7ByteType)
LUDOMAT_SK7_DECLARE_HANDLER(SK7SByteType)
LUDOMAT_SK7_DECLARE_HANDLER(SK7ShortType)
LUDOMAT_SK7_DECLARE_HANDLER(SK7UShortType)
LUDOMAT_SK7_DECLARE_HANDLER(SK7IntType)
LUDOMAT_SK7_DECLARE_HANDLER(SK7UIntType)
LUDOMAT_SK7_DECLARE_HANDLER(SK7LongType)
LUDOMAT_SK7_DECLARE_HANDLER(SK7ULongType)
LUDOMAT_SK7_DECLARE_HANDLER(SK7FloatType)
LUDOMAT_SK7_DECLARE_HANDLER(SK7DoubleType)
LUDOMAT_SK7_DECLARE_HANDLER(SK7BoolType)
LUDOMAT_SK7_DECLARE_HANDLER(SK7CharType)
LUDOMAT_SK7_DECLARE_HANDLER(SK7StringType)
// Every enumeration type, stored as its 32-bit number under the hash of "System.Enum";
// read back as a 32-bit integer.
LUDOMAT_SK7_DECLARE_HANDLER(SK7EnumType)

}  // namespace ludomat::savekit
