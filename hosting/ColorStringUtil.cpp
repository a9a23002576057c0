#include "hosting/ColorStringUtil.h"

#include <cstdint>

#include "engine/math/Mathf.h"
#include "engine/runtime/Text.h"
#include "hosting/HostingTexts.h"

namespace ludomat {

bool ColorStringUtil::ColorsApproximatelyEqual(const engine::Color& a, const engine::Color& b) {
  using engine::Mathf;
  return Mathf::Approximately(a.r, b.r) && Mathf::Approximately(a.g, b.g) && Mathf::Approximately(a.b, b.b) &&
         Mathf::Approximately(a.a, b.a);
}

engine::Color ColorStringUtil::ColorFromInts(int r, int g, int b, int a) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
          static_cast<float>(a) / 255.0f};
}

std::string ColorStringUtil::NextNumberedName(std::string_view text) {
  // The name splits into a base and a trailing run of ASCII digits (the pattern
  // "^(?<base>.*?)(?<number>[0-9]+)$"); a scan rather than a regular expression engine,
  // whose backtracking would recurse once per character of a long name.
  std::size_t start = text.size();
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  if (start == text.size()) return std::string(text) + std::string(texts::kNumberedNameSuffix);
  const std::string_view base = text.substr(0, start);
  const std::string_view number = text.substr(start);
  std::int32_t n = 0;
  if (!engine::rt::TryParseInt32(number, n)) n = 1;
  // The next number in 64 bits (the largest 32-bit number has a successor too), padded
  // with zeros to the matched count of digits, as a minimum-width decimal format does.
  std::string next = std::to_string(static_cast<std::int64_t>(n) + 1);
  if (next.size() < number.size()) next.insert(0, number.size() - next.size(), '0');
  std::string result(base);
  result += texts::kNumberedNameSeparator;
  result += next;
  return result;
}

}  // namespace ludomat
