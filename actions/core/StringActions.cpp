/*
 * Works on texts held in state-machine variables and writes the outcome to another variable, or to
 * an array for the split. Classes with a DoWork leave its timing to EveryFrameAction, while the
 * others work from OnEnter and call Finish themselves. Texts are stored as std::string but
 * measured and cut in UTF-16 code units, so lengths and indexes differ from byte counts outside
 * ASCII. Results are first built in a local or a buffer member and stored at the end, which lets
 * an action write to the variable it reads. RegisterStringActions ties each class and its fields
 * to their registered names.
 */
#include "actions/core/StringActions.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/TextParams.h"
#include "core/VariableType.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/TextCompositeFormat.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionCategory.h"
#include "hosting/ActionUtil.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

namespace rt = engine::rt;

namespace {

// The runtime's white space for trimming (Char.IsWhiteSpace).
bool IsWhiteSpace(char16_t c) {
  // The second range ends at 0x200A, so the zero-width space 0x200B just past it counts as text
  // and is not trimmed.
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// A null characters pointer trims white space. Otherwise only the listed characters go and white
// space stays unless it is listed. Inner characters are kept: "xxaxbx" trimmed of "x" gives "axb".
std::u16string Trimmed(const std::u16string& s, const std::u16string* characters) {
  const auto trims = [&](char16_t c) {
    return characters ? characters->find(c) != std::u16string::npos : IsWhiteSpace(c);
  };
  // first and last bound a half-open range. The second loop stops at first, so a text made only of
  // trimmed characters ends with first == last and yields an empty text.
  std::size_t first = 0, last = s.size();
  while (first < last && trims(s[first])) ++first;
  while (last > first && trims(s[last - 1])) --last;
  return s.substr(first, last - first);
}

}  // namespace

// ---- setting and building -----------------------------------------------------------------

void SetStringValue::Reset() {
  stringVariable.reset();
  stringValue.reset();
  everyFrame = false;
}
void SetStringValue::DoWork() {
  // The whole optional Value is copied, so a source variable without a text leaves the target
  // without one too, not with an empty text.
  if (stringVariable && stringValue) stringVariable->Value = stringValue->Value;
}

void BuildString::Reset() {
  parts = {std::string(), std::string(), std::string()};
  separator.reset();
  addToEnd = true;
  textResult.reset();
  everyFrame = false;
}
void BuildString::DoWork() {
  if (!textResult) return;
  // This check must come before parts.back() below, which is undefined for an empty vector.
  if (parts.empty()) {
    LogError(texts::kBuildNoParts);
    return;
  }
  const std::string& sep = TextRef(separator);
  // built_ is separate from textResult, so the result variable can also be one of the parts
  // without being changed halfway through.
  built_.clear();
  // Covers all parts but the last, each followed by the separator. With parts "a", "b", "c" and
  // separator "-" the loop leaves "a-b-", the last part makes it "a-b-c", and addToEnd "a-b-c-".
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    built_ += TextRef(parts[i]);
    built_ += sep;
  }
  built_ += TextRef(parts.back());
  if (ValueOf(addToEnd)) built_ += sep;
  SetText(textResult, built_);
}

// ---- formatting ---------------------------------------------------------------------------

void FormatString::Reset() {
  // arguments_ and parsed_ need no reset: OnEnter sizes the first again and DoFormat compares the
  // second with the current format text.
  format.reset();
  variables.clear();
  textResult.reset();
  everyFrame = false;
}

void FormatString::OnEnter() {
  // One slot for each variable, emptied at every entry. Slots of null and String variables stay
  // empty boxes. DoFormat indexes this vector by variable position, so the list must not grow
  // before the next entry.
  arguments_.assign(variables.size(), rt::Box());
  // DoFormat has already called Finish when it returns false, so the test keeps a failed run from
  // finishing twice.
  if (DoFormat() && !everyFrame) Finish();
}

// The result can be ignored, because a failed format finishes the action inside DoFormat.
void FormatString::OnUpdate() { DoFormat(); }

