/*
 * Declares the actions as thin classes over two base templates that use the curiously recurring
 * template pattern: OnEnter and OnUpdate live in the base, which casts itself to the concrete
 * class and calls its non-virtual Write. LightSetter first resolves the target and its Light and
 * skips the write when that fails; RenderSettingSetter has no target and writes straight away.
 * Both leave the action unfinished after entry only when everyFrame is set. A derived class must
 * pass itself as the template argument, or the static_cast is undefined behaviour.
 */
#pragma once
// Light and render-settings actions: one engine property from one parameter, on entry
// or, with every frame, also in every update. The light setters work on the target's
// Light through the component cache; nothing is restored when the state is left.

#include <memory>

#include "actions/foundation/CachedComponentAction.h"
#include "core/Fsm.h"
#include "core/FsmEnum.h"
#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/render/Light.h"

namespace engine::rt {
// A forward declaration is enough, since the header only names the registry by reference.
class TypeRegistry;
}

namespace ludomat::actions {

// A light setter: D has `gameObject`, `Write(Light&)` and, when `kEveryFrame`, an
// `everyFrame` flag.
template <class D, bool kEveryFrame>
class LightSetter : public CachedComponentAction<engine::Light> {
 public:
  // The value is written before the flag is read, so a repeating action also takes effect on
  // entry. With the flag set, the early return skips Finish and leaves the action running for
  // OnUpdate. Otherwise it finishes at once, even when Apply found no light.
  void OnEnter() override {
    Apply();
    // With kEveryFrame false this branch is discarded at compile time. A plain if would not
    // compile for SetLightCookie, which has no everyFrame member.
    if constexpr (kEveryFrame) {
      if (static_cast<D&>(*this).everyFrame) return;
    }
    Finish();
  }
  void OnUpdate() override {
    if constexpr (kEveryFrame) Apply();
  }

 private:
  void Apply() {
    D& self = static_cast<D&>(*this);
    // The target is looked up on each call, so a repeating action follows a change of target.
    // Order matters: Fsm is tested before use, and GetLight is dereferenced only after UpdateCache
    // has returned true.
    if (Fsm != nullptr && UpdateCache(Fsm->GetOwnerDefaultTarget(self.gameObject.get()))) self.Write(*GetLight());
  }
};

// gameObject, everyFrame and Write have to stay public, because LightSetter reaches them through
// D& and a base class has no special access to its derived class.
class SetLightColor final : public LightSetter<SetLightColor, true> {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmColor> lightColor = engine::Color::white();
  bool everyFrame = false;
  void Reset() override;
  void Write(engine::Light& light);
};

class SetLightIntensity final : public LightSetter<SetLightIntensity, true> {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmFloat> lightIntensity = 1.0f;
  bool everyFrame = false;
  void Reset() override;
  void Write(engine::Light& light);
};

class SetLightRange final : public LightSetter<SetLightRange, true> {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmFloat> lightRange = 20.0f;
  bool everyFrame = false;
  void Reset() override;
  void Write(engine::Light& light);
};

class SetLightSpotAngle final : public LightSetter<SetLightSpotAngle, true> {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmFloat> lightSpotAngle = 20.0f;
  bool everyFrame = false;
  void Reset() override;
  void Write(engine::Light& light);
};

class SetShadowStrength final : public LightSetter<SetShadowStrength, true> {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmFloat> shadowStrength = 0.8f;
  bool everyFrame = false;
  void Reset() override;
  void Write(engine::Light& light);
};

class SetLightCookie final : public LightSetter<SetLightCookie, false> {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmTexture> lightCookie;
  void Reset() override;
  void Write(engine::Light& light);
};

class SetLightFlare final : public LightSetter<SetLightFlare, false> {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  engine::Ref<engine::Flare> lightFlare;
  void Reset() override;
  void Write(engine::Light& light);
};

// The enumeration's number as the engine's LightType (Point by default).
class SetLightType final : public LightSetter<SetLightType, false> {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmEnum> lightType;
  // lightType has no initialiser, so the constructor runs Reset to give it a typed enum variable.
  // A virtual call made in a constructor resolves to the class under construction, so this is
  // SetLightType::Reset.
  SetLightType() { Reset(); }
  void Reset() override;
  void Write(engine::Light& light);
};

// ---- render settings ----------------------------------------------------------------------

// A render-settings setter: D has `everyFrame` and `Write()`.
template <class D>
class RenderSettingSetter : public FsmStateAction {
 public:
  void OnEnter() override {
    D& self = static_cast<D&>(*this);
    self.Write();
    if (!self.everyFrame) Finish();
  }
  // The flag is not tested again here; the Finish call in OnEnter is what sets a one-shot action
  // apart from a repeating one.
  void OnUpdate() override { static_cast<D&>(*this).Write(); }
};

class EnableFog final : public RenderSettingSetter<EnableFog> {
 public:
  // The initialiser gives a newly built action the same value that Reset sets, so it does not
  // depend on Reset having run.
  Var<FsmBool> enableFog = true;
  bool everyFrame = false;
  void Reset() override;
  void Write();
};

class SetFogColor final : public RenderSettingSetter<SetFogColor> {
 public:
  Var<FsmColor> fogColor = engine::Color::white();
  bool everyFrame = false;
  void Reset() override;
  void Write();
};

class SetFogDensity final : public RenderSettingSetter<SetFogDensity> {
 public:
  Var<FsmFloat> fogDensity = 0.5f;
  bool everyFrame = false;
  void Reset() override;
  void Write();
};

class SetAmbientLight final : public RenderSettingSetter<SetAmbientLight> {
 public:
  Var<FsmColor> ambientColor = engine::Color::gray();
  bool everyFrame = false;
  void Reset() override;
  void Write();
};

class SetFlareStrength final : public RenderSettingSetter<SetFlareStrength> {
 public:
  Var<FsmFloat> flareStrength = 0.2f;
  bool everyFrame = false;
  void Reset() override;
  void Write();
};

class SetHaloStrength final : public RenderSettingSetter<SetHaloStrength> {
 public:
  Var<FsmFloat> haloStrength = 0.5f;
  bool everyFrame = false;
  void Reset() override;
  void Write();
};

// A missing material clears the skybox. Reset leaves the every-frame flag as it is.
class SetSkybox final : public RenderSettingSetter<SetSkybox> {
 public:
  Var<FsmMaterial> skybox;
  bool everyFrame = false;
  void Reset() override;
  void Write();
};

// Registers the family's actions (Ludomat.Actions.SetLightColor ...).
void RegisterLightActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
