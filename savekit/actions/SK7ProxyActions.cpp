/*
 * Moves the contents of array-list and hash-table proxies between memory and the kit's storage,
 * either a file or a web script. The templates hold the common flow, and a Kind class supplies the
 * shape, the tag separator and the conversion to and from texts. Every OnEnter first sets up the
 * proxy and works out the tag. File actions then do the whole job at once, while web actions start
 * a transfer there and poll web_ in OnUpdate until it fails or is done. The end of the code
 * instantiates the templates and describes the eight actions to the type registry.
 */
#include "savekit/actions/SK7ProxyActions.h"

#include "addons/collections/CollectionActionSupport.h"
#include "core/Fsm.h"
#include "core/FsmHost.h"
#include "engine/runtime/Collections.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/LudomatUtils.h"
#include "savekit/SK7Api.h"
#include "savekit/actions/SK7WebActionTexts.h"
#include "savekit/actions/SK7WebActions.h"
#include "savekit/actions/SaveKitActionBases.h"
#include "savekit/actions/SaveKitActionRegistration.h"

namespace ludomat::savekit {

namespace wt = texts::webactions;
using actions::NoneVar;

namespace {

// Makes an empty collection typed for texts. It keeps pointers to the type objects that TypeOf
// returns, and sets a key type for a dictionary alone, since a list has no keys.
SK7Collection TextCollection(SK7Shape shape) {
  SK7Collection c;
  c.shape = shape;
  c.elementType = &SK7Api::TypeOf<std::string>();
  if (shape == SK7Shape::Dictionary) c.keyType = &SK7Api::TypeOf<std::string>();
  return c;
}

// A box without a value gives nullopt, not an empty string, so the parser can tell a missing text
// from an empty one.
std::optional<std::string> TextOfBox(const engine::rt::Box& box) {
  if (box.IsNone()) return std::nullopt;
  return box.ToString();
}

}  // namespace

// ---- the two kinds ------------------------------------------------------------------------

std::string_view ArrayListProxyKind::Separator() { return wt::kArrayListTagSeparator; }

// Dereferences the proxy without a check, so call it only after SetUpValidProxy has returned true.
// The texts follow the list's index order, which Fill relies on to restore the positions.
SK7Collection ArrayListProxyKind::Texts(Base& action) {
  SK7Collection c = TextCollection(SK7Shape::List);
  const engine::rt::ArrayList& list = *action.proxy->GetArrayList();
  for (std::int32_t i = 0; i < list.Count(); ++i)
    c.items.push_back(engine::rt::Box::From(LudomatUtils::ParseValueToString(list.Get(i))));
  return c;
}

// Clears first, so the record replaces the list and is not merged into it: a proxy with five items
// and a record with two texts ends with two items. A record that was found but is empty leaves an
// empty list.
void ArrayListProxyKind::Fill(Base& action, const SK7Collection& texts) {
  engine::rt::ArrayList& list = *action.proxy->GetArrayList();
  list.Clear();
  for (const auto& text : texts.items) list.Add(LudomatUtils::ParseValueFromString(TextOfBox(text)));
}

std::string_view HashTableProxyKind::Separator() { return wt::kHashTableTagSeparator; }

// Values go through ParseValueToString, but keys are written as their plain ToString text. Fill
// puts them back as text keys, so a key of another type returns as a string.
SK7Collection HashTableProxyKind::Texts(Base& action) {
  SK7Collection c = TextCollection(SK7Shape::Dictionary);
  const engine::rt::Hashtable& table = *action.proxy->GetHashTable();
  // In the table's own order, which the record keeps.
  for (const auto& [key, value] : table.Entries()) {
    c.keys.push_back(engine::rt::Box::From(key.ToString()));
    c.items.push_back(engine::rt::Box::From(LudomatUtils::ParseValueToString(value)));
  }
  return c;
}

// The loop stops at the shorter of the two sequences, so keys and items of unequal length cannot
// be read past their end: three keys with two items give two entries.
void HashTableProxyKind::Fill(Base& action, const SK7Collection& texts) {
  engine::rt::Hashtable& table = *action.proxy->GetHashTable();
  table.Clear();
  for (std::size_t i = 0; i < texts.keys.size() && i < texts.items.size(); ++i)
    table.Set(engine::rt::Box::From(texts.keys[i].ToString()), LudomatUtils::ParseValueFromString(TextOfBox(texts.items[i])));
}

// ---- shared steps -------------------------------------------------------------------------

template <class Kind>
SK7ProxyAction<Kind>::SK7ProxyAction() : reference(NoneVar<FsmString>()), fileName(std::string(wt::kProxyFileName)) {}

// Allocates a new owner reference instead of changing the present one, so anything else that holds
// the old pointer is unaffected. The derived Resets call this before they reset their own fields.
template <class Kind>
void SK7ProxyAction<Kind>::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  tag = NoneVar<FsmString>();
  fileName = std::string(wt::kProxyFileName);
}

