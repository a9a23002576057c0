#pragma once
// The save actions: one typed variable under the action's tag, a game object's position,
// rotation or scale, a component or engine object of a fixed type (the generic bases), a
// texture as a PNG file, a text as a file's raw content, and every variable of the
// machine and of the globals, each under its own name (SaveAll). Each works in its enter
// hook and finishes, or takes the failure path of the guarded attempt.
//
// Every typed save completes once on success and not at all after a failure (the error
// event says what happened), SaveTexture included.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actions/foundation/CompareHelpers.h"
#include "core/FsmObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Transform.h"
#include "savekit/actions/SaveKitActionBases.h"

namespace ludomat {
class FsmVariableSet;
}

namespace ludomat::savekit {

// What a typed save hands to the kit for each kind of variable.
inline bool SavedValue(const FsmBool& v) { return v.Value; }
inline float SavedValue(const FsmFloat& v) { return v.Value; }
inline std::int32_t SavedValue(const FsmInt& v) { return v.Value; }
inline std::string SavedValue(const FsmString& v) { return v.ValueOrEmpty(); }
inline engine::Vector2 SavedValue(const FsmVector2& v) { return v.Value; }
inline engine::Vector3 SavedValue(const FsmVector3& v) { return v.Value; }
inline engine::Rect SavedValue(const FsmRect& v) { return v.Value; }
inline engine::Quaternion SavedValue(const FsmQuaternion& v) { return v.Value; }
inline engine::Color SavedValue(const FsmColor& v) { return v.Value; }
inline engine::Ref<engine::Material> SavedValue(const FsmMaterial& v) { return v.Value.as<engine::Material>(); }
// The texture when it is exactly a two-dimensional texture, otherwise nothing.
inline engine::Ref<engine::Texture2D> SavedValue(const FsmTexture& v) { return ExactTexture2D(v.Value); }
inline engine::Ref<engine::Object> SavedValue(const FsmObject& v) { return v.Value; }

// The value of the `data` variable V saved under the action's tag.
template <class V>
class SaveKitTypedSave : public SaveKitSaveActionBase {
 public:
  Var<V> data;

  void Reset() override {
    data = actions::NoneVar<V>();
    SaveKitActionRoot::Reset();
  }
  void OnEnter() override {
    Attempt([&] {
      const auto value = SavedValue(Target(data, "data"));
      const std::string where = PathText();
      const SK7SettingsPtr settings = BuildSettings();
      SK7Api::SaveWithSettings(value, where, settings.get());
      FinishSave();
    });
  }
};

class SaveBool final : public SaveKitTypedSave<FsmBool> {};
class SaveColor final : public SaveKitTypedSave<FsmColor> {};
class SaveFloat final : public SaveKitTypedSave<FsmFloat> {};
class SaveInt final : public SaveKitTypedSave<FsmInt> {};
class SaveMaterial final : public SaveKitTypedSave<FsmMaterial> {};
class SaveQuaternion final : public SaveKitTypedSave<FsmQuaternion> {};
class SaveString final : public SaveKitTypedSave<FsmString> {};
class SaveTexture final : public SaveKitTypedSave<FsmTexture> {};
class SaveVector2 final : public SaveKitTypedSave<FsmVector2> {};
class SaveVector3 final : public SaveKitTypedSave<FsmVector3> {};

// The target's world position, world rotation or local scale; a target that resolves to
// nothing logs the action's own text and finishes.
class SaveKitTransformSave : public SaveKitSaveActionBase {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  void OnEnter() override;

 protected:
  virtual std::string_view MissingText() const = 0;
  virtual void SaveFrom(const engine::Transform& transform, const std::string& path, const SK7Settings& settings) = 0;
};

class SavePosition final : public SaveKitTransformSave {
 protected:
  std::string_view MissingText() const override { return texts::kSavePositionNoTarget; }
  void SaveFrom(const engine::Transform& transform, const std::string& path, const SK7Settings& settings) override;
};
class SaveRotation final : public SaveKitTransformSave {
 protected:
  std::string_view MissingText() const override { return texts::kSaveRotationNoTarget; }
  void SaveFrom(const engine::Transform& transform, const std::string& path, const SK7Settings& settings) override;
};
class SaveScale final : public SaveKitTransformSave {
 protected:
  std::string_view MissingText() const override { return texts::kSaveScaleNoTarget; }
  void SaveFrom(const engine::Transform& transform, const std::string& path, const SK7Settings& settings) override;
};

class SaveAudioClip final : public SaveKitSaveObjectAction<engine::AudioClip> {};
class SaveBoxCollider final : public SaveKitSaveComponentAction<engine::BoxCollider> {};
class SaveCapsuleCollider final : public SaveKitSaveComponentAction<engine::CapsuleCollider> {};
class SaveMesh final : public SaveKitSaveObjectAction<engine::Mesh> {};
class SaveMeshCollider final : public SaveKitSaveComponentAction<engine::MeshCollider> {};
class SaveSphereCollider final : public SaveKitSaveComponentAction<engine::SphereCollider> {};
class SaveSprite final : public SaveKitSaveObjectAction<engine::Sprite> {};
class SaveTransform final : public SaveKitSaveComponentAction<engine::Transform> {};

// The texture as a PNG file; no completion entry.
class SaveImage final : public FsmStateAction {
 public:
  Var<FsmTexture> texture;
  Var<FsmString> path = std::string(texts::kDefaultImageFileName);
  std::shared_ptr<FsmEvent> errorEvent;
  void Reset() override;
  void OnEnter() override;
};

// The text's UTF-8 bytes as the whole content of the file: no tag, no encryption.
class SaveRaw final : public FsmStateAction {
 public:
  Var<FsmString> rawString;
  Var<FsmString> path = std::string(texts::kDefaultFileName);
  std::shared_ptr<FsmEvent> errorEvent;
  void Reset() override;
  void OnEnter() override;
};

// One value of SaveAll: the variable's name and its boxed value.
struct SK7NamedValue {
  std::string tag;
  engine::rt::Box value;
};

// The values of a set's saved kinds, kind by kind (bool, float, int, text, Vector2,
// Vector3, Rect, Quaternion, Color, Material, Texture2D, object), each kind in the set's
// order. Game-object, array and enum variables are not among them.
void CollectSavedValues(const FsmVariableSet& set, std::vector<SK7NamedValue>& out);
// Saves the values into one store as separate saves in their order would: the store
// ends up with the same records in the same order, each tag once with its last value.
// Every value up to the first that the kit refuses (empty, or of a type without a
// handler) is saved; then that value's save raises the kit's error and the rest are
// not saved. The records go in with one store commit where the path names no tag of its
// own, else one save each.
void SaveValuesInOrder(const std::vector<SK7NamedValue>& values, std::string_view path, const SK7Settings& settings);
// One kit save per value, in order (the plain form of SaveValuesInOrder).
void SaveValuesOneByOne(const std::vector<SK7NamedValue>& values, std::string_view path, SK7Settings& settings);

// Every variable of the machine and of the globals, each under its own name.
class SaveAll final : public FsmStateAction {
 public:
  Var<FsmString> path = std::string(texts::kDefaultFileName);
  Var<FsmBool> encrypt = SK7Platform::Defaults().Encrypt;
  Var<FsmString> encryptionPassword = SK7Platform::Defaults().EncryptionPassword;
  Var<FsmBool> saveLocals = true;
  Var<FsmBool> saveGlobals = true;
  std::shared_ptr<FsmEvent> errorEvent;
  void Reset() override;
  void OnEnter() override;
};

void RegisterSaveKitSaveActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::savekit
