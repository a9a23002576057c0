#pragma once
// The layout hash function of stored actions: a one-at-a-time hash over the UTF-16
// (little-endian) code units of a text, reduced to 0..99999999. It is part of stored
// data: the same text gives the same number on every platform and run.

#include <cstdint>
#include <string_view>

namespace ludomat {

// The hash of `text` (UTF-8; bad sequences count as U+FFFD) in 0..99999999; 0 for the
// empty text.
std::int32_t GetStableHash(std::string_view text);

}  // namespace ludomat
