/*
 * Writes chosen parts of one game object to a store as separate records and reads them back.
 * SaveAll and LoadAll go through the same switches, and both take their keys from ItemKey, which
 * is what pairs a saved record with its later load. StartUp has to run first, because it builds
 * the `settings` object that the store calls use. FinalSave sets `finalSaveMark`, which the
 * repeating coroutine and TeardownSave both read so that neither saves again afterwards.
 */
#include "savekit/autosave/SK7AutoSave.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/player/YieldInstruction.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "savekit/SK7Api.h"
#include "savekit/SaveKitTexts.h"

namespace ludomat::savekit {

namespace {

// The object's component of exactly class T (not a derived one).
template <class T>
engine::Ref<T> ExactComponent(engine::GameObject& object) {
  // Types are compared by address, so a component of a class derived from T does not match even
  // though it could be cast to T.
  const engine::rt::Type& type = SK7Api::TypeOf<engine::Ref<T>>();
  return object.GetComponent([&](const engine::Component& c) { return &c.GetType() == &type; }).template as<T>();
}

// Used on the load side only, where a record may exist for a component the object does not have
// yet.
template <class T>
engine::Ref<T> ExactOrAdded(engine::GameObject& object) {
  if (auto found = ExactComponent<T>(object); found.exists()) return found;
  return object.AddComponent<T>();
}

// An object without the component writes nothing, so a record from an earlier save under the same
// key is left as it was.
template <class T>
void SaveComponent(SK7AutoSave& self, std::string_view suffix) {
  const auto component = ExactComponent<T>(*self.gameObject());
  if (component.exists()) SK7Api::SaveWithSettings(component, self.ItemKey(suffix), self.settings.get());
}

// The record is looked for before the component, so an object with nothing stored does not gain an
// empty collider just because its switch is on.
template <class T>
void LoadComponent(SK7AutoSave& self, std::string_view suffix) {
  const std::string key = self.ItemKey(suffix);
  if (!SK7Api::Exists(key, self.settings.get())) return;
  SK7Api::LoadInto(key, ExactOrAdded<T>(*self.gameObject()), self.settings.get());
}

}  // namespace

// The password and web login texts are copied from the platform defaults at construction, so a
// later change to the defaults does not reach an existing component.
SK7AutoSave::SK7AutoSave()
    : path(texts::kAutoSaveDefaultPath),
      encryptionPassword(SK7Platform::Defaults().EncryptionPassword),
      webUserName(SK7Platform::Defaults().WebUsername),
      webPassword(SK7Platform::Defaults().WebPassword) {}

// An empty tag is filled with the object's name on first use and then kept. Renaming the object
// afterwards does not change its keys: an object first saved as "Crate" and renamed "Box" still
// uses "Crate".
std::string SK7AutoSave::ItemKey(std::string_view suffix) {
  if (tag.empty()) tag = gameObject()->name();
  return path + std::string(texts::kTagIntroducer) + tag + std::string(suffix);
}

// The settings are a snapshot of the fields. Changing `encrypt` or a password later has no effect
// until this runs again, while a changed `path` does show in ItemKey at once.
void SK7AutoSave::CreateSettings() {
  auto made = SK7Settings::CtorPath(path);
  // The plain file location gives way to the platform's own default; another value is passed on
  // unchanged.
  made->SaveLocation = saveLocation == kLocationFile ? SK7Platform::DefaultLocation() : saveLocation;
  made->Encrypt = encrypt;
  made->EncryptionPassword = encryptionPassword;
  made->WebUsername = webUserName;
  made->WebPassword = webPassword;
  settings = std::move(made);
}

void SK7AutoSave::SaveAll() {
  engine::Transform& t = *transform();
  if (positionSwitch) SK7Api::SaveWithSettings(t.position(), ItemKey(texts::kAutoSavePositionSuffix), settings.get());
  if (rotationSwitch) SK7Api::SaveWithSettings(t.rotation(), ItemKey(texts::kAutoSaveRotationSuffix), settings.get());
  if (scaleSwitch) SK7Api::SaveWithSettings(t.localScale(), ItemKey(texts::kAutoSaveScaleSuffix), settings.get());
  // What is stored is the mesh itself, not the filter component. A missing filter or an empty one
  // writes nothing.
  if (meshSwitch) {
    const auto filter = ExactComponent<engine::MeshFilter>(*gameObject());
    if (filter.exists()) {
      const engine::Ref<engine::Mesh> mesh = filter->mesh();
      if (mesh.exists()) SK7Api::SaveWithSettings(mesh, ItemKey(texts::kAutoSaveMeshSuffix), settings.get());
    }
  }
  if (sphereColliderSwitch) SaveComponent<engine::SphereCollider>(*this, texts::kAutoSaveSphereSuffix);
  if (boxColliderSwitch) SaveComponent<engine::BoxCollider>(*this, texts::kAutoSaveBoxSuffix);
  if (capsuleColliderSwitch) SaveComponent<engine::CapsuleCollider>(*this, texts::kAutoSaveCapsuleSuffix);
  if (meshColliderSwitch) SaveComponent<engine::MeshCollider>(*this, texts::kAutoSaveMeshColliderSuffix);
}

// Each item is checked for its record first, so on a first run, with nothing stored, the object
// keeps the values it has in the scene.
void SK7AutoSave::LoadAll() {
  auto exists = [&](std::string_view suffix) { return SK7Api::Exists(ItemKey(suffix), settings.get()); };
  engine::Transform& t = *transform();
  if (positionSwitch && exists(texts::kAutoSavePositionSuffix))
    t.setPosition(SK7Api::LoadWithSettings<engine::Vector3>(ItemKey(texts::kAutoSavePositionSuffix), settings.get()));
  if (rotationSwitch && exists(texts::kAutoSaveRotationSuffix))
    t.setRotation(
        SK7Api::LoadWithSettings<engine::Quaternion>(ItemKey(texts::kAutoSaveRotationSuffix), settings.get()));
  if (scaleSwitch && exists(texts::kAutoSaveScaleSuffix))
    t.setLocalScale(SK7Api::LoadWithSettings<engine::Vector3>(ItemKey(texts::kAutoSaveScaleSuffix), settings.get()));
  if (meshSwitch && exists(texts::kAutoSaveMeshSuffix)) {
    // The filter is fetched or added only once the mesh record is known to exist.
    const auto filter = ExactOrAdded<engine::MeshFilter>(*gameObject());
    if (const engine::Ref<engine::Mesh> old = filter->mesh(); old.exists()) engine::Object::Destroy(old);
    filter->setMesh(
        SK7Api::LoadWithSettings<engine::Ref<engine::Mesh>>(ItemKey(texts::kAutoSaveMeshSuffix), settings.get()));
  }
  if (sphereColliderSwitch) LoadComponent<engine::SphereCollider>(*this, texts::kAutoSaveSphereSuffix);
  if (boxColliderSwitch) LoadComponent<engine::BoxCollider>(*this, texts::kAutoSaveBoxSuffix);
  if (capsuleColliderSwitch) LoadComponent<engine::CapsuleCollider>(*this, texts::kAutoSaveCapsuleSuffix);
  if (meshColliderSwitch) LoadComponent<engine::MeshCollider>(*this, texts::kAutoSaveMeshColliderSuffix);
}

// The wait comes before the save. With the default interval of 20 the saves fall at about 20, 40
// and 60 seconds; a final save at 50 makes the loop end at 60 without saving.
engine::IEnumeratorTask SK7AutoSave::RepeatSave() {
  while (!finalSaveMark) {
    co_yield engine::WaitForSeconds(repeatInterval);
    // A final save during the wait ends the loop without another save.
    if (finalSaveMark) break;
    SaveAll();
  }
}

void SK7AutoSave::StartUp() {
  // Built even when `offSwitch` is set, so a direct call to SaveAll or LoadAll still finds
  // settings.
  CreateSettings();
  if (offSwitch) return;
  // The coroutine waits before its first save, so starting it ahead of the load cannot overwrite
  // the records that the load is about to read.
  if (repeatSwitch) StartCoroutine(RepeatSave());
  if (startUpLoadSwitch) LoadAll();
}

// Does not look at `teardownSwitch`: the final save happens even when the teardown save is turned
// off.
void SK7AutoSave::FinalSave() {
  if (offSwitch) return;
  finalSaveMark = true;
  SaveAll();
}

void SK7AutoSave::TeardownSave() {
  if (offSwitch) return;
  // When quitting is followed by destruction, the mark is already set and the object is saved
  // once, not twice.
  if (teardownSwitch && !finalSaveMark) SaveAll();
}

// The three load switches are independent. With both this one and `startUpLoadSwitch` on, the
// records are read and applied twice.
void SK7AutoSave::LoadHook1() {
  if (!offSwitch && loadSwitch1) LoadAll();
}

void SK7AutoSave::LoadHook2() {
  if (!offSwitch && loadSwitch2) LoadAll();
}

void RegisterAutoSaveTypes(engine::rt::TypeRegistry& reg) {
  using A = SK7AutoSave;
  // `settings` is not registered, since StartUp rebuilds it from the registered fields.
  reg.type<A>(texts::kNamespace, "SK7AutoSave")
      .base<engine::MonoBehaviour>()
      .field("teardownSwitch", &A::teardownSwitch)
      .field("repeatSwitch", &A::repeatSwitch)
      .field("repeatInterval", &A::repeatInterval)
      .field("loadSwitch1", &A::loadSwitch1)
      .field("startUpLoadSwitch", &A::startUpLoadSwitch)
      .field("loadSwitch2", &A::loadSwitch2)
      .field("offSwitch", &A::offSwitch)
      .field("tag", &A::tag)
      .field("positionSwitch", &A::positionSwitch)
      .field("rotationSwitch", &A::rotationSwitch)
      .field("scaleSwitch", &A::scaleSwitch)
      .field("meshSwitch", &A::meshSwitch)
      .field("sphereColliderSwitch", &A::sphereColliderSwitch)
      .field("boxColliderSwitch", &A::boxColliderSwitch)
      .field("capsuleColliderSwitch", &A::capsuleColliderSwitch)
      .field("meshColliderSwitch", &A::meshColliderSwitch)
      .field("path", &A::path)
      .field("saveLocation", &A::saveLocation)
      .field("encrypt", &A::encrypt)
      .field("encryptionPassword", &A::encryptionPassword)
      .field("webUserName", &A::webUserName)
      .field("webPassword", &A::webPassword)
      .field("finalSaveMark", &A::finalSaveMark);
}

}  // namespace ludomat::savekit
