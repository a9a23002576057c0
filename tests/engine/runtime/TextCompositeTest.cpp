// Composite format strings over a list of arguments.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Text.h"

namespace engine::rt {
namespace {

// Arguments are texts; an argument rendered with a specifier shows it as "text[specifier]", and
// the specifier "bad" is rejected as a numeric type rejects an unknown format.
bool Compose(std::string_view format, const std::vector<std::string>& args, std::string& out,
             std::string* error = nullptr) {
  return TryFormatComposite(
      format, args.size(),
      [&](std::size_t i, std::string_view specifier) {
        if (specifier == "bad") throw FormatException("Format specifier was invalid.");
        return specifier.empty() ? args[i] : args[i] + "[" + std::string(specifier) + "]";
      },
      out, error);
}

TEST(TextComposite, Items) {
  struct Case {
    const char* format;
    const char* expected;
  };
  const Case cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"{0}", "a"},
      {"{1}{0}", "bca"},
      {"<{0}> <{1}> <{0}>", "<a> <bc> <a>"},
      {"{1:F2}", "bc[F2]"},
      {"{0:}", "a"},
      {"{0:0.00;(0.00)}", "a[0.00;(0.00)]"},
      {"{0,4}|", "   a|"},
      {"{0,-4}|", "a   |"},
      {"{0, 4}|", "   a|"},
      {"{1,1}", "bc"},
      {"{0,-3:X}|", "a[X]|"},
      {"{0,8:X}|", "    a[X]|"},
      {"{{0}}", "{0}"},
      {"{{{0}}}", "{a}"},
      {"x}}y{{z", "x}y{z"},
      {"{2,3}|", " \xF0\x9F\x98\x80|"},  // a character beyond U+FFFF is two of the width
      {"{0:{x}", "a[{x]"},
  };
  const std::vector<std::string> args = {"a", "bc", "\xF0\x9F\x98\x80"};
  for (const auto& c : cases) {
    std::string out;
    EXPECT_TRUE(Compose(c.format, args, out)) << c.format;
    EXPECT_EQ(out, c.expected) << c.format;
  }
}

TEST(TextComposite, Errors) {
  const char* malformed[] = {"{",      "}",      "a{",      "a}b",   "{a}",    "{-1}",  "{0",   "{0,}",
                             "{0,-}",  "{0 }",   "{0,5 }",  "{0:F2", "{0}}",   "{ 0}",  "{0,a}", "{0,1000000}"};
  for (const char* f : malformed) {
    std::string out = "old";
    std::string error;
    EXPECT_FALSE(Compose(f, {"a"}, out, &error)) << f;
    EXPECT_EQ(out, "") << f;
    EXPECT_EQ(error, "Input string was not in a correct format.") << f;
  }
  std::string out;
  std::string error;
  EXPECT_FALSE(Compose("{0} {1}", {"a"}, out, &error));
  EXPECT_EQ(error,
            "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
  EXPECT_FALSE(Compose("{0}", {}, out, &error));
  EXPECT_FALSE(Compose("{99999999999999999999}", {"a"}, out, &error));
  // An argument that rejects its specifier fails the whole text with its own message.
  EXPECT_FALSE(Compose("ok {0:bad}", {"a"}, out, &error));
  EXPECT_EQ(error, "Format specifier was invalid.");
}

TEST(TextComposite, ThrowingForm) {
  const auto arg = [](std::size_t, std::string_view) { return std::string("x"); };
  EXPECT_EQ(FormatComposite("[{0}]", 1, arg), "[x]");
  EXPECT_THROW(FormatComposite("{1}", 1, arg), FormatException);
  EXPECT_THROW(FormatComposite("{", 1, arg), FormatException);
}

}  // namespace
}  // namespace engine::rt
