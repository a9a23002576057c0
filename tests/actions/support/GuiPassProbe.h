#pragma once
// A test action that records the type of every GUI event its GUI hook gets (one process-
// wide list, cleared by the test), so a test sees which passes reached the actions placed
// after it and which were cut short. Registered as Ludomat.Tests.GuiPassProbe by
// InstallKitModulesWithTestActions (EventRecorder.h).

#include <vector>

#include "core/FsmStateAction.h"
#include "engine/gui/Event.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::testing {

class GuiPassProbe final : public FsmStateAction {
 public:
  void OnGUI() override;

  static std::vector<engine::EventType>& Seen();
  static void Register(engine::rt::TypeRegistry& reg);
};

}  // namespace ludomat::testing
