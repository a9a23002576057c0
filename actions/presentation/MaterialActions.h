#pragma once
// Material actions: read and write the materials of a target's Renderer and the named
// properties of those materials, switch a renderer's visibility (restored on exit when
// asked), and the procedural-material setters, which keep their parameters and timing
// but change nothing (procedural materials are not supported by this engine).
//
// Material index 0 is the renderer's first material; writes through the game object go
// to the renderer's own copies (Renderer.material / Renderer.materials); a material given
// as a parameter is written itself, changing every renderer that uses it.

#include <memory>
#include <vector>

#include "actions/foundation/CachedComponentAction.h"
#include "actions/foundation/EveryFrameAction.h"
#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/render/Material.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

// The shared work of the renderer-material actions.
class RendererMaterialAction : public CachedComponentAction<engine::Renderer> {
 protected:
  // The material chosen for reading (own or shared copies); none when the index is out
  // of range. The cache must hold the renderer.
  engine::Ref<engine::Material> ChooseMaterial(int index, bool shared);
  // The property write: on the given material when it is one, else on the target
  // renderer's own material at the index (through the materials array above 0). A
  // renderer without a first material logs an error.
  template <class Write>
  void WriteProperty(const Var<FsmMaterial>* material, const std::shared_ptr<FsmOwnerRef>& gameObject, int index,
                     Write&& write);
  // Puts the material at the index (0: Renderer.material; above: through the array).
  void AssignMaterial(int index, const engine::Ref<engine::Material>& material);
  // False, with the missing-material error logged, when the renderer has no first material.
  bool HasFirstMaterial();
};

class GetMaterial final : public RendererMaterialAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmInt> materialIndex = 0;
  Var<FsmMaterial> material;
  bool getSharedMaterial = false;
  void Reset() override;
  void OnEnter() override;
};

class GetMaterialTexture final : public RendererMaterialAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmInt> materialIndex = 0;
  Var<FsmString> namedTexture;
  Var<FsmTexture> storedTexture;
  bool getFromSharedMaterial = false;
  GetMaterialTexture() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class SetMaterial final : public RendererMaterialAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmInt> materialIndex = 0;
  Var<FsmMaterial> material;
  void Reset() override;
  void OnEnter() override;
};

class SetRandomMaterial final : public RendererMaterialAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmInt> materialIndex = 0;
  std::vector<Var<FsmMaterial>> materials;
  SetRandomMaterial() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class SetMaterialColor final : public RendererMaterialAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmInt> materialIndex = 0;
  Var<FsmMaterial> material;
  Var<FsmString> namedColor;
  Var<FsmColor> color;
  bool everyFrame = false;
  SetMaterialColor() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

class SetMaterialFloat final : public RendererMaterialAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmInt> materialIndex = 0;
  Var<FsmMaterial> material;
  Var<FsmString> floatName;
  Var<FsmFloat> floatValue = 0.0f;
  bool everyFrame = false;
  SetMaterialFloat() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

class SetMaterialTexture final : public RendererMaterialAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmInt> materialIndex = 0;
  Var<FsmMaterial> material;
  Var<FsmString> namedTexture;
  Var<FsmTexture> texture;
  SetMaterialTexture() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class SetTextureOffset final : public RendererMaterialAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmInt> materialIndex = 0;
  Var<FsmString> namedTexture;
  Var<FsmFloat> offsetX = 0.0f;
  Var<FsmFloat> offsetY = 0.0f;
  bool everyFrame = false;
  SetTextureOffset() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

class SetTextureScale final : public RendererMaterialAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmInt> materialIndex = 0;
  Var<FsmString> namedTexture;
  Var<FsmFloat> scaleX = 1.0f;
  Var<FsmFloat> scaleY = 1.0f;
  bool everyFrame = false;
  SetTextureScale() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

// Shows, hides or toggles the renderer; with reset on exit the renderer gets its
// visibility from before the entry back when the state is left.
class SetVisibility final : public CachedComponentAction<engine::Renderer> {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmBool> toggle = false;
  Var<FsmBool> visible = false;
  bool resetOnExit = true;
  void Reset() override;
  void OnEnter() override;
  void OnExit() override;

 private:
  bool initialVisibility_ = false;
};

// ---- procedural materials: parameters and timing only ------------------------------------

template <class D>
class ProceduralAction : public EveryFrameAction<D> {
 public:
  void DoWork() {}
};

class RebuildTextures final : public ProceduralAction<RebuildTextures> {
 public:
  Var<FsmMaterial> substanceMaterial;
  Var<FsmBool> immediately = false;
  bool everyFrame = false;
  void Reset() override;
};

class SetProceduralBoolean final : public ProceduralAction<SetProceduralBoolean> {
 public:
  Var<FsmMaterial> substanceMaterial;
  Var<FsmString> boolProperty = std::string();
  Var<FsmBool> boolValue = false;
  bool everyFrame = false;
  void Reset() override;
};

class SetProceduralColor final : public ProceduralAction<SetProceduralColor> {
 public:
  Var<FsmMaterial> substanceMaterial;
  Var<FsmString> colorProperty = std::string();
  Var<FsmColor> colorValue = engine::Color::white();
  bool everyFrame = false;
  void Reset() override;
};

class SetProceduralFloat final : public ProceduralAction<SetProceduralFloat> {
 public:
  Var<FsmMaterial> substanceMaterial;
  Var<FsmString> floatProperty = std::string();
  Var<FsmFloat> floatValue = 0.0f;
  bool everyFrame = false;
  void Reset() override;
};

class SetProceduralVector2 final : public ProceduralAction<SetProceduralVector2> {
 public:
  Var<FsmMaterial> substanceMaterial;
  Var<FsmString> vectorProperty;
  Var<FsmVector2> vectorValue;
  bool everyFrame = false;
  void Reset() override;
};

class SetProceduralVector3 final : public ProceduralAction<SetProceduralVector3> {
 public:
  Var<FsmMaterial> substanceMaterial;
  Var<FsmString> vectorProperty;
  Var<FsmVector3> vectorValue;
  bool everyFrame = false;
  void Reset() override;
};

// Registers the family's actions (Ludomat.Actions.SetMaterialColor ...).
void RegisterMaterialActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
