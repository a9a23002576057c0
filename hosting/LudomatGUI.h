#pragma once
// LudomatGUI: the engine component that runs the machines' immediate-mode GUI. The
// engine calls its OnGUI once per GUI event (layout, input, repaint). Each call applies
// the GUI skin and the three GUI colours that the GUI actions left in the static
// settings, then runs the GUI hook of the active actions of the active state of every
// active machine that does not get its GUI from a GUI forwarding component (machines
// with HandleOnGUI), and of that machine's direct sub-machines; no init hook, no
// execution-stack push, no state switches happen there. On repaint it then draws the
// custom mouse cursor centred on the mouse and a label with the active state's name over
// each machine's object, resets the recorded GUI matrix to identity and applies the
// cursor lock and visibility settings.
//
// One component is expected per scene: a designer places it, or Instance creates one.
// A second one warns when it wakes and still runs its own pass.

#include <memory>
#include <string>

#include "engine/gui/GUISkin.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Texture.h"
#include "engine/scene/MonoBehaviour.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat {

class Fsm;
class FsmHost;

class LudomatGUI : public engine::MonoBehaviour {
 public:
  // ---- settings, in declaration order ----
  // Outside play mode (the editor), run the selected machine's edit-state preview instead.
  bool previewInEditMode = true;
  bool enableGUILayout = true;
  bool drawStateLabels = true;
  // State labels also when not running in the editor.
  bool stateLabelsInPlayer = false;
  // A machine whose object has a GUITexture / GUIText gets its label at that element.
  bool labelsAtGUITexture = true;
  bool labelsAtGUIText = true;
  // Skip labels of objects farther than maxLabelDistance from the main camera.
  bool limitLabelDistance = false;
  float maxLabelDistance = 10.0f;
  // Apply LockCursor and HideCursor at every repaint.
  bool controlMouseCursor = true;
  float labelScale = 1.0f;
  // The labelScale the current label style was built for.
  float labelStyleScale = 0.0f;

  LudomatGUI() = default;
  LudomatGUI(const LudomatGUI& other) = default;

  // ---- static properties ----
  // InitInstance; when there is still none, a new object with a LudomatGUI becomes it.
  static engine::Ref<LudomatGUI> Instance();
  // The instance exists and is enabled (no search).
  static bool Enabled();
  // False without an enabled instance; in the editor the instance's drawStateLabels,
  // elsewhere drawStateLabels and stateLabelsInPlayer both.
  static bool EnableStateLabels();
  static void setEnableStateLabels(bool value);
  static bool EnableStateLabelsInPlayer();
  static void setEnableStateLabelsInPlayer(bool value);

  // Settings the GUI actions write between GUI events.
  static engine::Ref<engine::GUISkin> GUISkin();
  static void setGUISkin(const engine::Ref<engine::GUISkin>& value);
  static engine::Color GUIColor();
  static void setGUIColor(const engine::Color& value);
  static engine::Color GUIBackgroundColor();
  static void setGUIBackgroundColor(const engine::Color& value);
  static engine::Color GUIContentColor();
  static void setGUIContentColor(const engine::Color& value);
  // The GUI matrix last recorded by the GUI-matrix actions; reset at every repaint and
  // never applied here.
  static engine::Matrix4x4 GUIMatrix();
  static void setGUIMatrix(const engine::Matrix4x4& value);
  static engine::Ref<engine::Texture> MouseCursor();
  static void setMouseCursor(const engine::Ref<engine::Texture>& value);
  static bool LockCursor();
  static void setLockCursor(bool value);
  static bool HideCursor();
  static void setHideCursor(bool value);
  // The machine selected in the editor (only the editor sets it); cleared when that
  // machine is destroyed.
  static std::shared_ptr<Fsm> SelectedFsm();
  static void setSelectedFsm(const std::shared_ptr<Fsm>& fsm);

  // ---- static operations ----
  // When there is no instance: the first LudomatGUI among the loaded objects, or none.
  static void InitInstance();
  // The GUI hooks of the active actions of the machine's active state, in list order.
  static void CallOnGUI(Fsm* fsm);
  // The active state's name, or a fixed text when the machine has none.
  static std::string GenerateStateLabel(const FsmHost& host);

  // ---- engine messages ----
  void Awake() override;
  void OnGUI() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  // Labels of the active machines of the enabled hosts, sorted by object name.
  void DrawStateLabels();
  void DrawStateLabel(FsmHost& host);

  // Every static back to its start value (engine reset).
  static void ResetStatics();

 private:
  void InitLabelStyle();
  static void DoEditGUI();
};

// Registers Ludomat.LudomatGUI and Ludomat.LudomatPrefs in the registry's current module.
void RegisterGuiTypes(engine::rt::TypeRegistry& reg);
// Resets the statics of the GUI component and the preferences asset.
void ResetGuiStatics();

}  // namespace ludomat
