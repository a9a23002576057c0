/*
 * Holds what the save actions share: masking passwords in logged text, reading fields with named
 * errors, guarding work that can throw, and turning fields into settings. A failure inside
 * SaveKitAttempt goes through MessageOf to SaveKitFailure, which masks it, logs it and sends
 * errorEvent. Settings are layered: SaveKitStoredActionBase::ApplySettings adds the web
 * credentials and passes the same object on to SaveKitActionRoot for encryption and tag. Both
 * constructors and both Reset methods take their starting values from SK7Platform::Defaults.
 */
#include "savekit/actions/SaveKitActionBases.h"

#include <algorithm>
#include <cctype>

#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/DesignerAttributes.h"

namespace ludomat::savekit {

namespace {

// Compares the whole name without regard to case. The entries of kPasswordParameters must be lower
// case, since only the name is lowered and an entry with a capital could never match.
bool IsPasswordParameter(std::string_view name) {
  std::string lower(name);
  // The unsigned char parameter matters: std::tolower has undefined behaviour for negative values,
  // which plain char can give for non-ASCII bytes.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(std::begin(texts::kPasswordParameters), std::end(texts::kPasswordParameters), lower) !=
         std::end(texts::kPasswordParameters);
}

// Calls `visit` with each parameter's name and value in the path's parameter part
// ("?name=value&name=value"), as the kit splits it.
template <class F>
void ForEachParameter(std::string_view path, F&& visit) {
  // Pieces alternate between name and value, whichever of '=', '&' or '?' ends them. In
  // "f?a=bc&d=e" the first piece starts at 2; the '=' at 3 closes the name "a", the '&' at 6 gives
  // visit("a", 4, 2), and the end at 10 gives visit("d", 9, 1). A last name without a value is not
  // visited.
  const std::size_t query = path.find('?');
  if (query == std::string_view::npos) return;
  std::size_t start = query + 1;
  bool isName = true;
  std::size_t nameStart = start;
  std::size_t nameEnd = start;
  // Runs one step past the last character so that the end of the path closes the final piece; the
  // size test comes first in the condition below and keeps path[i] in range.
  for (std::size_t i = start; i <= path.size(); ++i) {
    const bool end = i == path.size() || path[i] == '=' || path[i] == '&' || path[i] == '?';
    if (!end) continue;
    if (isName) {
      nameStart = start;
      nameEnd = i;
    } else {
      // Passes the value as a position and length in the whole path, so callers can replace it in
      // place or cut it out.
      visit(path.substr(nameStart, nameEnd - nameStart), start, i - start);
    }
    isName = !isName;
    start = i + 1;
  }
}

}  // namespace

// Works by position, so only the parameter values change and the same text elsewhere in the path
// stays readable. Empty values are left as they are.
std::string PathForLog(std::string_view path) {
  std::string out(path);
  // Replaced from the back so that earlier positions stay valid.
  std::vector<std::pair<std::size_t, std::size_t>> hidden;
  ForEachParameter(path, [&](std::string_view name, std::size_t at, std::size_t length) {
    if (IsPasswordParameter(name) && length > 0) hidden.emplace_back(at, length);
  });
  for (auto it = hidden.rbegin(); it != hidden.rend(); ++it)
    out.replace(it->first, it->second, texts::kHiddenPassword);
  return out;
}

// Works by content: the password values are collected from path and then masked wherever they
// occur in message, which need not contain the path itself.
std::string HidePasswords(std::string message, std::string_view path) {
  std::vector<std::string> secrets;
  ForEachParameter(path, [&](std::string_view name, std::size_t at, std::size_t length) {
    // Empty values have to be left out, because an empty string is found at every position and the
    // replacing loop below would not end.
    if (IsPasswordParameter(name) && length > 0) secrets.emplace_back(path.substr(at, length));
  });
  // Each search resumes behind the mask just written, so a secret that happens to be part of the
  // mask text is not replaced again and again.
  for (const std::string& secret : secrets)
    for (std::size_t at = message.find(secret); at != std::string::npos;
         at = message.find(secret, at + texts::kHiddenPassword.size()))
      message.replace(at, secret.size(), texts::kHiddenPassword);
  return message;
}

// A missing variable throws with the parameter's name in the message, which tells the user of an
// action which field to fill in.
std::string TextOf(const Var<FsmString>& text, std::string_view name) {
  if (!text) throw engine::rt::NullReferenceException(std::string(texts::kMissingParameter) + std::string(name));
  return text->ValueOrEmpty();
}

bool FlagOf(const Var<FsmBool>& flag, std::string_view name) {
  if (!flag) throw engine::rt::NullReferenceException(std::string(texts::kMissingParameter) + std::string(name));
  return flag->Value;
}

// Accepts Texture2D itself but no class derived from it. The typeid is taken from a reference to
// the object, which gives its runtime type; the type of the pointer would be the same for both.
engine::Ref<engine::Texture2D> ExactTexture2D(const engine::Ref<engine::Object>& texture) {
  const engine::Ref<engine::Texture2D> typed = texture.as<engine::Texture2D>();
  if (!typed.isSet()) return {};
  const engine::Texture2D& object = *typed.ptr();
  if (typeid(object) != typeid(engine::Texture2D)) return {};
  return typed;
}

// Rethrows the stored exception to get at its type. The pointer must not be null; SaveKitAttempt
// meets this by calling from inside its catch block.
std::string MessageOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return std::string(texts::kUnknownError);
  }
}

