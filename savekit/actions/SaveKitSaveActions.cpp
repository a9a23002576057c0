/*
 * Writes variables, transform values, images and raw text to storage as an action is entered, and
 * describes the save actions to the type registry. The single saves resolve their source and path
 * inside a guarded attempt, write once and finish. SaveAll first gathers named values from the
 * local and then the global variables, and hands the list to SaveValuesInOrder. That function
 * writes them in one batch where it can, and falls back to separate saves where a tag in the path
 * or a failing value makes the outcome depend on them. The order of the gathered list matters
 * throughout, because the last value of a tag wins.
 */
#include "savekit/actions/SaveKitSaveActions.h"

#include <unordered_map>

#include "core/FsmVariableSet.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/DesignerAttributes.h"
#include "savekit/SK7Type.h"
#include "savekit/SK7Writer.h"
#include "savekit/SaveKitTexts.h"
#include "savekit/actions/SaveKitActionRegistration.h"

namespace ludomat::savekit {

namespace rt = engine::rt;

// ---- transform saves --------------------------------------------------------------------

void SaveKitTransformSave::OnEnter() {
  // Resolved before the attempt, so an empty target is reported by FinishMissing and nothing is
  // written.
  const engine::Ref<engine::GameObject> target = TargetOf(gameObject);
  if (!target) {
    FinishMissing(MissingText());
    return;
  }
  Attempt([&] {
    const engine::Transform& transform = *target->transform();
    const std::string where = PathText();
    const SK7SettingsPtr settings = BuildSettings();
    // The subclass chooses which part of the transform is stored; the path, the settings and the
    // finish are the same for all three.
    SaveFrom(transform, where, *settings);
    FinishSave();
  });
}

// The value's static type selects the stored type, here a world-space vector, so LoadPosition has
// to read the same type back.
void SavePosition::SaveFrom(const engine::Transform& transform, const std::string& path, const SK7Settings& settings) {
  SK7Api::SaveWithSettings(transform.position(), path, &settings);
}

// Stored as the quaternion itself, with no conversion to angles.
void SaveRotation::SaveFrom(const engine::Transform& transform, const std::string& path, const SK7Settings& settings) {
  SK7Api::SaveWithSettings(transform.rotation(), path, &settings);
}

// The local scale is stored, so the scale of the parents is not part of the record.
void SaveScale::SaveFrom(const engine::Transform& transform, const std::string& path, const SK7Settings& settings) {
  SK7Api::SaveWithSettings(transform.localScale(), path, &settings);
}

// ---- SaveImage and SaveRaw --------------------------------------------------------------

void SaveImage::Reset() {
  texture = actions::NoneVar<FsmTexture>();
  path = std::string(texts::kDefaultImageFileName);
}

void SaveImage::OnEnter() {
  SaveKitAttempt(*this, errorEvent, path, [&] {
    // The texture is taken from the variable before the path is resolved, so a problem with the
    // variable is the one reported when both are wrong.
    const engine::Ref<engine::Texture2D> image = SavedValue(Target(texture, "texture"));
    const std::string where = TextOf(path, "path");
    // An empty texture (or one that is not two-dimensional) is a missing-object error.
    SK7Api::SaveImage(*image, where);
    Finish();
  });
}

void SaveRaw::Reset() { rawString = actions::NoneVar<FsmString>(); }

void SaveRaw::OnEnter() {
  // The text is passed on as it is, with no tag and no settings, so the action's fields offer no
  // encryption for it.
  SaveKitAttempt(*this, errorEvent, path, [&] {
    const std::string text = TextOf(rawString, "rawString");
    const std::string where = TextOf(path, "path");
    SK7Api::SaveRawText(text, where);
    Finish();
  });
}

// ---- SaveAll ----------------------------------------------------------------------------

namespace {

// Appends to the list without clearing it. Null entries are skipped, and names are not checked for
// duplicates: a repeated name yields two entries, which SaveValuesInOrder sorts out later.
template <class V>
void Collect(const std::vector<std::shared_ptr<V>>& variables, std::vector<SK7NamedValue>& out) {
  for (const auto& variable : variables)
    if (variable) out.push_back({variable->Name, rt::Box::From(SavedValue(*variable))});
}

// The value the kit would refuse before touching the store: empty, or without a handler.
bool Refused(const rt::Box& value) {
  // The null test has to come before the registry lookup, which dereferences the type. The short
  // circuit guarantees that.
  const rt::Type* type = value.GetType();
  return value.IsNone() || type == nullptr || !SK7TypeRegistry::Get(*type);
}

}  // namespace

// The sequence of kinds is part of the result: if a bool and a float are both named "a", the float
// comes later and is the one that remains in the store. Values are appended, so one list can take
// several sets in turn.
void CollectSavedValues(const FsmVariableSet& set, std::vector<SK7NamedValue>& out) {
  Collect(set.BoolVariables, out);
  Collect(set.FloatVariables, out);
  Collect(set.IntVariables, out);
  Collect(set.StringVariables, out);
  Collect(set.Vector2Variables, out);
  Collect(set.Vector3Variables, out);
  Collect(set.RectVariables, out);
  Collect(set.QuaternionVariables, out);
  Collect(set.ColorVariables, out);
  Collect(set.MaterialVariables, out);
  Collect(set.TextureVariables, out);
  Collect(set.ObjectVariables, out);
}

// Saves in list order and stops at the first exception, leaving the earlier values stored. The one
// settings object is retagged for each entry, so the caller gets it back carrying the last tag
// used.
void SaveValuesOneByOne(const std::vector<SK7NamedValue>& values, std::string_view path, SK7Settings& settings) {
  for (const SK7NamedValue& entry : values) {
    settings.SetTag(entry.tag);
    SK7Api::SaveBoxed(entry.value, SK7Api::SettingsFor(path, &settings));
  }
}

// Gives the same store as saving the values one after another, but with a single write where
// possible. The values before the first refused one form the batch; the refused one is then saved
// alone so that its error appears after the good values are stored. For a good, b empty, c good,
// the batch holds a, then b is tried, and c is not saved.
void SaveValuesInOrder(const std::vector<SK7NamedValue>& values, std::string_view path, const SK7Settings& settings) {
  // Works on a clone because the settings are const here and the separate saves change the tag.
  // Clearing the tag first means that a tag found after ClonePath can only have come from the
  // path.
  SK7SettingsPtr own = settings.Clone();
  own->SetTag(std::string());
  const SK7SettingsPtr parsed = own->ClonePath(path);
  // A tag in the path puts every value under that one tag: the saves one by one say how.
  if (!parsed->GetTag().empty()) {
    // Passes the cleared clone and the original path, so the path is parsed again for each value.
    SaveValuesOneByOne(values, path, *own);
    return;
  }
  // Ends as the index of the first refused value, or as the size of the list when there is none.
  // The bound is tested before the element is read.
  std::size_t refused = 0;
  while (refused < values.size() && !Refused(values[refused].value)) ++refused;

  // Separate saves put each new record first, so the store's order is the reverse of the
  // last saves of each tag; the earlier records of the store follow.
  std::unordered_map<std::string_view, std::size_t> last;
  // Later entries overwrite earlier ones, so each tag maps to its last index: for a, b, a the map
  // holds a at 2 and b at 1. The keys are views into the strings in values, which must stay
  // unchanged while the map is in use.
  for (std::size_t i = 0; i < refused; ++i) last[values[i].tag] = i;
  // With the first value refused there is nothing to batch, so no writer is opened.
  if (refused > 0) {
    try {
      SK7Writer writer(parsed);
      // Counts down from refused - 1 to 0; the test comes before the decrement, so the unsigned
      // index is never used after wrapping. For a, b, a it writes index 2, then 1, and skips 0
      // because a newer value has the same tag. A false result from WriteRecord is turned into an
      // exception, which leads to the fallback below.
      for (std::size_t i = refused; i-- > 0;)
        if (last[values[i].tag] == i && !writer.WriteRecord(values[i].value, values[i].tag))
          throw rt::InvalidOperationException(std::string(texts::kSaveNothingWritten) + values[i].tag);
      // Called once, after all the records have been accepted, so a failure in the loop above
      // leaves before this point.
      writer.Save();
    } catch (...) {
      // A handler failed part way: nothing was committed; the saves one by one stop at
      // the failing value as the rule says.
      SaveValuesOneByOne(values, path, *own);
      // The fallback has already gone through the entire list, including a refused value, so the
      // step below must not run as well. An exception from the fallback leaves this function and
      // reaches the caller.
      return;
    }
  }
  // Reached after the batch has been saved, or at once when the first value is refused. Building a
  // list of one sends the value through the same path as the other separate saves.
  if (refused < values.size()) SaveValuesOneByOne({values[refused]}, path, *own);
}

void SaveAll::Reset() { ResetFileParameters(path, encrypt, encryptionPassword); }

// Uses its own try block in place of the shared guard. All values are gathered before the store is
// written, so a field that cannot be resolved leaves the store untouched.
void SaveAll::OnEnter() {
  try {
    // These settings carry only the encryption choices of the action; the path travels separately,
    // and SaveValuesInOrder combines the two.
    const SK7SettingsPtr settings = SK7Settings::Create();
    settings->Encrypt = FlagOf(encrypt, "encrypt");
    settings->EncryptionPassword = TextOf(encryptionPassword, "encryptionPassword");
    std::vector<SK7NamedValue> values;
    // Locals go in before globals, so when both sets hold a name, the global value is the one that
    // remains in the store.
    if (FlagOf(saveLocals, "saveLocals") && Fsm && Fsm->Variables) CollectSavedValues(*Fsm->Variables, values);
    if (FlagOf(saveGlobals, "saveGlobals"))
      if (const FsmVariableSet* globals = FsmVariableSet::GetGlobalVariables()) CollectSavedValues(*globals, values);
    const std::string where = TextOf(path, "path");
    // With both switches off, or with no variables at all, nothing is written, yet the action
    // still logs and finishes.
    if (!values.empty()) SaveValuesInOrder(values, where, *settings);
    Log(std::string(texts::kSavedTo) + PathForLog(where));
    Finish();
  } catch (...) {
    // Must run inside the handler, where current_exception is still set. The path is handed over
    // so that password text can be removed from the message, and it may be null here because the
    // failure may concern the path itself.
    const std::string message = HidePasswords(MessageOf(std::current_exception()), path ? path->ValueOrEmpty() : "");
    // With an error event set, the event stands in for the log entry and the message is dropped;
    // without one, the message goes to the error log.
    if (errorEvent) {
      if (Fsm) Fsm->Event(errorEvent);
    } else {
      LogError(message);
    }
  }
}

// ---- registration -------------------------------------------------------------------------

namespace {

// Needs a member called data in A. Path, tag and similar shared fields are left to the registered
// base.
template <class A>
void RegisterTypedSave(rt::TypeRegistry& reg, std::string_view name, std::string description) {
  reg.type<A>(texts::kActionsNamespace, name)
      .template base<SaveKitSaveActionBase>()
      .attributes(SaveKitCategory(), ParamTooltipAttribute(std::move(description)))
      .field("data", &A::data, ParamRequiredAttribute(), ParamTooltipAttribute("The data we want to save."));
}

// The field tooltip is a parameter because its wording names the part of the transform being
// saved.
template <class A>
void RegisterTransformSave(rt::TypeRegistry& reg, std::string_view name, std::string description,
                           std::string tooltip) {
  reg.type<A>(texts::kActionsNamespace, name)
      .template base<SaveKitSaveActionBase>()
      .attributes(SaveKitCategory(), ParamTooltipAttribute(std::move(description)))
      .field("gameObject", &A::gameObject, ParamRequiredAttribute(), ParamTooltipAttribute(std::move(tooltip)));
}

}  // namespace

// Follows the grouping of the load registration: typed, transform, object and component actions
// through helpers, then three actions written out in full.
void RegisterSaveKitSaveActions(rt::TypeRegistry& reg) {
  const auto ns = texts::kActionsNamespace;
  RegisterTypedSave<SaveBool>(reg, "SaveBool", "Saves a bool variable under a tag.");
  RegisterTypedSave<SaveColor>(reg, "SaveColor", "Saves a colour variable under a tag.");
  RegisterTypedSave<SaveFloat>(reg, "SaveFloat", "Saves a float variable under a tag.");
  RegisterTypedSave<SaveInt>(reg, "SaveInt", "Saves an int variable under a tag.");
  RegisterTypedSave<SaveMaterial>(reg, "SaveMaterial", "Saves a material variable under a tag.");
  RegisterTypedSave<SaveQuaternion>(reg, "SaveQuaternion", "Saves a quaternion variable under a tag.");
  RegisterTypedSave<SaveString>(reg, "SaveString", "Saves a string variable under a tag.");
  RegisterTypedSave<SaveTexture>(reg, "SaveTexture", "Saves a texture variable under a tag.");
  RegisterTypedSave<SaveVector2>(reg, "SaveVector2", "Saves a Vector2 variable under a tag.");
  RegisterTypedSave<SaveVector3>(reg, "SaveVector3", "Saves a Vector3 variable under a tag.");

  RegisterTransformSave<SavePosition>(reg, "SavePosition", "Saves a game object's world position under a tag.",
                                      "The GameObject we want to save the position of.");
  RegisterTransformSave<SaveRotation>(reg, "SaveRotation", "Saves a game object's world rotation under a tag.",
                                      "The GameObject we want to save the rotation of.");
  RegisterTransformSave<SaveScale>(reg, "SaveScale", "Saves a game object's local scale under a tag.",
                                   "The GameObject we want to save the scale of.");

  // Object actions save what a variable refers to, while component actions look on a game object,
  // hence the two helpers in this block.
  RegisterSaveObjectAction<SaveAudioClip>(reg, "SaveAudioClip", "AudioClip", "Saves an audio clip under a tag.");
  RegisterSaveComponentAction<SaveBoxCollider>(reg, "SaveBoxCollider", "BoxCollider",
                                               "Saves a game object's box collider under a tag.");
  RegisterSaveComponentAction<SaveCapsuleCollider>(reg, "SaveCapsuleCollider", "CapsuleCollider",
                                                   "Saves a game object's capsule collider under a tag.");
  RegisterSaveObjectAction<SaveMesh>(reg, "SaveMesh", "Mesh", "Saves a mesh under a tag.");
  RegisterSaveComponentAction<SaveMeshCollider>(reg, "SaveMeshCollider", "MeshCollider",
                                                "Saves a game object's mesh collider under a tag.");
  RegisterSaveComponentAction<SaveSphereCollider>(reg, "SaveSphereCollider", "SphereCollider",
                                                  "Saves a game object's sphere collider under a tag.");
  RegisterSaveObjectAction<SaveSprite>(reg, "SaveSprite", "Sprite", "Saves a sprite under a tag.");
  RegisterSaveComponentAction<SaveTransform>(reg, "SaveTransform", "Transform",
                                             "Saves a game object's transform under a tag.");

  // Derives from FsmStateAction directly, so its path and error event are declared here. The
  // tooltips promise PNG output, although LoadImage accepts JPG as well.
  reg.type<SaveImage>(ns, "SaveImage")
      .base<FsmStateAction>()
      .attributes(SaveKitCategory(), ParamTooltipAttribute("Saves a texture as a PNG file."))
      .field("texture", &SaveImage::texture, ParamRequiredAttribute(),
             ParamTooltipAttribute("The Texture we want to save as a PNG."))
      .field("path", &SaveImage::path, ParamRequiredAttribute(),
             ParamTooltipAttribute("The PNG file we want to save the Texture as."))
      .field("errorEvent", &SaveImage::errorEvent, ParamTooltipAttribute(texts::kErrorEventTooltip));
  // The path is not marked as required here, unlike in SaveImage and SaveAll.
  reg.type<SaveRaw>(ns, "SaveRaw")
      .base<FsmStateAction>()
      .attributes(SaveKitCategory(), ParamTooltipAttribute("Saves a string as the raw content of a file."))
      .field("rawString", &SaveRaw::rawString, ParamRequiredAttribute(),
             ParamTooltipAttribute("The raw string we want to save to a file."))
      .field("path", &SaveRaw::path,
             ParamTooltipAttribute("The name or absolute path of the file where we want to store our raw string. If "
                                   "the file doesn't exist, it will be created."))
      .field("errorEvent", &SaveRaw::errorEvent, ParamTooltipAttribute(texts::kErrorEventTooltip));
  // There is no tag field because the variable names serve as tags. The two switches match those
  // of LoadAll, so a store saved from both sets can be loaded back into both.
  reg.type<SaveAll>(ns, "SaveAll")
      .base<FsmStateAction>()
      .attributes(SaveKitCategory(),
                  ParamTooltipAttribute("Saves every variable of the machine and the globals, each under its name."))
      .field("path", &SaveAll::path, ParamRequiredAttribute(), ParamTooltipAttribute(texts::kPathTooltip))
      .field("encrypt", &SaveAll::encrypt, ParamTooltipAttribute(texts::kEncryptTooltip))
      .field("encryptionPassword", &SaveAll::encryptionPassword, ParamTooltipAttribute(texts::kEncryptionPasswordTooltip))
      .field("saveLocals", &SaveAll::saveLocals, ParamTooltipAttribute("Save the local variables accessible in this FSM?"))
      .field("saveGlobals", &SaveAll::saveGlobals,
             ParamTooltipAttribute("Save the global variables accessible in all FSMs?"))
      .field("errorEvent", &SaveAll::errorEvent, ParamTooltipAttribute(texts::kErrorEventTooltip));
}

}  // namespace ludomat::savekit