// The validity check runs only if the set-up succeeded. A true result is the precondition for
// Kind::Texts and Kind::Fill, which use the proxy directly.
template <class Kind>
bool SK7ProxyAction<Kind>::SetUpValidProxy() {
  return this->SetUpFrom(gameObject, reference) && this->IsProxyValid();
}

// A given tag wins. Otherwise, owner "Player", machine "Inventory" and reference "bag" give
// "Player_Inventory_ArrayList_bag" for a list and "Player_Inventory_HashTable_bag" for a table, so
// the two kinds do not share a record. Without a machine both names are empty and the separators
// remain. Saving and loading must arrive at the same text, so renaming the owner, the machine or
// the reference makes a default tag point to another record.
template <class Kind>
std::string SK7ProxyAction<Kind>::TagInUse() const {
  const std::string given = tag ? tag->ValueOrEmpty() : std::string();
  if (!given.empty()) return given;
  const std::string owner = this->Fsm ? this->Fsm->GetOwnerName() : std::string();
  const std::string machine = this->Fsm ? this->Fsm->Name : std::string();
  return owner + std::string(wt::kTagSeparator) + machine + std::string(Kind::Separator()) +
         (reference ? reference->ValueOrEmpty() : std::string());
}

// Returns before Kind::Fill when no record was found, because Fill begins by clearing the proxy.
template <class Kind>
void SK7ProxyAction<Kind>::FillFrom(const SK7Collection& texts, bool found, std::string_view where) {
  if (!found) {
    this->Log(std::string(wt::kProxyNothingLoaded) + PathForLog(where));
    return;
  }
  Kind::Fill(*this, texts);
}

// Asks for texts in the shape of this Kind. The key type is null for a list, matching what
// TextCollection builds for saving.
template <class Kind>
SK7Collection SK7ProxyAction<Kind>::LoadFrom(const SK7SettingsPtr& settings, bool& found) const {
  return SK7Api::LoadCollection(Kind::Shape(), 1, SK7Api::TypeOf<std::string>(),
                                Kind::Shape() == SK7Shape::Dictionary ? &SK7Api::TypeOf<std::string>() : nullptr,
                                settings, found);
}

// Finish is called outside the condition, so the action also ends when there is no valid proxy and
// nothing was saved.
template <class Kind>
void SK7ProxyFileSave<Kind>::OnEnter() {
  if (this->SetUpValidProxy()) {
    const std::string where = this->fileName ? this->fileName->ValueOrEmpty() : std::string();
    const SK7SettingsPtr settings = SK7Api::SettingsFor(where);
    settings->SetTag(this->TagInUse());
    SK7Api::SaveCollection(Kind::Texts(*this), settings);
    this->Log(std::string(wt::kProxySaved) + PathForLog(where));
  }
  this->Finish();
}

template <class Kind>
void SK7ProxyFileLoad<Kind>::Reset() {
  SK7ProxyAction<Kind>::Reset();
  loadFromResources = false;
}

// Runs to completion within the one call, and finishes whether or not there was a proxy to fill.
template <class Kind>
void SK7ProxyFileLoad<Kind>::OnEnter() {
  if (this->SetUpValidProxy()) {
    const std::string where = this->fileName ? this->fileName->ValueOrEmpty() : std::string();
    // A new settings object for each call, so choosing the resource location here affects this
    // load alone. SettingsFor receives a raw pointer to it, which stays valid because the shared
    // pointer lives to the end of the block.
    const SK7SettingsPtr defaults = SK7Settings::Create();
    if (loadFromResources && loadFromResources->Value) defaults->SaveLocation = kLocationResource;
    const SK7SettingsPtr settings = SK7Api::SettingsFor(where, defaults.get());
    settings->SetTag(this->TagInUse());
    bool found = false;
    const SK7Collection texts = this->LoadFrom(settings, found);
    this->Log(std::string(wt::kProxyLoaded) + PathForLog(where));
    this->FillFrom(texts, found, where);
  }
  this->Finish();
}

// ---- web ------------------------------------------------------------------------------------

template <class Kind>
SK7ProxyWebAction<Kind>::SK7ProxyWebAction()
    : url(std::string(wt::kDefaultUrl)),
      webUsername(SK7Platform::Defaults().WebUsername),
      webPassword(SK7Platform::Defaults().WebPassword) {}

