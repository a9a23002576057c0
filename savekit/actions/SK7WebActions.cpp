/*
 * Turns state entry into web transfers and reports how each one ended. On entry an action builds
 * web_ through CreateWeb, hands one of its routines to StartTransfer and logs the start; OnUpdate
 * then polls the error and done flags of web_. Downloads store their result in an OnSuccess
 * override and end with the base OnSuccess, which logs and sends successEvent. web_ must exist
 * before a routine can be taken from it, and reported_ marks the transfer OnUpdate has already
 * dealt with. The registration functions describe these types and their fields to the type
 * registry.
 */
#include "savekit/actions/SK7WebActions.h"

#include "core/Fsm.h"
#include "core/FsmHost.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/DesignerAttributes.h"
#include "savekit/actions/SaveKitActionRegistration.h"

namespace ludomat::savekit {

namespace wt = texts::webactions;

// ---- SaveKitWebActionBase -----------------------------------------------------------------

SaveKitWebActionBase::SaveKitWebActionBase()
    : url(std::string(wt::kDefaultUrl)), errorMessage(std::string()), errorCode(std::string()) {}

// Skips SaveKitStoredActionBase::Reset, so tag, path, the encryption fields and the web
// credentials are not set back to the platform defaults here. The typed actions clear their own
// field first and then call this.
void SaveKitWebActionBase::Reset() {
  url = std::string(wt::kDefaultUrl);
  errorMessage = std::string();
  errorCode = std::string();
  // With web_ empty, OnUpdate returns at once, so a transfer that was still under way is no longer
  // reported by this action.
  web_.reset();
  reported_ = nullptr;
}

// Builds the settings in two steps: the remote file name here, then the credentials, encryption
// and tag in ApplySettings. web_ is assigned last, so when reading a field throws, web_ and
// reported_ both still describe the earlier transfer.
void SaveKitWebActionBase::CreateWeb() {
  SK7SettingsPtr settings = SK7Settings::Create();
  settings->WebFilename = PathText();
  settings = ApplySettings(std::move(settings));
  web_ = SK7Web::CreateWithSettings(TextOf(url, "url"), *settings);
  // reported_ is compared by address only. Clearing it for each new transfer keeps an address left
  // from an earlier, freed object from matching the new one and silencing its outcome.
  reported_ = nullptr;
}

// A null fsm and a machine without a host component end in the same exception, thrown before the
// routine is handed on. Callers that run inside Attempt turn it into a failed start.
void StartOnMachineHost(ludomat::Fsm* fsm, std::shared_ptr<engine::IEnumerator> routine) {
  FsmHost* host = fsm ? fsm->GetFsmComponent() : nullptr;
  if (host == nullptr) throw engine::rt::InvalidOperationException(std::string(wt::kNoHost));
  host->StartCoroutine(std::move(routine));
}

void SaveKitWebActionBase::StartTransfer(std::shared_ptr<engine::IEnumerator> routine) {
  StartOnMachineHost(Fsm, std::move(routine));
}

// Polls the current transfer once per update. After the outcome is handled, reported_ equals
// web_.get() and later updates return early until CreateWeb makes another transfer.
void SaveKitWebActionBase::OnUpdate() {
  // Nothing to follow when the start failed before the transfer object was made.
  if (!web_ || reported_ == web_.get()) return;
  // The error flag is tested before done, so a transfer that has both set counts as failed and
  // never reaches OnSuccess.
  if (web_->error) {
    // Marked before anything else happens, so the outcome is not handled again on the next update
    // even if a step below throws.
    reported_ = web_.get();
    // These reads accept missing variables, because a transfer can fail after a field was cleared
    // and the failure still has to be reported.
    const std::string where = path ? path->ValueOrEmpty() : std::string();
    const std::string urlText = url ? url->ValueOrEmpty() : std::string();
    // The error text may quote the address, so the password values found in the url's own
    // parameters are masked before the text reaches a variable.
    const std::string message = HidePasswords(web_->errorText, urlText);
    // Both variables are filled before errorEvent goes out, so the state that the event leads to
    // can read them. Either one may be left unset.
    if (errorMessage) errorMessage->Value = message;
    if (errorCode) errorCode->Value = web_->errorCode;
    Log(std::string(wt::kTransferError) + PathForLog(where));
    if (Fsm) Fsm->Event(errorEvent);
    return;
  }
  if (web_->done) {
    reported_ = web_.get();
    OnSuccess();
  }
}

// An override has to store its data before calling this, because successEvent can move the machine
// to a state that reads the variable straight away.
void SaveKitWebActionBase::OnSuccess() {
  Log(std::string(wt::kSuccessBefore) + PathForLog(path ? path->ValueOrEmpty() : std::string()) +
      std::string(wt::kSuccessAfter));
  if (Fsm) Fsm->Event(successEvent);
}

// CreateWeb comes first since the routine is taken from web_. There is no Attempt around the three
// steps, so an exception from them, such as the one for a missing host, passes to the caller of
// OnEnter and no start entry is logged.
void SaveKitWebDownloadActionBase::OnEnter() {
  CreateWeb();
  StartTransfer(web_->Download());
  Log(std::string(wt::kDownloadStart) + PathForLog(PathText()));
}

void SaveKitWebUploadActionBase::UploadLog() { Log(std::string(wt::kUploadStart) + PathForLog(PathText())); }

// Runs the routine factory right away, inside this call, so the lambdas passed in may capture by
// reference. The factory gets the transfer object only after CreateWeb has applied the settings; a
// factory that throws therefore leaves a fresh web_ whose coroutine was never started.
void SaveKitWebUploadActionBase::StartUpload(
    const std::function<std::shared_ptr<engine::IEnumerator>(SK7Web&)>& routine) {
  Attempt([&] {
    CreateWeb();
    StartTransfer(routine(*web_));
    // Logged last, so the entry appears only when the coroutine was accepted by the host.
    UploadLog();
  });
}

// Delete takes no arguments: what to remove is determined by the path and tag that CreateWeb has
// put into the settings.
void DeleteFromWeb::OnEnter() {
  Attempt([&] {
    CreateWeb();
    StartTransfer(web_->Delete());
    Log(std::string(wt::kDeleteStart) + PathForLog(PathText()));
  });
}

// ---- typed actions ------------------------------------------------------------------------

void UploadMaterial::Reset() {
  data = nullptr;
  SaveKitWebActionBase::Reset();
}
// The variable is read inside the factory, so a failure to read it is handled by the Attempt in
// StartUpload like any other failed start.
void UploadMaterial::OnEnter() {
  StartUpload([&](SK7Web& web) { return web.UploadBoxed(engine::rt::Box::From(Target(data, "data").ValueAsMaterial())); });
}

void UploadTexture::Reset() {
  data = nullptr;
  SaveKitWebActionBase::Reset();
}
void UploadTexture::OnEnter() {
  StartUpload([&](SK7Web& web) { return web.UploadBoxed(engine::rt::Box::From(Target(data, "data").ValueAsTexture())); });
}

void DownloadImage::Reset() {
  texture = nullptr;
  SaveKitWebActionBase::Reset();
}
// Attempt surrounds both the decoding and the base call: when LoadImage throws, the base OnSuccess
// is skipped and successEvent is not sent.
void DownloadImage::OnSuccess() {
  Attempt([&] {
    // The destination is resolved before the image is decoded, so a lookup that throws costs no
    // decoding.
    FsmTexture& into = Target(texture, "texture");
    into.Value = web_->LoadImage();
    SaveKitWebActionBase::OnSuccess();
  });
}

// localFile starts with the same default name as path. The two stay separate fields: path names
// the remote file, localFile the one on this device.
DownloadFile::DownloadFile() : localFile(std::string(texts::kDefaultFileName)) {}
void DownloadFile::Reset() {
  localFile = std::string(texts::kDefaultFileName);
  SaveKitWebActionBase::Reset();
}
// Writes under localFile, not path. An exception from the name lookup or the write keeps
// successEvent from being sent, so the event means that SaveToFile returned normally.
void DownloadFile::OnSuccess() {
  Attempt([&] {
    web_->SaveToFile(TextOf(localFile, "localFile"));
    SaveKitWebActionBase::OnSuccess();
  });
}

void DownloadRaw::Reset() {
  data = nullptr;
  SaveKitWebActionBase::Reset();
}
// Takes the answer through Text, without the typed Load by tag that the value downloads use.
void DownloadRaw::OnSuccess() {
  Attempt([&] {
    Target(data, "data").Value = web_->Text();
    SaveKitWebActionBase::OnSuccess();
  });
}

void UploadRaw::Reset() {
  data = nullptr;
  SaveKitWebActionBase::Reset();
}
void UploadRaw::OnEnter() {
  StartUpload([&](SK7Web& web) { return web.UploadText(Target(data, "data").ValueOrEmpty()); });
}

void UploadImage::Reset() {
  texture = nullptr;
  SaveKitWebActionBase::Reset();
}
// Does not go through StartUpload, so exceptions from the transfer object or the host leave
// OnEnter instead of being handled by Attempt.
void UploadImage::OnEnter() {
  CreateWeb();
  // Both a missing variable and a texture that is not exactly a Texture2D give an empty reference
  // here, and that reference is still passed to UploadImage.
  const engine::Ref<engine::Texture2D> image =
      texture ? ExactTexture2D(texture->Value) : engine::Ref<engine::Texture2D>();
  StartTransfer(web_->UploadImage(image));
  UploadLog();
}

UploadFile::UploadFile() : localFile(std::string(texts::kDefaultFileName)) {}
void UploadFile::Reset() {
  localFile = std::string(texts::kDefaultFileName);
  SaveKitWebActionBase::Reset();
}
void UploadFile::OnEnter() {
  // The file is read here, so a missing one fails the guarded start and sends nothing.
  StartUpload([&](SK7Web& web) { return web.UploadRaw(SK7Api::LoadRaw(TextOf(localFile, "localFile"))); });
}

// ---- registration -------------------------------------------------------------------------

namespace {

constexpr const char* kLoadInto = "The variable we want to load our data into.";
constexpr const char* kDataToSave = "The data we want to save.";

// Registers a concrete action with its single required field. M is deduced apart from A because an
// inherited member keeps the class that declares it: &DownloadBool::data points into
// SaveKitWebDownloadValue<FsmBool, bool>, not into DownloadBool. Base is the action base the
// registry should know, so that template layer is left out of the registered hierarchy.
template <class A, class Base, class M, class... Attrs>
void RegisterTyped(engine::rt::TypeRegistry& reg, std::string_view name, std::string description, const char* field,
                   M member, Attrs&&... attrs) {
  reg.type<A>(texts::kActionsNamespace, name)
      .template base<Base>()
      .attributes(SaveKitCategory(), ParamTooltipAttribute(std::move(description)))
      .field(field, member, ParamRequiredAttribute(), std::forward<Attrs>(attrs)...);
}

// `what` brings its own article: "an int" becomes "Downloads an int from the web script into a
// variable."
template <class A>
void Download(engine::rt::TypeRegistry& reg, std::string_view name, const std::string& what) {
  RegisterTyped<A, SaveKitWebDownloadActionBase>(reg, name, "Downloads " + what + " from the web script into a variable.",
                                                 "data", &A::data, ParamEditorHintAttribute(10),
                                                 ParamTooltipAttribute(kLoadInto));
}

template <class A>
void Upload(engine::rt::TypeRegistry& reg, std::string_view name, const std::string& what) {
  RegisterTyped<A, SaveKitWebUploadActionBase>(reg, name, "Uploads " + what + " to the web script as a record.",
                                               "data", &A::data, ParamTooltipAttribute(kDataToSave));
}

// GenericBase names the template instance that declares the field, for example
// SaveKitDownloadComponentAction<engine::BoxCollider> for DownloadBoxCollider. Here `type` is the
// bare type name, and the article is added in the description.
template <class A>
void DownloadComponent(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view type) {
  RegisterGenericAction<A, SaveKitWebDownloadActionBase>(
      reg, "SaveKitDownloadComponentAction", name, type,
      "Downloads a " + std::string(type) + " from the web script into the target's component.", "gameObject",
      &A::GenericBase::gameObject, ParamEditorHintAttribute(10),
      ParamTooltipAttribute("The GameObject containing the Component we want to load our data into."));
}

template <class A>
void DownloadObject(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view type) {
  RegisterGenericAction<A, SaveKitWebDownloadActionBase>(
      reg, "SaveKitDownloadObjectAction", name, type,
      "Downloads a " + std::string(type) + " from the web script into an object variable.", "data",
      &A::GenericBase::data, ParamEditorHintAttribute(10),
      ParamTooltipAttribute("The FsmObject we want to load our data into."));
}

template <class A>
void UploadComponent(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view type) {
  RegisterGenericAction<A, SaveKitWebUploadActionBase>(
      reg, "SaveKitUploadComponentAction", name, type,
      "Uploads the target's " + std::string(type) + " to the web script as a record.", "gameObject",
      &A::GenericBase::gameObject, ParamTooltipAttribute("The GameObject containing the Component we want to save."));
}

template <class A>
void UploadObject(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view type) {
  RegisterGenericAction<A, SaveKitWebUploadActionBase>(
      reg, "SaveKitUploadObjectAction", name, type,
      "Uploads the " + std::string(type) + " an object variable holds to the web script as a record.", "data",
      &A::GenericBase::data, ParamTooltipAttribute(kDataToSave));
}

}  // namespace

// The field names are plain strings that have to be kept in step with the members by hand. Only
// the four fields this layer adds are listed for the web base; tag, path, encryption, errorEvent
// and credentials are registered with its own bases.
void RegisterSaveKitWebActions(engine::rt::TypeRegistry& reg) {
  const auto ns = texts::kActionsNamespace;
  reg.type<SaveKitWebActionBase>(ns, "SaveKitWebActionBase")
      .base<SaveKitStoredActionBase>()
      .abstract()
      .field("url", &SaveKitWebActionBase::url, ParamTooltipAttribute(std::string(wt::kUrlTooltip)))
      .field("successEvent", &SaveKitWebActionBase::successEvent,
             ParamTooltipAttribute("The Event to send if the SK7Web operation succeeded."))
      .field("errorMessage", &SaveKitWebActionBase::errorMessage,
             ParamTooltipAttribute("Where any errors thrown will be stored. Set this to a variable, or leave it blank."))
      .field("errorCode", &SaveKitWebActionBase::errorCode,
             ParamTooltipAttribute(
                 "Where any error codes thrown will be stored. Set this to a variable, or leave it blank."));
  // The two direction bases add no fields. They are registered because the concrete actions below
  // name them as their base.
  reg.type<SaveKitWebDownloadActionBase>(ns, "SaveKitWebDownloadActionBase").base<SaveKitWebActionBase>().abstract();
  reg.type<SaveKitWebUploadActionBase>(ns, "SaveKitWebUploadActionBase").base<SaveKitWebActionBase>().abstract();
  reg.type<DeleteFromWeb>(ns, "DeleteFromWeb")
      .base<SaveKitWebActionBase>()
      .attributes(SaveKitCategory(),
                  ParamTooltipAttribute("Deletes a record (or with no tag the whole remote file) on the web script."));

  Download<DownloadBool>(reg, "DownloadBool", "a bool");
  Download<DownloadColor>(reg, "DownloadColor", "a color");
  Download<DownloadFloat>(reg, "DownloadFloat", "a float");
  Download<DownloadInt>(reg, "DownloadInt", "an int");
  Download<DownloadMaterial>(reg, "DownloadMaterial", "a material");
  Download<DownloadQuaternion>(reg, "DownloadQuaternion", "a quaternion");
  Download<DownloadString>(reg, "DownloadString", "a string record");
  Download<DownloadTexture>(reg, "DownloadTexture", "a texture");
  Download<DownloadVector2>(reg, "DownloadVector2", "a Vector2");
  Download<DownloadVector3>(reg, "DownloadVector3", "a Vector3");
  RegisterTyped<DownloadImage, SaveKitWebDownloadActionBase>(
      reg, "DownloadImage", "Downloads a PNG or JPEG image from the web script into a texture.", "texture",
      &DownloadImage::texture, ParamEditorHintAttribute(10),
      ParamTooltipAttribute("The Texture2D we want to load our PNG or JPEG into."));
  RegisterTyped<DownloadFile, SaveKitWebDownloadActionBase>(
      reg, "DownloadFile", "Downloads the remote data and keeps it in a local file.", "localFile",
      &DownloadFile::localFile, ParamTooltipAttribute("The local filename we want to save our downloaded file to."));
  // Passes no extra attributes, so the field is registered with just the required mark.
  RegisterTyped<DownloadRaw, SaveKitWebDownloadActionBase>(
      reg, "DownloadRaw", "Downloads the web script's whole answer as text.", "data", &DownloadRaw::data);

  Upload<UploadBool>(reg, "UploadBool", "a bool");
  Upload<UploadColor>(reg, "UploadColor", "a color");
  Upload<UploadFloat>(reg, "UploadFloat", "a float");
  Upload<UploadInt>(reg, "UploadInt", "an int");
  Upload<UploadMaterial>(reg, "UploadMaterial", "a material");
  Upload<UploadQuaternion>(reg, "UploadQuaternion", "a quaternion");
  Upload<UploadString>(reg, "UploadString", "a string");
  Upload<UploadTexture>(reg, "UploadTexture", "a texture");
  Upload<UploadVector2>(reg, "UploadVector2", "a Vector2");
  Upload<UploadVector3>(reg, "UploadVector3", "a Vector3");
  RegisterTyped<UploadRaw, SaveKitWebUploadActionBase>(reg, "UploadRaw",
                                                       "Uploads a text's bytes to the web script as they are.", "data",
                                                       &UploadRaw::data, ParamTooltipAttribute(kDataToSave));
  RegisterTyped<UploadImage, SaveKitWebUploadActionBase>(
      reg, "UploadImage", "Uploads a texture to the web script as a PNG image.", "texture", &UploadImage::texture,
      ParamTooltipAttribute("The Texture2D we want to save as a PNG."));
  RegisterTyped<UploadFile, SaveKitWebUploadActionBase>(
      reg, "UploadFile", "Uploads the bytes of a local file to the web script.", "localFile", &UploadFile::localFile,
      ParamTooltipAttribute("The name or path of the local file we want to upload."));

  // The last argument is text that the compiler does not compare with the template argument of the
  // action, so a new line needs both to name the same type.
  DownloadComponent<DownloadBoxCollider>(reg, "DownloadBoxCollider", "BoxCollider");
  DownloadComponent<DownloadCapsuleCollider>(reg, "DownloadCapsuleCollider", "CapsuleCollider");
  DownloadComponent<DownloadMeshCollider>(reg, "DownloadMeshCollider", "MeshCollider");
  DownloadComponent<DownloadSphereCollider>(reg, "DownloadSphereCollider", "SphereCollider");
  DownloadComponent<DownloadTransform>(reg, "DownloadTransform", "Transform");
  DownloadObject<DownloadAudioClip>(reg, "DownloadAudioClip", "AudioClip");
  DownloadObject<DownloadMesh>(reg, "DownloadMesh", "Mesh");
  DownloadObject<DownloadSprite>(reg, "DownloadSprite", "Sprite");
  UploadComponent<UploadBoxCollider>(reg, "UploadBoxCollider", "BoxCollider");
  UploadComponent<UploadCapsuleCollider>(reg, "UploadCapsuleCollider", "CapsuleCollider");
  UploadComponent<UploadMeshCollider>(reg, "UploadMeshCollider", "MeshCollider");
  UploadComponent<UploadSphereCollider>(reg, "UploadSphereCollider", "SphereCollider");
  UploadComponent<UploadTransform>(reg, "UploadTransform", "Transform");
  UploadObject<UploadAudioClip>(reg, "UploadAudioClip", "AudioClip");
  UploadObject<UploadMesh>(reg, "UploadMesh", "Mesh");
  UploadObject<UploadSprite>(reg, "UploadSprite", "Sprite");
}

}  // namespace ludomat::savekit
