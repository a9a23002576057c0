/*
 * Turns queued input events into the per-frame state that the input getters read. Events wait in a
 * queue sorted by frame; the first synced read in a frame makes Sync call BeginFrame, which clears
 * what belonged to the old frame, applies the due events and steps the smoothed axes. Keys and
 * mouse buttons share sets of integer key codes, and the first touch can drive the mouse as well.
 * InputScript parses a text of timed commands into the same events and feeds them in through
 * Input::QueueAt.
 */
#include "engine/player/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "engine/player/Handheld.h"
#include "engine/player/InputManager.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/runtime/Exceptions.h"

namespace engine {
namespace {

// ---- key names ----

struct KeyName {
  KeyCode key;
  std::string_view enumName;
  // Matched exactly, case included, by KeyCodeFromName, whereas enumName matches in any case.
  std::string_view keyName;
};

// `#e` spells out the enumerator, so K(Tab, "tab") becomes {KeyCode::Tab, "Tab", "tab"}.
#define K(e, n) KeyName{KeyCode::e, #e, n}
constexpr std::array kFixedKeys = {
    K(None, "none"), K(Backspace, "backspace"), K(Tab, "tab"), K(Clear, "clear"), K(Return, "return"),
    K(Pause, "pause"), K(Escape, "escape"), K(Space, "space"), K(Exclaim, "!"), K(DoubleQuote, "\""),
    K(Hash, "#"), K(Dollar, "$"), K(Ampersand, "&"), K(Quote, "'"), K(LeftParen, "("), K(RightParen, ")"),
    K(Asterisk, "*"), K(Plus, "+"), K(Comma, ","), K(Minus, "-"), K(Period, "."), K(Slash, "/"),
    K(Colon, ":"), K(Semicolon, ";"), K(Less, "<"), K(Equals, "="), K(Greater, ">"), K(Question, "?"),
    K(At, "@"), K(LeftBracket, "["), K(Backslash, "\\"), K(RightBracket, "]"), K(Caret, "^"),
    K(Underscore, "_"), K(BackQuote, "`"), K(Delete, "delete"), K(KeypadPeriod, "[.]"),
    K(KeypadDivide, "[/]"), K(KeypadMultiply, "[*]"), K(KeypadMinus, "[-]"), K(KeypadPlus, "[+]"),
    K(KeypadEnter, "enter"), K(KeypadEquals, "equals"), K(UpArrow, "up"), K(DownArrow, "down"),
    K(RightArrow, "right"), K(LeftArrow, "left"), K(Insert, "insert"), K(Home, "home"), K(End, "end"),
    K(PageUp, "page up"), K(PageDown, "page down"), K(Numlock, "numlock"), K(CapsLock, "caps lock"),
    K(ScrollLock, "scroll lock"), K(RightShift, "right shift"), K(LeftShift, "left shift"),
    K(RightControl, "right ctrl"), K(LeftControl, "left ctrl"), K(RightAlt, "right alt"),
    K(LeftAlt, "left alt"), K(RightCommand, "right cmd"), K(LeftCommand, "left cmd"),
    K(LeftWindows, "left super"), K(RightWindows, "right super"), K(AltGr, "alt gr"), K(Help, "help"),
    K(Print, "print"), K(SysReq, "sys req"), K(Break, "break"), K(Menu, "menu"),
};
#undef K

// The cast to unsigned char matters: std::tolower is undefined for negative values other than EOF,
// which a plain char can hold.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Names of the keys in numbered runs (letters, digits, keypad, F keys, mouse buttons).
struct Run {
  // Key i of the run has the code first + i, with i below `count`.
  int first;
  int count;
  const char* enumPrefix;
  const char* keyPrefix;
  const char* keySuffix;
  // When set, the names are single letters counted from 'A' or 'a', and the prefixes and suffix
  // are not used.
  bool letters;
};
// The code ranges do not overlap, so a code belongs to at most one run.
constexpr std::array kRuns = {
    Run{97, 26, "", "", "", true},          Run{48, 10, "Alpha", "", "", false},
    Run{256, 10, "Keypad", "[", "]", false}, Run{282, 15, "F", "f", "", false},
    Run{323, 7, "Mouse", "mouse ", "", false}, Run{330, 20, "JoystickButton", "joystick button ", "", false},
};

std::string RunEnumName(const Run& r, int i) {
  if (r.letters) return std::string(1, static_cast<char>('A' + i));
  // The run that starts at 282 is numbered from 1 and the others from 0: code 282 is "F1", code
  // 256 is "Keypad0".
  return r.enumPrefix + std::to_string(i + (r.first == 282 ? 1 : 0));
}
std::string RunKeyName(const Run& r, int i) {
  if (r.letters) return std::string(1, static_cast<char>('a' + i));
  // Code 283 gives "f2", 256 gives "[0]" and 323 gives "mouse 0".
  return r.keyPrefix + std::to_string(i + (r.first == 282 ? 1 : 0)) + r.keySuffix;
}

// ---- state ----

constexpr int kMouseBase = static_cast<int>(KeyCode::Mouse0);

struct State {
  std::vector<InputEvent> queue;  // stable by frame
  // The last frame BeginFrame has started; -1 before the first. Input for this frame or an earlier
  // one can no longer be queued.
  int syncedFrame = -1;
  // What took effect this frame. Touch, acceleration, orientation, location and device events are
  // not listed; a touch shows up only through the mouse events made from it.
  std::vector<InputEvent> frameEvents;
  Vector2 mouse;
  Vector2 mouseDelta;
  Vector2 scroll;
  // `held` lasts across frames, while `down` and `up` hold just this frame's changes. A key
  // pressed and released within one frame is in both of those but not in `held`.
  std::set<int> held, down, up;
  std::string inputString;
  std::vector<Touch> touches;
  Vector3 acceleration;
  DeviceOrientation orientation = DeviceOrientation::Unknown;
  bool multiTouch = true;
  bool simulateMouse = true;
  bool compensate = false;
  Compass compass;
  Gyroscope gyro;
  std::vector<InputAxis> axes = InputManager::DefaultAxes();
  // Sized from `axes`, so it must stay declared after it: members are initialised in declaration
  // order.
  std::vector<float> axisValues = std::vector<float>(axes.size(), 0.0f);  // smoothed, by table entry
  // Set by ResetInputAxes and cleared by the next BeginFrame; while set, key axes read 0.
  bool axesReset = false;
  // The end of the last tap, for the tap count of the next touch.
  Vector2 lastTapPosition;
  // Negative means that no tap has ended yet.
  float lastTapTime = -1.0f;
  int lastTapCount = 0;
  LocationService location;
};

State& S() {
  static State s;
  return s;
}

// The frame that input queued now belongs to.
int NextFrame() {
  const State& s = S();
  int f = Time::frameCount();
  // The running frame may already have been synced, so its input goes to the following frame.
  if (Player::inFrame()) ++f;
  // Steers clear of a frame already begun: outside a frame, with frame count 7 and frame 7 synced,
  // the result is 8.
  return std::max(f, s.syncedFrame + 1);
}

bool Held(int k) { return S().held.count(k) != 0; }

// Notes real changes only: pressing a held key or releasing a free one leaves all three sets as
// they are.
void Press(int k, bool down) {
  State& s = S();
  if (down) {
    if (s.held.insert(k).second) s.down.insert(k);
  } else if (s.held.erase(k) != 0) {
    s.up.insert(k);
  }
}

void MoveMouse(Vector2 to) {
  State& s = S();
  // Adds up the moves of a frame: from x 10 to 15 and back to 12 gives a delta of 2, not the last
  // step of -3.
  s.mouseDelta = s.mouseDelta + (to - s.mouse);
  s.mouse = to;
}

void Record(const InputEvent& e) { S().frameEvents.push_back(e); }

// Starts a touch for a finger not yet tracked, whatever the event's phase, or updates the tracked
// one; then mirrors the first touch onto the mouse. Several events for one finger in a frame merge
// into one Touch.
void ApplyTouch(const InputEvent& e) {
  State& s = S();
  auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
  if (it == s.touches.end()) {
    // With multi-touch off, a second finger is ignored while another is listed. An ended touch
    // stays listed until the next BeginFrame, so it still blocks a new finger in the same frame.
    if (!s.multiTouch && !s.touches.empty()) return;
    Touch t;
    t.fingerId = e.fingerId;
    t.position = t.rawPosition = e.position;
    t.phase = e.phase;
    constexpr float kTapSeconds = 0.5f;
    constexpr float kTapPixels = 40.0f;
    // Unscaled, so the tap window does not stretch or shrink with the time scale.
    const float now = Time::unscaledTime();
    // After a tap that ended at 1.0 s, a touch 10 pixels away at 1.3 s is a repeat and counts one
    // higher; at 1.6 s it is past the half second and starts again at 1.
    const bool repeat = s.lastTapTime >= 0.0f && now - s.lastTapTime <= kTapSeconds &&
                        Vector2::Distance(s.lastTapPosition, e.position) <= kTapPixels;
    // A positive count in the event overrides the computed one.
    t.tapCount = e.tapCount > 0 ? e.tapCount : (repeat ? s.lastTapCount + 1 : 1);
    s.touches.push_back(t);
    // push_back may have moved the storage, so the iterator is taken anew.
    it = s.touches.end() - 1;
  } else {
    // Accumulates over the frame's events; BeginFrame sets it back to zero.
    it->deltaPosition = it->deltaPosition + (e.position - it->position);
    it->position = e.position;
    // A touch that began this frame reports Began until the next frame.
    if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
      it->phase = e.phase;
  }
  it->deltaTime = Time::deltaTime();
  // A cancelled touch is not a tap and leaves the record for the next touch unchanged.
  if (e.phase == TouchPhase::Ended) {
    s.lastTapPosition = e.position;
    s.lastTapTime = Time::unscaledTime();
    s.lastTapCount = it->tapCount;
  }
  // Only the touch at the front of the list drives the mouse. When it has ended, the next
  // BeginFrame removes it, and the touch behind it moves the mouse from then on.
  if (s.simulateMouse && it == s.touches.begin()) {
    InputEvent move;
    move.kind = InputEvent::Kind::MouseMove;
    move.frame = e.frame;
    move.position = e.position;
    // No move is recorded for an unchanged position, so a press in place yields only the button
    // event.
    if (s.mouse.x != e.position.x || s.mouse.y != e.position.y) {
      MoveMouse(e.position);
      Record(move);
    }
    if (e.phase == TouchPhase::Began || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
      const bool pressed = e.phase == TouchPhase::Began;
      // The button may already be in the wanted state through a real mouse event; then nothing is
      // pressed or recorded.
      if (pressed != Held(kMouseBase)) {
        Press(kMouseBase, pressed);
        InputEvent b;
        b.kind = InputEvent::Kind::MouseButton;
        b.frame = e.frame;
        b.button = 0;
        b.down = pressed;
        Record(b);
      }
    }
  }
}

// Carries out one due event on the state. Button and key events that would change nothing are
// dropped before Record, so frameEvents shows them as changes only.
void Apply(const InputEvent& e) {
  State& s = S();
  switch (e.kind) {
    case InputEvent::Kind::MouseMove:
      MoveMouse(e.position);
      Record(e);
      break;
    case InputEvent::Kind::MouseButton:
      if (e.button < 0 || e.button > 6 || Held(kMouseBase + e.button) == e.down) break;
      Press(kMouseBase + e.button, e.down);
      Record(e);
      break;
    case InputEvent::Kind::Key:
      if (e.key == KeyCode::None || Held(static_cast<int>(e.key)) == e.down) break;
      Press(static_cast<int>(e.key), e.down);
      if (e.down) {
        const int k = static_cast<int>(e.key);
        // Codes 32 to 126 are taken as characters as they stand, and Shift changes letters only:
        // code 97 with Shift gives 'A', but code 49 with Shift still gives '1'. Caps Lock has no
        // effect here.
        if (k >= 32 && k < 127) {
          char c = static_cast<char>(k);
          if (k >= 97 && k <= 122 && (Held(static_cast<int>(KeyCode::LeftShift)) || Held(static_cast<int>(KeyCode::RightShift))))
            c = static_cast<char>(std::toupper(c));
          s.inputString += c;
        } else if (e.key == KeyCode::Backspace) {
          s.inputString += '\b';
        } else if (e.key == KeyCode::Return || e.key == KeyCode::KeypadEnter) {
          s.inputString += '\n';
        }
      }
      Record(e);
      break;
    case InputEvent::Kind::Touch:
      ApplyTouch(e);
      break;
    case InputEvent::Kind::Scroll:
      // Several scroll events in one frame add up.
      s.scroll = s.scroll + e.delta;
      Record(e);
      break;
    case InputEvent::Kind::Acceleration:
      // Stays until the next such event, since BeginFrame does not clear it; the orientation below
      // works the same way.
      s.acceleration = e.vector;
      break;
    case InputEvent::Kind::Text:
      s.inputString += e.text;
      Record(e);
      break;
    case InputEvent::Kind::Orientation:
      s.orientation = e.orientation;
      break;
    case InputEvent::Kind::LocationSetup:
      s.location.Configure(e.enabledByUser, e.startFrames, e.status);
      break;
    case InputEvent::Kind::LocationFix: {
      LocationInfo fix = e.location;
      // Stamped when the fix is applied, replacing any timestamp the queued event carried.
      fix.timestamp = Time::realtimeAsDouble();
      s.location.SetLastData(fix);
      break;
    }
    case InputEvent::Kind::LocationStatus:
      s.location.ForceStatus(e.status);
      break;
    case InputEvent::Kind::DeviceGeneration:
      // Kept outside State, which is why Input::Reset resets the device separately.
      iOS::Device::setGeneration(e.generation);
      break;
  }
}

float MoveTowards(float value, float target, float step) {
  // Landing on the target within one step prevents overshoot: from 0.9 towards 1 with step 0.3
  // gives 1, not 1.2.
  if (std::fabs(target - value) <= step) return target;
  return value + (target > value ? step : -step);
}

// None in the axis table marks an unbound button, so it never counts as held.
bool HeldKey(KeyCode k) { return k != KeyCode::None && Held(static_cast<int>(k)); }

// -1, 0 or 1 from the axis' held buttons (before inversion).
float RawKeys(const InputAxis& a) {
  // Opposite directions held together cancel to 0, and a button held along with its alternative
  // still counts once.
  float v = 0.0f;
  if (HeldKey(a.positiveButton) || HeldKey(a.altPositiveButton)) v += 1.0f;
  if (HeldKey(a.negativeButton) || HeldKey(a.altNegativeButton)) v -= 1.0f;
  return v;
}

// Moves the value towards the held direction at `sensitivity` units per second and back to 0 at
// `gravity` units per second. With sensitivity 3 and dt 0.1, a fresh press takes it from 0 to 0.3.
void SmoothAxis(const InputAxis& a, float& value, float dt) {
  const float target = RawKeys(a);
  if (target != 0.0f) {
    // A negative product means opposite signs: at -0.6 with target 1, the value starts again from
    // 0 instead of first climbing back to it.
    if (a.snap && value * target < 0.0f) value = 0.0f;  // snap on reversal
    value = MoveTowards(value, target, a.sensitivity * dt);
  } else {
    value = MoveTowards(value, 0.0f, a.gravity * dt);
  }
}

// The axis' value this frame, smoothed or raw, with its sign as the table says.
float AxisValue(std::size_t index, bool raw) {
  const State& s = S();
  const InputAxis& a = s.axes[index];
  float v = 0.0f;
  switch (a.type) {
    case InputAxisType::KeyOrMouseButton:
      // Needed for raw reads as well, which would otherwise still see the held keys after
      // ResetInputAxes.
      if (s.axesReset) return 0.0f;
      v = raw ? RawKeys(a) : s.axisValues[index];
      // The dead zone applies to the smoothed value only; a raw key value is -1, 0 or 1.
      if (!raw && std::fabs(v) < a.deadZone) v = 0.0f;
      break;
    case InputAxisType::MouseMovement:
      // Axis 0 is horizontal movement, 1 vertical, and any other number the vertical scroll.
      // Sensitivity scales both raw and smoothed reads, and frame time plays no part.
      v = (a.axis == 0 ? s.mouseDelta.x : a.axis == 1 ? s.mouseDelta.y : s.scroll.y) * a.sensitivity;
      break;
    case InputAxisType::JoystickAxis:
      // No joystick position is kept in the state, so such an axis reads 0.
      break;
  }
  return a.invert ? -v : v;
}

// Starts frame `frame`: per-frame input cleared, touches moved on, queued input applied.
void BeginFrame(int frame) {
  State& s = S();
  // From here on, QueueAt moves new events to a later frame.
  s.syncedFrame = frame;
  s.frameEvents.clear();
  s.down.clear();
  s.up.clear();
  s.inputString.clear();
  s.mouseDelta = {};
  s.scroll = {};
  s.axesReset = false;
  // An ended touch stays readable for the whole frame in which it ended and is dropped only now.
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : s.touches) {
    // A finger without a new event counts as stationary; the events applied below overwrite this.
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Stable, so events of one frame keep the order in which they were queued.
  auto end = std::stable_partition(s.queue.begin(), s.queue.end(), [frame](const InputEvent& e) { return e.frame <= frame; });
  // Due events are moved out of the queue before the first one is applied.
  std::vector<InputEvent> due(std::make_move_iterator(s.queue.begin()), std::make_move_iterator(end));
  s.queue.erase(s.queue.begin(), end);
  for (const InputEvent& e : due) Apply(e);
  // Smoothing comes after the events, so a key pressed this frame already moves its axis. Unscaled
  // time keeps axes responding when the time scale is 0.
  const float dt = Time::unscaledDeltaTime();
  for (std::size_t i = 0; i < s.axes.size(); ++i)
    if (s.axes[i].type == InputAxisType::KeyOrMouseButton) SmoothAxis(s.axes[i], s.axisValues[i], dt);
}

// Whether any button of any table entry of that name is in the set; throws for a name
// the table lacks.
bool AnyButtonIn(const std::set<int>& set, std::string_view name) {
  bool found = false;
  for (const InputAxis& a : S().axes) {
    if (a.name != name) continue;
    // An entry with no button bound still counts as set up: the result is then false, not an
    // exception.
    found = true;
    for (KeyCode k : {a.positiveButton, a.negativeButton, a.altPositiveButton, a.altNegativeButton})
      if (k != KeyCode::None && set.count(static_cast<int>(k)) != 0) return true;
  }
  if (!found) throw rt::ArgumentException("Input Button " + std::string(name) + " is not setup.");
  return false;
}

KeyCode KeyByName(std::string_view name) {
  if (auto k = KeyCodeFromName(name)) return *k;
  throw rt::ArgumentException("Input Key named: " + std::string(name) + " is unknown");
}

// The value of largest magnitude among the table entries of that name (the first on a
// tie); throws for a name the table lacks.
float ReadAxis(std::string_view name, bool raw) {
  const State& s = S();
  bool found = false;
  float best = 0.0f;
  for (std::size_t i = 0; i < s.axes.size(); ++i) {
    if (s.axes[i].name != name) continue;
    const float v = AxisValue(i, raw);
    // Entries of 0.2 and -0.7 under one name give -0.7. The first match is taken even when it is
    // 0.
    if (!found || std::fabs(v) > std::fabs(best)) best = v;
    found = true;
  }
  if (!found) throw rt::ArgumentException("Input Axis " + std::string(name) + " is not setup.");
  return best;
}

}  // namespace

// ---- key names ----

std::string_view KeyCodeName(KeyCode key) {
  for (const auto& k : kFixedKeys)
    if (k.key == key) return k.enumName;
  // Built on first use and kept for the life of the program, because the returned views point into
  // these strings.
  static const std::vector<std::pair<int, std::string>> runNames = [] {
    std::vector<std::pair<int, std::string>> v;
    for (const auto& r : kRuns)
      for (int i = 0; i < r.count; ++i) v.emplace_back(r.first + i, RunEnumName(r, i));
    return v;
  }();
  for (const auto& [value, name] : runNames)
    if (value == static_cast<int>(key)) return name;
  // A code in neither table gives an empty name.
  return {};
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const std::string lower = Lower(name);
  // "space" and "SPACE" both find Space. "page up" and "PageUp" find PageUp, but "Page Up" does
  // not: it is neither the exact key name nor the enumerator's name in another case.
  for (const auto& k : kFixedKeys)
    if (k.keyName == name || Lower(k.enumName) == lower) return k.key;
  // Here "5" finds the Alpha run and "[5]" the Keypad run.
  for (const auto& r : kRuns)
    for (int i = 0; i < r.count; ++i)
      if (RunKeyName(r, i) == name || Lower(RunEnumName(r, i)) == lower) return static_cast<KeyCode>(r.first + i);
  // The engine's alternative names.
  if (lower == "rightapple") return KeyCode::RightCommand;
  if (lower == "leftapple") return KeyCode::LeftCommand;
  return std::nullopt;
}

// ---- queue ----

void Input::Queue(InputEvent event) { QueueAt(NextFrame(), std::move(event)); }

void Input::QueueAt(int frame, InputEvent event) {
  State& s = S();
  // A frame that is past or running is moved up to the first one still open: with frame 12
  // running, an event for frame 5 goes to 13.
  event.frame = std::max(frame, std::max(s.syncedFrame + 1, Player::inFrame() ? Time::frameCount() + 1 : 0));
  // upper_bound places the event behind those already queued for its frame. The queue thus stays
  // sorted, which Sync relies on when it looks only at the front.
  auto pos = std::upper_bound(s.queue.begin(), s.queue.end(), event.frame,
                              [](int f, const InputEvent& e) { return f < e.frame; });
  s.queue.insert(pos, std::move(event));
}

void Input::QueueMouseMove(float x, float y) {
  InputEvent e;
  e.kind = InputEvent::Kind::MouseMove;
  e.position = {x, y};
  Queue(std::move(e));
}

void Input::QueueMouseButton(int button, bool down) {
  InputEvent e;
  e.kind = InputEvent::Kind::MouseButton;
  e.button = button;
  e.down = down;
  Queue(std::move(e));
}

void Input::QueueKey(KeyCode key, bool down) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = key;
  e.down = down;
  // Mouse buttons by key code are mouse input.
  const int k = static_cast<int>(key);
  // Code kMouseBase + 2 becomes button 2, so frameEvents reports it as a mouse event however it
  // was queued.
  if (k >= kMouseBase && k < kMouseBase + 7) {
    e.kind = InputEvent::Kind::MouseButton;
    e.button = k - kMouseBase;
  }
  Queue(std::move(e));
}

