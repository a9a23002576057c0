/*
 * Turns variable values of one kind into another: an action reads its input parameters, converts,
 * and writes a result parameter. Reset puts the public parameters back to their starting values,
 * and DoWork makes one conversion from whatever the parameters hold at that moment. Only
 * ConvertSecondsToString carries working state from one pass to the next, namely its parsed format
 * and two text buffers. Conversions that can fail log an error and return before the write, so the
 * result keeps its former value. RegisterConvertActions describes the classes and their fields to
 * the type registry under text names.
 */
#include "actions/core/ConvertActions.h"

#include <cmath>
#include <string_view>

#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/TextParams.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/TextCompositeFormat.h"
#include "engine/runtime/TextTimeSpan.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionCategory.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

// The two colours repeat the member initialisers in the header, opaque black for false and opaque
// white for true; change both places together, or a reset action will differ from a new one.
void ConvertBoolToColor::Reset() {
  boolVariable.reset();
  colorResult.reset();
  falseColor = engine::Color(0, 0, 0, 1);
  trueColor = engine::Color(1, 1, 1, 1);
  everyFrame = false;
}
// The inner ValueOf reads the bool, the conditional picks one of the two colour parameters, and
// the outer ValueOf reads only the picked one.
void ConvertBoolToColor::DoWork() { SetResult(colorResult, ValueOf(ValueOf(boolVariable) ? trueColor : falseColor)); }

void ConvertBoolToFloat::Reset() {
  boolVariable.reset();
  floatResult.reset();
  falseValue = 0.0f;
  trueValue = 1.0f;
  everyFrame = false;
}
// With the values from Reset, true writes 1.0 and false writes 0.0; the parameters are read again
// on each pass, so a change to them shows at the next one.
void ConvertBoolToFloat::DoWork() { SetResult(floatResult, ValueOf(ValueOf(boolVariable) ? trueValue : falseValue)); }

void ConvertBoolToInt::Reset() {
  boolVariable.reset();
  intResult.reset();
  falseValue = 0;
  trueValue = 1;
  everyFrame = false;
}
void ConvertBoolToInt::DoWork() { SetResult(intResult, ValueOf(ValueOf(boolVariable) ? trueValue : falseValue)); }

void ConvertBoolToString::Reset() {
  boolVariable.reset();
  textResult.reset();
  falseText = std::string(texts::kBoolFalseText);
  trueText = std::string(texts::kBoolTrueText);
  everyFrame = false;
}
// The choice is held by reference to the member, so no text is copied before it is known that
// there is a result to write to.
void ConvertBoolToString::DoWork() {
  const Var<FsmString>& chosen = ValueOf(boolVariable) ? trueText : falseText;
  if (!Given(textResult)) return;
  // The chosen text is kept as it is, none included.
  if (Given(chosen)) textResult->Value = chosen->Value;
  else SetText(textResult, {});
}

void ConvertEnumToString::Reset() {
  enumVariable.reset();
  textResult.reset();
  everyFrame = false;
}
// With no enum given, the box stays empty and the result is overwritten with the empty text, so no
// text from an earlier pass remains.
void ConvertEnumToString::DoWork() {
  if (!Given(textResult)) return;
  const engine::rt::Box value = Given(enumVariable) ? enumVariable->Value() : engine::rt::Box();
  SetText(textResult, value.IsNone() ? std::string() : value.ToString());
}

void ConvertFloatToInt::Reset() {
  floatVariable.reset();
  intResult.reset();
  rounding = FloatRounding::Nearest;
  everyFrame = false;
}
// For 2.5, down gives 2, up gives 3 and nearest gives 2; for 3.5 nearest gives 4. For -2.5, down
// gives -3 and up gives -2, as floor and ceiling follow the number line and do not cut towards
// zero. The switch has no default, so a new enumerator needs its own case here.
void ConvertFloatToInt::DoWork() {
  const float v = ValueOf(floatVariable);
  switch (rounding) {
    case FloatRounding::RoundDown: SetResult(intResult, engine::Mathf::FloorToInt(v)); break;
    case FloatRounding::RoundUp: SetResult(intResult, engine::Mathf::CeilToInt(v)); break;
    case FloatRounding::Nearest: SetResult(intResult, engine::Mathf::RoundToInt(v)); break;
  }
}

