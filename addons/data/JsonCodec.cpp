#include "addons/data/JsonCodec.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <memory>
#include <utility>

#include "engine/runtime/Collections.h"
#include "engine/runtime/Text.h"

namespace ludomat::data {
namespace rt = engine::rt;

namespace {

// Characters skipped between tokens, and those that may continue a number once its
// first character ("-" or a digit) has started it; the number's own parse decides
// whether the run is a number.
constexpr std::string_view kWhitespace = " \t\n\r\f\v";
constexpr std::string_view kNumberChars = "0123456789+-.eE";

enum Token {
  kNone = 0,
  kObjectStart = 1,
  kObjectEnd = 2,
  kArrayStart = 3,
  kArrayEnd = 4,
  kColon = 5,
  kComma = 6,
  kString = 7,
  kNumber = 8,
  kTrue = 9,
  kFalse = 10,
  kNull = 11,
};

constexpr std::size_t kBufferCapacity = 2000;
constexpr char32_t kReplacement = 0xFFFD;

bool IsWhitespace(char c) { return kWhitespace.find(c) != std::string_view::npos; }
bool IsNumberChar(char c) { return kNumberChars.find(c) != std::string_view::npos; }

// One read over a text: the position, the success flag and the nesting depth, with the
// scratch buffer every string is built in.
class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) { scratch_.reserve(kBufferCapacity); }

  bool success = true;

  rt::Box ParseValue() {
    switch (LookAhead()) {
      case kString:
        return ParseString();
      case kNumber:
        return ParseNumber();
      case kObjectStart:
        return Nested([this] { return ParseObject(); });
      case kArrayStart:
        return Nested([this] { return ParseArray(); });
      case kTrue:
        NextToken();
        return rt::Box(true);
      case kFalse:
        NextToken();
        return rt::Box(false);
      case kNull:
        NextToken();
        return rt::Box();
      default:
        return Fail();
    }
  }

 private:
  rt::Box Fail() {
    success = false;
    return rt::Box();
  }

  template <class F>
  rt::Box Nested(F&& parse) {
    if (depth_ >= JsonCodec::kMaxDepth) return Fail();
    ++depth_;
    rt::Box value = parse();
    --depth_;
    return value;
  }

  // The members or items up to the closing token, past any commas; false from `member`
  // (or the end of the text) fails the container.
  template <class F>
  bool ParseItems(Token close, F&& member) {
    NextToken();
    for (;;) {
      const Token token = LookAhead();
      if (token == kNone) return false;
      if (token == close || token == kComma) {
        NextToken();
        if (token == close) return true;
        continue;
      }
      if (!member()) return false;
    }
  }

  rt::Box ParseObject() {
    auto table = std::make_shared<rt::Hashtable>();
    const bool read = ParseItems(kObjectEnd, [&] {
      rt::Box name = ParseString();
      if (!success || NextToken() != kColon) return false;
      rt::Box value = ParseValue();
      if (!success) return false;
      table->Set(name, std::move(value));
      return true;
    });
    return read ? rt::Box(std::move(table)) : Fail();
  }

  rt::Box ParseArray() {
    auto list = std::make_shared<rt::ArrayList>();
    const bool read = ParseItems(kArrayEnd, [&] {
      rt::Box value = ParseValue();
      if (!success) return false;
      list->Add(std::move(value));
      return true;
    });
    return read ? rt::Box(std::move(list)) : Fail();
  }

  // Four hexadecimal digits as the runtime's hexadecimal style reads them (white space
  // around them allowed); -1 when they are none.
  static int HexUnit(std::string_view digits) {
    std::int32_t unit = 0;
    if (!rt::TryParseInt32(digits, rt::NumberStyles::HexNumber, unit)) return -1;
    return unit;
  }