bool Input::QueueKey(std::string_view name, bool down) {
  auto key = KeyCodeFromName(name);
  if (!key) return false;
  QueueKey(*key, down);
  return true;
}

void Input::QueueTouch(int fingerId, TouchPhase phase, Vector2 position) {
  InputEvent e;
  e.kind = InputEvent::Kind::Touch;
  e.fingerId = fingerId;
  e.phase = phase;
  e.position = position;
  Queue(std::move(e));
}

void Input::QueueScroll(Vector2 delta) {
  InputEvent e;
  e.kind = InputEvent::Kind::Scroll;
  e.delta = delta;
  Queue(std::move(e));
}

void Input::QueueAcceleration(Vector3 value) {
  InputEvent e;
  e.kind = InputEvent::Kind::Acceleration;
  e.vector = value;
  Queue(std::move(e));
}

void Input::QueueText(std::string text) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = std::move(text);
  Queue(std::move(e));
}

void Input::QueueOrientation(DeviceOrientation value) {
  InputEvent e;
  e.kind = InputEvent::Kind::Orientation;
  e.orientation = value;
  Queue(std::move(e));
}

// Counts events not yet applied. It does not sync, so events due in the running frame may still be
// included.
std::size_t Input::pendingCount() { return S().queue.size(); }

// Brings the state up to the running frame, doing the work once per frame. Outside a frame it does
// nothing, and reads see the state last synced.
void Input::Sync() {
  if (!Player::inFrame()) return;
  State& s = S();
  const int frame = Time::frameCount();
  if (frame <= s.syncedFrame) return;
  // Frames nobody read that had input are caught up in order.
  while (!s.queue.empty() && s.queue.front().frame < frame) BeginFrame(s.queue.front().frame);
  // Runs even with nothing queued, so that old `down` and `up` entries are cleared. If frame 3 was
  // synced last and a key was pressed for frame 4, a first read in frame 6 finds it held but not
  // newly down.
  BeginFrame(frame);
}