void ConvertFloatToString::Reset() {
  floatVariable.reset();
  textResult.reset();
  // No default format is needed: without one, DoWork takes the default text form of the number.
  format.reset();
  everyFrame = false;
}
void ConvertFloatToString::DoWork() {
  if (!Given(textResult)) return;
  const float v = ValueOf(floatVariable);
  // The format test must come first, because the other branch dereferences the format's value,
  // which needs to be there.
  SetText(textResult, FsmString::IsNullOrEmpty(format) ? engine::rt::FormatSingle(v)
                                                       : engine::rt::FormatSingle(v, *format->Value));
}

void ConvertIntToFloat::Reset() {
  intVariable.reset();
  floatResult.reset();
  everyFrame = false;
}
// A float has 24 significant bits, so ints beyond 16777216 in size may be rounded: 16777217
// becomes 16777216.
void ConvertIntToFloat::DoWork() { SetResult(floatResult, static_cast<float>(ValueOf(intVariable))); }

void ConvertIntToString::Reset() {
  intVariable.reset();
  textResult.reset();
  format.reset();
  everyFrame = false;
}
void ConvertIntToString::DoWork() {
  if (!Given(textResult)) return;
  const std::int32_t v = ValueOf(intVariable);
  // The same order as in ConvertFloatToString: the format's value is dereferenced only once it is
  // known to be present and not empty.
  SetText(textResult, FsmString::IsNullOrEmpty(format) ? engine::rt::FormatInt32(v)
                                                       : engine::rt::FormatInt32(v, *format->Value));
}

void ConvertMaterialToObject::Reset() {
  materialVariable.reset();
  objectResult.reset();
  everyFrame = false;
}
void ConvertMaterialToObject::DoWork() {
  // A material that is not given writes an empty reference, which clears the result and does not
  // leave the former object in it.
  if (Given(objectResult)) objectResult->Value = Given(materialVariable) ? materialVariable->Value : engine::Ref<engine::Object>();
}

// The parsed format is not dropped here; DoWork compares it with the current format text and
// replaces it when they differ.
void ConvertSecondsToString::Reset() {
  seconds.reset();
  textResult.reset();
  format = std::string(texts::kSecondsDefaultFormat);
  everyFrame = false;
}
void ConvertSecondsToString::DoWork() {
  if (!Given(textResult)) return;
  const float value = ValueOf(seconds);
  engine::rt::TimeSpan span;
  // The span is filled from the seconds before the format is looked at, so a value that is no time
  // is reported without any parsing.
  if (!engine::rt::TimeSpan::TryFromSeconds(value, span)) {
    LogError(std::string(texts::kSecondsNotATime) + engine::rt::FormatSingle(value));
    return;
  }
  const std::string& formatText = TextRef(format);
  // The parsed format is kept between passes and fetched again only when the text differs, which
  // spares the lookup at every update while the format stays the same.
  if (!parsed_ || parsed_->text() != formatText) parsed_ = engine::rt::CompositeFormat::Cached(formatText);
  // Called back with an argument index and its specifier, it appends that part of the span to the
  // output. It holds the span by reference, so it must not outlive this call.
  const auto arg = [&span](std::size_t index, std::string_view specifier, std::string& out) {
    using engine::rt::FormatDouble;
    using engine::rt::FormatInt32;
    // For 3661.5 seconds the parts are 0 days, 1 hour, 1 minute, 1 second and 500 milliseconds,
    // while the totals express the whole span in one unit: 61.025 minutes, 3661.5 seconds, 3661500
    // milliseconds. The parts are formatted as ints and the totals as doubles.
    switch (index) {
      case 0: out += FormatInt32(span.Days(), specifier); break;
      case 1: out += FormatInt32(span.Hours(), specifier); break;
      case 2: out += FormatInt32(span.Minutes(), specifier); break;
      case 3: out += FormatInt32(span.Seconds(), specifier); break;
      case 4: out += FormatInt32(span.Milliseconds(), specifier); break;
      case 5: out += FormatDouble(span.TotalDays(), specifier); break;
      case 6: out += FormatDouble(span.TotalHours(), specifier); break;
      case 7: out += FormatDouble(span.TotalMinutes(), specifier); break;
      case 8: out += FormatDouble(span.TotalSeconds(), specifier); break;
      case 9: out += FormatDouble(span.TotalMilliseconds(), specifier); break;
      // Serves index 10, the last argument, and ignores the specifier written in the format.
      default: {
        // The first two characters of the milliseconds, padded to at least two.
        const std::string millis = FormatInt32(span.Milliseconds(), texts::kMillisecondsFormat);
        // A one-character text such as 7 gets a zero in front and gives 07; from a longer one such
        // as 500 only the first two characters, 50, are taken.
        if (millis.size() < 2) out.append(2 - millis.size(), '0');
        out.append(millis, 0, std::min<std::size_t>(2, millis.size()));
      }
    }
  };
  // The 11 is the number of arguments the callback serves, 0 to 10, and must change with its
  // cases. The output goes to a member buffer first and reaches the result only after success, so
  // a failure halfway leaves no partial text there.
  if (!parsed_->TryFormat(11, arg, text_, &error_)) {
    LogError(error_);
    return;
  }
  SetText(textResult, text_);
}