template <class Kind>
void SK7ProxyWebAction<Kind>::Reset() {
  SK7ProxyAction<Kind>::Reset();
  localFile = std::string();
  url = std::string(wt::kDefaultUrl);
  errorMessage = std::string();
  errorCode = std::string();
  // Without a transfer object OnUpdate returns at once, so nothing from an earlier run is polled
  // after a reset.
  web_.reset();
}

// Replaces any earlier transfer object. The settings are complete before SK7Web is created from
// them, and a variable that is null counts as empty text.
template <class Kind>
void SK7ProxyWebAction<Kind>::CreateWeb(const std::string& tagInUse) {
  const SK7SettingsPtr settings = SK7Settings::Create();
  settings->SetTag(tagInUse);
  settings->WebFilename = this->fileName ? this->fileName->ValueOrEmpty() : std::string();
  settings->WebPassword = webPassword ? webPassword->ValueOrEmpty() : std::string();
  settings->WebUsername = webUsername ? webUsername->ValueOrEmpty() : std::string();
  web_ = SK7Web::CreateWithSettings(url ? url->ValueOrEmpty() : std::string(), *settings);
}

// The routine is handed to the machine's host; the action itself only watches web_ from OnUpdate.
template <class Kind>
void SK7ProxyWebAction<Kind>::StartTransfer(std::shared_ptr<engine::IEnumerator> routine) {
  StartOnMachineHost(this->Fsm, std::move(routine));
}

// Needs a non-null web_, which the callers test first. The outputs are written before the failure
// event goes out, so a state entered through that event can already read them. A true result tells
// OnUpdate to stop, so no success event follows.
template <class Kind>
bool SK7ProxyWebAction<Kind>::HandleError() {
  if (!web_->error) return false;
  // The text passes through HidePasswords together with the URL before it is stored, because a
  // machine variable can be read or displayed elsewhere.
  if (errorMessage) errorMessage->Value = HidePasswords(web_->errorText, url ? url->ValueOrEmpty() : std::string());
  if (errorCode) errorCode->Value = web_->errorCode;
  if (this->Fsm) this->Fsm->Event(failureEvent);
  this->Finish();
  return true;
}

// The proxy is turned into texts before the transfer starts, so the upload carries a snapshot:
// items changed while it is running are not part of it.
template <class Kind>
void SK7ProxyWebUpload<Kind>::OnEnter() {
  if (!this->SetUpValidProxy()) return;
  this->tagInUse_ = this->TagInUse();
  this->CreateWeb(this->tagInUse_);
  this->StartTransfer(this->web_->UploadCollection(Kind::Texts(*this)));
  this->Log(std::string(wt::kProxyUploading) + this->tagInUse_);
}

// The error is tested before done, so a transfer that has ended with an error sends the failure
// event and not the success event.
template <class Kind>
void SK7ProxyWebUpload<Kind>::OnUpdate() {
  if (!this->web_ || this->HandleError() || !this->web_->done) return;
  if (this->Fsm) this->Fsm->Event(this->successEvent);
  this->Finish();
}

template <class Kind>
void SK7ProxyWebDownload<Kind>::OnEnter() {
  if (!this->SetUpValidProxy()) return;
  // Kept in a member because OnUpdate reads the record later, in another call. Working the tag out
  // again there could give a different text if a name or variable had changed meanwhile.
  this->tagInUse_ = this->TagInUse();
  this->CreateWeb(this->tagInUse_);
  this->StartTransfer(this->web_->Download());
  this->Log(std::string(wt::kProxyDownloading) + this->tagInUse_);
}

template <class Kind>
void SK7ProxyWebDownload<Kind>::OnUpdate() {
  if (!this->web_ || this->HandleError() || !this->web_->done) return;
  // The data is read before anything is sent, so a record that cannot be read sends the
  // failure event alone, once.
  bool found = false;
  // Declared outside the try block because the proxy is filled from it after the block.
  SK7Collection texts;
  // Writing the local copy is inside the try as well, so a failure there also ends in the failure
  // event with the proxy untouched. An empty local name skips the copy.
  try {
    texts = this->web_->LoadCollection(
        this->tagInUse_, Kind::Shape(), 1, SK7Api::TypeOf<std::string>(),
        Kind::Shape() == SK7Shape::Dictionary ? &SK7Api::TypeOf<std::string>() : nullptr, found);
    const std::string local = this->localFile ? this->localFile->ValueOrEmpty() : std::string();
    if (!local.empty()) this->web_->SaveToFile(local);
  } catch (const std::exception& e) {
    if (this->errorMessage) this->errorMessage->Value = e.what();
    // An exception brings no error code of the transfer, so the output is emptied and cannot show
    // one left from an earlier run.
    if (this->errorCode) this->errorCode->Value = std::string();
    if (this->Fsm) this->Fsm->Event(this->failureEvent);
    this->Finish();
    // Leaves before the success event and before FillFrom, which keeps the two outcomes exclusive.
    return;
  }
  if (this->Fsm) this->Fsm->Event(this->successEvent);
  this->Log(std::string(wt::kProxyDownloaded) + this->tagInUse_);
  this->FillFrom(texts, found, this->tagInUse_);
  this->Finish();
}