const std::vector<InputEvent>& Input::frameEvents() {
  Sync();
  // The list is rebuilt when a later frame is synced; copy it to keep it longer.
  return S().frameEvents;
}

// ---- reads ----

Vector3 Input::mousePosition() {
  Sync();
  return {S().mouse.x, S().mouse.y, 0.0f};
}

Vector2 Input::mouseScrollDelta() {
  Sync();
  return S().scroll;
}

bool Input::GetMouseButton(int button) {
  Sync();
  return Held(kMouseBase + button);
}
bool Input::GetMouseButtonDown(int button) {
  Sync();
  return S().down.count(kMouseBase + button) != 0;
}
bool Input::GetMouseButtonUp(int button) {
  Sync();
  return S().up.count(kMouseBase + button) != 0;
}

bool Input::GetKey(KeyCode key) {
  Sync();
  return Held(static_cast<int>(key));
}
bool Input::GetKeyDown(KeyCode key) {
  Sync();
  return S().down.count(static_cast<int>(key)) != 0;
}
bool Input::GetKeyUp(KeyCode key) {
  Sync();
  return S().up.count(static_cast<int>(key)) != 0;
}
bool Input::GetKey(std::string_view name) { return GetKey(KeyByName(name)); }
bool Input::GetKeyDown(std::string_view name) { return GetKeyDown(KeyByName(name)); }
bool Input::GetKeyUp(std::string_view name) { return GetKeyUp(KeyByName(name)); }

