// UTF-8 strings seen as the runtime's UTF-16 code units: counting, cutting, searching,
// padding, ordinal comparison and invariant case mapping, plus UTF-8 repair.
// Pure ASCII texts (the common case) are handled on their bytes directly.

#include "engine/runtime/Text.h"

#include <algorithm>
#include <climits>

namespace engine::rt {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The code point at s[i], advancing i past it. A bad sequence gives U+FFFD and advances
// past its maximal subpart: the longest start of a well-formed sequence, or one byte.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  // The caller guarantees i < s.size(). At least one byte is consumed even on failure, which is
  // what ends the callers' loops.
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int need = 0;
  char32_t cp = 0;
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0Fu;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07u;
    if (b0 == 0xF0) lo = 0x90;  // no overlong forms
    if (b0 == 0xF4) hi = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return kReplacement;
  }
  // Bytes E2 82 AC go 0x2, 0x82, 0x20AC. A byte that doesn't fit is left unread, so E2 82 41 gives
  // U+FFFD and then 'A'. The narrowed lo and hi apply to the second byte alone, hence the reset at
  // the end of each round.
  for (int k = 0; k < need; ++k) {
    if (i >= s.size()) return kReplacement;
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < lo || b > hi) return kReplacement;
    cp = (cp << 6) | (b & 0x3Fu);
    ++i;
    lo = 0x80;
    hi = 0xBF;
  }
  return cp;
}


void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    // U+1F600 leaves 0xF600: the top ten bits, 0x3D, give D83D and the low ten, 0x200, give DE00.
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

template <typename Map>
std::string MapCodePoints(std::string_view s, Map map) {
  std::string out;
  // Only a starting size: a malformed single byte grows to the three bytes of U+FFFD.
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) AppendUtf8(out, map(DecodeUtf8(s, i)));
  return out;
}

// Latin Extended-A and Cyrillic pairs: which member of a case pair is the capital.
bool InEvenUpperPairs(char32_t c) {
  // The capital is the even member, so the case mappings just clear or set bit 0 (0x101 to 0x100
  // and back). U+0130, U+0131, U+0138 and U+0149 lie outside the ranges because they have no such
  // neighbour, and they pass through unchanged.
  return (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177) ||
         (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF);
}
bool InOddUpperPairs(char32_t c) { return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E); }

char32_t UpperOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c < 0x80) return c;
  // 0xF7 is the division sign, not a letter, and its counterpart 0xD7 is skipped in LowerOf. 0xFF
  // needs its own line because 32 below it lies 0xDF, the sharp s.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (InEvenUpperPairs(c)) return c & ~char32_t{1};
  if (InOddUpperPairs(c)) return (c & 1) ? c : c - 1;
  // 0x3C2 is left out because 32 below it no letter is assigned. Both small sigmas become 0x3A3,
  // which LowerOf turns into 0x3C3, so a final sigma doesn't survive the round trip.
  if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB)) return c - 32;
  if (c == 0x3C2) return 0x3A3;  // final sigma
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 37;
  if (c == 0x3CC) return 0x38C;
  if (c >= 0x3CD && c <= 0x3CE) return c - 63;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

char32_t LowerOf(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0x80) return c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  if (InEvenUpperPairs(c)) return c | 1;
  if (InOddUpperPairs(c)) return (c & 1) ? c + 1 : c;
  if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB)) return c + 32;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c >= 0x38E && c <= 0x38F) return c + 63;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

std::string PadImpl(std::string_view s, std::size_t totalWidth, char32_t pad, bool left) {
  // Widths count UTF-16 units, not bytes or code points. Text that is already wide enough is
  // returned byte for byte, without repair.
  const std::size_t length = Utf16Length(s);
  if (length >= totalWidth) return std::string(s);
  // The pad must be exactly one UTF-16 unit, or the loop below would overshoot totalWidth; a lone
  // surrogate has no valid UTF-8 form either.
  if (pad >= 0x10000 || IsHighSurrogate(pad) || IsLowSurrogate(pad)) pad = kReplacement;
  std::string padding;
  AppendUtf8(padding, pad);
  std::string out;
  if (!left) out.append(s);
  for (std::size_t i = length; i < totalWidth; ++i) out += padding;
  if (left) out.append(s);
  return out;
}

}  // namespace

// Encodes cp as given, without testing for surrogates, so callers must replace lone halves first,
// as FromUtf16 and PadImpl do. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::u16string ToUtf16(std::string_view s) {
  std::u16string out;
  // Enough for the whole result: no sequence yields more units than it has bytes, four bytes
  // giving two units at the most.
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) AppendUtf16(out, DecodeUtf8(s, i));
  return out;
}

std::string FromUtf16(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char32_t u = s[i];
    if (IsHighSurrogate(u) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of i keeps the low half
      // from being read again as a lone one.
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
      AppendUtf8(out, kReplacement);  // a lone half has no UTF-8 form
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::string SanitizeUtf8(std::string_view bytes) {
  if (IsAscii(bytes)) return std::string(bytes);
  return MapCodePoints(bytes, [](char32_t c) { return c; });
}

std::size_t Utf16Length(std::string_view s) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < s.size();) {
    // ASCII bytes skip the decoder. The rest count as ToUtf16 would store them, so a malformed
    // sequence is one unit and the result always equals ToUtf16(s).size().
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      ++units;
    } else {
      units += DecodeUtf8(s, i) >= 0x10000 ? 2 : 1;
    }
  }
  return units;
}

