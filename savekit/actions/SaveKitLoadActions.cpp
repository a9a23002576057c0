/*
 * Reads stored data back into state machine variables and game object transforms as an action is
 * entered, and describes the load actions to the type registry. The single loads share one order
 * inside a guarded attempt: resolve where the value goes, resolve the path, read, assign, finish,
 * so a read that throws leaves the destination as it was. LoadAll instead walks the records of a
 * whole store and picks a variable kind for each from the handler of its stored type. The
 * templates at the end hold the field descriptions that similar actions have in common.
 */
#include "savekit/actions/SaveKitLoadActions.h"

#include <vector>

#include "core/FsmVariableSet.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/DesignerAttributes.h"
#include "savekit/SK7Data.h"
#include "savekit/SK7Type.h"
#include "savekit/actions/SaveKitActionRegistration.h"

namespace ludomat::savekit {

namespace {

// Sets the variable of kind V and the record's tag in each set to the record's value as T.
template <class V, class T>
void SetInSets(const std::vector<FsmVariableSet*>& sets, const SK7Data& data, const std::string& tag,
               std::shared_ptr<V> (FsmVariableSet::*find)(std::string_view) const) {
  // Each set is searched on its own, so a name present in both the locals and the globals is set
  // in both. A set without a variable of that name and kind is passed over, and the record is
  // converted to T only once a variable has been found.
  for (FsmVariableSet* set : sets)
    if (const std::shared_ptr<V> variable = (set->*find)(tag)) variable->Value = data.Load<T>(tag);
}

// Compares the addresses of the two type objects, so this is an exact match: a handler for a
// related or convertible type does not count as handling T.
template <class T>
bool Handles(const SK7Type& handler) {
  return &handler.handledType() == &SK7Api::TypeOf<T>();
}

}  // namespace

// ---- LoadRaw ----------------------------------------------------------------------------

void LoadRaw::Reset() {
  // Clears the one field declared by LoadRaw itself, then leaves the inherited fields to the base
  // reset.
  data = actions::NoneVar<FsmString>();
  SaveKitActionRoot::Reset();
}

void LoadRaw::OnEnter() {
  Attempt([&] {
    // The variable is resolved ahead of the path, the settings and the read, so a problem with it
    // surfaces before the file is touched.
    FsmString& into = Target(data, "data");
    const std::string where = PathText();
    const SK7SettingsPtr settings = BuildSettings();
    const std::vector<std::uint8_t> bytes = SK7Api::LoadRaw(where, settings.get());
    // The range constructor copies byte for byte and does not stop at a zero: the bytes 72, 0, 105
    // give a string of length 3. No check for valid UTF-8 is made here.
    into.Value = std::string(bytes.begin(), bytes.end());
    FinishLoad();
  });
}

// ---- transform loads --------------------------------------------------------------------

void SaveKitTransformLoad::OnEnter() {
  // The target is looked up outside the attempt, so an empty one goes through FinishMissing with
  // the subclass's text and not through the exception path.
  const engine::Ref<engine::GameObject> target = TargetOf(gameObject);
  if (!target) {
    FinishMissing(MissingText());
    return;
  }
  Attempt([&] {
    engine::Transform& transform = *target->transform();
    const std::string where = PathText();
    const SK7SettingsPtr settings = BuildSettings();
    // LoadOnto is the one step that varies: a subclass picks the stored type and the setter, while
    // this method owns the path, the settings and the finish. FinishLoad is reached only when
    // LoadOnto returns normally.
    LoadOnto(transform, where, *settings);
    FinishLoad();
  });
}

// The argument is evaluated before the setter runs, so a failed read leaves the transform's
// position unchanged. The same holds for the rotation and scale versions.
void LoadPosition::LoadOnto(engine::Transform& transform, const std::string& path, const SK7Settings& settings) {
  transform.setPosition(SK7Api::LoadWithSettings<engine::Vector3>(path, &settings));
}

// The record must be readable as a quaternion, which is what SaveRotation writes; Euler angles
// held in a Vector3 are a different stored type.
void LoadRotation::LoadOnto(engine::Transform& transform, const std::string& path, const SK7Settings& settings) {
  transform.setRotation(SK7Api::LoadWithSettings<engine::Quaternion>(path, &settings));
}

// Scale is applied relative to the parent, unlike position and rotation, and mirrors SaveScale,
// which stores the local scale. Loading under a differently scaled parent therefore gives a
// different size in the world.
void LoadScale::LoadOnto(engine::Transform& transform, const std::string& path, const SK7Settings& settings) {
  transform.setLocalScale(SK7Api::LoadWithSettings<engine::Vector3>(path, &settings));
}

// ---- LoadImage --------------------------------------------------------------------------

void LoadImage::Reset() {
  texture = actions::NoneVar<FsmTexture>();
  path = std::string(texts::kDefaultImageFileName);
}

void LoadImage::OnEnter() {
  // This class derives straight from FsmStateAction, so it hands its own error event and path to
  // the guard. No settings are built: the image is located by the path text alone.
  SaveKitAttempt(*this, errorEvent, path, [&] {
    FsmTexture& into = Target(texture, "texture");
    const std::string where = TextOf(path, "path");
    // The old texture reference stays in the variable until the new image has been loaded.
    into.Value = SK7Api::LoadImage(where);
    Finish();
  });
}

// ---- LoadAll ----------------------------------------------------------------------------

void LoadAll::Reset() { ResetFileParameters(path, encrypt, encryptionPassword); }

// The work sits in a separate method so that its early returns leave only that method, still
// inside the guard.
void LoadAll::OnEnter() {
  SaveKitAttempt(*this, errorEvent, path, [&] { LoadRecords(); });
}

// Checks that the store exists, reads all of it once, gathers the variable sets to fill, then
// distributes the records by name and kind. Both early exits finish normally, without a log line
// and without the error event.
void LoadAll::LoadRecords() {
  const std::string where = TextOf(path, "path");
  // Tested before the encryption fields are read, so a missing store finishes quietly even if
  // those fields could not be resolved.
  if (!SK7Api::Exists(where)) {
    Finish();
    return;
  }
  // The settings start from the path, then the action's own encryption fields replace whatever
  // they held for those two values.
  const SK7SettingsPtr settings = SK7Settings::CtorPath(where);
  settings->Encrypt = FlagOf(encrypt, "encrypt");
  settings->EncryptionPassword = TextOf(encryptionPassword, "encryptionPassword");
  const SK7Data data = SK7Api::LoadAll(where, settings.get());
  if (data.Count() == 0) {
    Finish();
    return;
  }
  // Borrowed pointers, used only during this call. Locals come first, then globals; with both
  // switched off the list stays empty, no variable changes, and the load still logs and finishes.
  std::vector<FsmVariableSet*> sets;
  // The flag is read first, and the null checks let an action without a machine or without
  // variables skip its locals.
  if (FlagOf(loadLocals, "loadLocals") && Fsm && Fsm->Variables) sets.push_back(Fsm->Variables.get());
  if (FlagOf(loadGlobals, "loadGlobals"))
    if (FsmVariableSet* globals = FsmVariableSet::GetGlobalVariables()) sets.push_back(globals);

  using S = FsmVariableSet;
  // Variables are written as the loop advances, so if a later record throws, those already set
  // keep their new values.
  for (const auto& [tag, value] : data.values()) {
    const engine::rt::Type* type = value.GetType();
    // A record whose value has no type, or whose type has no registered handler, is skipped
    // without an error.
    const SK7TypePtr handler = type ? SK7TypeRegistry::Get(*type) : nullptr;
    if (!handler) continue;
    // The handler's type decides the variable kind. A record "score" handled as a 32-bit int sets
    // an FsmInt named "score" in each set, while an FsmFloat named "score" is left alone. A type
    // that matches no branch goes to object variables: a boxed object is assigned as a reference,
    // and a value of another box kind clears the variable to an empty reference.
    if (Handles<bool>(*handler))
      SetInSets<FsmBool, bool>(sets, data, tag, &S::FindFsmBool);
    else if (Handles<float>(*handler))
      SetInSets<FsmFloat, float>(sets, data, tag, &S::FindFsmFloat);
    else if (Handles<std::int32_t>(*handler))
      SetInSets<FsmInt, std::int32_t>(sets, data, tag, &S::FindFsmInt);
    else if (Handles<std::string>(*handler))
      SetInSets<FsmString, std::string>(sets, data, tag, &S::FindFsmString);
    else if (Handles<engine::Vector2>(*handler))
      SetInSets<FsmVector2, engine::Vector2>(sets, data, tag, &S::FindFsmVector2);
    else if (Handles<engine::Vector3>(*handler))
      SetInSets<FsmVector3, engine::Vector3>(sets, data, tag, &S::FindFsmVector3);
    else if (Handles<engine::Rect>(*handler))
      SetInSets<FsmRect, engine::Rect>(sets, data, tag, &S::FindFsmRect);
    else if (Handles<engine::Quaternion>(*handler))
      SetInSets<FsmQuaternion, engine::Quaternion>(sets, data, tag, &S::FindFsmQuaternion);
    else if (Handles<engine::Color>(*handler))
      SetInSets<FsmColor, engine::Color>(sets, data, tag, &S::FindFsmColor);
    else if (Handles<engine::Ref<engine::Material>>(*handler))
      SetInSets<FsmMaterial, engine::Ref<engine::Material>>(sets, data, tag, &S::FindFsmMaterial);
    else if (Handles<engine::Ref<engine::Texture2D>>(*handler))
      SetInSets<FsmTexture, engine::Ref<engine::Texture2D>>(sets, data, tag, &S::FindFsmTexture);
    else
      for (FsmVariableSet* set : sets)
        if (const auto variable = set->FindFsmObject(tag))
          variable->Value = value.Kind() == engine::rt::BoxKind::Object
                                ? engine::Ref<engine::Object>::From(value.AsObject())
                                : engine::Ref<engine::Object>();
  }
  // Reached only after the whole loop has run. The path goes through PathForLog rather than into
  // the log as it stands.
  Log(std::string(texts::kLoadedFrom) + PathForLog(where));
  Finish();
}

// ---- registration -------------------------------------------------------------------------

namespace {

// A must have a member called data; the fields shared by the load actions come with the registered
// base. The template keyword is needed because the builder's type depends on A.
template <class A>
void RegisterTypedLoad(engine::rt::TypeRegistry& reg, std::string_view name, std::string description) {
  reg.type<A>(texts::kActionsNamespace, name)
      .template base<SaveKitLoadActionBase>()
      .attributes(SaveKitCategory(), ParamTooltipAttribute(std::move(description)))
      .field("data", &A::data, ParamRequiredAttribute(), ParamTooltipAttribute("The data we we want to load."));
}

// Takes two texts: the description of the action as a whole, and the tooltip of its gameObject
// field.
template <class A>
void RegisterTransformLoad(engine::rt::TypeRegistry& reg, std::string_view name, std::string description,
                           std::string tooltip) {
  reg.type<A>(texts::kActionsNamespace, name)
      .template base<SaveKitLoadActionBase>()
      .attributes(SaveKitCategory(), ParamTooltipAttribute(std::move(description)))
      .field("gameObject", &A::gameObject, ParamRequiredAttribute(), ParamEditorHintAttribute(10),
             ParamTooltipAttribute(std::move(tooltip)));
}

}  // namespace

// Each action goes to the helper that fits its fields: typed, transform, engine object or
// component. LoadImage and LoadAll fit none of them and are spelled out at the end. A new action
// needs an entry here as well as its class.
void RegisterSaveKitLoadActions(engine::rt::TypeRegistry& reg) {
  const auto ns = texts::kActionsNamespace;
  RegisterTypedLoad<LoadBool>(reg, "LoadBool", "Loads a saved bool into a variable.");
  RegisterTypedLoad<LoadColor>(reg, "LoadColor", "Loads a saved colour into a variable.");
  RegisterTypedLoad<LoadFloat>(reg, "LoadFloat", "Loads a saved float into a variable.");
  RegisterTypedLoad<LoadInt>(reg, "LoadInt", "Loads a saved int into a variable.");
  RegisterTypedLoad<LoadMaterial>(reg, "LoadMaterial", "Loads a saved material into a variable.");
  RegisterTypedLoad<LoadQuaternion>(reg, "LoadQuaternion", "Loads a saved quaternion into a variable.");
  RegisterTypedLoad<LoadString>(reg, "LoadString", "Loads a saved string into a variable.");
  RegisterTypedLoad<LoadTexture>(reg, "LoadTexture", "Loads a saved texture into a variable.");
  RegisterTypedLoad<LoadVector2>(reg, "LoadVector2", "Loads a saved Vector2 into a variable.");
  RegisterTypedLoad<LoadVector3>(reg, "LoadVector3", "Loads a saved Vector3 into a variable.");
  // LoadRaw is not a SaveKitTypedLoad, but it has a data field and the same base, which is all the
  // helper asks for.
  RegisterTypedLoad<LoadRaw>(reg, "LoadRaw", "Loads the raw bytes of a file as a string.");

  // Each transform load declares the gameObject field itself: its tooltip differs by action.
  RegisterTransformLoad<LoadPosition>(reg, "LoadPosition", "Loads a saved world position onto a game object.",
                                      "The GameObject we want to assign the position to.");
  RegisterTransformLoad<LoadRotation>(reg, "LoadRotation", "Loads a saved world rotation onto a game object.",
                                      "The GameObject we want to assign the rotation to.");
  RegisterTransformLoad<LoadScale>(reg, "LoadScale", "Loads a saved local scale onto a game object.",
                                   "The GameObject we want to assign the scale to.");

  // Object actions fill a variable and component actions write into a component of a game object,
  // so two helpers are used. The text after the action name is the engine type's name.
  RegisterLoadObjectAction<LoadAudioClip>(reg, "LoadAudioClip", "AudioClip", "Loads a saved audio clip into a variable.");
  RegisterLoadComponentAction<LoadBoxCollider>(reg, "LoadBoxCollider", "BoxCollider",
                                               "Loads a saved box collider into a game object's box collider.");
  RegisterLoadComponentAction<LoadCapsuleCollider>(reg, "LoadCapsuleCollider", "CapsuleCollider",
                                                   "Loads a saved capsule collider into a game object's capsule collider.");
  RegisterLoadObjectAction<LoadMesh>(reg, "LoadMesh", "Mesh", "Loads a saved mesh into a variable.");
  RegisterLoadComponentAction<LoadMeshCollider>(reg, "LoadMeshCollider", "MeshCollider",
                                                "Loads a saved mesh collider into a game object's mesh collider.");
  RegisterLoadComponentAction<LoadSphereCollider>(reg, "LoadSphereCollider", "SphereCollider",
                                                  "Loads a saved sphere collider into a game object's sphere collider.");
  RegisterLoadObjectAction<LoadSprite>(reg, "LoadSprite", "Sprite", "Loads a saved sprite into a variable.");
  RegisterLoadComponentAction<LoadTransform>(reg, "LoadTransform", "Transform",
                                             "Loads a saved transform into a game object's transform.");

  // With FsmStateAction as the base, path and errorEvent are not inherited from the load base and
  // have to be listed here.
  reg.type<LoadImage>(ns, "LoadImage")
      .base<FsmStateAction>()
      .attributes(SaveKitCategory(), ParamTooltipAttribute("Loads a PNG or JPG file into a texture variable."))
      .field("texture", &LoadImage::texture, ParamRequiredAttribute(),
             ParamTooltipAttribute("The texture we want to load the image into."))
      .field("path", &LoadImage::path, ParamRequiredAttribute(), ParamTooltipAttribute("The PNG or JPG file we want to load."))
      .field("errorEvent", &LoadImage::errorEvent, ParamTooltipAttribute(texts::kErrorEventTooltip));
  // No tag field is offered, since the records' own tags select the variables. The encryption
  // fields are listed by hand for the same reason as the path.
  reg.type<LoadAll>(ns, "LoadAll")
      .base<FsmStateAction>()
      .attributes(SaveKitCategory(),
                  ParamTooltipAttribute("Loads every record of a file into the variables of the same names."))
      .field("path", &LoadAll::path, ParamRequiredAttribute(), ParamTooltipAttribute(texts::kPathTooltip))
      .field("encrypt", &LoadAll::encrypt, ParamTooltipAttribute(texts::kEncryptTooltip))
      .field("encryptionPassword", &LoadAll::encryptionPassword, ParamTooltipAttribute(texts::kEncryptionPasswordTooltip))
      .field("loadLocals", &LoadAll::loadLocals, ParamTooltipAttribute("Load the local variables accessible in this FSM?"))
      .field("loadGlobals", &LoadAll::loadGlobals,
             ParamTooltipAttribute("Load the global variables accessible in all FSMs?"))
      .field("errorEvent", &LoadAll::errorEvent, ParamTooltipAttribute(texts::kErrorEventTooltip));
}

}  // namespace ludomat::savekit