// Mouse buttons count too, because they share `held` with the keys.
bool Input::anyKey() {
  Sync();
  return !S().held.empty();
}
bool Input::anyKeyDown() {
  Sync();
  return !S().down.empty();
}

std::string Input::inputString() {
  Sync();
  return S().inputString;
}

float Input::GetAxisRaw(std::string_view axisName) {
  Sync();
  return ReadAxis(axisName, true);
}

float Input::GetAxis(std::string_view axisName) {
  Sync();
  return ReadAxis(axisName, false);
}

// Looks in the axis table alone, so no Sync is needed. The first matching entry with a main
// positive key wins; alternative buttons are not considered.
std::optional<KeyCode> Input::ButtonKey(std::string_view buttonName) {
  for (const InputAxis& a : S().axes)
    if (a.name == buttonName && a.type == InputAxisType::KeyOrMouseButton && a.positiveButton != KeyCode::None)
      return a.positiveButton;
  return std::nullopt;
}

// Takes the first key axis of that name with both main keys bound. On false, the output arguments
// are left unchanged.
bool Input::AxisKeys(std::string_view axisName, KeyCode& negative, KeyCode& positive) {
  for (const InputAxis& a : S().axes) {
    if (a.name != axisName || a.type != InputAxisType::KeyOrMouseButton || a.negativeButton == KeyCode::None ||
        a.positiveButton == KeyCode::None)
      continue;
    negative = a.negativeButton;
    positive = a.positiveButton;
    return true;
  }
  return false;
}

