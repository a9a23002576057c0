/*
 * Draws immediate-mode controls and handles their input in the same calls. A control looks at the
 * current event: on Repaint it draws, on mouse and key events it updates the shared GuiState and
 * marks the event used. hotControl is the id that took the mouse press and keyboardControl the id
 * that gets typing; both outlast an event, and 0 means none. Groups, scroll views and windows push
 * clips that shift and limit what follows, so begin and end calls must balance. BeginEvent must
 * run before an event's controls.
 */
#include "engine/gui/GUI.h"

#include "engine/runtime/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/Event.h"
#include "engine/gui/GUIState.h"
#include "engine/gui/GUIUtility.h"
#include "engine/player/Debug.h"
#include "engine/player/Screen.h"
#include "engine/render/Font.h"

namespace engine {

namespace gui_detail {

GuiState& State() {
  static GuiState s;
  return s;
}

// A skin that was set wins while its object exists; otherwise the built-in one is created on first
// need and then reused. Do not keep the reference across setSkin.
const GUISkin& Skin() {
  auto& s = State();
  if (s.skin.exists()) return *s.skin;
  if (!s.builtinSkin) s.builtinSkin = GUISkin::CreateBuiltin();
  return *s.builtinSkin;
}

Rect ScreenRect() { return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// The reference may point into the clip stack, so it holds only until the next push or pop.
const Clip& CurrentClip() {
  static Clip screen;
  auto& s = State();
  if (!s.clips.empty()) return s.clips.back();
  // Without a group: the whole plane is visible (the matrix may move things on screen).
  screen.offset = {};
  screen.visible = Rect(-1e6f, -1e6f, 2e6f, 2e6f);
  return screen;
}

// Adding the top clip's offset is enough, because PushClip has already folded the parents' offsets
// into it.
Rect ToAbsolute(const Rect& r) {
  const Vector2 off = CurrentClip().offset;
  return {r.x + off.x, r.y + off.y, r.width, r.height};
}

// Transforms all four corners and takes their bounding box, because a rotated rectangle is no
// longer aligned to the axes. A 10 by 20 rectangle at the origin, turned so that (x, y) becomes
// (-y, x), gives x from -20 to 0 and y from 0 to 10.
Rect ToScreen(const Rect& a) {
  const Matrix4x4& m = State().matrix;
  const Vector3 c[4] = {m.MultiplyPoint3x4({a.xMin(), a.yMin(), 0.0f}), m.MultiplyPoint3x4({a.xMax(), a.yMin(), 0.0f}),
                        m.MultiplyPoint3x4({a.xMin(), a.yMax(), 0.0f}), m.MultiplyPoint3x4({a.xMax(), a.yMax(), 0.0f})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

}  // namespace gui_detail

using gui_detail::Skin;
using gui_detail::State;

namespace {

Event* Ev() { return Event::current(); }

bool IsRepaint() {
  const Event* e = Ev();
  return e && e->type() == EventType::Repaint;
}

// The rectangle and the mouse position are both in the current group's coordinates, so a control
// must test before it pushes its own clip.
bool MouseIn(const Rect& r) {
  const Event* e = Ev();
  return e && r.Contains(e->mousePosition());
}

bool InputAllowed() { return State().enabled && Ev() != nullptr; }

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that do not overlap give size zero, not a negative size: 0 to 10 against 20 to 30
  // has x0 = 20 and x1 = 10, so the right edge is raised to 20.
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Scrolling moves the origin but not the visible area. Position (100, 50) with scroll (0, 30)
// gives offset (100, 20), so content at y 40 lands at absolute y 60, ten below the top edge.
void PushClip(const Rect& position, Vector2 scroll = {}, bool scrollView = false) {
  auto& s = State();
  const gui_detail::Clip& parent = gui_detail::CurrentClip();
  gui_detail::Clip c;
  const Rect abs = gui_detail::ToAbsolute(position);
  c.visible = Intersect(parent.visible, abs);
  c.offset = {abs.x - scroll.x, abs.y - scroll.y};
  c.scrollView = scrollView;
  // parent may refer to this vector's last element, so it must not be read after the push, which
  // can move the elements.
  s.clips.push_back(c);
}

void PopClip(const char* what) {
  auto& s = State();
  if (s.clips.empty()) {
    Debug::LogError(std::string("You are pushing more GUIClips than you are popping (") + what + ")");
    return;
  }
  s.clips.pop_back();
}

// The button logic shared by Button, Toggle, Toolbar: true on the mouse up that
// completes a click.
bool DoButtonLogic(const Rect& position, int id) {
  Event* e = Ev();
  if (!e || !InputAllowed()) return false;
  auto& s = State();
  switch (e->type()) {
    case EventType::MouseDown:
      if (MouseIn(position)) {
        // Claiming hotControl ties the coming drag and release to this button, even when the
        // pointer has moved over another control.
        s.hotControl = id;
        e->Use();
      }
      break;
    case EventType::MouseDrag:
      if (s.hotControl == id) e->Use();
      break;
    case EventType::MouseUp:
      if (s.hotControl == id) {
        s.hotControl = 0;
        e->Use();
        // A release outside cancels the press: the event is used and hotControl cleared, but no
        // click is reported. Use() changes only the type, so the position can still be read.
        return MouseIn(position);
      }
      break;
    default:
      break;
  }
  return false;
}

// Steps back over UTF-8 continuation bytes to the lead byte and cuts there, so no partial sequence
// is left. For "aé" (61 C3 A9) the index moves from A9 to C3 and "a" remains.
void EraseLastChar(std::string& text) {
  if (text.empty()) return;
  std::size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  text.erase(i);
}

std::size_t CodePoints(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// A typed character a text field takes: printable, a valid code point, not a control
// character (C0, DEL, C1), which the input may carry but which would corrupt the text.
bool Typable(char32_t c) {
  if (c < 32 || c == 127 || (c >= 0x80 && c < 0xA0)) return false;
  // Surrogate halves are not characters on their own and have no valid UTF-8 form.
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c <= 0x10FFFF;
}

// Whether one more character fits: maxLength counts the runtime's string length (UTF-16
// units, so a character outside the basic plane takes two).
bool Fits(const std::string& text, char32_t c, int maxLength) {
  if (maxLength <= 0) return true;
  // With four units present and maxLength 5, a plain letter makes 5 and fits, while U+1F600 makes
  // 6 and is refused.
  const std::size_t units = rt::Utf16Length(text) + (c >= 0x10000 ? 2u : 1u);
  return units <= static_cast<std::size_t>(maxLength);
}


// Shared by TextField, TextArea and PasswordField. The edited copy is returned and not kept here,
// so the caller must pass it in again on the next event. There is no caret: typing appends and
// backspace removes at the end.
std::string DoTextField(const Rect& position, const std::string& text, int maxLength, const GUIStyle& style,
                        bool multiline, char32_t mask) {
  const int id = GUIUtility::GetControlID(FocusType::Keyboard, position);
  auto& s = State();
  std::string value = text;
  Event* e = Ev();
  if (e && InputAllowed()) {
    switch (e->type()) {
      case EventType::MouseDown:
        if (MouseIn(position)) {
          s.hotControl = id;
          s.keyboardControl = id;
          e->Use();
        }
        break;
      case EventType::MouseUp:
        if (s.hotControl == id) {
          s.hotControl = 0;
          e->Use();
        }
        break;
      case EventType::KeyDown:
        if (s.keyboardControl != id) break;
        // A key may arrive as a key code or as a character, so both forms are accepted. These keys
        // are tested before Typable, which rejects control characters.
        if (e->keyCode() == KeyCode::Backspace || e->character() == U'\b') {
          EraseLastChar(value);
          e->Use();
        } else if (e->character() == U'\n' || e->character() == U'\r' || e->keyCode() == KeyCode::Return ||
                   e->keyCode() == KeyCode::KeypadEnter) {
          if (multiline && Fits(value, U'\n', maxLength)) value += '\n';
          e->Use();
        } else if (Typable(e->character())) {
          if (Fits(value, e->character(), maxLength)) rt::AppendUtf8(value, e->character());
          // A character refused for length is used up too. Keys with nothing typable stay unused
          // and can reach other controls.
          e->Use();
        }
        break;
      default:
        break;
    }
  }
  if (value != text) s.changed = true;
  if (IsRepaint()) {
    std::string shown = value;
    if (mask != 0) {
      shown.clear();
      // One mask character per code point, not per byte, so a two-byte letter shows as one. Only
      // the drawn copy is masked.
      for (std::size_t i = 0, n = CodePoints(value); i < n; ++i) rt::AppendUtf8(shown, mask);
    }
    style.Draw(position, GUIContent(shown), id, false);
  }
  return value;
}

// Maps the mouse to a value and the value back to the thumb's place. start may be larger than end:
// the interpolation runs either way, and lo and hi serve the final clamp.
float DoSlider(const Rect& position, float value, float start, float end, const GUIStyle& slider,
               const GUIStyle& thumb, bool horizontal) {
  const int id = GUIUtility::GetControlID(FocusType::Passive, position);
  auto& s = State();
  const float thumbSize = horizontal ? (thumb.fixedWidth() != 0.0f ? thumb.fixedWidth() : static_cast<float>(thumb.padding.horizontal()))
                                     : (thumb.fixedHeight() != 0.0f ? thumb.fixedHeight() : static_cast<float>(thumb.padding.vertical()));
  const float length = (horizontal ? position.width : position.height) - thumbSize;
  const float lo = std::min(start, end), hi = std::max(start, end);
  auto fromMouse = [&](Vector2 m) {
    // A track no longer than its thumb leaves no travel to divide by.
    if (length <= 0.0f) return start;
    const float along = horizontal ? m.x - position.x : m.y - position.y;
    // Half a thumb is taken off so that the thumb centres on the pointer. With position.x 0, width
    // 110 and thumb 10, length is 100; a press at x 55 gives t = (55 - 5) / 100 = 0.5, so a slider
    // from 0 to 20 returns 10.
    const float t = std::clamp((along - thumbSize * 0.5f) / length, 0.0f, 1.0f);
    return start + (end - start) * t;
  };
  Event* e = Ev();
  float v = value;
  if (e && InputAllowed()) {
    switch (e->type()) {
      case EventType::MouseDown:
        if (MouseIn(position)) {
          s.hotControl = id;
          v = fromMouse(e->mousePosition());
          e->Use();
        }
        break;
      case EventType::MouseDrag:
        if (s.hotControl == id) {
          v = fromMouse(e->mousePosition());
          e->Use();
        }
        break;
      case EventType::MouseUp:
        if (s.hotControl == id) {
          s.hotControl = 0;
          e->Use();
        }
        break;
      default:
        break;
    }
  }
  // Runs on every event, so a value passed in outside the range comes back clamped and sets
  // changed without any input.
  v = std::clamp(v, lo, hi);
  if (v != value) s.changed = true;
  if (IsRepaint()) {
    slider.Draw(position, GUIContent::none(), id, false);
    const float t = end != start ? (v - start) / (end - start) : 0.0f;
    Rect thumbRect = horizontal ? Rect(position.x + t * std::max(length, 0.0f), position.y, thumbSize, position.height)
                                : Rect(position.x, position.y + t * std::max(length, 0.0f), position.width, thumbSize);
    if (horizontal && thumb.fixedHeight() != 0.0f) thumbRect.height = thumb.fixedHeight();
    if (!horizontal && thumb.fixedWidth() != 0.0f) thumbRect.width = thumb.fixedWidth();
    thumb.Draw(thumbRect, GUIContent::none(), id, false);
  }
  return v;
}

struct ScrollFrame {
  Rect position;
  Vector2 scroll;
};
std::vector<ScrollFrame>& ScrollStack() {
  static std::vector<ScrollFrame> s;
  return s;
}

}  // namespace

// ---- state ----

Ref<GUISkin> GUI::skin() {
  auto& s = State();
  if (s.skin.exists()) return s.skin;
  // Called for its side effect: it creates builtinSkin when there is none yet.
  Skin();
  return Ref<GUISkin>(s.builtinSkin);
}
// An empty reference brings back the built-in skin, through the fallback in Skin().
void GUI::setSkin(const Ref<GUISkin>& value) { State().skin = value; }
Color GUI::color() { return State().color; }
void GUI::setColor(const Color& value) { State().color = value; }
Color GUI::backgroundColor() { return State().backgroundColor; }
void GUI::setBackgroundColor(const Color& value) { State().backgroundColor = value; }
Color GUI::contentColor() { return State().contentColor; }
void GUI::setContentColor(const Color& value) { State().contentColor = value; }
Matrix4x4 GUI::matrix() { return State().matrix; }
void GUI::setMatrix(const Matrix4x4& value) {
  auto& s = State();
  // A matrix without an inverse is refused, as the engine does.
  if (value.determinant() == 0.0f) {
    Debug::LogError("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by 0 on Z-axis?");
    return;
  }
  s.matrix = value;
  // Both matrices must be replaced together: DragWindow uses the inverse to turn mouse movement
  // into window movement.
  s.inverseMatrix = value.inverse();
}
int GUI::depth() { return State().depth; }
void GUI::setDepth(int value) { State().depth = value; }
bool GUI::enabled() { return State().enabled; }
void GUI::setEnabled(bool value) { State().enabled = value; }
bool GUI::changed() { return State().changed; }
void GUI::setChanged(bool value) { State().changed = value; }
std::string GUI::tooltip() { return State().tooltip; }
void GUI::setTooltip(std::string value) { State().tooltip = std::move(value); }

// ---- controls ----

void GUI::Label(const Rect& position, const GUIContent& content) { Label(position, content, Skin().label); }
void GUI::Label(const Rect& position, const GUIContent& content, const GUIStyle& style) {
  if (!content.tooltip().empty() && MouseIn(position)) State().tooltip = content.tooltip();
  if (IsRepaint()) style.Draw(position, content, false, false, false, false);
}

void GUI::Box(const Rect& position, const GUIContent& content) { Box(position, content, Skin().box); }
void GUI::Box(const Rect& position, const GUIContent& content, const GUIStyle& style) {
  const int id = GUIUtility::GetControlID(FocusType::Passive);
  if (IsRepaint()) style.Draw(position, content, id, false);
}

bool GUI::Button(const Rect& position, const GUIContent& content) { return Button(position, content, Skin().button); }
bool GUI::Button(const Rect& position, const GUIContent& content, const GUIStyle& style) {
  // The id is requested on every event type, before any return. Requesting it only on some events
  // would shift the ids that follow and break their match with the stored hotControl.
  const int id = GUIUtility::GetControlID(FocusType::Native, position);
  if (!content.tooltip().empty() && MouseIn(position)) State().tooltip = content.tooltip();
  if (IsRepaint()) {
    style.Draw(position, content, id, false);
    return false;
  }
  return DoButtonLogic(position, id);
}

bool GUI::RepeatButton(const Rect& position, const GUIContent& content) {
  return RepeatButton(position, content, Skin().button);
}
// Returns true on the press and then on each Repaint while the button is held with the pointer
// over it, so a caller's action repeats as long as the press lasts.
bool GUI::RepeatButton(const Rect& position, const GUIContent& content, const GUIStyle& style) {
  const int id = GUIUtility::GetControlID(FocusType::Native, position);
  auto& s = State();
  Event* e = Ev();
  if (!e) return false;
  if (IsRepaint()) {
    style.Draw(position, content, id, false);
    return s.hotControl == id && MouseIn(position);
  }
  if (!InputAllowed()) return false;
  if (e->type() == EventType::MouseDown && MouseIn(position)) {
    s.hotControl = id;
    e->Use();
    return true;
  }
  if (e->type() == EventType::MouseUp && s.hotControl == id) {
    s.hotControl = 0;
    e->Use();
  }
  return false;
}

bool GUI::Toggle(const Rect& position, bool value, const GUIContent& content) {
  return Toggle(position, value, content, Skin().toggle);
}
bool GUI::Toggle(const Rect& position, bool value, const GUIContent& content, const GUIStyle& style) {
  const int id = GUIUtility::GetControlID(FocusType::Native, position);
  if (IsRepaint()) {
    style.Draw(position, content, id, value);
    return value;
  }
  if (DoButtonLogic(position, id)) {
    State().changed = true;
    // The new state is only returned; the caller has to store it and pass it in next time.
    return !value;
  }
  return value;
}

std::string GUI::TextField(const Rect& position, const std::string& text, int maxLength) {
  return TextField(position, text, maxLength, Skin().textField);
}
std::string GUI::TextField(const Rect& position, const std::string& text, int maxLength, const GUIStyle& style) {
  return DoTextField(position, text, maxLength, style, false, 0);
}
std::string GUI::TextArea(const Rect& position, const std::string& text, int maxLength) {
  return TextArea(position, text, maxLength, Skin().textArea);
}
std::string GUI::TextArea(const Rect& position, const std::string& text, int maxLength, const GUIStyle& style) {
  return DoTextField(position, text, maxLength, style, true, 0);
}
std::string GUI::PasswordField(const Rect& position, const std::string& password, char32_t maskChar, int maxLength) {
  return PasswordField(position, password, maskChar, maxLength, Skin().textField);
}
std::string GUI::PasswordField(const Rect& position, const std::string& password, char32_t maskChar, int maxLength,
                               const GUIStyle& style) {
  return DoTextField(position, password, maxLength, style, false, maskChar);
}

float GUI::HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue) {
  return HorizontalSlider(position, value, leftValue, rightValue, Skin().horizontalSlider, Skin().horizontalSliderThumb);
}
float GUI::HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue,
                            const GUIStyle& slider, const GUIStyle& thumb) {
  return DoSlider(position, value, leftValue, rightValue, slider, thumb, true);
}
float GUI::VerticalSlider(const Rect& position, float value, float topValue, float bottomValue) {
  return VerticalSlider(position, value, topValue, bottomValue, Skin().verticalSlider, Skin().verticalSliderThumb);
}
float GUI::VerticalSlider(const Rect& position, float value, float topValue, float bottomValue, const GUIStyle& slider,
                          const GUIStyle& thumb) {
  return DoSlider(position, value, topValue, bottomValue, slider, thumb, false);
}

int GUI::Toolbar(const Rect& position, int selected, const std::vector<GUIContent>& contents) {
  // As many columns as entries makes a single row.
  return SelectionGrid(position, selected, contents, static_cast<int>(contents.size()), Skin().button);
}
int GUI::Toolbar(const Rect& position, int selected, const std::vector<GUIContent>& contents, const GUIStyle& style) {
  return SelectionGrid(position, selected, contents, static_cast<int>(contents.size()), style);
}

int GUI::SelectionGrid(const Rect& position, int selected, const std::vector<GUIContent>& contents, int xCount) {
  return SelectionGrid(position, selected, contents, xCount, Skin().button);
}

int GUI::SelectionGrid(const Rect& position, int selected, const std::vector<GUIContent>& contents, int xCount,
                       const GUIStyle& style) {
  // An empty list would otherwise give zero rows and a division by zero in the cell height.
  if (contents.empty()) return selected;
  const int columns = std::max(1, xCount);
  // Rounds up: 5 entries in 2 columns give (5 + 1) / 2 = 3 rows, and entry 3 falls in column 1 of
  // row 1, counted from 0.
  const int rows = (static_cast<int>(contents.size()) + columns - 1) / columns;
  const float w = position.width / static_cast<float>(columns);
  const float h = position.height / static_cast<float>(rows);
  int result = selected;
  for (int i = 0; i < static_cast<int>(contents.size()); ++i) {
    const Rect cell(position.x + w * static_cast<float>(i % columns), position.y + h * static_cast<float>(i / columns), w, h);
    const int id = GUIUtility::GetControlID(FocusType::Native, cell);
    if (IsRepaint()) {
      style.Draw(cell, contents[static_cast<std::size_t>(i)], id, i == selected);
    } else if (DoButtonLogic(cell, id)) {
      // The loop goes on after a hit, so that the remaining cells still take their ids.
      result = i;
      State().changed = true;
    }
  }
  return result;
}

void GUI::DrawTexture(const Rect& position, const Ref<Texture>& image, ScaleMode scaleMode, bool alphaBlend,
                      float imageAspect) {
  if (!IsRepaint()) return;
  if (!image.exists()) {
    Debug::LogError("Trying to draw a texture that is null");
    return;
  }
  const auto& s = State();
  GUIDrawItem item;
  item.kind = GUIDrawKind::Texture;
  item.rect = position;
  // rect stays in group coordinates, while screenRect has the group offset and the matrix applied.
  // clipRect needs no ToAbsolute because visible is already absolute.
  item.screenRect = gui_detail::ToScreen(gui_detail::ToAbsolute(position));
  item.clipRect = gui_detail::ToScreen(gui_detail::CurrentClip().visible);
  item.image = image;
  item.scaleMode = scaleMode;
  item.alphaBlend = alphaBlend;
  item.imageAspect = imageAspect;
  item.color = s.color;
  item.backgroundColor = s.color * s.backgroundColor;
  item.contentColor = s.color * s.contentColor;
  if (!s.enabled) item.color.a *= 0.5f;
  item.matrix = s.matrix;
  item.depth = s.depth;
  item.enabled = s.enabled;
  GUIDrawList::Add(std::move(item));
}

void GUI::DrawTextureWithTexCoords(const Rect& position, const Ref<Texture>& image, const Rect& texCoords,
                                   bool alphaBlend) {
  if (!IsRepaint() || !image.exists()) return;
  const std::size_t before = GUIDrawList::Current().size();
  DrawTexture(position, image, ScaleMode::StretchToFill, alphaBlend, 0.0f);
  // The larger size proves that DrawTexture added an item. Without this test the coordinates could
  // land on an unrelated earlier item, or back() could run on an empty list.
  if (GUIDrawList::Current().size() > before) const_cast<GUIDrawItem&>(GUIDrawList::Current().back()).texCoords = texCoords;
}

// ---- groups ----

void GUI::BeginGroup(const Rect& position) { BeginGroup(position, GUIContent::none(), GUIStyle::none()); }
void GUI::BeginGroup(const Rect& position, const GUIContent& content, const GUIStyle& style) {
  const int id = GUIUtility::GetControlID(FocusType::Passive);
  // The none style is recognised by address, so a copy of it counts as a style of its own. Drawing
  // comes before PushClip because position is in the outer group's coordinates.
  if (IsRepaint() && (&style != &GUIStyle::none() || !(content == GUIContent::none())))
    style.Draw(position, content, id, false);
  // Pushed on every event, not just Repaint, since mouse positions inside the group depend on the
  // offset too.
  PushClip(position);
}
void GUI::EndGroup() { PopClip("EndGroup"); }

Vector2 GUI::BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect) {
  GUIUtility::GetControlID(FocusType::Passive);
  Vector2 scroll = scrollPosition;
  // The scroll range is the amount by which the content exceeds the view: content 500 wide in a
  // view 200 wide allows 0 to 300, and smaller content allows only 0.
  const float maxX = std::max(0.0f, viewRect.width - position.width);
  const float maxY = std::max(0.0f, viewRect.height - position.height);
  Event* e = Ev();
  if (e && InputAllowed() && e->type() == EventType::ScrollWheel && MouseIn(position)) {
    scroll.x += e->delta().x * 20.0f;
    scroll.y += e->delta().y * 20.0f;
    e->Use();
  }
  scroll.x = std::clamp(scroll.x, 0.0f, maxX);
  scroll.y = std::clamp(scroll.y, 0.0f, maxY);
  if (scroll.x != scrollPosition.x || scroll.y != scrollPosition.y) State().changed = true;
  PushClip(position, {scroll.x - viewRect.x, scroll.y - viewRect.y}, true);
  ScrollStack().push_back({position, scroll});
  return scroll;
}

void GUI::EndScrollView() {
  if (!ScrollStack().empty()) ScrollStack().pop_back();
  PopClip("EndScrollView");
}

Rect GUI::Window(int id, const Rect& clientRect, const WindowFunction& func, const GUIContent& title) {
  return Window(id, clientRect, func, title, Skin().window);
}

// Runs func at once, with the window's corner as origin, and returns the rectangle, which
// DragWindow may have moved meanwhile. The caller must store the result, or the window does not
// stay where it was dragged.
Rect GUI::Window(int id, const Rect& clientRect, const WindowFunction& func, const GUIContent& title,
                 const GUIStyle& style) {
  auto& s = State();
  const int controlId = GUIUtility::GetControlID(FocusType::Passive);
  if (IsRepaint()) style.Draw(clientRect, title, controlId, false);
  s.windows.push_back({id, clientRect, false});
  PushClip(clientRect);
  if (func) {
    try {
      func(id);
    } catch (...) {
      // An exception from func must not leave the window's clip and entry on the stacks, or later
      // controls would be placed as if inside it. Both are removed before it travels on.
      PopClip("Window");
      s.windows.pop_back();
      throw;
    }
  }
  PopClip("Window");
  Rect result = s.windows.back().rect;
  s.windows.pop_back();
  return result;
}

void GUI::DragWindow() { DragWindow(Rect(0.0f, 0.0f, 10000.0f, 10000.0f)); }

// Edits the innermost entry of windows, which Window returns once its function ends. Call it after
// the window's other controls: a press they use up no longer starts a drag.
void GUI::DragWindow(const Rect& position) {
  auto& s = State();
  if (s.windows.empty()) {
    Debug::LogError("Dragging is only possible inside a window function");
    return;
  }
  const int id = GUIUtility::GetControlID(FocusType::Passive);
  Event* e = Ev();
  if (!e || !InputAllowed()) return;
  auto& w = s.windows.back();
  switch (e->type()) {
    case EventType::MouseDown:
      if (MouseIn(position)) {
        s.hotControl = id;
        e->Use();
      }
      break;
    case EventType::MouseDrag:
      if (s.hotControl == id) {
        // The delta is in screen pixels; under a scaling matrix the window follows exactly.
        const Vector3 d = s.inverseMatrix.MultiplyVector({e->delta().x, e->delta().y, 0.0f});
        // Under a scale of 2, a mouse move of 10 screen pixels shifts the rectangle by 5 units,
        // which show as 10 pixels.
        w.rect.x += d.x;
        w.rect.y += d.y;
        e->Use();
      }
      break;
    case EventType::MouseUp:
      if (s.hotControl == id) {
        s.hotControl = 0;
        e->Use();
      }
      break;
    default:
      break;
  }
}

// ---- focus ----

void GUI::SetNextControlName(std::string name) { State().nextControlName = std::move(name); }

std::string GUI::GetNameOfFocusedControl() {
  const auto& s = State();
  if (s.keyboardControl == 0) return {};
  // This event's names come first; the earlier set fills in while the focused control has not been
  // reached yet in this event.
  if (auto it = s.controlNames.find(s.keyboardControl); it != s.controlNames.end()) return it->second;
  if (auto it = s.lastControlNames.find(s.keyboardControl); it != s.lastControlNames.end()) return it->second;
  return {};
}

void GUI::FocusControl(std::string name) {
  auto& s = State();
  // A control named so in this event gets focus now, otherwise when it is next met.
  for (const auto& [id, n] : s.controlNames)
    if (n == name) {
      s.keyboardControl = id;
      return;
    }
  for (const auto& [id, n] : s.lastControlNames)
    if (n == name) {
      s.keyboardControl = id;
      return;
    }
  // Reached only when no known control has the name; an empty name then drops the keyboard focus.
  if (name.empty()) s.keyboardControl = 0;
  s.pendingFocusName = std::move(name);
}

void GUI::FocusWindow(int) {}
void GUI::UnfocusWindow() {}

// Leaves hotControl and keyboardControl alone, because a press and its release arrive as separate
// events. Ids start again at 1, which keeps 0 free to mean no control.
void GUI::BeginEvent() {
  BeginBehaviour();
  auto& s = State();
  s.color = s.backgroundColor = s.contentColor = Color::white();
  s.matrix = s.inverseMatrix = Matrix4x4::identity();
  s.enabled = true;
  s.nextControlId = 1;
  s.nextControlName.clear();
  // Replaced only when names were recorded, so an event without named controls does not wipe the
  // earlier set.
  if (!s.controlNames.empty()) s.lastControlNames = std::move(s.controlNames);
  // A moved-from container has unspecified contents, so it is cleared explicitly.
  s.controlNames.clear();
}

// Drops clips, windows and scroll frames left open, so an unbalanced group cannot shift what is
// drawn next. Colours, matrix, enabled and the id counter are not touched here; BeginEvent resets
// those.
void GUI::BeginBehaviour() {
  auto& s = State();
  s.skin = {};
  s.changed = false;
  s.depth = 0;
  s.clips.clear();
  s.windows.clear();
  ScrollStack().clear();
}

void GUI::Reset() {
  State() = gui_detail::GuiState{};
  // The scroll stack is a separate static outside GuiState, so the assignment above does not reach
  // it.
  ScrollStack().clear();
}

}  // namespace engine