void ConvertStringToInt::Reset() {
  stringVariable.reset();
  intResult.reset();
  everyFrame = false;
}
// The parse goes into a local, and the result is set only after it succeeds. With everyFrame set,
// a text that stays unparsable logs again at every update.
void ConvertStringToInt::DoWork() {
  const std::string& text = TextRef(stringVariable);
  std::int32_t value = 0;
  if (!engine::rt::TryParseInt32(text, value)) {
    LogError(std::string(texts::kTextNotAnInt) + text);
    return;
  }
  SetResult(intResult, value);
}

void SetEnumValue::Reset() {
  enumVariable.reset();
  enumValue.reset();
  everyFrame = false;
}
void SetEnumValue::DoWork() {
  // The target must pass Given, while the source only has to be set; its value is then handed over
  // as it is.
  if (Given(enumVariable) && enumValue) enumVariable->setValue(enumValue->Value());
}

// Field names are plain strings beside the member pointers: the compiler checks the pointer but
// not the string, so renaming a member means changing both.
void RegisterConvertActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto convert = ActionCategoryAttribute(ActionCategory::Convert);
  const auto required = ParamRequiredAttribute();
  // Marks the fields that the actions write to, as opposed to those they only read.
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);

  // A new rounding needs an entry here as well as a case in ConvertFloatToInt::DoWork.
  reg.type<FloatRounding>(ns, "FloatRounding")
      .value("RoundDown", FloatRounding::RoundDown)
      .value("RoundUp", FloatRounding::RoundUp)
      .value("Nearest", FloatRounding::Nearest);

  reg.type<ConvertBoolToColor>(ns, "ConvertBoolToColor")
      .base<FsmStateAction>()
      .attributes(convert)
      .field("boolVariable", &ConvertBoolToColor::boolVariable, required)
      .field("colorResult", &ConvertBoolToColor::colorResult, required, store)
      .field("falseColor", &ConvertBoolToColor::falseColor)
      .field("trueColor", &ConvertBoolToColor::trueColor)
      .field("everyFrame", &ConvertBoolToColor::everyFrame);
  reg.type<ConvertBoolToFloat>(ns, "ConvertBoolToFloat")
      .base<FsmStateAction>()
      .attributes(convert)
      .field("boolVariable", &ConvertBoolToFloat::boolVariable, required)
      .field("floatResult", &ConvertBoolToFloat::floatResult, required, store)
      .field("falseValue", &ConvertBoolToFloat::falseValue)
      .field("trueValue", &ConvertBoolToFloat::trueValue)
      .field("everyFrame", &ConvertBoolToFloat::everyFrame);
  reg.type<ConvertBoolToInt>(ns, "ConvertBoolToInt")
      .base<FsmStateAction>()
      .attributes(convert)
      .field("boolVariable", &ConvertBoolToInt::boolVariable, required)
      .field("intResult", &ConvertBoolToInt::intResult, required, store)
      .field("falseValue", &ConvertBoolToInt::falseValue)
      .field("trueValue", &ConvertBoolToInt::trueValue)
      .field("everyFrame", &ConvertBoolToInt::everyFrame);
  reg.type<ConvertBoolToString>(ns, "ConvertBoolToString")
      .base<FsmStateAction>()
      .attributes(convert)
      .field("boolVariable", &ConvertBoolToString::boolVariable, required)
      .field("textResult", &ConvertBoolToString::textResult, required, store)
      .field("falseText", &ConvertBoolToString::falseText)
      .field("trueText", &ConvertBoolToString::trueText)
      .field("everyFrame", &ConvertBoolToString::everyFrame);
  reg.type<ConvertEnumToString>(ns, "ConvertEnumToString")
      .base<FsmStateAction>()
      .attributes(convert)
      .field("enumVariable", &ConvertEnumToString::enumVariable, required)
      .field("textResult", &ConvertEnumToString::textResult, required, store)
      .field("everyFrame", &ConvertEnumToString::everyFrame);
  reg.type<ConvertFloatToInt>(ns, "ConvertFloatToInt")
      .base<FsmStateAction>()
      .attributes(convert)
      .field("floatVariable", &ConvertFloatToInt::floatVariable, required)
      .field("intResult", &ConvertFloatToInt::intResult, required, store)
      .field("rounding", &ConvertFloatToInt::rounding)
      .field("everyFrame", &ConvertFloatToInt::everyFrame);
  reg.type<ConvertFloatToString>(ns, "ConvertFloatToString")
      .base<FsmStateAction>()
      .attributes(convert)
      .field("floatVariable", &ConvertFloatToString::floatVariable, required)
      .field("textResult", &ConvertFloatToString::textResult, required, store)
      .field("format", &ConvertFloatToString::format)
      .field("everyFrame", &ConvertFloatToString::everyFrame);
  reg.type<ConvertIntToFloat>(ns, "ConvertIntToFloat")
      .base<FsmStateAction>()
      .attributes(convert)
      .field("intVariable", &ConvertIntToFloat::intVariable, required)
      .field("floatResult", &ConvertIntToFloat::floatResult, required, store)
      .field("everyFrame", &ConvertIntToFloat::everyFrame);
  reg.type<ConvertIntToString>(ns, "ConvertIntToString")
      .base<FsmStateAction>()
      .attributes(convert)
      .field("intVariable", &ConvertIntToString::intVariable, required)
      .field("textResult", &ConvertIntToString::textResult, required, store)
      .field("format", &ConvertIntToString::format)
      .field("everyFrame", &ConvertIntToString::everyFrame);
  reg.type<ConvertMaterialToObject>(ns, "ConvertMaterialToObject")
      .base<FsmStateAction>()
      .attributes(convert)
      .field("materialVariable", &ConvertMaterialToObject::materialVariable, required)
      .field("objectResult", &ConvertMaterialToObject::objectResult, required, store)
      .field("everyFrame", &ConvertMaterialToObject::everyFrame);
  // Only the parameters are registered; the parsed format and the buffers are working state that
  // DoWork rebuilds.
  reg.type<ConvertSecondsToString>(ns, "ConvertSecondsToString")
      .base<FsmStateAction>()
      .attributes(convert)
      .field("seconds", &ConvertSecondsToString::seconds, required)
      .field("textResult", &ConvertSecondsToString::textResult, required, store)
      .field("format", &ConvertSecondsToString::format)
      .field("everyFrame", &ConvertSecondsToString::everyFrame);
  reg.type<ConvertStringToInt>(ns, "ConvertStringToInt")
      .base<FsmStateAction>()
      .attributes(convert)
      .field("stringVariable", &ConvertStringToInt::stringVariable, required)
      .field("intResult", &ConvertStringToInt::intResult, required, store)
      .field("everyFrame", &ConvertStringToInt::everyFrame);
  // Listed under the Enum category, unlike the other actions here. Its enumVariable carries the
  // variable hint because it is the target of the write.
  reg.type<SetEnumValue>(ns, "SetEnumValue")
      .base<FsmStateAction>()
      .attributes(ActionCategoryAttribute(ActionCategory::Enum))
      .field("enumVariable", &SetEnumValue::enumVariable, required, store)
      .field("enumValue", &SetEnumValue::enumValue, required)
      .field("everyFrame", &SetEnumValue::everyFrame);
}

}  // namespace ludomat::actions