bool Input::GetButton(std::string_view buttonName) {
  Sync();
  return AnyButtonIn(S().held, buttonName);
}
bool Input::GetButtonDown(std::string_view buttonName) {
  Sync();
  return AnyButtonIn(S().down, buttonName);
}
bool Input::GetButtonUp(std::string_view buttonName) {
  Sync();
  return AnyButtonIn(S().up, buttonName);
}

void Input::ResetInputAxes() {
  // Must come first: a later sync in the same frame would clear axesReset and smooth the axes
  // again. Held keys stay held, so their axes build up from 0 in the next frame.
  Sync();
  State& s = S();
  std::fill(s.axisValues.begin(), s.axisValues.end(), 0.0f);
  s.axesReset = true;
}

// Views the live table, so setAxes or Input::Reset invalidates the span.
std::span<const InputAxis> InputManager::axes() { return S().axes; }

void InputManager::setAxes(std::vector<InputAxis> axes) {
  State& s = S();
  s.axes = std::move(axes);
  // AxisValue uses one index for both vectors, so their sizes must match; smoothing starts again
  // from 0.
  s.axisValues.assign(s.axes.size(), 0.0f);
}

// Gives the first entry of that name. The pointer is good only until setAxes or Input::Reset
// replaces the table.
const InputAxis* InputManager::Find(std::string_view name) {
  for (const InputAxis& a : S().axes)
    if (a.name == name) return &a;
  return nullptr;
}