// The member bodies are defined in this source, not in the header, so each combination used
// elsewhere has to be instantiated here. A new Kind or a new action template needs its own lines,
// or linking fails.
template class SK7ProxyFileSave<ArrayListProxyKind>;
template class SK7ProxyFileLoad<ArrayListProxyKind>;
template class SK7ProxyWebUpload<ArrayListProxyKind>;
template class SK7ProxyWebDownload<ArrayListProxyKind>;
template class SK7ProxyFileSave<HashTableProxyKind>;
template class SK7ProxyFileLoad<HashTableProxyKind>;
template class SK7ProxyWebUpload<HashTableProxyKind>;
template class SK7ProxyWebDownload<HashTableProxyKind>;

// ---- registration -------------------------------------------------------------------------

namespace {

constexpr const char* kArrayObject = "The gameObject with the Ludomat ArrayList Proxy component";
constexpr const char* kTableObject = "The gameObject with the Ludomat HashTable Proxy component";
constexpr const char* kArrayReference =
    "Author defined Reference of the Ludomat ArrayList Proxy component (necessary if several component coexists on "
    "the same GameObject)";
constexpr const char* kTableReference =
    "Author defined Reference of the Ludomat HashTable Proxy component ( necessary if several component coexists on "
    "the same GameObject";
constexpr const char* kTagShort =
    "A unique tag for this save. For example, the object's name if no other objects use the same name.";
// Stops in mid-sentence: the registration code appends the ending that names the reference, such
// as "array Reference as tag."
constexpr const char* kTagLong =
    "A unique tag for this save. For example, the object's name if no other objects use the same name. Leave to "
    "none or empty, to use the GameObject Name + Fsm Name + ";
constexpr const char* kFileFile = "The name of the file that we'll create to store our data.";
constexpr const char* kFileWeb = "The name of the file that we'll create to store our data. Leave as default if unsure.";

// Registers the four fields shared by the file and web actions and returns the builder by
// reference, so a caller can chain its own fields. The tag tooltip is taken as a string by value
// because some callers assemble it from two parts.
template <class A>
auto& Common(engine::rt::TypeBuilder<A>& t, const char* objectTip, const char* referenceTip, std::string tagTip,
             const char* fileTip) {
  return t.field("gameObject", &A::gameObject, ParamRequiredAttribute(), ParamSectionAttribute("Set up"),
                 ParamTooltipAttribute(objectTip))
      .field("reference", &A::reference, ParamTooltipAttribute(referenceTip))
      .field("tag", &A::tag, ParamTooltipAttribute(std::move(tagTip)))
      .field("fileName", &A::fileName, ParamTooltipAttribute(fileTip));
}

// The direction is placed inside the event tooltips: "Upload" gives "The Event to send if Upload
// succeeded."
template <class A>
void WebFields(engine::rt::TypeBuilder<A>& t, const char* direction) {
  t.field("url", &A::url, ParamSectionAttribute("Upload Set up"), ParamTooltipAttribute("The URL to our SK7.PHP file."))
      .field("webUsername", &A::webUsername,
             ParamTooltipAttribute("The username that you have specified in your SK7.php file."))
      .field("webPassword", &A::webPassword,
             ParamTooltipAttribute("The password that you have specified in your SK7.php file."))
      .field("successEvent", &A::successEvent, ParamSectionAttribute("Result"),
             ParamTooltipAttribute(std::string("The Event to send if ") + direction + " succeeded."))
      .field("failureEvent", &A::failureEvent,
             ParamTooltipAttribute(std::string("The event to send if ") + direction + " failed."))
      .field("errorMessage", &A::errorMessage,
             ParamTooltipAttribute("Where any errors thrown will be stored. Set this to a variable, or leave it blank."))
      .field("errorCode", &A::errorCode,
             ParamTooltipAttribute(
                 "Where any error codes thrown will be stored. Set this to a variable, or leave it blank."));
}

// The registered base is the collection action class passed as Base; the SK7Proxy templates
// between it and the action are not declared to the registry. The builder is returned so that the
// caller can go on adding fields.
template <class A, class Base>
engine::rt::TypeBuilder<A> Action(engine::rt::TypeRegistry& reg, std::string_view name, const char* tooltip) {
  auto t = reg.type<A>(texts::kActionsNamespace, name);
  t.template base<Base>().attributes(SaveKitCategory(), ParamTooltipAttribute(tooltip));
  return t;
}

constexpr const char* kLocalFileTip =
    "The name of the local file we want to create to store our data. Leave blank if you don't want to store data "
    "locally.";
constexpr const char* kResourcesTip = "Whether the data we are loading is stored in the Resources folder.";

}  // namespace

