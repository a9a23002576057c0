#pragma once
// UI element and sprite actions: the colour of a UI Graphic, the sprite of a UI Image,
// the string of a UI Text, and the sprite of a SpriteRenderer. Each looks its component
// up once per entry and keeps it for the state's updates and its exit; the writers with
// reset on exit put the value they found on entry back when the state is left.

#include <memory>

#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

class UiGetGraphicColor final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmColor> color;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
  engine::Ref<engine::Graphic> graphic_;
};

class UiSetGraphicColor final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmColor> color;
  Var<FsmFloat> red;
  Var<FsmFloat> green;
  Var<FsmFloat> blue;
  Var<FsmFloat> alpha;
  Var<FsmBool> resetOnExit;
  bool everyFrame = false;
  UiSetGraphicColor() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;

 private:
  void DoWork();
  engine::Ref<engine::Graphic> graphic_;
  engine::Color originalColor_;
};

// A sprite parameter holding anything but a sprite sets no sprite.
class UiSetImageSprite final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmObject> sprite;
  Var<FsmBool> resetOnExit = false;
  void Reset() override;
  void OnEnter() override;
  void OnExit() override;

 private:
  engine::Ref<engine::Image> image_;
  engine::Ref<engine::Sprite> originalSprite_;
};

class UiGetText final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> text;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
  engine::Ref<engine::Text> text_;
};

class UiSetText final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> text;
  Var<FsmBool> resetOnExit;
  bool everyFrame = false;
  UiSetText() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;

 private:
  void DoWork();
  engine::Ref<engine::Text> text_;
  std::string originalString_;
};

// Without a target it does nothing and stays active; without a SpriteRenderer it logs an
// error and stays active.
class SwapSingleSprite final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmObject> spriteToSwap;
  Var<FsmBool> resetOnExit = false;
  SwapSingleSprite() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnExit() override;

 private:
  engine::Ref<engine::SpriteRenderer> spriteRenderer_;
  engine::Ref<engine::Sprite> originalSprite_;
};

// Registers the family's actions (Ludomat.Actions.UiSetText ...).
void RegisterUiActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
