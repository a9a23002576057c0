// The conversion and text actions in running machines, as tables of cases: rounding modes,
// number formats, time texts from seconds, texts built, cut, replaced, split and joined,
// formats with their errors, and weighted picks.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmArray.h"
#include "engine/runtime/TextCompositeFormat.h"
#include "tests/actions/core/ActionCaseTable.h"

namespace ludomat::testing {
namespace {

// Result variables start with marker values, r as "unchanged" and i as -99, which no conversion in
// these tables produces. A row that expects a marker therefore checks that the action wrote
// nothing.
class ConvertStringActionsTest : public ActionCaseTest {};

// Texts s ("abcde"), t ("a,,b") and r; float f; int i; bool b (true); colour c; enum e
// (WrapMode Loop); text array arr (x, y, z).
const std::string kVars = R"({"StringVariables": [{"Name": "s", "Value": "abcde"}, {"Name": "t", "Value": "a,,b"},
    {"Name": "r", "Value": "unchanged"}],
  "FloatVariables": [{"Name": "f", "Value": 2.5}], "IntVariables": [{"Name": "i", "Value": -99}],
  "BoolVariables": [{"Name": "b", "Value": true}], "ColorVariables": [{"Name": "c"}],
  "EnumVariables": [{"Name": "e", "EnumName": "UnityEngine.WrapMode", "IntValue": 2}],
  "ArrayVariables": [{"Name": "arr", "ElementType": "String", "stringValues": ["x", "y", "z"]}]})";

// The unnamed namespace keeps this helper and kVars local to the file, so another test file can
// define the same names. The fields are raw JSON members and must not be empty.
std::string Act(const char* type, const std::string& fields) {
  return std::string(R"({"$type": "Ludomat.Actions.)") + type + "\", " + fields + "}";
}
// The value is written as a plain number with six decimals. The halves used below are exact in
// binary, so they are true ties. The rows show the codes: 0 rounds down, 1 up, 2 to the nearest,
// and 7 matches no mode, so i is not written.
std::string ToInt(float v, int rounding) {
  return Act("ConvertFloatToInt", R"("floatVariable": )" + std::to_string(v) + R"(, "intResult": {"$var": "i"}, "rounding": )" +
                                      std::to_string(rounding));
}
// 3725.5 s is 3600 + 120 + 5.5, that is 1 h 2 min 5.5 s, so each part of the time has its own
// value. A null format leaves the field out and so tests the action's default. The format is not
// escaped, so it must not contain quotes or backslashes.
std::string Seconds(const char* format) {
  return Act("ConvertSecondsToString", std::string(R"("seconds": 3725.5, "textResult": {"$var": "r"})") +
                                           (format ? std::string(R"(, "format": ")") + format + "\"" : std::string()));
}

// Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Down means towards minus
// infinity, so -2.5 gives -3, not -2. In the time formats item 1 is the hours, 2 the minutes, 3
// the seconds, 4 the milliseconds (500 here) and 8 the whole time in seconds.
TEST_F(ConvertStringActionsTest, Conversions) {
  // Bad input, such as the unclosed "{1" or the text "12x", follows one pattern: the result keeps
  // its marker, the action still finishes, and the log has an entry. White space around " -123 "
  // is accepted. Rows with two actions run them in order within the frame, so the enum set to 4 is
  // already PingPong when the second action reads it.
  RunCases({
      {"nearest: 2.5 to the even 2", kVars, ToInt(2.5f, 2), 1, {{"i", 2}}, {}, {}, true},
      {"nearest: 3.5 to 4", kVars, ToInt(3.5f, 2), 1, {{"i", 4}}},
      {"nearest: -2.5 to -2", kVars, ToInt(-2.5f, 2), 1, {{"i", -2}}},
      {"down: -2.5 to -3", kVars, ToInt(-2.5f, 0), 1, {{"i", -3}}},
      {"up: -2.5 to -2", kVars, ToInt(-2.5f, 1), 1, {{"i", -2}}},
      {"another rounding writes nothing", kVars, ToInt(2.5f, 7), 1, {{"i", -99}}},
      {"seconds: the parts and the total seconds", kVars, Seconds("{0} {1} {2} {3} {4} {8}"), 1, {}, {{"r", "0 1 2 5 500 3725.5"}}},
      {"seconds: hours and two-digit minutes and seconds", kVars, Seconds("{1}:{2:D2}:{3:D2}"), 1, {}, {{"r", "1:02:05"}}},
      {"seconds: the default format with hundredths", kVars, Seconds(nullptr), 1, {}, {{"r", "01:02:05.50"}}},
      {"seconds: a malformed format is logged", kVars, Seconds("{1"), 1, {}, {{"r", "unchanged"}}, {}, true,
       "not in a correct format"},
      {"float with a custom format", kVars,
       Act("ConvertFloatToString", R"("floatVariable": 12, "textResult": {"$var": "r"}, "format": "0000")"), 1, {},
       {{"r", "0012"}}},
      {"float with an empty format: the default form", kVars,
       Act("ConvertFloatToString", R"("floatVariable": 12, "textResult": {"$var": "r"}, "format": "")"), 1, {}, {{"r", "12"}}},
      {"int with a format", kVars,
       Act("ConvertIntToString", R"("intVariable": 42, "textResult": {"$var": "r"}, "format": "D4")"), 1, {}, {{"r", "0042"}}},
      {"int to float", kVars, Act("ConvertIntToFloat", R"("intVariable": 7, "floatResult": {"$var": "f"})"), 1, {{"f", 7}}},
      {"bool to text with the default texts", kVars,
       Act("ConvertBoolToString", R"("boolVariable": {"$var": "b"}, "textResult": {"$var": "r"})"), 1, {}, {{"r", "True"}}},
      {"bool to colour", kVars,
       Act("ConvertBoolToColor", R"("boolVariable": false, "colorResult": {"$var": "c"}, "falseColor": [1, 0, 0, 1])"), 1,
       {{"c.r", 1}, {"c.g", 0}}},
      {"bool to float and int", kVars,
       Act("ConvertBoolToFloat", R"("boolVariable": {"$var": "b"}, "floatResult": {"$var": "f"}, "trueValue": 9)") + "," +
           Act("ConvertBoolToInt", R"("boolVariable": false, "intResult": {"$var": "i"})"),
       1, {{"f", 9}, {"i", 0}}},
      {"text to int", kVars, Act("ConvertStringToInt", R"("stringVariable": " -123 ", "intResult": {"$var": "i"})"), 1,
       {{"i", -123}}},
      {"a text that is no int is logged and writes nothing", kVars,
       Act("ConvertStringToInt", R"("stringVariable": "12x", "intResult": {"$var": "i"})"), 1, {{"i", -99}}, {}, {}, true,
       "12x"},
      {"enum to its member name", kVars, Act("ConvertEnumToString", R"("enumVariable": {"$var": "e"}, "textResult": {"$var": "r"})"),
       1, {}, {{"r", "Loop"}}},
      {"set an enum", kVars,
       Act("SetEnumValue", R"("enumVariable": {"$var": "e"}, "enumValue": {"EnumName": "UnityEngine.WrapMode", "IntValue": 4})") +
           "," + Act("ConvertEnumToString", R"("enumVariable": {"$var": "e"}, "textResult": {"$var": "r"})"),
       1, {}, {{"r", "PingPong"}}},
  });
}

