/*
 * Keeps one pointer to the event being processed and converts its mouse position to and from
 * screen pixels. The pointer is not owned, so the event must outlive its time as current.
 */
#include "engine/gui/Event.h"

#include "engine/gui/GUIUtility.h"

namespace engine {
namespace {
Event*& Current() {
  static Event* current = nullptr;
  return current;
}
}  // namespace

Event* Event::current() { return Current(); }
void Event::setCurrent(Event* event) { Current() = event; }

EventType Event::GetTypeForControl(int controlId) const {
  (void)controlId;
  return type_;
}

void Event::Use() {
  if (type_ == EventType::Repaint || type_ == EventType::Layout) return;  // never used up, as in the engine
  type_ = EventType::Used;
}

Vector2 Event::mousePosition() const { return GUIUtility::ScreenToGUIPoint(screenMouse_); }
void Event::setMousePosition(Vector2 value) { screenMouse_ = GUIUtility::GUIToScreenPoint(value); }

// False once Use() has run, because it tests the current type, not rawType_.
bool Event::isMouse() const noexcept {
  return type_ == EventType::MouseDown || type_ == EventType::MouseUp || type_ == EventType::MouseMove ||
         type_ == EventType::MouseDrag || type_ == EventType::ContextClick;
}

}  // namespace engine
