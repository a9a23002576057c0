#pragma once
// A test action that writes each hook it gets into its machine's log as an info entry
// "<label>.<hook>" (made whatever the logging switch says), so that one log shows the
// hooks and the machine's own entries (state entered and exited, events, start, stop) in
// the order they happened. A hook that reaches it while its state is not the machine's
// active state, other than its exit hook, is written "<label>.<hook> AFTER EXIT".
//
// In the hook named by `actIn` ("Enter", "Update", "FixedUpdate", "LateUpdate", "GUI",
// "Event" for the event named by `whenEvent`, "CollisionEnter") it does `act` once:
//   "send"      sends `eventName` to the machine's current event target;
//   "sendTo"    sends `eventName` to every machine on the object named `objectName`;
//   "delayed"   sends `eventName` as a delayed event with no delay;
//   "setState"  switches directly to `stateName`;
//   "previous"  switches directly to the previous state;
//   "finish"    stops the machine.
// Asking for the GUI, fixed-update or collision-enter hook sets the machine's handler
// flag in the preprocess hook. Registered as Ludomat.Tests.SwitchProbe by
// InstallKitModulesWithTestActions (EventRecorder.h).

#include <memory>
#include <string>
#include <string_view>

#include "core/FsmStateAction.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::testing {

class SwitchProbe final : public FsmStateAction {
 public:
  std::string label;
  std::string actIn;
  std::string act;
  std::string whenEvent;
  std::string eventName;
  std::string stateName;
  std::string objectName;

  void OnPreprocess() override;
  bool Event(const std::shared_ptr<FsmEvent>& fsmEvent) override;
  void OnEnter() override;
  void OnFixedUpdate() override { Hook("FixedUpdate"); }
  void OnUpdate() override { Hook("Update"); }
  void OnGUI() override { Hook("GUI"); }
  void OnLateUpdate() override { Hook("LateUpdate"); }
  void OnExit() override;
  void DoCollisionEnter(const std::shared_ptr<engine::Collision>& collisionInfo) override;

  static void Register(engine::rt::TypeRegistry& reg);

 private:
  void Hook(std::string_view hook, std::string_view detail = {});
  void Note(std::string_view text);
  void Act();

  bool acted_ = false;
};

}  // namespace ludomat::testing