// Covers the edges of the text actions: counts outside the text, empty pieces, missing search
// texts and zero weights. The split rows use StringJoin to turn the array into one text, so that
// piece borders and kept spaces show in r.
TEST_F(ConvertStringActionsTest, Texts) {
  // The parts are passed as a JSON array. addToEnd decides only whether a separator also follows
  // the last part, so a single part gives "a" or "a-".
  auto build = [](const char* parts, bool addToEnd) {
    return Act("BuildString", std::string(R"("parts": )") + parts + R"(, "separator": "-", "addToEnd": )" +
                                  (addToEnd ? "true" : "false") + R"(, "textResult": {"$var": "r"})");
  };
  // GetStringLeft clamps its count, -3 to nothing and 30 to the whole text, but GetSubstring does
  // not: start 4 plus length 3 is 7, past the 5 characters, so it logs and writes nothing. The
  // length row adds four letters, a space, one unit for the two-byte character and two for the
  // four-byte one, which makes 8. Replacing goes left to right: in "aaa" the first two become "b"
  // and the third has no partner, giving "ba". Trimming only "*" keeps the space in " b". Weights
  // 0 and 2 leave one possible pick, so no seed is needed.
  RunCases({
      {"build with the separator at the end", kVars, build(R"(["a", "b", "c"])", true), 1, {}, {{"r", "a-b-c-"}}},
      {"build without it", kVars, build(R"(["a", "b", "c"])", false), 1, {}, {{"r", "a-b-c"}}},
      {"build one part", kVars, build(R"(["a"])", false), 1, {}, {{"r", "a"}}},
      {"build one part with the separator at the end", kVars, build(R"(["a"])", true), 1, {}, {{"r", "a-"}}},
      {"build no parts: logged, nothing written", kVars, build("[]", true), 1, {}, {{"r", "unchanged"}}, {}, true, "no parts"},
      {"left with a negative count is empty", kVars,
       Act("GetStringLeft", R"("stringVariable": {"$var": "s"}, "count": -3, "textResult": {"$var": "r"})"), 1, {}, {{"r", ""}}},
      {"left with a count above the length is the whole text", kVars,
       Act("GetStringLeft", R"("stringVariable": {"$var": "s"}, "count": 30, "textResult": {"$var": "r"})"), 1, {},
       {{"r", "abcde"}}},
      {"right 2 of abcde", kVars,
       Act("GetStringRight", R"("stringVariable": {"$var": "s"}, "count": 2, "textResult": {"$var": "r"})"), 1, {}, {{"r", "de"}}},
      {"substring", kVars,
       Act("GetSubstring", R"("stringVariable": {"$var": "s"}, "startIndex": 1, "length": 3, "textResult": {"$var": "r"})"), 1,
       {}, {{"r", "bcd"}}},
      {"a substring outside the text is logged", kVars,
       Act("GetSubstring", R"("stringVariable": {"$var": "s"}, "startIndex": 4, "length": 3, "textResult": {"$var": "r"})"), 1,
       {}, {{"r", "unchanged"}}, {}, true, "outside the text"},
      {"length counts UTF-16 units", kVars,
       Act("GetStringLength", "\"stringVariable\": \"h\xC3\xA9llo \xF0\x9F\x98\x80\", \"intResult\": {\"$var\": \"i\"}"), 1,
       {{"i", 8}}},
      {"replace every occurrence without overlap", kVars,
       Act("StringReplace", R"("stringVariable": "aaa-aaa", "searchText": "aa", "replacementText": "b", "textResult": {"$var": "r"})"),
       1, {}, {{"r", "ba-ba"}}},
      {"replace with an empty search text is logged", kVars,
       Act("StringReplace", R"("stringVariable": "abc", "textResult": {"$var": "r"})"), 1, {}, {{"r", "unchanged"}}, {}, true,
       "search text is empty"},
      {"split keeps empty pieces; join puts them back", kVars,
       Act("StringSplit", R"("stringVariable": {"$var": "t"}, "separators": ",", "textArrayResult": {"$var": "arr"})") + "," +
           Act("StringJoin", R"("textArray": {"$var": "arr"}, "separator": "+", "textResult": {"$var": "r"})"),
       1, {}, {{"r", "a++b"}}, {}, true},
      {"split at several separators, trimmed of white space", kVars,
       Act("StringSplit", R"("stringVariable": " a ;b, c ", "separators": ";,", "trim": true, "textArrayResult": {"$var": "arr"})") +
           "," + Act("StringJoin", R"("textArray": {"$var": "arr"}, "separator": "|", "textResult": {"$var": "r"})"),
       1, {}, {{"r", "a|b|c"}}},
      {"split trimmed of given characters", kVars,
       Act("StringSplit", R"("stringVariable": "*a*, b*", "separators": ",", "trim": true, "trimCharacters": "*",
            "textArrayResult": {"$var": "arr"})") +
           "," + Act("StringJoin", R"("textArray": {"$var": "arr"}, "separator": "|", "textResult": {"$var": "r"})"),
       1, {}, {{"r", "a| b"}}},
      {"a weighted pick of the second text", kVars,
       Act("SelectRandomString", R"("texts": ["x", "y"], "weights": [0, 2], "textResult": {"$var": "r"})"), 1, {}, {{"r", "y"}}},
      {"all weights 0 pick nothing", kVars,
       Act("SelectRandomString", R"("texts": ["x", "y"], "weights": [0, 0], "textResult": {"$var": "r"})"), 1, {},
       {{"r", "unchanged"}}, {}, true},
      {"set a text", kVars, Act("SetStringValue", R"("stringVariable": {"$var": "r"}, "stringValue": {"$var": "s"})"), 1, {},
       {{"r", "abcde"}}},
  });
}