  rt::Box ParseString() {
    scratch_.clear();
    bool rawNonAscii = false;
    char32_t pendingHigh = 0;  // a high surrogate escape waiting for its low half
    const auto flushHigh = [&] {
      if (pendingHigh != 0) rt::AppendUtf8(scratch_, kReplacement);
      pendingHigh = 0;
    };
    EatWhitespace();
    ++i_;  // the opening quote, taken unchecked
    for (;;) {
      if (i_ >= s_.size()) return Fail();
      const char c = s_[i_++];
      if (c == '"') break;
      if (c != '\\') {
        flushHigh();
        // Runs of plain characters are copied at once.
        std::size_t end = i_;
        while (end < s_.size() && s_[end] != '"' && s_[end] != '\\') ++end;
        const std::string_view run = s_.substr(i_ - 1, end - i_ + 1);
        for (const char r : run) rawNonAscii |= static_cast<unsigned char>(r) >= 0x80;
        scratch_.append(run);
        i_ = end;
        continue;
      }
      if (i_ >= s_.size()) return Fail();
      const char e = s_[i_++];
      if (e != 'u') flushHigh();
      switch (e) {
        case '"':
        case '\\':
        case '/':
          scratch_.push_back(e);
          break;
        case 'b':
          scratch_.push_back('\b');
          break;
        case 'f':
          scratch_.push_back('\f');
          break;
        case 'n':
          scratch_.push_back('\n');
          break;
        case 'r':
          scratch_.push_back('\r');
          break;
        case 't':
          scratch_.push_back('\t');
          break;
        case 'u': {
          if (s_.size() - i_ < 4) return Fail();
          const int unit = HexUnit(s_.substr(i_, 4));
          if (unit < 0) {
            success = false;
            return rt::Box(std::string());
          }
          i_ += 4;
          const auto u = static_cast<char32_t>(unit);
          if (u >= 0xDC00 && u <= 0xDFFF && pendingHigh != 0) {
            rt::AppendUtf8(scratch_, 0x10000 + ((pendingHigh - 0xD800) << 10) + (u - 0xDC00));
            pendingHigh = 0;
          } else {
            flushHigh();
            if (u >= 0xD800 && u <= 0xDBFF)
              pendingHigh = u;
            else if (u >= 0xDC00 && u <= 0xDFFF)
              rt::AppendUtf8(scratch_, kReplacement);
            else
              rt::AppendUtf8(scratch_, u);
          }
          break;
        }
        default:
          break;  // an unknown escape vanishes
      }
    }
    flushHigh();
    // Escapes append whole sequences, so only raw bytes can be invalid UTF-8.
    if (rawNonAscii) return rt::Box(rt::SanitizeUtf8(scratch_));
    return rt::Box(std::string(scratch_));
  }

  rt::Box ParseNumber() {
    EatWhitespace();
    std::size_t end = i_;
    while (end < s_.size() && IsNumberChar(s_[end])) ++end;
    const std::string_view text = s_.substr(i_, end - i_);
    float value = 0;
    if (!FastNumber(text, value)) success = rt::TryParseSingle(text, rt::NumberStyles::Any, value);
    i_ = end;
    if (text.find('.') != std::string_view::npos) return rt::Box(value);
    return rt::Box(rt::ToInt32(value));
  }

  // A number in JSON's own grammar, read as the runtime's float parse reads it (the
  // correctly rounded double of the text, narrowed; zero without a sign) without its
  // general scan; false for anything else, which takes the general parse.
  static bool FastNumber(std::string_view text, float& out) {
    std::size_t p = text.starts_with('-') ? 1 : 0;
    const auto digits = [&] {
      const std::size_t start = p;
      while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
      return p > start;
    };
    if (!digits()) return false;
    if (p < text.size() && text[p] == '.' && (++p, !digits())) return false;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
      ++p;
      if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
      if (!digits()) return false;
    }
    if (p != text.size()) return false;
    double d = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), d);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    const auto f = static_cast<float>(d);
    if (std::isinf(f)) return false;
    out = d == 0 ? 0.0f : f;
    return true;
  }

  void EatWhitespace() {
    while (i_ < s_.size() && IsWhitespace(s_[i_])) ++i_;
  }

  Token LookAhead() {
    const std::size_t saved = i_;
    const Token token = NextToken();
    i_ = saved;
    return token;
  }

  Token NextToken() {
    EatWhitespace();
    if (i_ >= s_.size()) return kNone;
    const char c = s_[i_++];
    switch (c) {
      case '{':
        return kObjectStart;
      case '}':
        return kObjectEnd;
      case '[':
        return kArrayStart;
      case ']':
        return kArrayEnd;
      case ':':
        return kColon;
      case ',':
        return kComma;
      case '"':
        return kString;
      case '-':
        return kNumber;
      default:
        if (c >= '0' && c <= '9') return kNumber;
        break;
    }
    --i_;
    const std::string_view rest = s_.substr(i_);
    if (rest.starts_with("false")) {
      i_ += 5;
      return kFalse;
    }
    if (rest.starts_with("true")) {
      i_ += 4;
      return kTrue;
    }
    if (rest.starts_with("null")) {
      i_ += 4;
      return kNull;
    }
    return kNone;
  }

  std::string_view s_;
  std::size_t i_ = 0;
  int depth_ = 0;
  std::string scratch_;
};

// The writer: appends to one buffer, failing as soon as a value cannot be written.
class Writer {
 public:
  Writer() { out.reserve(kBufferCapacity); }

  std::string out;

