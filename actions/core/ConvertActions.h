#pragma once
// Conversion actions: bools to colours, floats, ints and texts; enums, floats and ints to
// texts (the runtime's number formats); floats to ints with a rounding; ints to floats; a
// material to an object; seconds to a time text; texts to ints; and setting an enum.
// Actions with an every-frame flag work on entry and finish unless it is set, then repeat
// at every update. Formats are parsed once per distinct text (CompositeFormat::Cached).

#include <cstdint>
#include <memory>
#include <string>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrameAction.h"
#include "core/FsmEnum.h"
#include "core/FsmObject.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"

namespace engine::rt {
class CompositeFormat;
class TypeRegistry;
}  // namespace engine::rt

namespace ludomat::actions {

// ConvertFloatToInt: down (floor), up (ceiling), nearest with halves to the even int.
enum class FloatRounding : std::int32_t { RoundDown = 0, RoundUp = 1, Nearest = 2 };

class ConvertBoolToColor final : public EveryFrameAction<ConvertBoolToColor> {
 public:
  Var<FsmBool> boolVariable;
  Var<FsmColor> colorResult;
  Var<FsmColor> falseColor = engine::Color(0, 0, 0, 1);
  Var<FsmColor> trueColor = engine::Color(1, 1, 1, 1);
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class ConvertBoolToFloat final : public EveryFrameAction<ConvertBoolToFloat> {
 public:
  Var<FsmBool> boolVariable;
  Var<FsmFloat> floatResult;
  Var<FsmFloat> falseValue = 0.0f;
  Var<FsmFloat> trueValue = 1.0f;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class ConvertBoolToInt final : public EveryFrameAction<ConvertBoolToInt> {
 public:
  Var<FsmBool> boolVariable;
  Var<FsmInt> intResult;
  Var<FsmInt> falseValue = 0;
  Var<FsmInt> trueValue = 1;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class ConvertBoolToString final : public EveryFrameAction<ConvertBoolToString> {
 public:
  Var<FsmBool> boolVariable;
  Var<FsmString> textResult;
  Var<FsmString> falseText = std::string(texts::kBoolFalseText);
  Var<FsmString> trueText = std::string(texts::kBoolTrueText);
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// The member name (or the number when no member has it); the empty text for no value.
class ConvertEnumToString final : public EveryFrameAction<ConvertEnumToString> {
 public:
  Var<FsmEnum> enumVariable;
  Var<FsmString> textResult;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// NaN gives 0 and values beyond the int range saturate; another rounding writes nothing.
class ConvertFloatToInt final : public EveryFrameAction<ConvertFloatToInt> {
 public:
  Var<FsmFloat> floatVariable;
  Var<FsmInt> intResult;
  FloatRounding rounding = FloatRounding::Nearest;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// With a format that is given and not empty, the runtime's numeric format; else the
// default text form.
class ConvertFloatToString final : public EveryFrameAction<ConvertFloatToString> {
 public:
  Var<FsmFloat> floatVariable;
  Var<FsmString> textResult;
  Var<FsmString> format = NoneVar<FsmString>();
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class ConvertIntToFloat final : public EveryFrameAction<ConvertIntToFloat> {
 public:
  Var<FsmInt> intVariable;
  Var<FsmFloat> floatResult;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class ConvertIntToString final : public EveryFrameAction<ConvertIntToString> {
 public:
  Var<FsmInt> intVariable;
  Var<FsmString> textResult;
  Var<FsmString> format = NoneVar<FsmString>();
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class ConvertMaterialToObject final : public EveryFrameAction<ConvertMaterialToObject> {
 public:
  Var<FsmMaterial> materialVariable;
  Var<FsmObject> objectResult;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// The format composed with the time span's parts: 0 days, 1 hours, 2 minutes, 3 seconds,
// 4 milliseconds; 5 to 9 the totals in days, hours, minutes, seconds and milliseconds;
// 10 the first two digits of the milliseconds. Seconds that are no time (not a number,
// beyond the range) and a malformed format log an error and write nothing.
class ConvertSecondsToString final : public EveryFrameAction<ConvertSecondsToString> {
 public:
  Var<FsmFloat> seconds;
  Var<FsmString> textResult;
  Var<FsmString> format = std::string(texts::kSecondsDefaultFormat);
  bool everyFrame = false;
  void Reset() override;
  void DoWork();

 private:
  std::shared_ptr<const engine::rt::CompositeFormat> parsed_;
  std::string text_;
  std::string error_;
};

// Int32.Parse of the text; a text that is no int (or beyond the range) logs an error and
// writes nothing.
class ConvertStringToInt final : public EveryFrameAction<ConvertStringToInt> {
 public:
  Var<FsmString> stringVariable;
  Var<FsmInt> intResult;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class SetEnumValue final : public EveryFrameAction<SetEnumValue> {
 public:
  Var<FsmEnum> enumVariable;
  Var<FsmEnum> enumValue;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

void RegisterConvertActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
