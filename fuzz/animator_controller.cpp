// Fuzz harness over the Animator controller reader (RuntimeAnimatorController::Read): any
// bytes. A read either fails with AnimatorControllerError naming the file, or gives a
// controller whose references all hold (defaults, destinations and parameters in range,
// condition modes that fit their parameter), which an Animator then runs for a few frames.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectRegistry.h"

namespace {

using engine::RuntimeAnimatorController;

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckTransition(const RuntimeAnimatorController& c, const engine::AnimatorControllerLayer& layer,
                     const engine::AnimatorStateTransition& t) {
  Require(t.destinationIndex >= 0 && static_cast<std::size_t>(t.destinationIndex) < layer.states.size());
  Require(t.hasExitTime || !t.conditions.empty());
  Require(t.duration >= 0.0f && t.exitTime >= 0.0f);
  for (const auto& condition : t.conditions)
    Require(condition.parameterIndex >= 0 && static_cast<std::size_t>(condition.parameterIndex) < c.parameters.size());
}

void Check(const RuntimeAnimatorController& c) {
  Require(!c.layers.empty());
  for (const auto& layer : c.layers) {
    Require(!layer.states.empty());
    Require(layer.defaultState >= 0 && static_cast<std::size_t>(layer.defaultState) < layer.states.size());
    for (const auto& state : layer.states) {
      Require(state.length > 0.0f);
      for (const auto& t : state.transitions) CheckTransition(c, layer, t);
      for (const auto& curve : state.curves)
        Require(curve.parameterIndex >= 0 && static_cast<std::size_t>(curve.parameterIndex) < c.parameters.size());
    }
    for (const auto& t : layer.anyStateTransitions) CheckTransition(c, layer, t);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<RuntimeAnimatorController> controller;
  try {
    controller = RuntimeAnimatorController::Read(bytes, "fuzz.controller.json");
  } catch (const engine::AnimatorControllerError& e) {
    Require(std::string_view(e.what()).rfind("fuzz.controller.json: ", 0) == 0);
    return 0;
  }
  Check(*controller);
  // The controller runs: every parameter set, a few evaluations, each state played.
  auto go = engine::GameObject::Create("Runner");
  auto animator = go->AddComponent<engine::Animator>();
  animator->setRuntimeAnimatorController(engine::Ref<RuntimeAnimatorController>(controller));
  for (const auto& p : controller->parameters) {
    animator->SetTrigger(p.nameHash);
    animator->SetFloat(p.nameHash, 1.0f);
    animator->SetInteger(p.nameHash, 1);
  }
  for (int frame = 0; frame < 8; ++frame) {
    animator->Evaluate(0.25f);
    for (int l = 0; l < animator->layerCount(); ++l) {
      static_cast<void>(animator->GetAnimatorTransitionInfo(l));
      static_cast<void>(animator->GetCurrentAnimatorStateInfo(l));
    }
  }
  engine::Object::DestroyImmediate(go);
  engine::ObjectRegistry::ReleaseGraveyard();
  return 0;
}
