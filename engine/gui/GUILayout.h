#pragma once
// engine::GUILayout: GUI controls placed by automatic layout. Each frame the Layout
// event records the controls and groups with their sizes; the layout is then solved for
// the screen (or the area) and the later events of the frame (input, Repaint) get each
// control's rectangle in call order. The calls must therefore be the same in every
// event of a frame; a mismatch logs an error and the control gets an empty rectangle.
//
// Sizing: a control's size is its style's CalcSize (word-wrapped height at the solved
// width). Options override: Width / Height fix the size and stop stretching, Min / Max
// bound it, Expand sets stretching. In a horizontal group the spare width goes to the
// stretching children in equal parts after every child got its maximum; in a vertical
// group a stretching child takes the full width. Margins between neighbours collapse
// to the larger one.

#include <string>
#include <vector>

#include "engine/gui/GUIContent.h"
#include "engine/gui/GUIStyle.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class GUILayoutOption {
 public:
  enum class Type : int { FixedWidth, FixedHeight, MinWidth, MaxWidth, MinHeight, MaxHeight, StretchWidth, StretchHeight };
  GUILayoutOption(Type type, float value) : type_(type), value_(value) {}
  Type type() const noexcept { return type_; }
  float value() const noexcept { return value_; }

 private:
  Type type_;
  float value_;
};

using GUILayoutOptions = std::vector<GUILayoutOption>;

class GUILayout {
 public:
  static GUILayoutOption Width(float width) { return {GUILayoutOption::Type::FixedWidth, width}; }
  static GUILayoutOption Height(float height) { return {GUILayoutOption::Type::FixedHeight, height}; }
  static GUILayoutOption MinWidth(float w) { return {GUILayoutOption::Type::MinWidth, w}; }
  static GUILayoutOption MaxWidth(float w) { return {GUILayoutOption::Type::MaxWidth, w}; }
  static GUILayoutOption MinHeight(float h) { return {GUILayoutOption::Type::MinHeight, h}; }
  static GUILayoutOption MaxHeight(float h) { return {GUILayoutOption::Type::MaxHeight, h}; }
  static GUILayoutOption ExpandWidth(bool expand) { return {GUILayoutOption::Type::StretchWidth, expand ? 1.0f : 0.0f}; }
  static GUILayoutOption ExpandHeight(bool expand) { return {GUILayoutOption::Type::StretchHeight, expand ? 1.0f : 0.0f}; }

  static void Label(const GUIContent& content, const GUILayoutOptions& options = {});
  static void Label(const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options = {});
  static void Box(const GUIContent& content, const GUILayoutOptions& options = {});
  static void Box(const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options = {});
  static bool Button(const GUIContent& content, const GUILayoutOptions& options = {});
  static bool Button(const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options = {});
  static bool RepeatButton(const GUIContent& content, const GUILayoutOptions& options = {});
  static bool RepeatButton(const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options = {});
  static bool Toggle(bool value, const GUIContent& content, const GUILayoutOptions& options = {});
  static bool Toggle(bool value, const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options = {});
  static std::string TextField(const std::string& text, const GUILayoutOptions& options = {});
  static std::string TextField(const std::string& text, int maxLength, const GUILayoutOptions& options = {});
  static std::string TextField(const std::string& text, int maxLength, const GUIStyle& style,
                               const GUILayoutOptions& options = {});
  static std::string TextArea(const std::string& text, const GUILayoutOptions& options = {});
  static std::string TextArea(const std::string& text, int maxLength, const GUIStyle& style,
                              const GUILayoutOptions& options = {});
  static std::string PasswordField(const std::string& password, char32_t maskChar, const GUILayoutOptions& options = {});
  static std::string PasswordField(const std::string& password, char32_t maskChar, const GUIStyle& style,
                                   const GUILayoutOptions& options = {});
  // Buttons side by side, each as wide as the widest content; stretches across its group.
  static int Toolbar(int selected, const std::vector<GUIContent>& contents, const GUILayoutOptions& options = {});
  static int Toolbar(int selected, const std::vector<GUIContent>& contents, const GUIStyle& style,
                     const GUILayoutOptions& options = {});
  static float HorizontalSlider(float value, float leftValue, float rightValue, const GUILayoutOptions& options = {});
  static float VerticalSlider(float value, float topValue, float bottomValue, const GUILayoutOptions& options = {});
  static void DrawTexture(const Ref<Texture>& image, const GUILayoutOptions& options = {});

  static void Space(float pixels);
  static void FlexibleSpace();

  static void BeginHorizontal(const GUILayoutOptions& options = {});
  static void BeginHorizontal(const GUIStyle& style, const GUILayoutOptions& options = {});
  static void BeginHorizontal(const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options = {});
  static void EndHorizontal();
  static void BeginVertical(const GUILayoutOptions& options = {});
  static void BeginVertical(const GUIStyle& style, const GUILayoutOptions& options = {});
  static void BeginVertical(const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options = {});
  static void EndVertical();
  // A fixed screen area (in the current GUI group) with its own vertical layout.
  static void BeginArea(const Rect& screenRect);
  static void BeginArea(const Rect& screenRect, const GUIContent& content);
  static void BeginArea(const Rect& screenRect, const GUIContent& content, const GUIStyle& style);
  static void EndArea();
  static Vector2 BeginScrollView(Vector2 scrollPosition, const GUILayoutOptions& options = {});
  static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                 const GUILayoutOptions& options = {});
  // The view's background drawn in `background`; the scrollbar styles are kept for the
  // engine's signature (the stand-in draws no scrollbars).
  static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                 const GUIStyle& horizontalScrollbar, const GUIStyle& verticalScrollbar,
                                 const GUIStyle& background, const GUILayoutOptions& options = {});
  static void EndScrollView();
};

class GUILayoutUtility {
 public:
  static Rect GetRect(const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options = {});
  static Rect GetRect(float width, float height, const GUILayoutOptions& options = {});
  static Rect GetRect(float width, float height, const GUIStyle& style, const GUILayoutOptions& options = {});
  // The rectangle of the last control placed by layout (an empty rectangle in Layout).
  static Rect GetLastRect();

  // The GUI event loop: Layout events record, the others replay.
  static void BeginLayoutEvent();
  static void EndLayoutEvent(float screenWidth, float screenHeight);
  static void BeginReplayEvent();
  static void EndReplayEvent();
  // Around one behaviour's OnGUI: its own layout over the screen, and in replays the
  // place of its recorded calls. `exited`: the behaviour left by ExitGUI.
  static void BeginBehaviour(const void* owner);
  static void EndBehaviour(bool exited);
  static void Reset();
};

}  // namespace engine