bool Utf16Substring(std::string_view s, std::size_t start, std::size_t length, std::string& out) {
  if (IsAscii(s)) {
    // Comparing with the remainder avoids start + length, which could wrap around. start may equal
    // the size, which leaves only an empty cut.
    if (start > s.size() || length > s.size() - start) return false;
    out.assign(s.substr(start, length));
    return true;
  }
  const std::u16string u = ToUtf16(s);
  if (start > u.size() || length > u.size() - start) return false;
  // A cut through a surrogate pair leaves a lone half, which FromUtf16 writes as U+FFFD: taking
  // one unit of U+1F600 gives U+FFFD, not part of its bytes.
  out = FromUtf16(std::u16string_view(u).substr(start, length));
  return true;
}

bool Utf16Substring(std::string_view s, std::size_t start, std::string& out) {
  const std::size_t length = Utf16Length(s);
  // Without this test length - start would wrap to a huge count.
  if (start > length) return false;
  return Utf16Substring(s, start, length - start, out);
}

long Utf16IndexOf(std::string_view s, std::string_view value, std::size_t start) {
  // In ASCII text byte offsets and UTF-16 offsets coincide, so the byte search already returns the
  // right index. An empty value is found at start itself, up to and including the end of the text.
  if (IsAscii(s) && IsAscii(value)) {
    if (start > s.size()) return -1;
    const std::size_t at = s.find(value, start);
    return at == std::string_view::npos ? -1 : static_cast<long>(at);
  }
  const std::u16string u = ToUtf16(s);
  const std::u16string v = ToUtf16(value);
  if (start > u.size()) return -1;
  const std::size_t at = u.find(v, start);
  return at == std::u16string::npos ? -1 : static_cast<long>(at);
}

long Utf16LastIndexOf(std::string_view s, std::string_view value) {
  const std::u16string u = ToUtf16(s);
  // An empty value is reported at the last unit, not at the end: 2 for "abc". rfind would give 3,
  // so the case is taken out first.
  if (value.empty()) return u.empty() ? 0 : static_cast<long>(u.size() - 1);
  const std::size_t at = u.rfind(ToUtf16(value));
  return at == std::u16string::npos ? -1 : static_cast<long>(at);
}

bool Utf16Insert(std::string_view s, std::size_t index, std::string_view value, std::string& out) {
  if (IsAscii(s)) {
    if (index > s.size()) return false;
    // The result is built apart from out and moved in last, so a failed call leaves out as it was.
    // Only value needs repair, since s is known to be ASCII.
    std::string r(s.substr(0, index));
    r += SanitizeUtf8(value);
    r += s.substr(index);
    out = std::move(r);
    return true;
  }
  std::u16string u = ToUtf16(s);
  if (index > u.size()) return false;
  u.insert(index, ToUtf16(value));
  out = FromUtf16(u);
  return true;
}

bool Utf16Remove(std::string_view s, std::size_t start, std::size_t count, std::string& out) {
  if (IsAscii(s)) {
    if (start > s.size() || count > s.size() - start) return false;
    std::string r(s.substr(0, start));
    r += s.substr(start + count);
    out = std::move(r);
    return true;
  }
  std::u16string u = ToUtf16(s);
  if (start > u.size() || count > u.size() - start) return false;
  // Erasing can join halves of different pairs: removing units 1 and 2 from two U+1F600 in a row
  // leaves D83D DE00, again one whole character.
  u.erase(start, count);
  out = FromUtf16(u);
  return true;
}

std::string Utf16PadLeft(std::string_view s, std::size_t totalWidth, char32_t pad) {
  return PadImpl(s, totalWidth, pad, true);
}

std::string Utf16PadRight(std::string_view s, std::size_t totalWidth, char32_t pad) {
  return PadImpl(s, totalWidth, pad, false);
}

int CompareOrdinal(std::string_view a, std::string_view b) {
  // A length difference can exceed int, and a plain cast could then flip its sign.
  const auto clampToInt = [](long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
  };
  if (IsAscii(a) && IsAscii(b)) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
    return clampToInt(static_cast<long long>(a.size()) - static_cast<long long>(b.size()));
  }
  // UTF-8 byte order would be wrong here: U+1F600 starts with unit D83D and sorts before U+FF5E,
  // although its first byte F0 is above EF. Malformed input compares as U+FFFD.
  const std::u16string ua = ToUtf16(a);
  const std::u16string ub = ToUtf16(b);
  const std::size_t n = std::min(ua.size(), ub.size());
  for (std::size_t i = 0; i < n; ++i)
    if (ua[i] != ub[i]) return static_cast<int>(ua[i]) - static_cast<int>(ub[i]);
  return clampToInt(static_cast<long long>(ua.size()) - static_cast<long long>(ub.size()));
}

std::string ToUpperInvariant(std::string_view s) { return MapCodePoints(s, UpperOf); }

std::string ToLowerInvariant(std::string_view s) { return MapCodePoints(s, LowerOf); }

}  // namespace engine::rt
