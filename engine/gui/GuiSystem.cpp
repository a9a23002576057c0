/*
 * Turns a frame's queued input into GUI events and runs each through the behaviours' OnGUI.
 * Install hooks RunFrame into the player and makes CallBehaviour the wrapper for OnGUI. RunFrame
 * builds the events, DispatchWithLayout puts a Layout before each, and Dispatch brackets the pass
 * with the GUI, layout and draw list calls. The observer, hook id, depths and last mouse position
 * outlive a frame and are put back by Reset.
 */
#include "engine/gui/GuiSystem.h"

#include <unordered_map>

#include "engine/gui/GUI.h"
#include "engine/gui/GUIDrawList.h"
#include "engine/gui/GUILayout.h"
#include "engine/gui/GUIState.h"
#include "engine/gui/GUIUtility.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/player/Cursor.h"
#include "engine/player/Input.h"
#include "engine/player/Player.h"
#include "engine/player/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

std::function<void(const Event&)>& Observer() {
  static std::function<void(const Event&)> observer;
  return observer;
}

// An id of 0 means that the loop is not installed.
int& HookId() {
  static int id = 0;
  return id;
}

// Each behaviour's GUI.depth as its last OnGUI left it, by instance id (0 until then).
std::unordered_map<int, int>& Depths() {
  static std::unordered_map<int, int> depths;
  return depths;
}

int DepthOf(const MonoBehaviour& b) {
  const auto& depths = Depths();
  const auto it = depths.find(b.GetInstanceID());
  return it == depths.end() ? 0 : it->second;
}

// The mouse where the previous frame left it, in GUI pixels.
Vector2& PreviousMouse() {
  static Vector2 previous;
  return previous;
}

// Input has y growing upwards from the bottom: on a screen 600 high, y = 100 becomes 500.
Vector2 ToGui(Vector2 p) { return {p.x, static_cast<float>(Screen::height()) - p.y}; }

EventModifiers Modifiers() {
  EventModifiers m = EventModifiers::None;
  if (Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift)) m = m | EventModifiers::Shift;
  if (Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl)) m = m | EventModifiers::Control;
  if (Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt)) m = m | EventModifiers::Alt;
  if (Input::GetKey(KeyCode::LeftCommand) || Input::GetKey(KeyCode::RightCommand)) m = m | EventModifiers::Command;
  return m;
}

// Runs one event through every behaviour's OnGUI.
void Dispatch(Event& e) {
  // The current event is a plain pointer to the caller's object, so it is valid only during this
  // call and is cleared at the end.
  Event::setCurrent(&e);
  GUI::BeginEvent();
  const bool layout = e.type() == EventType::Layout;
  const bool repaint = e.type() == EventType::Repaint;
  if (layout) GUILayoutUtility::BeginLayoutEvent();
  else GUILayoutUtility::BeginReplayEvent();
  if (repaint) GUIDrawList::BeginRepaint();
  // Layout and repaint visit every behaviour in order (drawing sorts by depth); an input
  // event reaches the front first (lowest depth), so the control drawn on top uses it.
  if (layout || repaint) Player::DispatchOnGUI();
  else Player::DispatchOnGUI(&DepthOf);
  if (layout) {
    GUILayoutUtility::EndLayoutEvent(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  } else {
    GUILayoutUtility::EndReplayEvent();
  }
  if (repaint) GUIDrawList::EndRepaint();
  // The observer receives the same object the behaviours had, including changes they made to it.
  if (Observer()) Observer()(e);
  Event::setCurrent(nullptr);
}

// One behaviour's OnGUI in the current event, in its own GUI state and layout.
void CallBehaviour(MonoBehaviour& b) {
  const Event* e = Event::current();
  const bool layout = e != nullptr && e->type() == EventType::Layout;
  // A behaviour that opts out of layout skips this pass but still gets input and repaint events.
  if (layout && !b.useGUILayout()) return;
  GUI::BeginBehaviour();
  GUILayoutUtility::BeginBehaviour(&b);
  bool exited = false;
  try {
    b.OnGUI();
  } catch (const ExitGUIException&) {
    // ExitGUI is a normal way out: it is not rethrown, and EndBehaviour is told that OnGUI stopped
    // midway.
    exited = true;
  } catch (...) {
    Depths()[b.GetInstanceID()] = GUI::depth();
    GUILayoutUtility::EndBehaviour(true);
    throw;  // the player logs it with the behaviour
  }
  // Depth is recorded on each way out of OnGUI, because the next input event is ordered by it. As
  // a Layout pass comes just before, an input event normally uses depths from that pass.
  Depths()[b.GetInstanceID()] = GUI::depth();
  GUILayoutUtility::EndBehaviour(exited);
}

// Each event gets a fresh Layout because OnGUI may have changed what it shows in response to the
// one before. The Layout shares the event's mouse position and modifiers.
void DispatchWithLayout(Event& e) {
  Event layout(EventType::Layout);
  layout.setScreenMousePosition(e.screenMousePosition());
  layout.setModifiers(e.modifiers());
  Dispatch(layout);
  Dispatch(e);
}

}  // namespace

