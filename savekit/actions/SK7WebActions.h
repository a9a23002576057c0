#pragma once
// The web transfer actions: upload a variable's value, a component, an engine object, a
// texture, a text or a local file to the web script, download such data back, delete data
// there. Each makes an SK7Web from its url with settings from its fields (path is the
// remote file name, tag the record), starts the transfer as a coroutine on the machine's
// host and follows it from its update hook: successEvent when it worked, errorEvent (with
// errorMessage and errorCode set) when it failed. The actions never finish on their own:
// the events move the machine on. The outcome is reported once per transfer.

#include <memory>
#include <string>

#include "core/FsmObject.h"
#include "core/SimpleVariables.h"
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
#include "savekit/SK7Web.h"
#include "savekit/actions/SK7WebActionTexts.h"
#include "savekit/actions/SaveKitActionBases.h"

namespace ludomat::savekit {

// Runs the routine as a coroutine on the machine's host component; its first step runs
// now. A machine without a host is an InvalidOperationException.
void StartOnMachineHost(ludomat::Fsm* fsm, std::shared_ptr<engine::IEnumerator> routine);

class SaveKitWebActionBase : public SaveKitStoredActionBase {
 public:
  Var<FsmString> url;
  std::shared_ptr<FsmEvent> successEvent;
  Var<FsmString> errorMessage;
  Var<FsmString> errorCode;

  SaveKitWebActionBase();
  // url, errorMessage and errorCode back to their first values, no transfer; the other
  // fields keep what they hold.
  void Reset() override;
  void OnUpdate() override;

  const SK7WebPtr& web() const { return web_; }

 protected:
  // Settings from the fields (path as the web file name), the transfer object from url.
  void CreateWeb();
  // Runs the routine as a coroutine on the machine's host: its first step runs now.
  void StartTransfer(std::shared_ptr<engine::IEnumerator> routine);
  // The info entry and successEvent; downloads store their data first.
  virtual void OnSuccess();
  std::string TagText() const { return TextOf(tag, "tag"); }

  SK7WebPtr web_;

 private:
  // The transfer whose outcome was reported: each is reported once.
  SK7Web* reported_ = nullptr;
};

class SaveKitWebDownloadActionBase : public SaveKitWebActionBase {
 public:
  void OnEnter() override;
};

class SaveKitWebUploadActionBase : public SaveKitWebActionBase {
 protected:
  void UploadLog();
  // The guarded start of an upload: the transfer object, the routine, the start entry.
  void StartUpload(const std::function<std::shared_ptr<engine::IEnumerator>(SK7Web&)>& routine);
};

class DeleteFromWeb final : public SaveKitWebActionBase {
 public:
  void OnEnter() override;
};

// --- typed downloads and uploads ---------------------------------------------------------------

// Downloads the record of the tag as a T into the variable.
template <class V, class T>
class SaveKitWebDownloadValue : public SaveKitWebDownloadActionBase {
 public:
  Var<V> data;
  void Reset() override {
    data = nullptr;
    SaveKitWebActionBase::Reset();
  }

 protected:
  void OnSuccess() override {
    Attempt([&] {
      V& into = Target(data, "data");
      into.Value = web_->template Load<T>(TagText());
      SaveKitWebActionBase::OnSuccess();
    });
  }
};

// Uploads the variable's value as one record of the tag.
template <class V, class T>
class SaveKitWebUploadValue : public SaveKitWebUploadActionBase {
 public:
  Var<V> data;
  void Reset() override {
    data = nullptr;
    SaveKitWebActionBase::Reset();
  }
  void OnEnter() override {
    StartUpload([&](SK7Web& web) {
      const V& from = Target(data, "data");
      if constexpr (std::is_same_v<T, std::string>)
        return web.Upload<std::string>(from.ValueOrEmpty());
      else
        return web.Upload<T>(static_cast<T>(from.Value));
    });
  }
};

class DownloadBool final : public SaveKitWebDownloadValue<FsmBool, bool> {};
class DownloadColor final : public SaveKitWebDownloadValue<FsmColor, engine::Color> {};
class DownloadFloat final : public SaveKitWebDownloadValue<FsmFloat, float> {};
class DownloadInt final : public SaveKitWebDownloadValue<FsmInt, std::int32_t> {};
class DownloadQuaternion final : public SaveKitWebDownloadValue<FsmQuaternion, engine::Quaternion> {};
class DownloadString final : public SaveKitWebDownloadValue<FsmString, std::string> {};
class DownloadVector2 final : public SaveKitWebDownloadValue<FsmVector2, engine::Vector2> {};
class DownloadVector3 final : public SaveKitWebDownloadValue<FsmVector3, engine::Vector3> {};
class DownloadMaterial final : public SaveKitWebDownloadValue<FsmMaterial, engine::Ref<engine::Material>> {};
class DownloadTexture final : public SaveKitWebDownloadValue<FsmTexture, engine::Ref<engine::Texture2D>> {};

class UploadBool final : public SaveKitWebUploadValue<FsmBool, bool> {};
class UploadColor final : public SaveKitWebUploadValue<FsmColor, engine::Color> {};
class UploadFloat final : public SaveKitWebUploadValue<FsmFloat, float> {};
class UploadInt final : public SaveKitWebUploadValue<FsmInt, std::int32_t> {};
class UploadQuaternion final : public SaveKitWebUploadValue<FsmQuaternion, engine::Quaternion> {};
class UploadString final : public SaveKitWebUploadValue<FsmString, std::string> {};
class UploadVector2 final : public SaveKitWebUploadValue<FsmVector2, engine::Vector2> {};
class UploadVector3 final : public SaveKitWebUploadValue<FsmVector3, engine::Vector3> {};

// The material or texture the variable holds, written by its own type.
class UploadMaterial final : public SaveKitWebUploadActionBase {
 public:
  Var<FsmMaterial> data;
  void Reset() override;
  void OnEnter() override;
};
class UploadTexture final : public SaveKitWebUploadActionBase {
 public:
  Var<FsmTexture> data;
  void Reset() override;
  void OnEnter() override;
};

class DownloadImage final : public SaveKitWebDownloadActionBase {
 public:
  Var<FsmTexture> texture;
  void Reset() override;

