#pragma once
// The bases of the save-data actions. SaveKitActionRoot holds what every record operation
// needs (tag, path, encryption flag and password, error event) and turns it into kit
// settings (ApplySettings); the load and save families add their completion step (an info
// entry naming the path, then Finish); SaveKitStoredActionBase adds the web user name and
// password. Four generic bases fix an engine type T: a component on a target game object
// or an engine object in an object variable, loaded or saved.
//
// A record operation runs in the enter hook inside a guarded attempt that catches every
// error. With the error event set the error's message goes to the machine log as an error
// entry and the event is sent; without it nothing happens. Either way the action does not
// finish after a failure, so only the error event moves the machine on.
//
// Paths in log entries show their password parameters as "***".

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmObject.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Settings.h"
#include "savekit/actions/SaveKitActionTexts.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::savekit {

// The text with the values of its password parameters hidden.
std::string PathForLog(std::string_view path);
// The message with every occurrence of the path's password values hidden.
std::string HidePasswords(std::string message, std::string_view path);

// The text of a string parameter; a missing parameter object is an error.
std::string TextOf(const Var<FsmString>& text, std::string_view name);
// The flag of a bool parameter; a missing parameter object is an error.
bool FlagOf(const Var<FsmBool>& flag, std::string_view name);
// A variable parameter the action writes; a missing one is an error.
template <class V>
V& Target(const Var<V>& variable, std::string_view name) {
  if (!variable) throw engine::rt::NullReferenceException(std::string(texts::kMissingParameter) + std::string(name));
  return *variable;
}
// The texture when it is exactly a two-dimensional texture, otherwise nothing.
engine::Ref<engine::Texture2D> ExactTexture2D(const engine::Ref<engine::Object>& texture);
// The error's message (a fixed text for an error that is no std::exception).
std::string MessageOf(std::exception_ptr error);

// The guarded attempt of a save-data action: runs the work and returns true when it
// raised nothing. A raised error, whatever its kind, is caught: with the error event set
// its message (passwords of the path hidden) goes to the machine log as an error entry
// and the event is sent; without it nothing happens.
bool SaveKitAttempt(FsmStateAction& action, const std::shared_ptr<FsmEvent>& errorEvent, const Var<FsmString>& path,
                    const std::function<void()>& work);
// The failure handling of SaveKitAttempt alone.
void SaveKitFailure(FsmStateAction& action, const std::shared_ptr<FsmEvent>& errorEvent, const Var<FsmString>& path,
                    const std::string& message);

// Puts the default file name and the kit's encryption defaults into the values of the
// three parameters (new parameter objects only where one is missing).
void ResetFileParameters(Var<FsmString>& path, Var<FsmBool>& encrypt, Var<FsmString>& encryptionPassword);

class SaveKitActionRoot : public FsmStateAction {
 public:
  Var<FsmString> tag;
  Var<FsmString> path;
  Var<FsmBool> encrypt;
  Var<FsmString> encryptionPassword;
  std::shared_ptr<FsmEvent> errorEvent;

  SaveKitActionRoot();
  void Reset() override;
  // Puts the encryption flag, the password and the tag into the settings (nothing else)
  // and returns them.
  virtual SK7SettingsPtr ApplySettings(SK7SettingsPtr settings);

 protected:
  // New settings from the kit defaults, through ApplySettings.
  SK7SettingsPtr BuildSettings();
  std::string PathText() const { return TextOf(path, "path"); }
  bool Attempt(const std::function<void()>& work) { return SaveKitAttempt(*this, errorEvent, path, work); }
  // The completion step: an info entry of the text and the path, then Finish.
  void Complete(std::string_view text);
  // Missing target: an error entry of the fixed text, then Finish.
  void FinishMissing(std::string_view text);
  // The target game object of an owner reference (none when it resolves to nothing).
  engine::Ref<engine::GameObject> TargetOf(const std::shared_ptr<FsmOwnerRef>& gameObject) const;
};