// FormatString with everyFrame stays unfinished while its format works, which the first row checks
// with false; a format error ends it in spite of everyFrame.
TEST_F(ConvertStringActionsTest, Format) {
  // Holds the action, not the variables. The J delimiter is needed because the format ends in a
  // parenthesis followed by a quote, which would close a plain raw string early.
  const std::string vars = R"J({"$type": "Ludomat.Actions.FormatString", "format": "{0:F2} and {1} ({2})",
      "variables": [{"Type": "Float", "floatValue": 3.14159}, {"Type": "String", "UseVariable": true, "VariableName": "s"},
                    {"Type": "Int", "UseVariable": true, "VariableName": "i"}],
      "textResult": {"$var": "r"}, "everyFrame": true})J";
  // In the second row the format runs before SetStringValue, so frame 1 still formats "abcde".
  // Only the second frame sees "z", hence two frames.
  RunCases({
      {"values and named variables", kVars, vars, 1, {}, {{"r", "3.14 and abcde (-99)"}}, {}, false},
      {"every frame follows the variables", kVars,
       vars + "," + R"({"$type": "Ludomat.Actions.SetStringValue", "stringVariable": {"$var": "s"}, "stringValue": "z", "everyFrame": true})",
       2, {}, {{"r", "3.14 and z (-99)"}}},
      // The format names an item beyond the one variable: logged, finished, result kept.
      {"an item beyond the variables is a format error", kVars,
       R"({"$type": "Ludomat.Actions.FormatString", "format": "{0} {1}", "variables": [{"Type": "Int", "intValue": 1}],
           "textResult": {"$var": "r"}, "everyFrame": true})",
       1, {}, {{"r", "unchanged"}}, {}, true, "Index (zero based)"},
  });
}

// Repeated formatting must not add entries to the cache of parsed formats. Using {0} twice also
// checks that one item can fill several places.
TEST_F(ConvertStringActionsTest, AnEveryFrameFormatIsParsedOnce) {
  LoadCase({"", kVars, R"({"$type": "Ludomat.Actions.FormatString", "format": "once {0} per text, {0}",
      "variables": [{"Type": "Int", "intValue": 1}], "textResult": {"$var": "r"}, "everyFrame": true})"});
  Frames(1);
  // Taken after the first frame, which has already parsed the format. Comparing against this count
  // also makes entries left by earlier tests harmless.
  const std::size_t parsed = engine::rt::CompositeFormat::CachedCount();
  Frames(5);
  EXPECT_EQ(engine::rt::CompositeFormat::CachedCount(), parsed);
  // Confirms that the action really formatted its text, since an unchanged count alone would also
  // hold if it had done nothing.
  EXPECT_EQ(Text("r"), "once 1 per text, 1");
}

}  // namespace
}  // namespace ludomat::testing