// Catches everything, so no exception from work reaches the caller. What work did before it threw
// is not undone.
bool SaveKitAttempt(FsmStateAction& action, const std::shared_ptr<FsmEvent>& errorEvent, const Var<FsmString>& path,
                    const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (...) {
    SaveKitFailure(action, errorEvent, path, MessageOf(std::current_exception()));
    return false;
  }
}

// Without an errorEvent this returns before logging, and the false from SaveKitAttempt is then the
// only sign of the failure. Otherwise the entry is written before the event, which may move the
// machine on.
void SaveKitFailure(FsmStateAction& action, const std::shared_ptr<FsmEvent>& errorEvent, const Var<FsmString>& path,
                    const std::string& message) {
  if (!errorEvent) return;
  action.LogError(HidePasswords(message, path ? path->ValueOrEmpty() : std::string()));
  if (action.Fsm) action.Fsm->Event(errorEvent);
}

// ---- SaveKitActionRoot --------------------------------------------------------------------

SaveKitActionRoot::SaveKitActionRoot()
    : tag(std::string()),
      path(std::string(texts::kDefaultFileName)),
      encrypt(SK7Platform::Defaults().Encrypt),
      encryptionPassword(SK7Platform::Defaults().EncryptionPassword) {}

// Creates a variable only where one is missing, since the next line writes through it, and
// otherwise sets Value on the one already there.
void ResetFileParameters(Var<FsmString>& path, Var<FsmBool>& encrypt, Var<FsmString>& encryptionPassword) {
  const SK7Defaults& defaults = SK7Platform::Defaults();
  if (!path) path = std::string();
  path->Value = std::string(texts::kDefaultFileName);
  if (!encrypt) encrypt = false;
  encrypt->Value = defaults.Encrypt;
  if (!encryptionPassword) encryptionPassword = std::string();
  encryptionPassword->Value = defaults.EncryptionPassword;
}

void SaveKitActionRoot::Reset() {
  if (!tag) tag = std::string();
  tag->Value = std::string();
  ResetFileParameters(path, encrypt, encryptionPassword);
}

// Fills the object it is given and returns it, so values set by the caller, such as the web file
// name, stay in place. settings must not be null, and a missing field throws with its name.
SK7SettingsPtr SaveKitActionRoot::ApplySettings(SK7SettingsPtr settings) {
  settings->Encrypt = FlagOf(encrypt, "encrypt");
  settings->EncryptionPassword = TextOf(encryptionPassword, "encryptionPassword");
  settings->SetTag(TextOf(tag, "tag"));
  return settings;
}

