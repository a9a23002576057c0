/*
 * Holds the current scene manager, indexes its targets and moves one record between the scene and
 * the store. RegisterTargets enters the scene's targets by id and by transform; saving walks the
 * transform map and restoring looks up ids, so it has to run before either. Save and Load pass the
 * manager itself as the record's value, which brings the work back to WriteObjects and ReadObjects
 * through the type handler. Targets made while the game runs join the same maps through Register.
 */
#include "savekit/autosave/SK7SceneAutoSave.h"

#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7KitState.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Settings.h"
#include "savekit/SK7Writer.h"
#include "savekit/SaveKitTexts.h"

namespace ludomat::savekit {

namespace {

engine::Ref<SK7SceneAutoSave>& Current() {
  static engine::Ref<SK7SceneAutoSave> current;
  EnsureKitResetHook();
  return current;
}

// Settings of a save or load: the kit defaults with the manager's encryption.
SK7SettingsPtr ManagerSettings(const SK7SceneAutoSave& manager) {
  auto settings = SK7Settings::Create();
  settings->Encrypt = manager.encrypt;
  settings->EncryptionPassword = manager.encryptionPassword;
  return settings;
}

}  // namespace

SK7SceneAutoSave::SK7SceneAutoSave()
    : path(texts::kSceneAutoSaveDefaultPath),
      tag(texts::kSceneAutoSaveDefaultTag),
      encrypt(SK7Platform::Defaults().Encrypt),
      encryptionPassword(SK7Platform::Defaults().EncryptionPassword),
      encryptionKind(SK7Platform::Defaults().EncryptionType) {}

SK7SceneAutoSave* SK7SceneAutoSave::Instance() {
  // Held by reference, so a manager found by the search is kept and later calls need no new
  // search.
  engine::Ref<SK7SceneAutoSave>& current = Current();
  if (!current.exists()) current = engine::Object::FindObjectOfType<SK7SceneAutoSave>();
  return current.exists() ? current.ptr() : nullptr;
}

void SK7SceneAutoSave::ResetInstance() { Current().reset(); }

void SK7SceneAutoSave::Register(const engine::Ref<SK7AutoSaveTarget>& target, const std::string& targetId) {
  // Set on a key already present swaps the target and keeps its place in the order.
  targetsById.Set(targetId, target);
  targetsByTransform.Set(target->OwnTransform(), target);
}

void SK7SceneAutoSave::RegisterTargets() {
  Current() = engine::RefTo(this);
  for (const auto& target : sceneTargets)
    if (target.exists()) Register(target, target->id);
}

void SK7SceneAutoSave::Save() {
  const SK7SettingsPtr settings = ManagerSettings(*this);
  auto writer = SK7Writer::CreateFromPathSettings(path, *settings);
  struct Disposer {
    SK7Writer& w;
    ~Disposer() { w.Dispose(); }
  } dispose{*writer};
  // A false result becomes an exception, so Store is not reached; the disposer runs on that way
  // out too.
  if (!writer->WriteRecord(engine::rt::Box::From(engine::RefTo(this)), tag))
    throw engine::rt::InvalidOperationException(std::string(texts::kSaveNothingWritten) + tag);
  writer->Store(true);
}

void SK7SceneAutoSave::Load() {
  const SK7SettingsPtr settings = ManagerSettings(*this);
  if (destroySpawnedSwitch) {
    // Ids are collected first because Remove erases from the very vector this loop walks;
    // targetsByTransform is another map and can shrink at once.
    std::vector<std::string> spawned;
    for (const auto& [targetId, target] : targetsById.entries()) {
      if (!target.exists() || !target->HasPrefabName()) continue;
      spawned.push_back(targetId);
      targetsByTransform.Remove(target->OwnTransform());
      engine::Object::Destroy(target->gameObject());
    }
    for (const std::string& targetId : spawned) targetsById.Remove(targetId);
  }
  // No record yet, as on a first run: the scene keeps its state, apart from the spawned objects
  // removed above.
  if (!SK7Api::Exists(path + std::string(texts::kTagIntroducer) + tag, settings.get())) return;
  auto reader = SK7Reader::CreateFromPathSettings(path, *settings);
  struct Disposer {
    SK7Reader& r;
    ~Disposer() { r.Dispose(); }
  } dispose{*reader};
  reader->ReadRecordInto(GetType(), tag, engine::rt::Box::From(engine::RefTo(this)));
}

void RegisterSceneAutoSaveTypes(engine::rt::TypeRegistry& reg) {
  reg.type<SK7AutoSavePrefabList>(texts::kNamespace, "SK7AutoSavePrefabList")
      .base<engine::MonoBehaviour>()
      .field("prefabTargets", &SK7AutoSavePrefabList::prefabTargets);
  using S = SK7SceneAutoSave;
  // The two target maps are not listed: Register fills them at run time.
  reg.type<S>(texts::kNamespace, "SK7SceneAutoSave")
      .base<engine::MonoBehaviour>()
      .field("loadMode", &S::loadMode)
      .field("saveMode", &S::saveMode)
      .field("path", &S::path)
      .field("tag", &S::tag)
      .field("encrypt", &S::encrypt)
      .field("encryptionPassword", &S::encryptionPassword)
      .field("encryptionKind", &S::encryptionKind)
      .field("destroySpawnedSwitch", &S::destroySpawnedSwitch)
      .field("sceneTargets", &S::sceneTargets)
      .field("prefabList", &S::prefabList);
}

}  // namespace ludomat::savekit
