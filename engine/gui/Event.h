#pragma once
// engine::Event: the GUI event being processed (Event::current() inside OnGUI).
// mousePosition is in the coordinates of the current GUI group (pixels, origin top-left,
// y down, under the inverse of GUI.matrix); the event stores the screen position.

#include <string>

#include "engine/math/Vector2.h"
#include "engine/player/Input.h"

namespace engine {

// The engine's values.
enum class EventType : int {
  MouseDown = 0, MouseUp = 1, MouseMove = 2, MouseDrag = 3, KeyDown = 4, KeyUp = 5, ScrollWheel = 6,
  Repaint = 7, Layout = 8, DragUpdated = 9, DragPerform = 10, Ignore = 11, Used = 12, ValidateCommand = 13,
  ExecuteCommand = 14, DragExited = 15, ContextClick = 16,
};

enum class EventModifiers : int {
  None = 0, Shift = 1, Control = 2, Alt = 4, Command = 8, Numeric = 16, CapsLock = 32, FunctionKey = 64,
};
constexpr EventModifiers operator|(EventModifiers a, EventModifiers b) {
  return static_cast<EventModifiers>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasModifier(EventModifiers set, EventModifiers m) {
  return (static_cast<int>(set) & static_cast<int>(m)) != 0;
}

class Event {
 public:
  Event() = default;
  explicit Event(EventType type) : type_(type), rawType_(type) {}

  // The event of the GUI call running; null outside GUI events.
  static Event* current();
  static void setCurrent(Event* event);

  EventType type() const noexcept { return type_; }
  void setType(EventType value) noexcept { type_ = value; }
  // The type before Use().
  EventType rawType() const noexcept { return rawType_; }
  // The type as a control with this id sees it (Used stays Used).
  EventType GetTypeForControl(int controlId) const;
  // Marks the event used: later controls see EventType::Used.
  void Use();

  Vector2 mousePosition() const;
  void setMousePosition(Vector2 value);
  // Pixels, origin top-left of the screen, y down.
  Vector2 screenMousePosition() const noexcept { return screenMouse_; }
  void setScreenMousePosition(Vector2 value) noexcept { screenMouse_ = value; }
  Vector2 delta() const noexcept { return delta_; }
  void setDelta(Vector2 value) noexcept { delta_ = value; }
  int button() const noexcept { return button_; }
  void setButton(int value) noexcept { button_ = value; }
  EventModifiers modifiers() const noexcept { return modifiers_; }
  void setModifiers(EventModifiers value) noexcept { modifiers_ = value; }
  bool shift() const noexcept { return HasModifier(modifiers_, EventModifiers::Shift); }
  bool control() const noexcept { return HasModifier(modifiers_, EventModifiers::Control); }
  bool alt() const noexcept { return HasModifier(modifiers_, EventModifiers::Alt); }
  bool command() const noexcept { return HasModifier(modifiers_, EventModifiers::Command); }
  int clickCount() const noexcept { return clickCount_; }
  void setClickCount(int value) noexcept { clickCount_ = value; }
  // A Unicode code point; 0 for none.
  char32_t character() const noexcept { return character_; }
  void setCharacter(char32_t value) noexcept { character_ = value; }
  KeyCode keyCode() const noexcept { return keyCode_; }
  void setKeyCode(KeyCode value) noexcept { keyCode_ = value; }
  const std::string& commandName() const noexcept { return commandName_; }
  void setCommandName(std::string value) { commandName_ = std::move(value); }
  bool isMouse() const noexcept;
  bool isKey() const noexcept { return type_ == EventType::KeyDown || type_ == EventType::KeyUp; }

 private:
  EventType type_ = EventType::Ignore;
  EventType rawType_ = EventType::Ignore;
  Vector2 screenMouse_;
  Vector2 delta_;
  int button_ = 0;
  EventModifiers modifiers_ = EventModifiers::None;
  int clickCount_ = 0;
  char32_t character_ = 0;
  KeyCode keyCode_ = KeyCode::None;
  std::string commandName_;
};

}  // namespace engine