// Gathers the arguments first, then formats through a callback that fetches them by index. With
// the format "{0}: {1}", a String variable holding "Score" and an integer 12, the result is
// "Score: 12".
bool FormatString::DoFormat() {
  for (std::size_t i = 0; i < variables.size(); ++i) {
    FsmVariable* variable = variables[i].get();
    if (variable == nullptr) continue;
    // Needed for String variables too, even though they are not boxed: the callback below reads
    // their text after this update.
    variable->UpdateValue();
    // Texts are formatted from the holder itself (boxing one would copy it).
    if (variable->Type() != VariableType::String) arguments_[i] = variable->GetValue();
  }
  const std::string& formatText = TextRef(format);
  // The format may come from a variable and change between frames, so the texts are compared at
  // each run. While they are equal the held parse is used again without asking the cache.
  if (!parsed_ || parsed_->text() != formatText) parsed_ = rt::CompositeFormat::Cached(formatText);
  // Appends one argument to the output. A String variable's text goes in as it is and ignores the
  // specifier; other variables use the value boxed above, and a null variable its empty box.
  const auto arg = [this](std::size_t index, std::string_view specifier, std::string& out) {
    const FsmVariable* variable = variables[index].get();
    if (variable != nullptr && variable->Type() == VariableType::String) {
      // A String variable without a text adds nothing.
      if (variable->stringValue) out += *variable->stringValue;
    } else {
      out += arguments_[index].ToString(specifier);
    }
  };
  // SetText is reached only on success, which is what keeps the previous result after an error.
  if (!parsed_->TryFormat(arguments_.size(), arg, text_, &error_)) {
    LogError(error_);
    Finish();
    return false;
  }
  SetText(textResult, text_);
  return true;
}

// ---- parts of texts -----------------------------------------------------------------------

void GetStringLength::Reset() {
  stringVariable.reset();
  intResult.reset();
  everyFrame = false;
}
void GetStringLength::DoWork() {
  if (!stringVariable || !intResult) return;
  // Counts UTF-16 code units: a character outside the basic plane, such as an emoji, counts as 2.
  intResult->Value = static_cast<std::int32_t>(rt::Utf16Length(TextRef(stringVariable)));
}

void GetStringLeft::Reset() {
  stringVariable.reset();
  count = 0;
  textResult.reset();
  everyFrame = false;
}
void GetStringLeft::DoWork() {
  if (!Given(stringVariable) || !Given(textResult)) return;
  const std::string& text = TextRef(stringVariable);
  const auto n = static_cast<std::int64_t>(rt::Utf16Length(text));
  // Clamping is done in signed 64-bit before the cast to size_t, where a negative count would turn
  // into a huge one. For "hello" a count of 9 becomes 5 and a count of -2 becomes 0.
  const auto k = static_cast<std::size_t>(std::clamp<std::int64_t>(ValueOf(count), 0, n));
  // When the cut fails the result variable keeps its old text, and nothing is logged.
  if (rt::Utf16Substring(text, 0, k, part_)) SetText(textResult, part_);
}

void GetStringRight::Reset() {
  stringVariable.reset();
  count = 0;
  textResult.reset();
  everyFrame = false;
}
void GetStringRight::DoWork() {
  if (!Given(stringVariable) || !Given(textResult)) return;
  const std::string& text = TextRef(stringVariable);
  const auto n = static_cast<std::int64_t>(rt::Utf16Length(text));
  const auto k = std::clamp<std::int64_t>(ValueOf(count), 0, n);
  // The right part starts at n - k, which the clamp keeps within 0..n. For "hello" and a count of
  // 2 it starts at 3 and gives "lo".
  if (rt::Utf16Substring(text, static_cast<std::size_t>(n - k), static_cast<std::size_t>(k), part_))
    SetText(textResult, part_);
}

void GetSubstring::Reset() {
  stringVariable.reset();
  startIndex = 0;
  length = 1;
  textResult.reset();
  everyFrame = false;
}
void GetSubstring::DoWork() {
  if (!stringVariable || !textResult) return;
  const std::string& text = TextRef(stringVariable);
  const std::int32_t start = ValueOf(startIndex);
  const std::int32_t len = ValueOf(length);
  // The signs are tested before the casts, since -1 would become a huge size_t. Unlike the left
  // and right parts nothing is clamped here: a range that Utf16Substring refuses is an error.
  if (start < 0 || len < 0 ||
      !rt::Utf16Substring(text, static_cast<std::size_t>(start), static_cast<std::size_t>(len), part_)) {
    LogError(std::string(texts::kSubstringOutside) + rt::FormatInt32(start) + ", " + rt::FormatInt32(len));
    return;
  }
  SetText(textResult, part_);
}

