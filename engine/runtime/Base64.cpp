/*
 * Turns bytes into padded Base64 text and back, moving three bytes or four characters at a time
 * through a 24-bit group. The throwing decoder only wraps the one that returns false.
 */
#include "engine/runtime/Base64.h"

#include <algorithm>

#include "engine/runtime/Exceptions.h"

namespace engine::rt {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int DigitValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string ToBase64String(std::span<const std::uint8_t> bytes) {
  const std::size_t size = bytes.size();
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((size + 2) / 3 * 4);
  for (std::size_t i = 0; i < size; i += 3) {
    const std::size_t n = std::min<std::size_t>(3, size - i);
    // The first byte fills the top bits and absent bytes stay zero: the single byte 0x4D makes
    // 0x4D0000, digits 19 and 16, so "TQ==".
    std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
    if (n > 1) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
    if (n > 2) group |= bytes[i + 2];
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += n > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    out += n > 2 ? kAlphabet[group & 63] : '=';
  }
  return out;
}

// Empty text succeeds with no bytes. "TR==" makes the group 0x4D1000, whose low 16 bits are not
// zero, so it is refused although its first byte equals that of "TQ==".
bool TryFromBase64String(std::string_view text, std::vector<std::uint8_t>& out) {
  out.clear();
  if (text.size() % 4 != 0) return false;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Padding only at the very end: "xx==" or "xxx=".
    const std::size_t padding = last ? (text[i + 3] == '=' ? (text[i + 2] == '=' ? 2 : 1) : 0) : 0;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      int v = 0;
      if (k < 4 - padding) {
        // An '=' that was not counted as padding has no digit value and fails here, as in "TQ=="
        // with more text after it.
        v = DigitValue(text[i + k]);
        if (v < 0) return false;
      }
      // Padding shifts in zeros, so the group has 24 bits in every case and the byte positions
      // below stay fixed.
      group = (group << 6) | static_cast<std::uint32_t>(v);
    }
    out.push_back(static_cast<std::uint8_t>(group >> 16));
    if (padding < 2) out.push_back(static_cast<std::uint8_t>(group >> 8));
    if (padding < 1) out.push_back(static_cast<std::uint8_t>(group));
    // The bits after the last byte must be zero, so that every byte sequence has one text.
    if ((padding == 1 && (group & 0xFF) != 0) || (padding == 2 && (group & 0xFFFF) != 0)) return false;
  }
  return true;
}

std::vector<std::uint8_t> FromBase64String(std::string_view text) {
  std::vector<std::uint8_t> out;
  if (!TryFromBase64String(text, out))
    throw FormatException("The input is not a valid Base-64 string as it contains a non-base 64 character, "
                          "more than two padding characters, or an illegal character among the padding characters.");
  return out;
}

}  // namespace engine::rt