SK7SettingsPtr SaveKitActionRoot::BuildSettings() { return ApplySettings(SK7Settings::Create()); }

void SaveKitActionRoot::Complete(std::string_view text) {
  Log(std::string(text) + PathForLog(path ? path->ValueOrEmpty() : std::string()));
  Finish();
}

// Ends the action for a missing target or component. It sends no event itself, neither errorEvent
// nor a success event.
void SaveKitActionRoot::FinishMissing(std::string_view text) {
  LogError(text);
  Finish();
}

// Gives an empty reference without a machine or an owner field, so callers need just one check for
// a missing target.
engine::Ref<engine::GameObject> SaveKitActionRoot::TargetOf(const std::shared_ptr<FsmOwnerRef>& gameObject) const {
  if (!Fsm || !gameObject) return {};
  return Fsm->GetOwnerDefaultTarget(gameObject.get());
}

// ---- SaveKitStoredActionBase --------------------------------------------------------------

SaveKitStoredActionBase::SaveKitStoredActionBase()
    : webUsername(SK7Platform::Defaults().WebUsername), webPassword(SK7Platform::Defaults().WebPassword) {}

void SaveKitStoredActionBase::Reset() {
  const SK7Defaults& defaults = SK7Platform::Defaults();
  if (!webUsername) webUsername = std::string();
  webUsername->Value = defaults.WebUsername;
  if (!webPassword) webPassword = std::string();
  webPassword->Value = defaults.WebPassword;
  SaveKitActionRoot::Reset();
}

// Adds its part first and then hands the object to the root, so one call yields complete settings.
SK7SettingsPtr SaveKitStoredActionBase::ApplySettings(SK7SettingsPtr settings) {
  settings->WebUsername = TextOf(webUsername, "webUsername");
  settings->WebPassword = TextOf(webPassword, "webPassword");
  return SaveKitActionRoot::ApplySettings(std::move(settings));
}

// ---- registration -------------------------------------------------------------------------

void RegisterSaveKitActionBases(engine::rt::TypeRegistry& reg) {
  // The fields are registered on the class that declares them, which is why errorEvent appears
  // once, on the root, and the load and save bases list none.
  const auto ns = texts::kActionsNamespace;
  reg.type<SaveKitActionRoot>(ns, "SaveKitActionRoot")
      .base<FsmStateAction>()
      .abstract()
      .field("tag", &SaveKitActionRoot::tag, ParamRequiredAttribute(),
             ParamTooltipAttribute("The unique tag for this data. For example, the object's name if no other objects "
                                   "use the same name."))
      .field("path", &SaveKitActionRoot::path, ParamRequiredAttribute(), ParamTooltipAttribute(texts::kPathTooltip))
      .field("encrypt", &SaveKitActionRoot::encrypt, ParamTooltipAttribute(texts::kEncryptTooltip))
      .field("encryptionPassword", &SaveKitActionRoot::encryptionPassword,
             ParamTooltipAttribute(texts::kEncryptionPasswordTooltip))
      .field("errorEvent", &SaveKitActionRoot::errorEvent, ParamTooltipAttribute(texts::kErrorEventTooltip));
  reg.type<SaveKitLoadActionBase>(ns, "SaveKitLoadActionBase").base<SaveKitActionRoot>().abstract();
  reg.type<SaveKitSaveActionBase>(ns, "SaveKitSaveActionBase").base<SaveKitActionRoot>().abstract();
  reg.type<SaveKitStoredActionBase>(ns, "SaveKitStoredActionBase")
      .base<SaveKitActionRoot>()
      .abstract()
      .field("webUsername", &SaveKitStoredActionBase::webUsername,
             ParamTooltipAttribute("The username that you have specified in your SK7.php file."))
      .field("webPassword", &SaveKitStoredActionBase::webPassword, ParamRequiredAttribute(),
             ParamTooltipAttribute("The password that you have specified in your SK7.php file."));
}

}  // namespace ludomat::savekit