int Input::touchCount() {
  Sync();
  return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
  Sync();
  const auto& t = S().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) throw rt::ArgumentException("Index out of bounds.");
  return t[static_cast<std::size_t>(index)];
}

std::vector<Touch> Input::touches() {
  Sync();
  return S().touches;
}

bool Input::multiTouchEnabled() { return S().multiTouch; }
// Takes effect when the next touch event is applied; fingers already tracked stay.
void Input::setMultiTouchEnabled(bool value) { S().multiTouch = value; }
bool Input::simulateMouseWithTouches() { return S().simulateMouse; }
void Input::setSimulateMouseWithTouches(bool value) { S().simulateMouse = value; }
Vector3 Input::acceleration() {
  Sync();
  return S().acceleration;
}
DeviceOrientation Input::deviceOrientation() {
  Sync();
  return S().orientation;
}
Compass& Input::compass() { return S().compass; }
Gyroscope& Input::gyro() { return S().gyro; }
LocationService& Input::location() { return S().location; }
bool Input::compensateSensors() { return S().compensate; }
void Input::setCompensateSensors(bool value) { S().compensate = value; }

// Also drops queued events, custom axes and the synced frame number. Handheld and the device keep
// their own statics, which replacing State does not reach.
void Input::Reset() {
  S() = State{};
  Handheld::Reset();
  iOS::Device::Reset();
}