  bool SerializeValue(const rt::Box& value) {
    if (value.Kind() == rt::BoxKind::String) {
      SerializeString(value.AsString());
      return true;
    }
    if (value.Kind() == rt::BoxKind::Object) {
      if (auto* table = dynamic_cast<const rt::Hashtable*>(value.AsObject().get())) return Nested([&] { return SerializeObject(*table); });
      if (auto* list = dynamic_cast<const rt::ArrayList*>(value.AsObject().get())) return Nested([&] { return SerializeArray(*list); });
    }
    double number = 0;
    if (IsNumeric(value, number)) return SerializeNumber(number);
    if (value.IsNone()) {
      out.append("null");
      return true;
    }
    if (value.Kind() == rt::BoxKind::Boolean) {
      out.append(value.AsBoolean() ? "true" : "false");
      return true;
    }
    return false;
  }

 private:
  template <class F>
  bool Nested(F&& write) {
    if (depth_ >= JsonCodec::kMaxDepth) return false;  // also ends a container holding itself
    ++depth_;
    const bool written = write();
    --depth_;
    return written;
  }

  bool SerializeObject(const rt::Hashtable& table) {
    out.push_back('{');
    bool first = true;
    for (const auto& [key, item] : table.Entries()) {
      if (!first) out.push_back(',');
      first = false;
      SerializeString(key.ToString());
      out.push_back(':');
      if (!SerializeValue(item)) return false;
    }
    out.push_back('}');
    return true;
  }

  bool SerializeArray(const rt::ArrayList& list) {
    out.push_back('[');
    bool first = true;
    for (const rt::Box& item : list.Items()) {
      if (!first) out.push_back(',');
      first = false;
      if (!SerializeValue(item)) return false;
    }
    out.push_back(']');
    return true;
  }

  // Numbers by kind; any other value whose text form reads as a number is written as that
  // number (booleans are words, so not numeric).
  static bool IsNumeric(const rt::Box& value, double& number) {
    switch (value.Kind()) {
      case rt::BoxKind::None:
      case rt::BoxKind::Boolean:
        return false;
      case rt::BoxKind::Single:
        number = value.AsSingle();
        return true;
      case rt::BoxKind::Double:
        number = value.AsDouble();
        return true;
      case rt::BoxKind::UInt64:
        number = static_cast<double>(value.RawUnsigned());
        return true;
      default:
        if (value.IsInteger()) {
          number = static_cast<double>(value.RawSigned());
          return true;
        }
        return rt::TryParseDouble(value.ToString(), rt::NumberStyles::Any, number);
    }
  }

  // A NaN or infinite number has no JSON form: the text fails rather than holding a word
  // no reader takes. Whole numbers below 10^15 are their digits in the general format.
  bool SerializeNumber(double number) {
    if (!std::isfinite(number)) return false;
    if (number == std::trunc(number) && std::abs(number) < 1e15) {
      char digits[24];
      const auto r = std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(number));
      out.append(digits, r.ptr);
      return true;
    }
    out.append(rt::FormatDouble(number));
    return true;
  }

  void AppendUnit(char16_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    const char escape[6] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF], kHex[unit & 0xF]};
    out.append(escape, sizeof escape);
  }

  void SerializeString(std::string_view s) {
    out.push_back('"');
    std::size_t i = 0;
    while (i < s.size()) {
      const auto c = static_cast<unsigned char>(s[i]);
      if (c >= 0x80) {
        // A run of non-ASCII bytes as UTF-16 units: an ASCII byte always ends a UTF-8
        // sequence, so the run converts alone (bad sequences as U+FFFD).
        std::size_t end = i;
        while (end < s.size() && static_cast<unsigned char>(s[end]) >= 0x80) ++end;
        for (const char16_t unit : rt::ToUtf16(s.substr(i, end - i))) AppendUnit(unit);
        i = end;
        continue;
      }
      ++i;
      switch (c) {
        case '\b':
          out.append("\\b");
          break;
        case '\t':
          out.append("\\t");
          break;
        case '\n':
          out.append("\\n");
          break;
        case '\f':
          out.append("\\f");
          break;
        case '\r':
          out.append("\\r");
          break;
        case '"':
          out.append("\\\"");
          break;
        case '\\':
          out.append("\\\\");
          break;
        default:
          if (c >= 32 && c <= 126)
            out.push_back(static_cast<char>(c));
          else
            AppendUnit(c);
      }
    }
    out.push_back('"');
  }

  int depth_ = 0;
};

}  // namespace

rt::Box JsonCodec::Decode(std::string_view text) {
  bool success = true;
  return DecodeWithSuccess(text, success);
}

rt::Box JsonCodec::DecodeWithSuccess(std::string_view text, bool& success) {
  Parser parser(text);
  rt::Box value = parser.ParseValue();
  success = parser.success;
  return value;
}

rt::Box JsonCodec::DecodeBytes(std::span<const std::uint8_t> bytes) {
  return Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::string> JsonCodec::Encode(const rt::Box& value) {
  Writer writer;
  if (!writer.SerializeValue(value)) return std::nullopt;
  return std::move(writer.out);
}

}  // namespace ludomat::data
