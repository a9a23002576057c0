/*
 * Runs the GUI hooks of the active machines' current actions, then draws the custom mouse cursor
 * and the state labels on top. Each GUI event enters through OnGUI, which applies the stored skin
 * and colours, goes over a copy of the enabled hosts and hands their machines to CallOnGUI; cursor
 * and labels follow in the Repaint event of a playing application. Settings shared by the whole
 * process live in one GuiStatics object behind S(), while the switches for labels and cursor are
 * fields of the component. The static label properties reach those fields through the shared
 * instance. Outside play mode a preview of the selected machine's edited state can take the place
 * of all this.
 */
#include "hosting/LudomatGUI.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/Fsm.h"
#include "core/FsmExecutionStack.h"
#include "core/FsmHost.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIContent.h"
#include "engine/gui/GUIElement.h"
#include "engine/gui/GUIStyle.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/player/Application.h"
#include "engine/player/Cursor.h"
#include "engine/player/Debug.h"
#include "engine/player/Input.h"
#include "engine/player/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/HostingTexts.h"
#include "hosting/LudomatFSM.h"
#include "hosting/LudomatPrefs.h"

namespace ludomat {
namespace {

// State shared by all LudomatGUI components. The static setters mostly just store a value here,
// and it takes effect when OnGUI next runs.
struct GuiStatics {
  // Scratch lists, reused so that a GUI event allocates nothing once they have grown.
  std::vector<engine::Ref<FsmHost>> guiPassList;
  std::vector<engine::Ref<FsmHost>> labelHostList;
  // Weak, so that a selection does not keep a machine alive.
  std::weak_ptr<Fsm> selectedFsm;
  engine::GUIContent labelContent;
  engine::Ref<engine::GameObject> labelGameObject;
  // The number of labels already counted for labelGameObject in this pass; it sets how far the
  // next one is lifted.
  float labelIndex = 0.0f;
  engine::Ref<LudomatGUI> instance;
  engine::Ref<engine::GUISkin> skin;
  engine::Color color = engine::Color::white();
  engine::Color backgroundColor = engine::Color::white();
  engine::Color contentColor = engine::Color::white();
  engine::Matrix4x4 matrix = engine::Matrix4x4::identity();
  // Empty until the first label is drawn, which makes DrawStateLabel build the style.
  std::optional<engine::GUIStyle> labelStyle;
  engine::Ref<engine::Texture2D> labelTexture;
  engine::Ref<engine::Texture> mouseCursor;
  bool lockCursor = false;
  bool hideCursor = false;
};

GuiStatics& S() {
  static GuiStatics statics;
  return statics;
}

// The machine destroy hook: forgets the selected machine when it goes away, then calls
// the hook that was installed before (other layers keep machine references too).
Fsm::DestroyHookFn& PreviousDestroyHook() {
  static Fsm::DestroyHookFn previous = nullptr;
  return previous;
}

void OnFsmDestroyed(Fsm* fsm) {
  auto& selected = S().selectedFsm;
  // An expired selection locks to null and so does not match the address of a machine; SelectedFsm
  // gives null for it either way.
  if (auto current = selected.lock(); current.get() == fsm) selected.reset();
  if (PreviousDestroyHook() != nullptr) PreviousDestroyHook()(fsm);
}

void InstallDestroyHook() {
  // Without this check a second call would store this hook as its own predecessor, and
  // OnFsmDestroyed would call itself without end.
  if (Fsm::DestroyHook == &OnFsmDestroyed) return;
  PreviousDestroyHook() = Fsm::DestroyHook;
  Fsm::DestroyHook = &OnFsmDestroyed;
}

// Ordinal order of the hosts' object names (the order of equal names is kept).
bool ByObjectName(const engine::Ref<FsmHost>& a, const engine::Ref<FsmHost>& b) {
  // Dereferences both hosts and their objects, so the list must hold existing hosts;
  // DrawStateLabels filters it just before sorting. Ordinal order puts "Zed" before "apple".
  return engine::rt::CompareOrdinal(a->gameObject()->name(), b->gameObject()->name()) < 0;
}

}  // namespace

// ---- static properties -------------------------------------------------------------------

void LudomatGUI::InitInstance() {
  // Searches the scene when the remembered component is gone, but creates nothing; creating is
  // left to Instance().
  auto& s = S();
  if (!s.instance.exists()) s.instance = engine::Object::FindObjectOfType<LudomatGUI>();
}

engine::Ref<LudomatGUI> LudomatGUI::Instance() {
  InitInstance();
  auto& s = S();
  if (!s.instance.exists()) {
    // Neither remembered nor found in the scene: a new object is made to carry the component, so
    // asking for the instance can change the scene.
    auto gameObject = engine::GameObject::Create(std::string(texts::kGuiObjectName));
    s.instance = gameObject->AddComponent<LudomatGUI>();
  }
  return s.instance;
}

// Looks at the remembered component without searching, which is why the callers below run
// InitInstance first.
bool LudomatGUI::Enabled() {
  const auto& instance = S().instance;
  return instance.exists() && instance->enabled();
}

bool LudomatGUI::EnableStateLabels() {
  InitInstance();
  if (!Enabled()) return false;
  const auto& instance = S().instance;
  // The editor ignores stateLabelsInPlayer: with drawStateLabels on and stateLabelsInPlayer off,
  // this gives true in the editor and false in a player.
  if (engine::Application::isEditor()) return instance->drawStateLabels;
  return instance->drawStateLabels && instance->stateLabelsInPlayer;
}

void LudomatGUI::setEnableStateLabels(bool value) {
  InitInstance();
  // Without a component in the scene the value is dropped, as the setter does not create one.
  if (S().instance.exists()) S().instance->drawStateLabels = value;
}

bool LudomatGUI::EnableStateLabelsInPlayer() {
  InitInstance();
  // Also needs the component to be enabled, so a value just set to true can still read back as
  // false.
  return Enabled() && S().instance->stateLabelsInPlayer;
}

void LudomatGUI::setEnableStateLabelsInPlayer(bool value) {
  InitInstance();
  if (S().instance.exists()) S().instance->stateLabelsInPlayer = value;
}

engine::Ref<engine::GUISkin> LudomatGUI::GUISkin() { return S().skin; }
void LudomatGUI::setGUISkin(const engine::Ref<engine::GUISkin>& value) { S().skin = value; }
engine::Color LudomatGUI::GUIColor() { return S().color; }
void LudomatGUI::setGUIColor(const engine::Color& value) { S().color = value; }
engine::Color LudomatGUI::GUIBackgroundColor() { return S().backgroundColor; }
void LudomatGUI::setGUIBackgroundColor(const engine::Color& value) { S().backgroundColor = value; }
engine::Color LudomatGUI::GUIContentColor() { return S().contentColor; }
void LudomatGUI::setGUIContentColor(const engine::Color& value) { S().contentColor = value; }
engine::Matrix4x4 LudomatGUI::GUIMatrix() { return S().matrix; }
// Stored but not applied by OnGUI, which puts it back to identity at the end of each Repaint while
// playing.
void LudomatGUI::setGUIMatrix(const engine::Matrix4x4& value) { S().matrix = value; }
engine::Ref<engine::Texture> LudomatGUI::MouseCursor() { return S().mouseCursor; }
void LudomatGUI::setMouseCursor(const engine::Ref<engine::Texture>& value) { S().mouseCursor = value; }
bool LudomatGUI::LockCursor() { return S().lockCursor; }
void LudomatGUI::setLockCursor(bool value) { S().lockCursor = value; }
bool LudomatGUI::HideCursor() { return S().hideCursor; }
void LudomatGUI::setHideCursor(bool value) { S().hideCursor = value; }

std::shared_ptr<Fsm> LudomatGUI::SelectedFsm() { return S().selectedFsm.lock(); }
void LudomatGUI::setSelectedFsm(const std::shared_ptr<Fsm>& fsm) {
  // The hook is needed from the first real selection on; clearing the selection does not install
  // it.
  if (fsm) InstallDestroyHook();
  S().selectedFsm = fsm;
}

// ---- engine messages ----------------------------------------------------------------------

void LudomatGUI::Awake() {
  auto& s = S();
  // The place is taken only when no living component holds it; otherwise the holder stays and a
  // warning is written.
  if (!s.instance.exists()) {
    s.instance = engine::RefTo(this);
  } else {
    engine::Debug::LogWarning(texts::kSecondGuiWarning, engine::RefTo(this));
  }
}

void LudomatGUI::OnDestroy() {
  auto& s = S();
  // Compared by identity, so that destroying another LudomatGUI does not make the process forget
  // the one in use.
  if (s.instance.Identity() == this) s.instance.reset();
}

void LudomatGUI::OnApplicationQuit() { S().instance.reset(); }

void LudomatGUI::OnGUI() {
  auto& s = S();
  // enableGUILayout has nothing to switch in the engine stand-in: its layout pass runs
  // for every behaviour.
  if (s.skin.exists()) engine::GUI::setSkin(s.skin);
  // Set anew at every GUI event, which also undoes colours that hooks left behind in an earlier
  // one.
  engine::GUI::setColor(s.color);
  engine::GUI::setBackgroundColor(s.backgroundColor);
  engine::GUI::setContentColor(s.contentColor);

  // The preview replaces the rest of the method: no host pass, cursor or labels.
  if (previewInEditMode && !engine::Application::isPlaying()) {
    DoEditGUI();
    return;
  }

  // The GUI pass over a copy of the enabled hosts: hooks may enable or disable hosts.
  auto& pass = s.guiPassList;
  const auto& hosts = FsmHost::FsmList();
  pass.assign(hosts.begin(), hosts.end());
  for (std::size_t i = 0; i < pass.size(); ++i) {
    // A hook called earlier in this pass may have destroyed the host.
    if (!pass[i].exists()) continue;
    // Held for the pass: a hook may give the host another machine.
    const std::shared_ptr<Fsm> fsm = pass[i].ptr()->FsmShared();
    // A machine with HandleOnGUI gets a LudomatOnGUIProxy from AddEventHandlerComponents, so this
    // pass leaves it out.
    if (!fsm || !fsm->GetActive() || fsm->GetActiveState() == nullptr || fsm->HandleOnGUI) continue;
    CallOnGUI(fsm.get());
    // A hook may change the sub-machine list: the count is read on every step.
    for (std::size_t j = 0; j < fsm->GetSubFsmList().size(); ++j) {
      // Held by a shared pointer while its hooks run, since one of them may take it off the list.
      // A null entry is ignored by CallOnGUI. Only this one level of sub-machines is visited.
      const std::shared_ptr<Fsm> sub = fsm->GetSubFsmList()[j];
      CallOnGUI(sub.get());
    }
  }

  if (!engine::Application::isPlaying()) return;
  const engine::Event* current = engine::Event::current();
  // The hooks above run for every kind of GUI event; what follows just paints, so it waits for
  // Repaint.
  if (current == nullptr || current->type() != engine::EventType::Repaint) return;

  const engine::Matrix4x4 kept = engine::GUI::matrix();
  // Cursor and labels are placed in screen pixels, whatever matrix the hooks left; that matrix is
  // put back afterwards.
  engine::GUI::setMatrix(engine::Matrix4x4::identity());
  if (s.mouseCursor.exists()) {
    // The mouse position counts y from the bottom, the GUI from the top, and the texture is
    // centred on the point. On a screen 600 high, a mouse at (100, 50) with a 32 by 32 texture
    // gives x = 100 - 16 = 84 and y = 600 - 50 - 16 = 534.
    const engine::Vector3 mouse = engine::Input::mousePosition();
    const auto w = static_cast<float>(s.mouseCursor->width());
    const auto h = static_cast<float>(s.mouseCursor->height());
    engine::GUI::DrawTexture(
        {mouse.x - w * 0.5f, static_cast<float>(engine::Screen::height()) - mouse.y - h * 0.5f, w, h},
        s.mouseCursor);
  }
  if (drawStateLabels && EnableStateLabels()) DrawStateLabels();
  engine::GUI::setMatrix(kept);
  s.matrix = engine::Matrix4x4::identity();
  // When off, the stored lock and hide values are not passed on, and the cursor is left to other
  // code.
  if (controlMouseCursor) {
    engine::Cursor::setLockState(s.lockCursor ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
    engine::Cursor::setVisible(!s.hideCursor);
  }
}

void LudomatGUI::CallOnGUI(Fsm* fsm) {
  if (fsm == nullptr) return;
  FsmState* state = fsm->GetActiveState();
  if (state == nullptr) return;
  // The machine executes, so what a hook sends it waits for its next switch step; a hook
  // that makes it leave the state ends the pass.
  FsmCallStack::Scope executing(fsm);
  // Taken before the first hook and compared before each action. The active state alone would not
  // reveal a machine that left this state and came back to it.
  const std::uint32_t visit = state->Visit();
  const auto& actions = state->GetActions();
  for (std::size_t i = 0; i < actions.size() && state->Visit() == visit && fsm->GetActiveState() == state; ++i) {
    // The shared pointer keeps the action alive through its own hook, even if that hook changes
    // the list.
    const std::shared_ptr<FsmStateAction> action = actions[i];
    if (action && action->Active) action->OnGUI();
  }
}

void LudomatGUI::DoEditGUI() {
  const std::shared_ptr<Fsm> fsm = SelectedFsm();
  // Follows the same rule as the playing pass: a machine with HandleOnGUI is not served here.
  if (!fsm || fsm->HandleOnGUI) return;
  const std::shared_ptr<FsmState> state = fsm->EditState;
  if (!state || !state->HasFsm()) return;
  const auto& actions = state->GetActions();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const std::shared_ptr<FsmStateAction> action = actions[i];
    // Asks for Enabled where CallOnGUI asks for Active, and takes the actions from EditState
    // rather than from the active state.
    if (action && action->Enabled) action->OnGUI();
  }
}

// ---- state labels -------------------------------------------------------------------------

void LudomatGUI::DrawStateLabels() {
  auto& s = S();
  s.labelHostList.clear();
  const auto& hosts = FsmHost::FsmList();
  // The count is fixed at the start and checked against the live size too, so a list that grows or
  // shrinks meanwhile is not overrun.
  const std::size_t count = hosts.size();
  for (std::size_t i = 0; i < count && i < hosts.size(); ++i) {
    const engine::Ref<FsmHost>& host = hosts[i];
    if (!host.exists()) continue;
    Fsm* fsm = host.ptr()->FsmPtr();
    if (fsm != nullptr && fsm->GetActive()) s.labelHostList.push_back(host);
  }
  // DrawStateLabel stacks labels only while consecutive hosts share an object, and sorting by name
  // brings the hosts of an object together when no other object has its name.
  std::stable_sort(s.labelHostList.begin(), s.labelHostList.end(), &ByObjectName);
  // Makes the first host start at index 0, even when the previous pass ended on the same object.
  s.labelGameObject.reset();
  for (std::size_t i = 0; i < s.labelHostList.size(); ++i) {
    const engine::Ref<FsmHost> host = s.labelHostList[i];
    if (!host.exists()) continue;
    Fsm* fsm = host.ptr()->FsmPtr();
    // Machines that hide their label are left out before DrawStateLabel counts, so they leave no
    // gap in the stack.
    if (fsm != nullptr && fsm->ShowStateLabel) DrawStateLabel(*host.ptr());
  }
}

// Finds the label's text and size, then its anchor: the object's GUI texture, else its GUI text,
// else its world position seen through the main camera. Several early returns mean that no label
// is drawn.
void LudomatGUI::DrawStateLabel(FsmHost& host) {
  auto& s = S();
  // Also built again when its background texture was destroyed elsewhere (a style
  // without its texture would draw no background).
  if (!s.labelStyle || !s.labelTexture.exists() || engine::Mathf::Abs(labelStyleScale - labelScale) > 0.1f) {
    // labelStyleScale remembers the scale the style was built for: with 1.0 remembered, a
    // labelScale of 1.05 keeps the style and 1.2 rebuilds it.
    InitLabelStyle();
  }
  const engine::Ref<engine::Camera> camera = engine::Camera::main();
  // Needed for every label, also those placed at GUI elements, which do not use the camera further
  // down.
  if (!camera.exists()) return;

  const engine::Ref<engine::GameObject> gameObject = host.gameObject();
  if (s.labelGameObject.exists() && s.labelGameObject == gameObject) {
    // Counted before the later returns, so a host whose label is then not drawn still takes its
    // place. Each step lifts by 15 * labelScale pixels: at scale 1 on a screen 600 high, an anchor
    // at y = 200 gives 400 for the first label and 385 for the second.
    s.labelIndex += 1.0f;
  } else {
    s.labelIndex = 0.0f;
    s.labelGameObject = gameObject;
  }

  std::string text = GenerateStateLabel(host);
  if (text.empty()) return;
  s.labelContent.setText(std::move(text));
  const engine::Vector2 size = s.labelStyle->CalcSize(s.labelContent);
  // At scale 2 the width stays between 20 and 400 pixels; the height is taken as measured.
  const float width = engine::Mathf::Clamp(size.x, 10.0f * labelScale, 200.0f * labelScale);
  const float height = size.y;

  // Screen position, y up.
  float x = 0.0f;
  float y = 0.0f;
  const engine::Vector3 position = host.transform()->position();
  const auto screenWidth = static_cast<float>(engine::Screen::width());
  const auto screenHeight = static_cast<float>(engine::Screen::height());
  engine::Ref<engine::GUITexture> guiTexture;
  engine::Ref<engine::GUIText> guiText;
  // A host component knows its elements from its Start; another host is asked now.
  const auto* hostComponent = dynamic_cast<const LudomatFSM*>(&host);
  if (labelsAtGUITexture)
    guiTexture = hostComponent != nullptr ? hostComponent->cachedGUITexture : gameObject->GetComponent<engine::GUITexture>();
  if (!guiTexture.exists() && labelsAtGUIText)
    guiText = hostComponent != nullptr ? hostComponent->cachedGUIText : gameObject->GetComponent<engine::GUIText>();
  if (guiTexture.exists()) {
    const engine::Rect inset = guiTexture->pixelInset();
    // Legacy GUI elements hold their position as a fraction of the screen: 0.5 on a screen 800
    // wide with an inset of -32 gives 400 - 32 = 368.
    x = inset.x + position.x * screenWidth;
    y = inset.y + position.y * screenHeight;
  } else if (guiText.exists()) {
    x = position.x * screenWidth;
    y = position.y * screenHeight;
  } else {
    const engine::Ref<engine::Transform> cameraTransform = camera->transform();
    // The distance limit applies to labels placed in the world, not to those at GUI elements.
    if (limitLabelDistance && engine::Vector3::Distance(cameraTransform->position(), position) > maxLabelDistance) {
      return;
    }
    // On or behind the camera plane: no label.
    if (cameraTransform->InverseTransformPoint(position).z <= 0.0f) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(position);
    // Centres the label on the point; labels at GUI elements start at their anchor instead.
    x = screen.x - width * 0.5f;
    y = screen.y;
  }
  // GUI coordinates grow downwards; further labels of one object stack upwards.
  y = screenHeight - y - s.labelIndex * 15.0f * labelScale;

  FsmState* state = host.FsmPtr() != nullptr ? host.FsmPtr()->GetActiveState() : nullptr;
  // A machine without an active state still gets a label, in the first colour of the table.
  const std::size_t colorIndex = state != nullptr ? state->ColorIndex : 0;
  const auto& colors = LudomatPrefs::Colors();
  // The designer picks the index from the table; one outside it draws no label.
  if (colorIndex >= colors.size()) return;
  const engine::Color c = colors[colorIndex];

  const engine::Color keptBackground = engine::GUI::backgroundColor();
  const engine::Color keptColor = engine::GUI::color();
  // The style's background is a single white pixel, so this tint alone gives it the state's
  // colour, at half opacity.
  engine::GUI::setBackgroundColor({c.r, c.g, c.b, 0.5f});
  engine::GUI::setContentColor(engine::Color::white());
  engine::GUI::Label({x, y, width, height}, s.labelContent, *s.labelStyle);
  // The content colour stays white until the next GUI event applies GUIContentColor.
  engine::GUI::setBackgroundColor(keptBackground);
  engine::GUI::setColor(keptColor);
}

std::string LudomatGUI::GenerateStateLabel(const FsmHost& host) {
  Fsm* fsm = host.FsmPtr();
  FsmState* state = fsm != nullptr ? fsm->GetActiveState() : nullptr;
  if (state == nullptr) return std::string(texts::kNoActiveStateLabel);
  // A state with an empty name gives an empty text, and DrawStateLabel then draws nothing.
  return state->Name;
}

void LudomatGUI::InitLabelStyle() {
  auto& s = S();
  // The member is about to be overwritten, so the texture from an earlier build is destroyed while
  // it can still be reached.
  if (s.labelTexture.exists()) engine::Object::Destroy(s.labelTexture);
  s.labelTexture = engine::Texture2D::Create(1, 1);
  s.labelTexture->SetPixel(0, 0, engine::Color::white());
  s.labelTexture->Apply();
  engine::GUIStyle style;
  style.normal.background = s.labelTexture;
  style.normal.textColor = engine::Color::white();
  // The cast cuts off the fraction: a scale of 1.25 gives 12.5 and so a font size of 12.
  style.setFontSize(static_cast<int>(labelScale * 10.0f));
  style.setAlignment(engine::TextAnchor::MiddleLeft);
  style.padding = engine::RectOffset(4, 4, 1, 1);
  s.labelStyle = std::move(style);
  // Without this, a labelScale away from the remembered value would rebuild style and texture for
  // every label.
  labelStyleScale = labelScale;
}

// ---- statics and registration -------------------------------------------------------------

void LudomatGUI::ResetStatics() {
  auto& s = S();
  // The destroy hook and its predecessor live outside GuiStatics, so they stay installed and
  // chained.
  s = GuiStatics();
}

void ResetGuiStatics() {
  LudomatGUI::ResetStatics();
  LudomatPrefs::ResetStatics();
}

void RegisterGuiTypes(engine::rt::TypeRegistry& reg) {
  using G = LudomatGUI;
  // labelStyleScale is registered along with the settings, but a loaded value cannot suppress the
  // first build, because labelStyle is still empty then.
  reg.type<G>(texts::kKitNamespace, "LudomatGUI")
      .base<engine::MonoBehaviour>()
      .field("previewInEditMode", &G::previewInEditMode)
      .field("enableGUILayout", &G::enableGUILayout)
      .field("drawStateLabels", &G::drawStateLabels)
      .field("stateLabelsInPlayer", &G::stateLabelsInPlayer)
      .field("labelsAtGUITexture", &G::labelsAtGUITexture)
      .field("labelsAtGUIText", &G::labelsAtGUIText)
      .field("limitLabelDistance", &G::limitLabelDistance)
      .field("maxLabelDistance", &G::maxLabelDistance)
      .field("controlMouseCursor", &G::controlMouseCursor)
      .field("labelScale", &G::labelScale)
      .field("labelStyleScale", &G::labelStyleScale);
  RegisterLudomatPrefsType(reg);
}

}  // namespace ludomat