// ---- input script ----

namespace {

// The words are views into `line`, so its text must outlive them.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    const std::size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // Trailing white space ends the scan without a word, and no empty entry is added.
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

bool ParseInt(std::string_view s, int& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole word must be used up, so "12x" is refused; so is "+5", because from_chars takes no
  // plus sign.
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseFloat(std::string_view s, float& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars also accepts "inf" and "nan", which the last test keeps out.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// The rest of the line after the first `skip` words.
std::string_view Rest(std::string_view line, std::size_t skip) {
  // For the line "5 text Hello  there " and a skip of 2 the result is "Hello  there": inner
  // spacing is kept, the ends are trimmed.
  std::size_t i = 0;
  for (std::size_t w = 0; w < skip; ++w) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  }
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  std::size_t end = line.size();
  while (end > i && std::isspace(static_cast<unsigned char>(line[end - 1]))) --end;
  return line.substr(i, end - i);
}

std::optional<TouchPhase> PhaseByName(std::string_view s) {
  const std::string l = Lower(s);
  if (l == "began") return TouchPhase::Began;
  if (l == "moved") return TouchPhase::Moved;
  if (l == "stationary") return TouchPhase::Stationary;
  if (l == "ended") return TouchPhase::Ended;
  if (l == "canceled" || l == "cancelled") return TouchPhase::Canceled;
  return std::nullopt;
}

std::optional<DeviceOrientation> OrientationByName(std::string_view s) {
  static constexpr std::array<std::pair<std::string_view, DeviceOrientation>, 7> names = {{
      {"unknown", DeviceOrientation::Unknown}, {"portrait", DeviceOrientation::Portrait},
      {"portraitupsidedown", DeviceOrientation::PortraitUpsideDown}, {"landscapeleft", DeviceOrientation::LandscapeLeft},
      {"landscaperight", DeviceOrientation::LandscapeRight}, {"faceup", DeviceOrientation::FaceUp},
      {"facedown", DeviceOrientation::FaceDown},
  }};
  const std::string l = Lower(s);
  for (const auto& [n, v] : names)
    if (n == l) return v;
  return std::nullopt;
}

}  // namespace

// Reads one command per line as frame number, command word and arguments. Blank lines and lines
// starting with '#' are skipped but still counted. The first bad line ends the parse: nothing is
// returned, and `error`, when given, names the line.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
  InputScript script;
  int lineNo = 0;
  std::size_t pos = 0;
  // The `<=` gives the text after the last newline its own turn, even when empty; `pos` then
  // becomes size + 1 and the loop ends.
  while (pos <= text.size()) {
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto words = Split(line);
    if (words.empty() || words[0].front() == '#') continue;
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
      if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
      return std::nullopt;
    };
    int frame = 0;
    if (!ParseInt(words[0], frame) || frame < 0) return fail("bad frame number '" + std::string(words[0]) + "'");
    if (words.size() < 2) return fail("missing command");
    const std::string cmd = Lower(words[1]);
    const std::size_t argc = words.size() - 2;
    // Does no range check, so each command tests argc before it reads an argument.
    auto arg = [&](std::size_t i) { return words[i + 2]; };
    auto floats = [&](std::size_t n, float* out) {
      for (std::size_t i = 0; i < n; ++i)
        if (!ParseFloat(arg(i), out[i])) return false;
      return true;
    };
    InputEvent e;
    e.frame = frame;
    if (cmd == "mouse") {
      float v[2];
      if (argc != 2 || !floats(2, v)) return fail("mouse needs X Y");
      e.kind = InputEvent::Kind::MouseMove;
      e.position = {v[0], v[1]};
      script.events.push_back(e);
    } else if (cmd == "down" || cmd == "up") {
      e.kind = InputEvent::Kind::MouseButton;
      e.down = cmd == "down";
      if (argc > 1 || (argc == 1 && (!ParseInt(arg(0), e.button) || e.button < 0 || e.button > 6)))
        return fail(cmd + " takes an optional button 0 to 6");
      script.events.push_back(e);
    } else if (cmd == "click") {
      float v[2];
      int button = 0;
      if ((argc != 2 && argc != 3) || !floats(2, v) ||
          (argc == 3 && (!ParseInt(arg(2), button) || button < 0 || button > 6)))
        return fail("click needs X Y [button]");
      // A click becomes three events: "10 click 5 6" moves and presses in frame 10 and releases in
      // frame 11, so the button reads as held for one frame.
      e.kind = InputEvent::Kind::MouseMove;
      e.position = {v[0], v[1]};
      script.events.push_back(e);
      e.kind = InputEvent::Kind::MouseButton;
      e.button = button;
      e.down = true;
      script.events.push_back(e);
      e.down = false;
      e.frame = frame + 1;
      script.events.push_back(e);
    } else if (cmd == "keydown" || cmd == "keyup") {
      // Key names such as "page up" contain spaces, so the rest of the line is taken instead of
      // one word.
      const auto name = Rest(line, 2);
      if (name.empty()) return fail(cmd + " needs a key name");
      const auto key = KeyCodeFromName(name);
      // "none" is a known name, but Apply would ignore its event, so it is refused here.
      if (!key || *key == KeyCode::None) return fail("unknown key '" + std::string(name) + "'");
      e.kind = InputEvent::Kind::Key;
      e.key = *key;
      e.down = cmd == "keydown";
      const int k = static_cast<int>(*key);
      // The same mapping as in Input::QueueKey, repeated because script events go straight to
      // QueueAt.
      if (k >= kMouseBase && k < kMouseBase + 7) {
        e.kind = InputEvent::Kind::MouseButton;
        e.button = k - kMouseBase;
      }
      script.events.push_back(e);
    } else if (cmd == "touch") {
      float v[2];
      if (argc != 4 || !ParseInt(arg(0), e.fingerId)) return fail("touch needs ID PHASE X Y");
      const auto phase = PhaseByName(arg(1));
      if (!phase) return fail("unknown touch phase '" + std::string(arg(1)) + "'");
      if (!ParseFloat(arg(2), v[0]) || !ParseFloat(arg(3), v[1])) return fail("touch needs ID PHASE X Y");
      e.kind = InputEvent::Kind::Touch;
      e.phase = *phase;
      e.position = {v[0], v[1]};
      script.events.push_back(e);
    } else if (cmd == "scroll") {
      float v[2] = {0.0f, 0.0f};
      if ((argc != 1 && argc != 2) || !floats(argc, v)) return fail("scroll needs DY [DX]");
      e.kind = InputEvent::Kind::Scroll;
      // The script gives the vertical amount first: "3 scroll -1 2" yields a delta of (2, -1).
      e.delta = {argc == 2 ? v[1] : 0.0f, v[0]};
      script.events.push_back(e);
    } else if (cmd == "accel") {
      float v[3];
      if (argc != 3 || !floats(3, v)) return fail("accel needs X Y Z");
      e.kind = InputEvent::Kind::Acceleration;
      e.vector = {v[0], v[1], v[2]};
      script.events.push_back(e);
    } else if (cmd == "text") {
      e.kind = InputEvent::Kind::Text;
      e.text = std::string(Rest(line, 2));
      if (e.text.empty()) return fail("text needs characters");
      script.events.push_back(e);
    } else if (cmd == "orientation") {
      const auto o = argc == 1 ? OrientationByName(arg(0)) : std::nullopt;
      if (!o) return fail("orientation needs one of Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, "
                          "FaceUp, FaceDown, Unknown");
      e.kind = InputEvent::Kind::Orientation;
      e.orientation = *o;
      script.events.push_back(e);
    } else {
      return fail("unknown command '" + std::string(words[1]) + "'");
    }
  }
  // Lines may come in any frame order, and a click adds a release one frame later. Being stable,
  // the sort keeps events of one frame in the order written.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open input script " + path;
    return std::nullopt;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  auto script = Parse(text, &why);
  // The message reads as path, line number and reason; `why` is local because `error` may be null.
  if (!script && error) *error = path + ": " + why;
  return script;
}

void InputScript::QueueAll() const {
  // Each event is copied, so the script can be queued again; QueueAt moves events for frames
  // already begun to the next open one.
  for (const InputEvent& e : events) Input::QueueAt(e.frame, e);
}

}  // namespace engine
