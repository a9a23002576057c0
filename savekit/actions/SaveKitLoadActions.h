#pragma once
// The load actions: one typed record into a variable, a position, rotation or scale onto
// a game object's transform, a component or engine object of a fixed type (the generic
// bases), a store's raw bytes as text, an image file into a texture variable, and every
// record of a store into the variables of the same names (LoadAll). Each works in its
// enter hook and finishes, or takes the failure path of the guarded attempt.

#include <memory>
#include <string>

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

namespace ludomat::savekit {

class SK7Data;

// One record of the action's tag read as T into the `data` variable V.
template <class V, class T>
class SaveKitTypedLoad : public SaveKitLoadActionBase {
 public:
  Var<V> data;

  void Reset() override {
    data = actions::NoneVar<V>();
    SaveKitActionRoot::Reset();
  }
  void OnEnter() override {
    Attempt([&] {
      V& into = Target(data, "data");
      const std::string where = PathText();
      const SK7SettingsPtr settings = BuildSettings();
      into.Value = SK7Api::LoadWithSettings<T>(where, settings.get());
      FinishLoad();
    });
  }
};

class LoadBool final : public SaveKitTypedLoad<FsmBool, bool> {};
class LoadColor final : public SaveKitTypedLoad<FsmColor, engine::Color> {};
class LoadFloat final : public SaveKitTypedLoad<FsmFloat, float> {};
class LoadInt final : public SaveKitTypedLoad<FsmInt, std::int32_t> {};
class LoadMaterial final : public SaveKitTypedLoad<FsmMaterial, engine::Ref<engine::Material>> {};
class LoadQuaternion final : public SaveKitTypedLoad<FsmQuaternion, engine::Quaternion> {};
class LoadString final : public SaveKitTypedLoad<FsmString, std::string> {};
class LoadTexture final : public SaveKitTypedLoad<FsmTexture, engine::Ref<engine::Texture2D>> {};
class LoadVector2 final : public SaveKitTypedLoad<FsmVector2, engine::Vector2> {};
class LoadVector3 final : public SaveKitTypedLoad<FsmVector3, engine::Vector3> {};

// The store's bytes (record framing included) decoded as UTF-8 text.
class LoadRaw final : public SaveKitLoadActionBase {
 public:
  Var<FsmString> data;
  void Reset() override;
  void OnEnter() override;
};

// A world position, world rotation or local scale onto the target's transform; a target
// that resolves to nothing logs the action's own text and finishes.
class SaveKitTransformLoad : public SaveKitLoadActionBase {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  void OnEnter() override;

 protected:
  virtual std::string_view MissingText() const = 0;
  virtual void LoadOnto(engine::Transform& transform, const std::string& path, const SK7Settings& settings) = 0;
};

class LoadPosition final : public SaveKitTransformLoad {
 protected:
  std::string_view MissingText() const override { return texts::kLoadPositionNoTarget; }
  void LoadOnto(engine::Transform& transform, const std::string& path, const SK7Settings& settings) override;
};
class LoadRotation final : public SaveKitTransformLoad {
 protected:
  std::string_view MissingText() const override { return texts::kLoadRotationNoTarget; }
  void LoadOnto(engine::Transform& transform, const std::string& path, const SK7Settings& settings) override;
};
class LoadScale final : public SaveKitTransformLoad {
 protected:
  std::string_view MissingText() const override { return texts::kLoadScaleNoTarget; }
  void LoadOnto(engine::Transform& transform, const std::string& path, const SK7Settings& settings) override;
};

class LoadAudioClip final : public SaveKitLoadObjectAction<engine::AudioClip> {};
class LoadBoxCollider final : public SaveKitLoadComponentAction<engine::BoxCollider> {};
class LoadCapsuleCollider final : public SaveKitLoadComponentAction<engine::CapsuleCollider> {};
class LoadMesh final : public SaveKitLoadObjectAction<engine::Mesh> {};
class LoadMeshCollider final : public SaveKitLoadComponentAction<engine::MeshCollider> {};
class LoadSphereCollider final : public SaveKitLoadComponentAction<engine::SphereCollider> {};
class LoadSprite final : public SaveKitLoadObjectAction<engine::Sprite> {};
class LoadTransform final : public SaveKitLoadComponentAction<engine::Transform> {};

// A PNG or JPG file into the texture variable; no completion entry.
class LoadImage final : public FsmStateAction {
 public:
  Var<FsmTexture> texture;
  Var<FsmString> path = std::string(texts::kDefaultImageFileName);
  std::shared_ptr<FsmEvent> errorEvent;
  void Reset() override;
  void OnEnter() override;
};

// Every record of the store into the machine's and the globals' variables of the same
// names and kinds. Nothing stored under the path, or a store without records, finishes
// at once and changes nothing.
class LoadAll final : public FsmStateAction {
 public:
  Var<FsmString> path = std::string(texts::kDefaultFileName);
  Var<FsmBool> encrypt = SK7Platform::Defaults().Encrypt;
  Var<FsmString> encryptionPassword = SK7Platform::Defaults().EncryptionPassword;
  Var<FsmBool> loadLocals = true;
  Var<FsmBool> loadGlobals = true;
  std::shared_ptr<FsmEvent> errorEvent;
  void Reset() override;
  void OnEnter() override;

 private:
  void LoadRecords();
};

void RegisterSaveKitLoadActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::savekit
