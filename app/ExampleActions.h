#pragma once
// Small actions for the example scenes and the runner's end-to-end tests, where the
// action library has none yet: Wait finishes after a time, Say writes a line to the engine
// log and may send an event, Add adds to an int and a float variable, KeyDown sends an
// event on the frame a key goes down. They are examples, kept minimal on purpose.

#include <memory>

#include "core/FsmEvent.h"
#include "core/FsmEventTarget.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::examples {

// Finishes `time` seconds (scaled) after the state was entered; the state's FINISHED
// follows when every action finished.
class Wait final : public FsmStateAction {
 public:
  Var<FsmFloat> time = 1.0f;

  void OnEnter() override;
  void OnUpdate() override;

 private:
  double elapsed_ = 0.0;
};

// On entry writes "<object>: <machine>: <text>" to the engine log, then sends
// `sendEvent` (when set) to `target` after `delay` seconds (at once for 0), then finishes.
class Say final : public FsmStateAction {
 public:
  Var<FsmString> text;
  std::shared_ptr<FsmEvent> sendEvent;
  std::shared_ptr<FsmEventTarget> target = std::make_shared<FsmEventTarget>();
  Var<FsmFloat> delay = 0.0f;

  void OnEnter() override;
};

// On entry adds `addInt` to `intVariable` and `addFloat` to `floatVariable` (each when
// given), then finishes.
class Add final : public FsmStateAction {
 public:
  Var<FsmInt> intVariable;
  Var<FsmInt> addInt = 1;
  Var<FsmFloat> floatVariable;
  Var<FsmFloat> addFloat = 0.5f;

  void OnEnter() override;
};

// Every frame: sends `sendEvent` when the key named `key` (a key code or key name, see
// Input) went down in this frame.
class KeyDown final : public FsmStateAction {
 public:
  Var<FsmString> key = std::string("space");
  std::shared_ptr<FsmEvent> sendEvent;

  void OnUpdate() override;
};

// Registers Ludomat.Examples.Wait Ludomat.Examples.Say, .Add and .KeyDown in the registry's current module.
void RegisterExampleActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::examples
