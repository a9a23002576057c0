#pragma once
// Fixture of the on-screen GUI component's tests: the machine-test host, the GUI event
// loop installed, GUI statics reset around each test, a GUI component, a main camera and
// actions that record their GUI hook.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/GUI.h"
#include "engine/gui/GUIDrawList.h"
#include "engine/gui/Event.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "hosting/LudomatGUI.h"
#include "tests/core/support/MachineTest.h"

namespace ludomat::testing {

// Records "<name>.OnGUI:Repaint" or "<name>.OnGUI:Other" for each GUI hook, then runs the
// test's behaviour.
class GuiHookProbe : public RecordingAction {
 public:
  std::function<void(GuiHookProbe&)> onGUI;
  void OnGUI() override;
};

// A behaviour drawing after the GUI component: keeps the GUI matrix it sees on repaint.
class MatrixReader : public engine::MonoBehaviour {
 public:
  engine::Matrix4x4 seen;
  void OnGUI() override {
    const engine::Event* e = engine::Event::current();
    if (e != nullptr && e->type() == engine::EventType::Repaint) seen = engine::GUI::matrix();
  }
};

class LudomatGUITest : public MachineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A GUI component on a new object, with state labels also in the player.
  engine::Ref<LudomatGUI> AddGui();
  // A camera tagged as the main camera, looking along +z.
  engine::Ref<engine::Camera> MainCamera(const engine::Vector3& position);
  std::shared_ptr<GuiHookProbe> Probe(std::string name);
  // A machine with one state of that name and colour.
  std::shared_ptr<Fsm> Labelled(const std::string& name, const std::string& stateName, int colorIndex);
  // The style items (labels) of the last repaint.
  static std::vector<engine::GUIDrawItem> Labels();
  // The journal's GUI entries; the journal is emptied.
  std::vector<std::string> GuiCalls();
};

}  // namespace ludomat::testing
