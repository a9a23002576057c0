#pragma once
// Text actions: set a text, build one from parts, format one from variables (the runtime's
// composite format, parsed once per distinct text), take its length, left or right part or
// a substring (UTF-16 code units, as the runtime counts), replace in it, split it into a
// text array, join a text array, and pick one of several texts by weight.
// Actions with an every-frame flag work on entry and finish unless it is set, then repeat
// at every update; the every-frame work reuses the action's own text buffers.

#include <memory>
#include <string>
#include <vector>

#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrameAction.h"
#include "core/FsmArray.h"
#include "core/FsmStateAction.h"
#include "core/FsmVariable.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/runtime/Box.h"

namespace engine::rt {
class CompositeFormat;
class TypeRegistry;
}  // namespace engine::rt

namespace ludomat::actions {

// When both parameter objects are there.
class SetStringValue final : public EveryFrameAction<SetStringValue> {
 public:
  Var<FsmString> stringVariable;
  Var<FsmString> stringValue;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// The parts with the separator between them (and after the last with addToEnd). An
// empty list of parts logs an error and writes nothing.
class BuildString final : public EveryFrameAction<BuildString> {
 public:
  std::vector<Var<FsmString>> parts = {std::string(), std::string(), std::string()};
  Var<FsmString> separator;
  Var<FsmBool> addToEnd = true;
  Var<FsmString> textResult;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();

 private:
  std::string built_;
};

// String.Format of the format with the variables' values; a format error is logged and
// finishes the action, every frame or not, leaving the result as it was.
class FormatString final : public FsmStateAction {
 public:
  Var<FsmString> format;
  std::vector<std::shared_ptr<FsmVariable>> variables;
  Var<FsmString> textResult;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  // False after a format error (the action has finished).
  bool DoFormat();
  std::vector<engine::rt::Box> arguments_;
  std::shared_ptr<const engine::rt::CompositeFormat> parsed_;
  std::string text_;
  std::string error_;
};

class GetStringLength final : public EveryFrameAction<GetStringLength> {
 public:
  Var<FsmString> stringVariable;
  Var<FsmInt> intResult;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// The first `count` characters, the count clamped to 0..length.
class GetStringLeft final : public EveryFrameAction<GetStringLeft> {
 public:
  Var<FsmString> stringVariable;
  Var<FsmInt> count = 0;
  Var<FsmString> textResult;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();

 private:
  std::string part_;
};

class GetStringRight final : public EveryFrameAction<GetStringRight> {
 public:
  Var<FsmString> stringVariable;
  Var<FsmInt> count = 0;
  Var<FsmString> textResult;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();

 private:
  std::string part_;
};

// A start or length outside the text logs an error and writes nothing.
class GetSubstring final : public EveryFrameAction<GetSubstring> {
 public:
  Var<FsmString> stringVariable;
  Var<FsmInt> startIndex = 0;
  Var<FsmInt> length = 1;
  Var<FsmString> textResult;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();

 private:
  std::string part_;
};

// Every occurrence, left to right without overlap, exact and case-sensitive. An empty
// search text logs an error and writes nothing.
class StringReplace final : public EveryFrameAction<StringReplace> {
 public:
  Var<FsmString> stringVariable;
  Var<FsmString> searchText = std::string();
  Var<FsmString> replacementText = std::string();
  Var<FsmString> textResult;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();

 private:
  std::string replaced_;
};

// Split at every separator character (empty pieces kept), optionally trimmed of white
// space or of the trim characters, into the text array.
class StringSplit final : public FsmStateAction {
 public:
  Var<FsmString> stringVariable;
  Var<FsmString> separators;
  Var<FsmBool> trim = false;
  Var<FsmString> trimCharacters;
  Var<FsmArray> textArrayResult;
  void Reset() override;
  void OnEnter() override;
};

// The array's stored texts with the separator between each two (empty for an array of
// another kind).
class StringJoin final : public FsmStateAction {
 public:
  Var<FsmArray> textArray;
  Var<FsmString> separator;
  Var<FsmString> textResult;
  void OnEnter() override;
};

// A weighted pick; -1, and an index past the texts, pick nothing.
class SelectRandomString final : public FsmStateAction {
 public:
  std::vector<Var<FsmString>> texts = {std::string(), std::string(), std::string()};
  std::vector<Var<FsmFloat>> weights = {1.0f, 1.0f, 1.0f};
  Var<FsmString> textResult;
  void Reset() override;
  void OnEnter() override;
};

void RegisterStringActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