class SaveKitLoadActionBase : public SaveKitActionRoot {
 public:
  void FinishLoad() { Complete(texts::kLoadedFrom); }
};

class SaveKitSaveActionBase : public SaveKitActionRoot {
 public:
  void FinishSave() { Complete(texts::kSavedTo); }
};

class SaveKitStoredActionBase : public SaveKitActionRoot {
 public:
  Var<FsmString> webUsername;
  Var<FsmString> webPassword;

  SaveKitStoredActionBase();
  void Reset() override;
  SK7SettingsPtr ApplySettings(SK7SettingsPtr settings) override;
};

// Loads the record into the target's component of type T, adding one when it has none.
template <class T>
class SaveKitLoadComponentAction : public SaveKitLoadActionBase {
 public:
  using GenericBase = SaveKitLoadComponentAction;
  std::shared_ptr<FsmOwnerRef> gameObject;

  void OnEnter() override {
    const engine::Ref<engine::GameObject> target = TargetOf(gameObject);
    if (!target) {
      FinishMissing(texts::kLoadComponentNoTarget);
      return;
    }
    engine::Ref<T> component = target->template GetComponent<T>();
    // Every object has its transform; other components are added when missing.
    if constexpr (!std::is_same_v<T, engine::Transform>)
      if (!component) component = target->template AddComponent<T>();
    Attempt([&] {
      const std::string where = PathText();
      const SK7SettingsPtr settings = BuildSettings();
      SK7Api::LoadInto(where, component, settings.get());
      FinishLoad();
    });
  }
};

// Loads a new object of type T into the object variable.
template <class T>
class SaveKitLoadObjectAction : public SaveKitLoadActionBase {
 public:
  using GenericBase = SaveKitLoadObjectAction;
  Var<FsmObject> data;

  void Reset() override { SaveKitActionRoot::Reset(); }
  void OnEnter() override {
    Attempt([&] {
      FsmObject& into = Target(data, "data");
      const std::string where = PathText();
      const SK7SettingsPtr settings = BuildSettings();
      into.Value = SK7Api::LoadWithSettings<engine::Ref<T>>(where, settings.get());
      FinishLoad();
    });
  }
};

// Saves the target's component of type T; nothing is added when it has none.
template <class T>
class SaveKitSaveComponentAction : public SaveKitSaveActionBase {
 public:
  using GenericBase = SaveKitSaveComponentAction;
  std::shared_ptr<FsmOwnerRef> gameObject;

  void OnEnter() override {
    const engine::Ref<engine::GameObject> target = TargetOf(gameObject);
    if (!target) {
      FinishMissing(texts::kSaveComponentNoTarget);
      return;
    }
    const engine::Ref<T> component = target->template GetComponent<T>();
    if (!component) {
      FinishMissing(texts::kSaveComponentMissing);
      return;
    }
    Attempt([&] {
      const std::string where = PathText();
      const SK7SettingsPtr settings = BuildSettings();
      SK7Api::SaveWithSettings(component, where, settings.get());
      FinishSave();
    });
  }
};

// Saves the object variable's value as a T: an object of another type is a cast error,
// an empty variable an empty value, which the kit refuses.
template <class T>
class SaveKitSaveObjectAction : public SaveKitSaveActionBase {
 public:
  using GenericBase = SaveKitSaveObjectAction;
  Var<FsmObject> data;

  void Reset() override { SaveKitActionRoot::Reset(); }
  void OnEnter() override {
    Attempt([&] {
      const engine::Ref<engine::Object> value = Target(data, "data").Value;
      const std::string where = PathText();
      const SK7SettingsPtr settings = BuildSettings();
      const engine::Ref<T> typed = value.template as<T>();
      if (value.isSet() && !typed.isSet())
        throw engine::rt::InvalidCastException(std::string(texts::kWrongObjectType));
      SK7Api::SaveWithSettings(typed, where, settings.get());
      FinishSave();
    });
  }
};

void RegisterSaveKitActionBases(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::savekit