 protected:
  void OnSuccess() override;
};

// Keeps the downloaded bytes at the local path.
class DownloadFile final : public SaveKitWebDownloadActionBase {
 public:
  Var<FsmString> localFile;
  DownloadFile();
  void Reset() override;

 protected:
  void OnSuccess() override;
};

// The whole answer as text.
class DownloadRaw final : public SaveKitWebDownloadActionBase {
 public:
  Var<FsmString> data;
  void Reset() override;

 protected:
  void OnSuccess() override;
};

// The text's UTF-8 bytes, unframed.
class UploadRaw final : public SaveKitWebUploadActionBase {
 public:
  Var<FsmString> data;
  void Reset() override;
  void OnEnter() override;
};

// A PNG of the texture.
class UploadImage final : public SaveKitWebUploadActionBase {
 public:
  Var<FsmTexture> texture;
  void Reset() override;
  void OnEnter() override;
};

// The bytes of a local file, read when the state is entered.
class UploadFile final : public SaveKitWebUploadActionBase {
 public:
  Var<FsmString> localFile;
  UploadFile();
  void Reset() override;
  void OnEnter() override;
};

// --- generic component and object bases -------------------------------------------------------

template <class T>
class SaveKitDownloadComponentAction : public SaveKitWebDownloadActionBase {
 public:
  using GenericBase = SaveKitDownloadComponentAction;
  std::shared_ptr<FsmOwnerRef> gameObject;

 protected:
  void OnSuccess() override {
    const engine::Ref<engine::GameObject> target = TargetOf(gameObject);
    if (!target) {
      FinishMissing(texts::webactions::kDownloadComponentNoTarget);
      return;
    }
    engine::Ref<T> component = target->template GetComponent<T>();
    if constexpr (!std::is_same_v<T, engine::Transform>)
      if (!component) component = target->template AddComponent<T>();
    web_->LoadIntoBoxed(TagText(), engine::rt::Box::From(component));
    SaveKitWebActionBase::OnSuccess();
  }
};

template <class T>
class SaveKitDownloadObjectAction : public SaveKitWebDownloadActionBase {
 public:
  using GenericBase = SaveKitDownloadObjectAction;
  Var<FsmObject> data;

 protected:
  void OnSuccess() override {
    Target(data, "data").Value = web_->template Load<engine::Ref<T>>(TagText());
    SaveKitWebActionBase::OnSuccess();
  }
};

template <class T>
class SaveKitUploadComponentAction : public SaveKitWebUploadActionBase {
 public:
  using GenericBase = SaveKitUploadComponentAction;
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
    CreateWeb();
    StartTransfer(web_->UploadBoxed(engine::rt::Box::From(component)));
    UploadLog();
  }
};

template <class T>
class SaveKitUploadObjectAction : public SaveKitWebUploadActionBase {
 public:
  using GenericBase = SaveKitUploadObjectAction;
  Var<FsmObject> data;

  void OnEnter() override {
    StartUpload([&](SK7Web& web) { return web.UploadBoxed(engine::rt::Box::From(Target(data, "data").Value)); });
  }
};

class DownloadBoxCollider final : public SaveKitDownloadComponentAction<engine::BoxCollider> {};
class DownloadCapsuleCollider final : public SaveKitDownloadComponentAction<engine::CapsuleCollider> {};
class DownloadMeshCollider final : public SaveKitDownloadComponentAction<engine::MeshCollider> {};
class DownloadSphereCollider final : public SaveKitDownloadComponentAction<engine::SphereCollider> {};
class DownloadTransform final : public SaveKitDownloadComponentAction<engine::Transform> {};
class DownloadAudioClip final : public SaveKitDownloadObjectAction<engine::AudioClip> {};
class DownloadMesh final : public SaveKitDownloadObjectAction<engine::Mesh> {};
class DownloadSprite final : public SaveKitDownloadObjectAction<engine::Sprite> {};
class UploadBoxCollider final : public SaveKitUploadComponentAction<engine::BoxCollider> {};
class UploadCapsuleCollider final : public SaveKitUploadComponentAction<engine::CapsuleCollider> {};
class UploadMeshCollider final : public SaveKitUploadComponentAction<engine::MeshCollider> {};
class UploadSphereCollider final : public SaveKitUploadComponentAction<engine::SphereCollider> {};
class UploadTransform final : public SaveKitUploadComponentAction<engine::Transform> {};
class UploadAudioClip final : public SaveKitUploadObjectAction<engine::AudioClip> {};
class UploadMesh final : public SaveKitUploadObjectAction<engine::Mesh> {};
class UploadSprite final : public SaveKitUploadObjectAction<engine::Sprite> {};

void RegisterSaveKitWebActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::savekit
