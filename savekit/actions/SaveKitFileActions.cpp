/*
 * Carries out the file and spreadsheet actions when their state is entered, and registers them.
 * Actions with an error event run their work through SaveKitAttempt and call Finish as the last
 * step of that work; the others go through Unguarded, which calls Finish for them. Spreadsheet
 * actions share one holder through an object variable: CreateSpreadsheet must have stored it
 * before a cell can be set or the sheet saved, because HolderOf raises an error for anything else.
 */
#include "savekit/actions/SaveKitFileActions.h"

#include <functional>

#include "core/Fsm.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Base64.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/DesignerAttributes.h"
#include "savekit/SK7Api.h"
#include "savekit/SaveKitTexts.h"
#include "savekit/actions/SaveKitActionBases.h"
#include "savekit/actions/SaveKitActionRegistration.h"
#include "savekit/actions/SaveKitSaveActions.h"

namespace ludomat::savekit {

namespace rt = engine::rt;

namespace {

// The work of an action without an error event: an error goes to the machine log and the
// action stays unfinished.
void Unguarded(FsmStateAction& action, const std::function<void()>& work) {
  // Finish is called here once the work returns, so the work passed in must not call it as well.
  // It stands inside the try block, so an error raised while finishing is logged too.
  try {
    work();
    action.Finish();
  } catch (...) {
    // The current exception exists only inside the handler, so its message has to be taken here.
    // Catching everything also covers errors that are no std::exception.
    action.LogError(MessageOf(std::current_exception()));
  }
}

SpreadsheetHolder& HolderOf(const Var<FsmObject>& spreadsheet) {
  const engine::Ref<SpreadsheetHolder> holder = Target(spreadsheet, "spreadsheet").Value.as<SpreadsheetHolder>();
  // The holder's pointer is a public member and can be null even when the cast succeeds. Callers
  // use the spreadsheet without a test of their own and rely on this one.
  if (!holder || !holder->spreadsheet) throw rt::InvalidCastException(std::string(texts::kNoSpreadsheet));
  return *holder;
}

// Default settings with the tag when one is given.
SK7SettingsPtr SettingsWithTag(const Var<FsmString>& tag) {
  const SK7SettingsPtr settings = SK7Settings::Create();
  const std::string text = TextOf(tag, "tag");
  // An empty tag is not passed on, so the settings stay as created. For DeleteSavedData that is
  // the difference between removing one record and removing the whole store.
  if (!text.empty()) settings->SetTag(text);
  return settings;
}

}  // namespace

engine::Ref<SpreadsheetHolder> SpreadsheetHolder::Create() {
  // The member initializer already supplies the empty spreadsheet, so the new instance needs no
  // further setup.
  return engine::ScriptableObject::CreateInstance<SpreadsheetHolder>();
}

// The path and the error event keep their current values.
void AppendRawToFile::Reset() { rawString = actions::NoneVar<FsmString>(); }

void AppendRawToFile::OnEnter() {
  SaveKitAttempt(*this, errorEvent, path, [&] {
    // Both texts are read before the kit is called, so a missing parameter raises its error while
    // the file is still untouched.
    SK7Api::AppendRawText(TextOf(rawString, "rawString"), TextOf(path, "path"));
    Finish();
  });
}

void CopyFile::Reset() {
  sourcePath = std::string(texts::kDefaultFileName);
  destinationPath = std::string(texts::kDefaultCopyName);
  // With no event set, a later failure leaves no log entry and the action simply stays unfinished.
  errorEvent = nullptr;
}

void CopyFile::OnEnter() {
  SaveKitAttempt(*this, errorEvent, sourcePath, [&] {
    // The whole source is read into memory before anything is written, so a failed read leaves the
    // destination as it was. The memory needed grows with the size of the file.
    const std::vector<std::uint8_t> bytes = SK7Api::LoadRaw(TextOf(sourcePath, "sourcePath"));
    SK7Api::SaveRaw(bytes, TextOf(destinationPath, "destinationPath"));
    Finish();
  });
}

void DeleteSavedData::Reset() {
  tag = std::string();
  path = std::string(texts::kDefaultFileName);
}

void DeleteSavedData::OnEnter() {
  SaveKitAttempt(*this, errorEvent, path, [&] {
    const SK7SettingsPtr settings = SettingsWithTag(tag);
    const std::string where = TextOf(path, "path");
    SK7Api::Delete(where, settings.get());
    // Logged after the deletion, so the entry appears only when Delete raised nothing. The path
    // goes through PathForLog because it may carry password parameters.
    Log(std::string(texts::kDeletedAt) + PathForLog(where));
    Finish();
  });
}

void DeleteDefaultSaveFolder::OnEnter() {
  Unguarded(*this, [&] {
    // An error here skips the log entry below and also the Finish call in Unguarded.
    SK7Api::DeleteDefaultFolder();
    Log(texts::kDefaultFolderDeleted);
  });
}

void SaveDataExists::Reset() {
  tag = std::string();
  path = std::string(texts::kDefaultFileName);
}

void SaveDataExists::OnEnter() {
  SaveKitAttempt(*this, errorEvent, path, [&] {
    const SK7SettingsPtr settings = SettingsWithTag(tag);
    const std::string where = TextOf(path, "path");
    Log(std::string(texts::kCheckingExistence) + PathForLog(where));
    // An error in this call skips the event line below, so a failed check is not reported as
    // missing data; it takes the error event's route instead.
    const bool exists = SK7Api::Exists(where, settings.get());
    // Without a machine there is nothing to send to, and the action still finishes. The event goes
    // out before Finish.
    if (Fsm) Fsm->Event(exists ? existsEvent : doesNotExistEvent);
    Finish();
  });
}

void TextureToPngString::Reset() {
  texture = actions::NoneVar<FsmTexture>();
  pngString = actions::NoneVar<FsmString>();
}

void TextureToPngString::OnEnter() {
  Unguarded(*this, [&] {
    const engine::Ref<engine::Texture2D> image = Target(texture, "texture").Value.as<engine::Texture2D>();
    // A texture of another kind comes out of the cast as an empty reference, which must be stopped
    // here before EncodeToPNG is called on it.
    if (!image) throw rt::InvalidCastException(std::string(texts::kNoTexture2D));
    // The right side is evaluated first, so the variable keeps its old text if encoding fails.
    // Base64 writes four characters for every three bytes, rounded up: 100 PNG bytes become 136
    // characters.
    Target(pngString, "pngString").Value = rt::ToBase64String(image->EncodeToPNG());
  });
}

void CreateSpreadsheet::Reset() {
  spreadsheet = actions::NoneVar<FsmObject>();
  append = actions::NoneVar<FsmBool>();
}

void CreateSpreadsheet::OnEnter() {
  Unguarded(*this, [&] {
    // Each entry makes a new holder, so running the action again replaces the sheet in the
    // variable, along with the cells set in it.
    const engine::Ref<SpreadsheetHolder> holder = SpreadsheetHolder::Create();
    // The flag is copied now, so changing the parameter later does not affect this spreadsheet. It
    // is read before the variable is written: if the parameter is missing, the variable keeps its
    // former value.
    holder->spreadsheet->append = FlagOf(append, "append");
    Target(spreadsheet, "spreadsheet").Value = holder;
  });
}

void SpreadsheetSave::Reset() { spreadsheet = actions::NoneVar<FsmObject>(); }

void SpreadsheetSave::OnEnter() {
  // The holder is looked up before the path is read, so when both are missing the error names the
  // spreadsheet.
  Unguarded(*this, [&] { HolderOf(spreadsheet).spreadsheet->Save(TextOf(path, "path")); });
}

template <class V>
void SpreadsheetSetCell<V>::OnEnter() {
  Unguarded(*this, [&] {
    SpreadsheetHolder& holder = HolderOf(spreadsheet);
    // The column comes first: column 2 and row 0 are passed as SetCell(2, 0, ...). Neither number
    // is checked here. SavedValue takes the plain value out of the variable, and boxing it lets
    // one SetCell accept all six value types.
    holder.spreadsheet->SetCell(Target(column, "column").Value, Target(row, "row").Value,
                               rt::Box::From(SavedValue(Target(value, "value"))));
  });
}

// The body of OnEnter is visible in this source file alone, so the template is instantiated here
// for every value type; otherwise other files using these actions could fail to link. A new value
// type needs a line here, a class in the header and a RegisterSetCell call.
template class SpreadsheetSetCell<FsmFloat>;
template class SpreadsheetSetCell<FsmInt>;
template class SpreadsheetSetCell<FsmObject>;
template class SpreadsheetSetCell<FsmString>;
template class SpreadsheetSetCell<FsmVector2>;
template class SpreadsheetSetCell<FsmVector3>;

// ---- registration -------------------------------------------------------------------------

namespace {

template <class A>
void RegisterSetCell(rt::TypeRegistry& reg, std::string_view name, std::string description) {
  // The actions are registered directly under FsmStateAction, not under their shared template, so
  // the four fields are listed again for each one. Only the type of the value field differs
  // between them.
  reg.type<A>(texts::kActionsNamespace, name)
      .template base<FsmStateAction>()
      .attributes(SaveKitCategory(), ParamTooltipAttribute(std::move(description)))
      .field("spreadsheet", &A::spreadsheet, ParamTooltipAttribute("The spreadsheet we want to set a cell of."))
      .field("column", &A::column)
      .field("row", &A::row)
      .field("value", &A::value);
}

}  // namespace

void RegisterSaveKitFileActions(rt::TypeRegistry& reg) {
  const auto ns = texts::kActionsNamespace;
  // The holder is data and not an action, so it gets the kit's own namespace and no category.
  reg.type<SpreadsheetHolder>(texts::kNamespace, "SpreadsheetHolder").base<engine::ScriptableObject>();
  reg.type<AppendRawToFile>(ns, "AppendRawToFile")
      .base<FsmStateAction>()
      .attributes(SaveKitCategory(), ParamTooltipAttribute("Appends a raw string to a file."))
      .field("rawString", &AppendRawToFile::rawString,
             ParamTooltipAttribute("The raw string we want to append to a file."))
      .field("path", &AppendRawToFile::path,
             ParamTooltipAttribute("The name or absolute path of the file we want to append our raw string to. If "
                                   "the file doesn't exist, it will be created."))
      .field("errorEvent", &AppendRawToFile::errorEvent, ParamTooltipAttribute(texts::kErrorEventTooltip));
  reg.type<CopyFile>(ns, "CopyFile")
      .base<FsmStateAction>()
      .attributes(SaveKitCategory(), ParamTooltipAttribute("Copies a file's bytes to another file."))
      .field("sourcePath", &CopyFile::sourcePath, ParamTooltipAttribute("The file we want to copy."))
      .field("destinationPath", &CopyFile::destinationPath,
             ParamTooltipAttribute("The filename we want to use for the copy of the file."))
      .field("errorEvent", &CopyFile::errorEvent, ParamTooltipAttribute(texts::kErrorEventTooltip));
  reg.type<DeleteSavedData>(ns, "DeleteSavedData")
      .base<FsmStateAction>()
      .attributes(SaveKitCategory(), ParamTooltipAttribute("Deletes the data at the specified path."))
      .field("tag", &DeleteSavedData::tag, ParamTooltipAttribute("The tag that we want to delete (Optional)."))
      .field("path", &DeleteSavedData::path,
             ParamTooltipAttribute("The file we want to delete, or delete the tag from."))
      .field("errorEvent", &DeleteSavedData::errorEvent, ParamTooltipAttribute(texts::kErrorEventTooltip));
  // No fields are listed because the class adds none: it takes no path, tag or error event.
  reg.type<DeleteDefaultSaveFolder>(ns, "DeleteDefaultSaveFolder")
      .base<FsmStateAction>()
      .attributes(SaveKitCategory(),
                  ParamTooltipAttribute("Deletes the default save folder, or clears PlayerPrefs if using Web Player."));
  reg.type<SaveDataExists>(ns, "SaveDataExists")
      .base<FsmStateAction>()
      .attributes(SaveKitCategory(), ParamTooltipAttribute("Checks if data exists at the specified path."))
      .field("existsEvent", &SaveDataExists::existsEvent, ParamTooltipAttribute("The Event to send if this it does exist."))
      .field("doesNotExistEvent", &SaveDataExists::doesNotExistEvent,
             ParamTooltipAttribute("The event to sent if it doesn't exist."))
      .field("errorEvent", &SaveDataExists::errorEvent, ParamTooltipAttribute(texts::kErrorEventTooltip))
      .field("tag", &SaveDataExists::tag, ParamTooltipAttribute("The tag that we want to check for (Optional)."))
      .field("path", &SaveDataExists::path, ParamTooltipAttribute("The file we want to check the existence of."));
  reg.type<TextureToPngString>(ns, "TextureToPngString")
      .base<FsmStateAction>()
      .attributes(SaveKitCategory(), ParamTooltipAttribute("Converts a texture to PNG bytes as base64 text."))
      .field("texture", &TextureToPngString::texture,
             ParamTooltipAttribute("The Texture2D we want to convert to a PNG byte array."))
      .field("pngString", &TextureToPngString::pngString,
             ParamTooltipAttribute("The Texture2D converted to a PNG,  as a string."));
  reg.type<CreateSpreadsheet>(ns, "CreateSpreadsheet")
      .base<FsmStateAction>()
      .attributes(SaveKitCategory(), ParamTooltipAttribute("Creates a spreadsheet in an object variable."))
      .field("spreadsheet", &CreateSpreadsheet::spreadsheet,
             ParamTooltipAttribute("The variable we want to store our Spreadsheet in."))
      .field("append", &CreateSpreadsheet::append,
             ParamTooltipAttribute("Whether this spreadsheet appends data when saving."));
  reg.type<SpreadsheetSave>(ns, "SpreadsheetSave")
      .base<FsmStateAction>()
      .attributes(SaveKitCategory(), ParamTooltipAttribute("Saves a spreadsheet as separated text."))
      .field("spreadsheet", &SpreadsheetSave::spreadsheet, ParamTooltipAttribute("The spreadsheet we want to save."))
      .field("path", &SpreadsheetSave::path,
             ParamTooltipAttribute("The filename or path we want to save the spreadsheet to."));
  // The name is passed as text and is not taken from the class, so the two must be kept in step by
  // hand.
  RegisterSetCell<SpreadsheetSetCellFloat>(reg, "SpreadsheetSetCellFloat", "Sets a spreadsheet cell to a float.");
  RegisterSetCell<SpreadsheetSetCellInt>(reg, "SpreadsheetSetCellInt", "Sets a spreadsheet cell to an int.");
  RegisterSetCell<SpreadsheetSetCellObject>(reg, "SpreadsheetSetCellObject", "Sets a spreadsheet cell to an object.");
  RegisterSetCell<SpreadsheetSetCellString>(reg, "SpreadsheetSetCellString", "Sets a spreadsheet cell to a string.");
  RegisterSetCell<SpreadsheetSetCellVector2>(reg, "SpreadsheetSetCellVector2", "Sets a spreadsheet cell to a Vector2.");
  RegisterSetCell<SpreadsheetSetCellVector3>(reg, "SpreadsheetSetCellVector3", "Sets a spreadsheet cell to a Vector3.");
}

}  // namespace ludomat::savekit
