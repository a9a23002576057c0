#pragma once
// engine::GUI: the immediate-mode GUI. Controls are functions called from OnGUI, once
// per GUI event: on Repaint they add items to the draw list, on input events they react
// and return the new value. Clicks follow the engine's hot-control rule: a mouse down in
// a control makes it hot (capturing the mouse); the click happens on the mouse up when
// that control is still hot and the mouse is inside it. Disabled controls (GUI.enabled
// false) ignore input and draw at half alpha.
//
// The GUI state (skin, colours, matrix, enabled, changed) is set back to its defaults
// at the start of every GUI event.

#include <functional>
#include <string>
#include <string_view>

#include "engine/gui/GUIContent.h"
#include "engine/gui/GUIDrawList.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/GUIStyle.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class GUI {
 public:
  // ---- state ----
  // The skin in use; setting none restores the builtin skin.
  static Ref<GUISkin> skin();
  static void setSkin(const Ref<GUISkin>& value);
  static Color color();
  static void setColor(const Color& value);
  static Color backgroundColor();
  static void setBackgroundColor(const Color& value);
  static Color contentColor();
  static void setContentColor(const Color& value);
  static Matrix4x4 matrix();
  static void setMatrix(const Matrix4x4& value);
  // Sorting of the draw items of different behaviours: lower depth draws on top.
  static int depth();
  static void setDepth(int value);
  static bool enabled();
  static void setEnabled(bool value);
  // Set when a control changed its value in this event.
  static bool changed();
  static void setChanged(bool value);
  // Tooltip of the control under the mouse in the previous event.
  static std::string tooltip();
  static void setTooltip(std::string value);

  // ---- controls ----
  static void Label(const Rect& position, const GUIContent& content);
  static void Label(const Rect& position, const GUIContent& content, const GUIStyle& style);
  static void Box(const Rect& position, const GUIContent& content);
  static void Box(const Rect& position, const GUIContent& content, const GUIStyle& style);
  static bool Button(const Rect& position, const GUIContent& content);
  static bool Button(const Rect& position, const GUIContent& content, const GUIStyle& style);
  // True in every event while the button is held down with the mouse inside it.
  static bool RepeatButton(const Rect& position, const GUIContent& content);
  static bool RepeatButton(const Rect& position, const GUIContent& content, const GUIStyle& style);
  static bool Toggle(const Rect& position, bool value, const GUIContent& content);
  static bool Toggle(const Rect& position, bool value, const GUIContent& content, const GUIStyle& style);
  // A click gives the control keyboard focus; typed characters are added at the end,
  // backspace removes the last character; maxLength <= 0 means no limit. TextField
  // drops line breaks, TextArea keeps them.
  static std::string TextField(const Rect& position, const std::string& text, int maxLength = -1);
  static std::string TextField(const Rect& position, const std::string& text, int maxLength, const GUIStyle& style);
  static std::string TextArea(const Rect& position, const std::string& text, int maxLength = -1);
  static std::string TextArea(const Rect& position, const std::string& text, int maxLength, const GUIStyle& style);
  static std::string PasswordField(const Rect& position, const std::string& password, char32_t maskChar,
                                   int maxLength = -1);
  static std::string PasswordField(const Rect& position, const std::string& password, char32_t maskChar,
                                   int maxLength, const GUIStyle& style);
  // The thumb follows the mouse while dragged; a press on the bar moves it there.
  static float HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue);
  static float HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue,
                                const GUIStyle& slider, const GUIStyle& thumb);
  static float VerticalSlider(const Rect& position, float value, float topValue, float bottomValue);
  static float VerticalSlider(const Rect& position, float value, float topValue, float bottomValue,
                              const GUIStyle& slider, const GUIStyle& thumb);
  // One button per content side by side; a click selects that button (GUI.changed is set
  // when the selection moves). The selected button draws in its style's "on" state.
  static int Toolbar(const Rect& position, int selected, const std::vector<GUIContent>& contents);
  static int Toolbar(const Rect& position, int selected, const std::vector<GUIContent>& contents, const GUIStyle& style);
  static int SelectionGrid(const Rect& position, int selected, const std::vector<GUIContent>& contents, int xCount);
  static int SelectionGrid(const Rect& position, int selected, const std::vector<GUIContent>& contents, int xCount,
                           const GUIStyle& style);

  static void DrawTexture(const Rect& position, const Ref<Texture>& image, ScaleMode scaleMode = ScaleMode::StretchToFill,
                          bool alphaBlend = true, float imageAspect = 0.0f);
  // Texture coordinates: x, y, width, height in 0..1 (origin bottom-left).
  static void DrawTextureWithTexCoords(const Rect& position, const Ref<Texture>& image, const Rect& texCoords,
                                       bool alphaBlend = true);

  // ---- groups, scroll views, windows ----
  // Later controls are placed relative to the group and clipped to it.
  static void BeginGroup(const Rect& position);
  static void BeginGroup(const Rect& position, const GUIContent& content, const GUIStyle& style);
  static void EndGroup();
  // Content of size viewRect scrolled by scrollPosition inside position; the scroll wheel
  // over the view moves it (20 pixels a step). Returns the new scroll position.
  static Vector2 BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect);
  static void EndScrollView();
  using WindowFunction = std::function<void(int)>;
  // Draws the window frame and title, then runs `func` inside it as a group. Returns
  // the window rectangle (moved by DragWindow).
  static Rect Window(int id, const Rect& clientRect, const WindowFunction& func, const GUIContent& title);
  static Rect Window(int id, const Rect& clientRect, const WindowFunction& func, const GUIContent& title,
                     const GUIStyle& style);
  // Inside a window function: dragging inside `position` (window coordinates) moves it.
  static void DragWindow(const Rect& position);
  static void DragWindow();

  // ---- focus ----
  static void SetNextControlName(std::string name);
  static std::string GetNameOfFocusedControl();
  // Gives keyboard focus to the control of that name when it is next drawn.
  static void FocusControl(std::string name);
  static void FocusWindow(int windowId);
  static void UnfocusWindow();

  // The GUI event loop resets the state at the start of every event, and the skin, depth,
  // changed flag and groups at the start of every behaviour's OnGUI (colours, matrix,
  // enabled flag, control ids and focus run on through the event, as the engine's do).
  static void BeginEvent();
  static void BeginBehaviour();
  static void Reset();
};

}  // namespace engine