void GuiSystem::RunFrame() {
  const auto inputs = Input::frameEvents();  // a copy: OnGUI may queue more input
  const Vector2 mouse = ToGui(Vector2(Input::mousePosition()));
  // Buttons held when the frame began: held now, with this frame's presses and releases
  // undone (walking back through them).
  int held = 0;
  // If the left button went down this frame and is still held, held starts as 1 and undoing the
  // press makes it 0. Moves queued before the press are then MouseMove, and later ones MouseDrag.
  for (int b = 0; b < 3; ++b)
    if (Input::GetMouseButton(b)) held |= 1 << b;
  for (auto it = inputs.rbegin(); it != inputs.rend(); ++it)
    if (it->kind == InputEvent::Kind::MouseButton && it->button < 3) {
      if (it->down) held &= ~(1 << it->button);
      else held |= 1 << it->button;
    }
  // Modifiers are sampled once, so all events of the frame carry the same ones.
  const EventModifiers mods = Modifiers();
  // Starting from last frame's position lets the first move's delta cover the gap between frames.
  Vector2 pos = PreviousMouse();
  for (const auto& in : inputs) {
    Event e;
    e.setModifiers(mods);
    switch (in.kind) {
      case InputEvent::Kind::MouseMove: {
        const Vector2 to = ToGui(in.position);
        // Assigning a new Event discards what was set on e, so the modifiers have to be set again,
        // here and in the cases below.
        e = Event(held != 0 ? EventType::MouseDrag : EventType::MouseMove);
        e.setModifiers(mods);
        // The delta must be taken before pos moves on. Later button, key and scroll events reuse
        // pos as their mouse position.
        e.setDelta(to - pos);
        pos = to;
        // The lowest held button wins: bits 1 and 2 set (held = 6) report button 1.
        e.setButton((held & 1) ? 0 : (held & 2) ? 1 : (held & 4) ? 2 : 0);
        break;
      }
      case InputEvent::Kind::MouseButton:
        e = Event(in.down ? EventType::MouseDown : EventType::MouseUp);
        e.setModifiers(mods);
        e.setButton(in.button);
        e.setClickCount(1);
        // Only buttons 0 to 2 are tracked for dragging; others still send their down and up
        // events.
        if (in.button < 3) {
          if (in.down) held |= 1 << in.button;
          else held &= ~(1 << in.button);
        }
        break;
      case InputEvent::Kind::Key: {
        e = Event(in.down ? EventType::KeyDown : EventType::KeyUp);
        e.setModifiers(mods);
        e.setKeyCode(in.key);
        const int k = static_cast<int>(in.key);
        // Key codes in this range are used directly as ASCII characters. With Shift, a letter
        // drops by 32, so 97 ('a') becomes 65 ('A').
        if (in.down && k >= 32 && k < 127) {
          char32_t c = static_cast<char32_t>(k);
          if (k >= 97 && k <= 122 && HasModifier(mods, EventModifiers::Shift)) c -= 32;
          e.setCharacter(c);
        } else if (in.down && in.key == KeyCode::Backspace) {
          e.setCharacter(U'\b');
        } else if (in.down && (in.key == KeyCode::Return || in.key == KeyCode::KeypadEnter)) {
          e.setCharacter(U'\n');
        }
        break;
      }
      case InputEvent::Kind::Scroll:
        e = Event(EventType::ScrollWheel);
        e.setModifiers(mods);
        // GUI scroll deltas grow downwards.
        e.setDelta({in.delta.x, -in.delta.y});
        break;
      case InputEvent::Kind::Text:
        // Each typed character becomes its own KeyDown, without a key code and with its own
        // Layout. Carriage returns turn into newlines.
        for (char32_t c : text::DecodeUtf8(in.text)) {
          Event k(EventType::KeyDown);
          k.setModifiers(mods);
          k.setCharacter(c == U'\r' ? U'\n' : c);
          k.setScreenMousePosition(pos);
          DispatchWithLayout(k);
        }
        // These events were already dispatched in the loop, so the shared dispatch below must be
        // skipped.
        continue;
      default:
        continue;
    }
    e.setScreenMousePosition(pos);
    DispatchWithLayout(e);
  }
  PreviousMouse() = mouse;
  // Repaint runs even without input and uses the final mouse position, so hover matches the
  // cursor. Three key events therefore cost eight passes: two for each, plus two here.
  Event repaint(EventType::Repaint);
  repaint.setModifiers(mods);
  repaint.setScreenMousePosition(mouse);
  DispatchWithLayout(repaint);
}

void GuiSystem::setEventObserver(std::function<void(const Event&)> observer) { Observer() = std::move(observer); }

void GuiSystem::Reset() {
  GUI::Reset();
  GUILayoutUtility::Reset();
  GUIDrawList::Reset();
  Input::Reset();
  Cursor::Reset();
  Texture2D::ResetStatics();
  Texture2D::InstallResourceLoader();
  Observer() = nullptr;
  Depths().clear();
  // This is the screen's bottom-left corner (0, 0) in GUI pixels, so the first delta after a reset
  // is measured from there.
  PreviousMouse() = {0.0f, static_cast<float>(Screen::height())};
  Event::setCurrent(nullptr);
  // Clearing the id is what lets a later Install register again.
  HookId() = 0;
  Player::setGuiCall(nullptr);
}

void GuiSystem::Install() {
  // A second hook would run the whole event sequence twice per frame.
  if (HookId() != 0) return;
  HookId() = Player::AddHook(PlayerPhase::Gui, [] { RunFrame(); });
  Player::setGuiCall(&CallBehaviour);
}

bool GuiSystem::installed() { return HookId() != 0; }

}  // namespace engine
