#pragma once
// JsonCodec: the system's own small JSON reader and writer over the runtime's untyped
// containers and boxed scalars. Objects read into Hashtable (string keys, member order
// kept), arrays into ArrayList, strings into string, numbers into a boxed float (when the
// number text holds a period) or a boxed int (otherwise, through single precision, so
// 16777217 reads 16777216), true and false into bool, null into none.
//
// Reading is lenient: commas between members and items are optional and may repeat or
// trail, keywords match as prefixes ("truex" is true), a string's opening quote is not
// checked, an unknown escape vanishes, and text after the first value is ignored.
// Strings are UTF-8: a \u escape pair of a high and a low surrogate joins into one code
// point; a lone surrogate escape, and any invalid UTF-8 in the input, become U+FFFD.
// Nesting deeper than kMaxDepth objects and arrays fails the read (and the write).
//
// Writing has no white space between tokens; numbers are written in the runtime's general
// format with 15 significant digits ("0.100000001490116" for the float 0.1); characters
// outside printable ASCII are \u escapes of their UTF-16 code units. A value the codec
// cannot write (an engine vector, a colour, a NaN or infinite number) fails the whole text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/runtime/Box.h"

namespace ludomat::data {

class JsonCodec {
 public:
  // Objects and arrays nested deeper than this fail to read and to write.
  static constexpr int kMaxDepth = 512;

  // The first value of the text; none for malformed text, as for the JSON null (except
  // that a bad number alone gives the int 0, and a bad \u escape alone the empty text).
  static engine::rt::Box Decode(std::string_view text);
  // The same, with `success` telling malformed text apart.
  static engine::rt::Box DecodeWithSuccess(std::string_view text, bool& success);
  // The bytes read as UTF-8, then Decode.
  static engine::rt::Box DecodeBytes(std::span<const std::uint8_t> bytes);

  // The value as compact JSON text; nullopt when it (or anything inside it) cannot be
  // written.
  static std::optional<std::string> Encode(const engine::rt::Box& value);
};

}  // namespace ludomat::data
