/*
 * Carries out the kit's boxed saves and loads, with one writer or reader per call, and starts the
 * kit. The header's typed templates box their values, get their settings from SettingsFor and end
 * up here, where the settings' tag names the record. A save fills the writer first and calls Save
 * only once a record was written. Whether the kit has started is one flag shared by the whole
 * process.
 */
#include "savekit/SK7Api.h"

#include "engine/player/Application.h"
#include "engine/player/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "savekit/SK7KitState.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Writer.h"
#include "savekit/SaveKitTexts.h"
#include "savekit/actions/SK7Initializer.h"

namespace ludomat::savekit {

namespace {

// Every access to the flag goes through here, so the hook call has run before the flag is read or
// changed.
bool& Initialised() {
  static bool initialised = false;
  EnsureKitResetHook();
  return initialised;
}

}  // namespace

bool SK7Api::IsInitialized() { return Initialised(); }
void SK7Api::SetInitialized() { Initialised() = true; }
void SK7Api::ResetInitialized() { Initialised() = false; }

// Neither tests nor sets the flag itself, so each call makes another object.
void SK7Api::Initialize() {
  // A game may keep its own initializer among its resources; without one the kit's own
  // is made on a new object, which its start removes again.
  const auto prefab = engine::Resources::Load<engine::GameObject>(texts::kInitializerResource);
  if (prefab) {
    engine::Object::Instantiate(prefab);
    return;
  }
  auto object = engine::GameObject::Create(std::string(SK7Initializer::kObjectName));
  object->AddComponent<SK7Initializer>();
}

SK7SettingsPtr SK7Api::SettingsFor(std::string_view path) { return SK7Settings::CtorPath(path); }

SK7SettingsPtr SK7Api::SettingsFor(std::string_view path, const SK7Settings* settings) {
  // Settings are required in this form; callers for whom they are optional go through Own, which
  // picks the path-only form for null.
  if (!settings) throw engine::rt::ArgumentNullException("settings");
  return settings->ClonePath(path);
}

void SK7Api::SaveBoxed(const engine::rt::Box& value, const SK7SettingsPtr& settings) {
  SK7Writer writer(settings);
  if (!writer.WriteRecord(value, settings->GetTag()))
    throw engine::rt::InvalidOperationException(std::string(texts::kSaveNothingWritten) + settings->GetTag());
  writer.Save();
}

engine::rt::Box SK7Api::LoadBoxed(const engine::rt::Type& type, const SK7SettingsPtr& settings) {
  SK7Reader reader(settings);
  // Unbox turns an empty box into a default T, unless T is a value type.
  return reader.ReadRecord(type, settings->GetTag());
}

void SK7Api::LoadIntoBoxed(const engine::rt::Box& target, const SK7SettingsPtr& settings) {
  // The type comes from the box, so an empty target is refused before a reader is opened.
  const engine::rt::Type* type = target.GetType();
  if (!type) throw engine::rt::ArgumentNullException("target");
  SK7Reader reader(settings);
  reader.ReadRecordInto(*type, settings->GetTag(), target);
}

void SK7Api::SaveCollection(const SK7Collection& collection, const SK7SettingsPtr& settings) {
  SK7Writer writer(settings);
  if (!writer.WriteRecord(collection, settings->GetTag()))
    throw engine::rt::InvalidOperationException(std::string(texts::kSaveNothingWritten) + settings->GetTag());
  writer.Save();
}

SK7Collection SK7Api::LoadCollection(SK7Shape shape, std::int32_t rank, const engine::rt::Type& elementType,
                                     const engine::rt::Type* keyType, const SK7SettingsPtr& settings, bool& found) {
  SK7Reader reader(settings);
  // The header's templates ignore found and build their result from the returned items alone.
  return reader.ReadRecord(shape, rank, elementType, keyType, settings->GetTag(), found);
}

}  // namespace ludomat::savekit
