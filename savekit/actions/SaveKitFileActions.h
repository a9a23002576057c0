#pragma once
// File and spreadsheet actions: append raw text to a file, copy a file, delete saved data
// (a tag or the whole store) or the default save folder, test whether data exists, turn a
// texture into PNG text, and make, fill and save spreadsheets held by a SpreadsheetHolder
// in an object variable. Each works in its enter hook and finishes.
//
// The file actions with an error event catch every error: with the event set the message
// goes to the machine log and the event is sent; the action does not finish. The others
// have no error event: an error is written to the machine log as an error entry (and so
// to the engine log) and the action stays unfinished.

#include <memory>
#include <string>

#include "actions/foundation/CompareHelpers.h"
#include "core/FsmEvent.h"
#include "core/FsmObject.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/scene/ScriptableObject.h"
#include "savekit/SK7Spreadsheet.h"
#include "savekit/actions/SaveKitActionTexts.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::savekit {

// An engine data object holding one spreadsheet, so that a machine's object variable can
// keep it. (A copy of the holder shares the spreadsheet.)
class SpreadsheetHolder final : public engine::ScriptableObject {
 public:
  std::shared_ptr<SK7Spreadsheet> spreadsheet = std::make_shared<SK7Spreadsheet>();
  // A new holder with a new, empty spreadsheet.
  static engine::Ref<SpreadsheetHolder> Create();
};

class AppendRawToFile final : public FsmStateAction {
 public:
  Var<FsmString> rawString = actions::NoneVar<FsmString>();
  Var<FsmString> path = std::string(texts::kDefaultFileName);
  std::shared_ptr<FsmEvent> errorEvent;
  void Reset() override;
  void OnEnter() override;
};

class CopyFile final : public FsmStateAction {
 public:
  Var<FsmString> sourcePath = std::string(texts::kDefaultFileName);
  Var<FsmString> destinationPath = std::string(texts::kDefaultCopyName);
  std::shared_ptr<FsmEvent> errorEvent;
  void Reset() override;
  void OnEnter() override;
};

// Only the tag's record when a tag is given, else the whole store.
class DeleteSavedData final : public FsmStateAction {
 public:
  Var<FsmString> tag = std::string();
  Var<FsmString> path = std::string(texts::kDefaultFileName);
  std::shared_ptr<FsmEvent> errorEvent;
  void Reset() override;
  void OnEnter() override;
};

class DeleteDefaultSaveFolder final : public FsmStateAction {
 public:
  void OnEnter() override;
};

class SaveDataExists final : public FsmStateAction {
 public:
  std::shared_ptr<FsmEvent> existsEvent;
  std::shared_ptr<FsmEvent> doesNotExistEvent;
  std::shared_ptr<FsmEvent> errorEvent;
  Var<FsmString> tag = std::string();
  Var<FsmString> path = std::string(texts::kDefaultFileName);
  void Reset() override;
  void OnEnter() override;
};

class TextureToPngString final : public FsmStateAction {
 public:
  Var<FsmTexture> texture = actions::NoneVar<FsmTexture>();
  Var<FsmString> pngString = actions::NoneVar<FsmString>();
  void Reset() override;
  void OnEnter() override;
};

class CreateSpreadsheet final : public FsmStateAction {
 public:
  Var<FsmObject> spreadsheet = actions::NoneVar<FsmObject>();
  Var<FsmBool> append = actions::NoneVar<FsmBool>();
  void Reset() override;
  void OnEnter() override;
};

class SpreadsheetSave final : public FsmStateAction {
 public:
  Var<FsmObject> spreadsheet = actions::NoneVar<FsmObject>();
  Var<FsmString> path = actions::NoneVar<FsmString>();
  void Reset() override;
  void OnEnter() override;
};

// The cell gets the value's own text form.
template <class V>
class SpreadsheetSetCell : public FsmStateAction {
 public:
  Var<FsmObject> spreadsheet = actions::NoneVar<FsmObject>();
  Var<FsmInt> column = actions::NoneVar<FsmInt>();
  Var<FsmInt> row = actions::NoneVar<FsmInt>();
  Var<V> value = actions::NoneVar<V>();
  void Reset() override { spreadsheet = actions::NoneVar<FsmObject>(); }
  void OnEnter() override;
};

class SpreadsheetSetCellFloat final : public SpreadsheetSetCell<FsmFloat> {};
class SpreadsheetSetCellInt final : public SpreadsheetSetCell<FsmInt> {};
class SpreadsheetSetCellObject final : public SpreadsheetSetCell<FsmObject> {};
class SpreadsheetSetCellString final : public SpreadsheetSetCell<FsmString> {};
class SpreadsheetSetCellVector2 final : public SpreadsheetSetCell<FsmVector2> {};
class SpreadsheetSetCellVector3 final : public SpreadsheetSetCell<FsmVector3> {};

void RegisterSaveKitFileActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::savekit