void StringReplace::Reset() {
  stringVariable.reset();
  searchText = std::string();
  replacementText = std::string();
  textResult.reset();
  everyFrame = false;
}
void StringReplace::DoWork() {
  if (!stringVariable || !textResult) return;
  const std::string& text = TextRef(stringVariable);
  const std::string& search = TextRef(searchText);
  // An empty search text would be found at the position where the search resumes, so the loop
  // below would never advance.
  if (search.empty()) {
    LogError(texts::kReplaceNothing);
    return;
  }
  const std::string& replacement = TextRef(replacementText);
  // The result grows in replaced_ because text may refer to the very variable that textResult
  // writes.
  replaced_.clear();
  std::size_t from = 0;
  // Copies the stretch before each match, then the replacement, and resumes after the match, so
  // inserted text is not searched again. Replacing "aa" by "b" in "aaa" matches at 0, resumes at
  // 2, finds no more and gives "ba".
  for (std::size_t at = text.find(search); at != std::string::npos; at = text.find(search, from)) {
    replaced_.append(text, from, at - from);
    replaced_ += replacement;
    from = at + search.size();
  }
  // Adds the rest after the last match. Without a match from is still 0 and the whole text is
  // copied.
  replaced_.append(text, from, std::string::npos);
  SetText(textResult, replaced_);
}

// ---- splitting and joining ----------------------------------------------------------------

void StringSplit::Reset() {
  stringVariable.reset();
  separators.reset();
  trim = false;
  trimCharacters.reset();
  textArrayResult.reset();
}
void StringSplit::OnEnter() {
  // The trim characters, when the parameter holds a text.
  std::u16string trimSet;
  // An empty trim text counts as none given, so trimming then falls back to white space instead of
  // removing nothing.
  const bool hasTrimSet = Given(trimCharacters) && trimCharacters->Value && !trimCharacters->Value->empty();
  if (hasTrimSet) trimSet = rt::ToUtf16(*trimCharacters->Value);
  if (!Given(stringVariable) || !Given(textArrayResult)) {
    Finish();
    return;
  }
  const std::u16string text = rt::ToUtf16(TextRef(stringVariable));
  const std::u16string seps = rt::ToUtf16(TextRef(separators));
  // Starting with one piece makes n separators give n + 1 pieces: "a,,b" split at "," gives "a",
  // an empty piece and "b". An empty text gives one empty piece.
  std::vector<std::u16string> pieces(1);
  for (char16_t c : text) {
    if (seps.find(c) != std::u16string::npos) pieces.emplace_back();
    else pieces.back() += c;
  }
  FsmArray& array = *textArrayResult;
  // An exception while the array is filled is logged here, so the action still reaches Finish.
  // Elements set before it are not rolled back.
  try {
    array.Resize(static_cast<std::int32_t>(pieces.size()));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      // The conditional yields a temporary, a copy of the piece when trim is off, and the const
      // reference keeps it alive for the loop body.
      const std::u16string& piece = ValueOf(trim) ? Trimmed(pieces[i], hasTrimSet ? &trimSet : nullptr) : pieces[i];
      array.Set(static_cast<std::int32_t>(i), rt::Box(rt::FromUtf16(piece)));
    }
    // Called once after all elements are set, and skipped when one of them throws.
    array.SaveChanges();
  } catch (const std::exception& e) {
    LogError(std::string(texts::kSplitNotStored) + e.what());
  }
  Finish();
}

void StringJoin::OnEnter() {
  if (Given(textArray) && Given(textResult)) {
    std::string joined;
    // An array of another element type skips the loop, but the empty text is still written and
    // replaces the old result.
    if (textArray->ElementType() == VariableType::String) {
      const std::string& sep = TextRef(separator);
      const auto& items = textArray->stringValues;
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) joined += sep;
        // A missing text adds nothing but keeps its separator: "a", a missing one and "b" joined
        // with "," give "a,,b".
        if (items[i]) joined += *items[i];
      }
    }
    SetText(textResult, joined);
  }
  Finish();
}

void SelectRandomString::Reset() {
  texts = {std::string(), std::string(), std::string()};
  weights = {1.0f, 1.0f, 1.0f};
  textResult.reset();
}
void SelectRandomString::OnEnter() {
  if (!texts.empty() && textResult) {
    // The index is drawn from weights, a list that can differ in length from texts, hence the
    // range check before it is used.
    const int index = ActionUtil::GetRandomWeightedIndex(weights);
    if (index >= 0 && static_cast<std::size_t>(index) < texts.size()) {
      const Var<FsmString>& picked = texts[static_cast<std::size_t>(index)];
      // A null entry stores an empty text. An entry whose Value holds no text passes that on as it
      // is.
      textResult->Value = picked ? picked->Value : std::optional<std::string>(std::string());
    }
  }
  Finish();
}