// Each action has a block of its own, which limits its builder to that registration. Fields are
// added in the order of the calls, the common ones first. A field added to one of the templates
// also has to be added here to be described to the registry.
void RegisterSaveKitProxyActions(engine::rt::TypeRegistry& reg) {
  using collections::ArrayListActions;
  using collections::HashTableActions;
  const std::string arrayTag = std::string(kTagLong) + "array Reference as tag.";
  {
    auto t = Action<ArrayListSave, ArrayListActions>(reg, "ArrayListSave", "Saves a Ludomat Array List Proxy component");
    Common(t, kArrayObject, kArrayReference, kTagShort, kFileFile);
  }
  {
    auto t = Action<ArrayListLoad, ArrayListActions>(reg, "ArrayListLoad",
                                                     "Loads a Ludomat Array List Proxy component using Stowkeep");
    Common(t, kArrayObject, kArrayReference, arrayTag, kFileFile)
        .field("loadFromResources", &ArrayListLoad::loadFromResources, ParamTooltipAttribute(kResourcesTip));
  }
  {
    auto t = Action<ArrayListSaveToSqlServer, ArrayListActions>(
        reg, "ArrayListSaveToSqlServer", "Saves a Ludomat Array List Proxy component to MySQL Server via SK7.php file.");
    Common(t, kArrayObject, kArrayReference, arrayTag, kFileWeb);
    WebFields(t, "Upload");
  }
  {
    auto t = Action<ArrayListLoadFromSqlServer, ArrayListActions>(
        reg, "ArrayListLoadFromSqlServer",
        "Loads a Ludomat Array List Proxy component From MySQL Server via SK7.php file.");
    // The local file is listed for downloads only. The field is declared in the shared web class,
    // but the upload never reads it.
    Common(t, kArrayObject, kArrayReference, arrayTag, kFileWeb)
        .field("localFile", &ArrayListLoadFromSqlServer::localFile, ParamTooltipAttribute(kLocalFileTip));
    WebFields(t, "Download");
  }
  {
    auto t = Action<HashTableSaveToFile, HashTableActions>(reg, "HashTableSaveToFile",
                                                           "Saves a Ludomat HashTable Proxy component");
    Common(t, "The Game Object to add the Hashtable Component to.",
           "Author defined Reference of the Ludomat arrayList proxy component ( necessary if several component "
           "coexists on the same GameObject",
           kTagShort, kFileFile);
  }
  {
    auto t = Action<HashTableLoadFromFile, HashTableActions>(reg, "HashTableLoadFromFile",
                                                             "Loads a Ludomat HashTable Proxy component using Stowkeep");
    Common(t, kTableObject, kTableReference, arrayTag, kFileFile)
        .field("loadFromResources", &HashTableLoadFromFile::loadFromResources, ParamTooltipAttribute(kResourcesTip));
  }
  {
    auto t = Action<HashTableSaveToWeb, HashTableActions>(
        reg, "HashTableSaveToWeb", "Saves a Ludomat HashTable Proxy component to MySQL Server via SK7.php file.");
    Common(t, kTableObject, kTableReference, std::string(kTagLong) + "hashTable Reference as tag.", kFileWeb);
    WebFields(t, "Upload");
  }
  {
    auto t = Action<HashTableLoadFromWeb, HashTableActions>(
        reg, "HashTableLoadFromWeb", "Loads a Ludomat HashTable Proxy component From MySQL Server via SK7.php file.");
    Common(t, kTableObject, kTableReference, std::string(kTagLong) + "hashtable Reference as tag.", kFileWeb)
        .field("localFile", &HashTableLoadFromWeb::localFile, ParamTooltipAttribute(kLocalFileTip));
    WebFields(t, "Download");
  }
}

}  // namespace ludomat::savekit
