#pragma once
// Base64 (RFC 4648, standard alphabet, with padding): the runtime's Convert.ToBase64String
// and Convert.FromBase64String. Decoding takes canonical text only (a length that is a
// multiple of 4, the alphabet, padding only at the end, zero bits after the last byte),
// so every byte sequence has exactly one text.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::rt {

std::string ToBase64String(std::span<const std::uint8_t> bytes);
// False for text that is not canonical base64; `out` is then unspecified.
bool TryFromBase64String(std::string_view text, std::vector<std::uint8_t>& out);
// The same, raising FormatException for bad text.
std::vector<std::uint8_t> FromBase64String(std::string_view text);

}  // namespace engine::rt