// ---- registration -------------------------------------------------------------------------

void RegisterStringActions(engine::rt::TypeRegistry& reg) {
  // The quoted names are given apart from the member pointers, so renaming a C++ member leaves its
  // registered name as it was.
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto string = ActionCategoryAttribute(ActionCategory::String);
  const auto required = ParamRequiredAttribute();
  // In this function store goes on the fields an action writes to, and required on those it needs
  // for its work.
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);

  reg.type<SetStringValue>(ns, "SetStringValue")
      .base<FsmStateAction>()
      .attributes(string)
      .field("stringVariable", &SetStringValue::stringVariable, required, store)
      .field("stringValue", &SetStringValue::stringValue)
      .field("everyFrame", &SetStringValue::everyFrame);
  reg.type<BuildString>(ns, "BuildString")
      .base<FsmStateAction>()
      .attributes(string)
      .field("parts", &BuildString::parts, required)
      .field("separator", &BuildString::separator)
      .field("addToEnd", &BuildString::addToEnd)
      .field("textResult", &BuildString::textResult, required, store)
      .field("everyFrame", &BuildString::everyFrame);
  reg.type<FormatString>(ns, "FormatString")
      .base<FsmStateAction>()
      .attributes(string)
      .field("format", &FormatString::format, required)
      .field("variables", &FormatString::variables)
      .field("textResult", &FormatString::textResult, required, store)
      .field("everyFrame", &FormatString::everyFrame);
  reg.type<GetStringLength>(ns, "GetStringLength")
      .base<FsmStateAction>()
      .attributes(string)
      .field("stringVariable", &GetStringLength::stringVariable, required)
      .field("intResult", &GetStringLength::intResult, required, store)
      .field("everyFrame", &GetStringLength::everyFrame);
  reg.type<GetStringLeft>(ns, "GetStringLeft")
      .base<FsmStateAction>()
      .attributes(string)
      .field("stringVariable", &GetStringLeft::stringVariable, required)
      .field("count", &GetStringLeft::count)
      .field("textResult", &GetStringLeft::textResult, required, store)
      .field("everyFrame", &GetStringLeft::everyFrame);
  reg.type<GetStringRight>(ns, "GetStringRight")
      .base<FsmStateAction>()
      .attributes(string)
      .field("stringVariable", &GetStringRight::stringVariable, required)
      .field("count", &GetStringRight::count)
      .field("textResult", &GetStringRight::textResult, required, store)
      .field("everyFrame", &GetStringRight::everyFrame);
  reg.type<GetSubstring>(ns, "GetSubstring")
      .base<FsmStateAction>()
      .attributes(string)
      .field("stringVariable", &GetSubstring::stringVariable, required)
      .field("startIndex", &GetSubstring::startIndex, required)
      .field("length", &GetSubstring::length, required)
      .field("textResult", &GetSubstring::textResult, required, store)
      .field("everyFrame", &GetSubstring::everyFrame);
  reg.type<StringReplace>(ns, "StringReplace")
      .base<FsmStateAction>()
      .attributes(string)
      .field("stringVariable", &StringReplace::stringVariable, required)
      .field("searchText", &StringReplace::searchText)
      .field("replacementText", &StringReplace::replacementText)
      .field("textResult", &StringReplace::textResult, required, store)
      .field("everyFrame", &StringReplace::everyFrame);
  // Like the two types after it, this one has no everyFrame field, because its work is done once,
  // on entry.
  reg.type<StringSplit>(ns, "StringSplit")
      .base<FsmStateAction>()
      .attributes(string)
      .field("stringVariable", &StringSplit::stringVariable, required)
      .field("separators", &StringSplit::separators)
      .field("trim", &StringSplit::trim)
      .field("trimCharacters", &StringSplit::trimCharacters)
      .field("textArrayResult", &StringSplit::textArrayResult, required, store);
  reg.type<StringJoin>(ns, "StringJoin")
      .base<FsmStateAction>()
      .attributes(string)
      .field("textArray", &StringJoin::textArray, required)
      .field("separator", &StringJoin::separator)
      .field("textResult", &StringJoin::textResult, required, store);
  reg.type<SelectRandomString>(ns, "SelectRandomString")
      .base<FsmStateAction>()
      .attributes(string)
      .field("texts", &SelectRandomString::texts, required)
      .field("weights", &SelectRandomString::weights)
      .field("textResult", &SelectRandomString::textResult, required, store);
}

}  // namespace ludomat::actions
