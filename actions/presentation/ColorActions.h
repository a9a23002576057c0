#pragma once
// Colour actions: channels of colour variables, fixed and random colours, a ramp sampled
// at a position, an interpolation through a list of colours over time, and the colour of
// a target's SpriteRenderer. A channel parameter that is None (empty) leaves its channel
// as it was.

#include <memory>
#include <vector>

#include "core/FsmEvent.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

using ColorList = std::vector<Var<FsmColor>>;

class GetColorRGBA final : public FsmStateAction {
 public:
  Var<FsmColor> color;
  Var<FsmFloat> storeRed;
  Var<FsmFloat> storeGreen;
  Var<FsmFloat> storeBlue;
  Var<FsmFloat> storeAlpha;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

class SetColorRGBA final : public FsmStateAction {
 public:
  Var<FsmColor> colorVariable;
  Var<FsmFloat> red = 0.0f;
  Var<FsmFloat> green = 0.0f;
  Var<FsmFloat> blue = 0.0f;
  Var<FsmFloat> alpha = 1.0f;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

class SetColorValue final : public FsmStateAction {
 public:
  Var<FsmColor> colorVariable;
  Var<FsmColor> color;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

// A colour drawn by weight (GetRandomWeightedIndex); nothing when the draw gives -1.
class SelectRandomColor final : public FsmStateAction {
 public:
  ColorList colors;
  std::vector<Var<FsmFloat>> weights;
  Var<FsmColor> storeColor;
  SelectRandomColor() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// The colour at a position along the list: 0 the first, n - 1 the last, between them a
// blend of the two neighbours.
class ColorRamp final : public FsmStateAction {
 public:
  ColorList colors;
  Var<FsmFloat> sampleAt = 0.0f;
  Var<FsmColor> storeColor;
  bool everyFrame = false;
  ColorRamp() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

// Moves through the colours evenly over the time, then stores the last, finishes and
// sends the finish event.
class ColorInterpolate final : public FsmStateAction {
 public:
  ColorList colors;
  Var<FsmFloat> time = 1.0f;
  Var<FsmColor> storeColor;
  std::shared_ptr<FsmEvent> finishEvent;
  bool realTime = false;
  ColorInterpolate() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  float startTime_ = 0.0f;
  float currentTime_ = 0.0f;
};

// The sprite-colour actions keep the target and its SpriteRenderer found on entry.
class SpriteColorAction : public FsmStateAction {
 protected:
  // Resolves the target and looks its sprite renderer up.
  void Find(const std::shared_ptr<FsmOwnerRef>& gameObject);
  engine::Ref<engine::GameObject> target_;
  engine::Ref<engine::SpriteRenderer> spriteRenderer_;
};

class GetSpriteColor final : public SpriteColorAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmColor> color;
  Var<FsmBool> everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

class GetSpriteColorRGBA final : public SpriteColorAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmColor> color;
  Var<FsmFloat> red;
  Var<FsmFloat> green;
  Var<FsmFloat> blue;
  Var<FsmFloat> alpha;
  Var<FsmBool> everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

class SetSpriteColor final : public SpriteColorAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmColor> color;
  Var<FsmBool> everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

class SetSpriteColorRGBA final : public SpriteColorAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmFloat> red = 0.0f;
  Var<FsmFloat> green = 0.0f;
  Var<FsmFloat> blue = 0.0f;
  Var<FsmFloat> alpha = 1.0f;
  Var<FsmBool> everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

// Registers the family's actions (Ludomat.Actions.ColorRamp ...).
void RegisterColorActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
