#pragma once
// engine::Input: keyboard, mouse, touch and device input, fed from a queue.
//
// Tests and the runner queue input (Queue* functions); each frame takes the queued
// input due for it when the frame first asks (any Input read, or the GUI pass), so that
// GetKeyDown / GetMouseButtonDown / ...Up hold for exactly the frame the input arrived
// in. Input queued between frames belongs to the next frame to run; input queued inside
// a frame belongs to the frame after it; QueueAt names the frame (Time.frameCount of the
// frame that should see it). Frames nobody read are caught up in order on the next read.
//
// Axes and buttons (GetAxis, GetAxisRaw, GetButton...) come from the input manager's
// table (InputManager.h: Horizontal, Vertical, Fire1-3, Jump, Mouse X/Y, Mouse
// ScrollWheel, Submit, Cancel by default). An unknown axis or button name throws
// ArgumentException.
//
// Touches: a touch reports Began in the frame it starts, Moved in a frame it moved in,
// Stationary in the frames between, and Ended or Canceled in its last frame; it is gone
// the frame after. Its tap count grows by one when it begins within 0.5 s and 40 pixels
// of the end of the previous tap (else 1), unless the queued touch names its count.
// With simulateMouseWithTouches (the default) the first touch also moves the mouse and
// presses and releases mouse button 0.
//
// Device: acceleration and orientation as queued; the location service (Input.location,
// LocationService.h) and the iOS device generation (iOSDevice.h) follow queued settings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/player/LocationService.h"
#include "engine/player/iOSDevice.h"

namespace engine {

// The engine's key codes and values.
enum class KeyCode : int {
  None = 0, Backspace = 8, Tab = 9, Clear = 12, Return = 13, Pause = 19, Escape = 27, Space = 32,
  Exclaim = 33, DoubleQuote = 34, Hash = 35, Dollar = 36, Ampersand = 38, Quote = 39, LeftParen = 40,
  RightParen = 41, Asterisk = 42, Plus = 43, Comma = 44, Minus = 45, Period = 46, Slash = 47,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Colon = 58, Semicolon = 59, Less = 60, Equals = 61, Greater = 62, Question = 63, At = 64,
  LeftBracket = 91, Backslash = 92, RightBracket = 93, Caret = 94, Underscore = 95, BackQuote = 96,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod = 266, KeypadDivide = 267, KeypadMultiply = 268, KeypadMinus = 269, KeypadPlus = 270,
  KeypadEnter = 271, KeypadEquals = 272,
  UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276, Insert = 277, Home = 278, End = 279,
  PageUp = 280, PageDown = 281,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
  Numlock = 300, CapsLock = 301, ScrollLock = 302, RightShift = 303, LeftShift = 304, RightControl = 305,
  LeftControl = 306, RightAlt = 307, LeftAlt = 308, RightCommand = 309, RightApple = 309, LeftCommand = 310,
  LeftApple = 310, LeftWindows = 311, RightWindows = 312, AltGr = 313, Help = 315, Print = 316, SysReq = 317,
  Break = 318, Menu = 319,
  Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
  JoystickButton0 = 330,
};

// The key's enumeration name ("Space", "LeftShift"); empty for values without one.
std::string_view KeyCodeName(KeyCode key);
// By enumeration name ("LeftShift", case-insensitive) or by the engine's key name
// ("left shift", "a", "1", "[1]", "up", "return", "f1", "mouse 0").
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
enum class TouchType : int { Direct = 0, Indirect = 1, Stylus = 2 };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 rawPosition;
  Vector2 deltaPosition;
  float deltaTime = 0.0f;
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
  TouchType type = TouchType::Direct;
  float pressure = 1.0f;
  float maximumPossiblePressure = 1.0f;
  float radius = 0.0f;
  float radiusVariance = 0.0f;
  float altitudeAngle = 0.0f;
  float azimuthAngle = 0.0f;
};

enum class DeviceOrientation : int {
  Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, FaceUp = 5, FaceDown = 6,
};

// Compass and gyroscope: values as queued (no sensors in the stand-in).
struct Compass {
  bool enabled = false;
  float magneticHeading = 0.0f;
  float trueHeading = 0.0f;
  float headingAccuracy = 0.0f;
  Vector3 rawVector;
  double timestamp = 0.0;
};

struct Gyroscope {
  bool enabled = false;
  Quaternion attitude = Quaternion::identity();
  Vector3 rotationRate;
  Vector3 rotationRateUnbiased;
  Vector3 gravity{0.0f, -1.0f, 0.0f};
  Vector3 userAcceleration;
  float updateInterval = 0.0f;
};

// One piece of queued input.
struct InputEvent {
  enum class Kind : int {
    MouseMove, MouseButton, Key, Touch, Scroll, Acceleration, Text, Orientation,
    LocationSetup, LocationFix, LocationStatus, DeviceGeneration,
  };
  Kind kind = Kind::MouseMove;
  // The frame (Time.frameCount) it belongs to; -1 until queued.
  int frame = -1;
  Vector2 position;     // MouseMove, Touch: pixels, y up
  Vector2 delta;        // Scroll
  Vector3 vector;       // Acceleration
  int button = 0;       // MouseButton
  bool down = false;    // MouseButton, Key
  KeyCode key = KeyCode::None;
  int fingerId = 0;     // Touch
  TouchPhase phase = TouchPhase::Began;
  std::string text;     // Text: typed characters (UTF-8)
  DeviceOrientation orientation = DeviceOrientation::Unknown;
  int tapCount = 0;     // Touch: 0 counts taps as the device does
  // LocationSetup: the user's permission, frames to settle, outcome; LocationStatus: status
  bool enabledByUser = true;
  int startFrames = 1;
  LocationServiceStatus status = LocationServiceStatus::Running;
  LocationInfo location;  // LocationFix (timestamp set when applied)
  iOS::DeviceGeneration generation = iOS::DeviceGeneration::Unknown;
};

class Input {
 public:
  // ---- the queue ----
  static void Queue(InputEvent event);
  static void QueueAt(int frame, InputEvent event);
  static void QueueMouseMove(float x, float y);
  static void QueueMouseButton(int button, bool down);
  static void QueueMouseDown(int button = 0) { QueueMouseButton(button, true); }
  static void QueueMouseUp(int button = 0) { QueueMouseButton(button, false); }
  static void QueueKey(KeyCode key, bool down);
  static void QueueKeyDown(KeyCode key) { QueueKey(key, true); }
  static void QueueKeyUp(KeyCode key) { QueueKey(key, false); }
  // False (nothing queued) for an unknown key name.
  static bool QueueKey(std::string_view name, bool down);
  static void QueueTouch(int fingerId, TouchPhase phase, Vector2 position);
  static void QueueScroll(Vector2 delta);
  static void QueueAcceleration(Vector3 value);
  static void QueueText(std::string text);
  static void QueueOrientation(DeviceOrientation value);
  static std::size_t pendingCount();

  // ---- mouse ----
  static Vector3 mousePosition();
  static Vector2 mouseScrollDelta();
  static bool mousePresent() { return true; }
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  // ---- keys ----
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // By key name; an unknown name throws ArgumentException.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool anyKey();
  static bool anyKeyDown();
  // Characters typed this frame ('\b' for backspace, '\n' for return).
  static std::string inputString();

  // ---- axes and buttons ----
  static float GetAxis(std::string_view axisName);
  static float GetAxisRaw(std::string_view axisName);
  static bool GetButton(std::string_view buttonName);
  static bool GetButtonDown(std::string_view buttonName);
  static bool GetButtonUp(std::string_view buttonName);
  static void ResetInputAxes();
  // The key that presses a virtual button (its first one: "Jump" -> Space, "Fire1" ->
  // LeftControl); none for an unknown name. Input scripts press buttons through it.
  static std::optional<KeyCode> ButtonKey(std::string_view buttonName);
  // The keys that drive a key axis ("Horizontal": LeftArrow, RightArrow; "Vertical":
  // DownArrow, UpArrow); false for any other name (the mouse axes follow the mouse).
  static bool AxisKeys(std::string_view axisName, KeyCode& negative, KeyCode& positive);

  // ---- touch and device ----
  static int touchCount();
  // Throws ArgumentException for an index outside [0, touchCount).
  static Touch GetTouch(int index);
  static std::vector<Touch> touches();
  static bool multiTouchEnabled();
  static void setMultiTouchEnabled(bool value);
  static bool simulateMouseWithTouches();
  static void setSimulateMouseWithTouches(bool value);
  static bool touchSupported() { return true; }
  static Vector3 acceleration();
  static DeviceOrientation deviceOrientation();
  static Compass& compass();
  static Gyroscope& gyro();
  static LocationService& location();
  static bool compensateSensors();
  static void setCompensateSensors(bool value);

  // ---- for the GUI layer ----
  // The input applied in the current frame, in queue order.
  static const std::vector<InputEvent>& frameEvents();
  // Takes the input due for the current frame if not done yet.
  static void Sync();

  static void Reset();
};

// A frame-stamped input script, one command per line:
//   <frame> <command> <arguments>
// where <frame> is the Time.frameCount of the frame that sees the input (0 is the first
// frame). Commands:
//   mouse X Y              move the mouse to (X, Y), pixels, origin bottom-left
//   down [B] / up [B]      press / release mouse button B (default 0)
//   click X Y [B]          move, press in that frame and release in the next
//   keydown NAME           press a key: enumeration name ("LeftShift") or key name
//   keyup NAME             ("left shift", "a", "space"); the rest of the line is the name
//   touch ID PHASE X Y     finger ID in phase began | moved | stationary | ended | canceled
//   scroll DY [DX]         scroll wheel
//   accel X Y Z            acceleration in g
//   text TEXT              typed characters (the rest of the line)
//   orientation NAME       device orientation by enumeration name
// Empty lines and lines starting with '#' are skipped. Frames need not be in order;
// input of one frame keeps the order of its lines. A bad line makes the whole script
// invalid; the error names the line.
struct InputScript {
  std::vector<InputEvent> events;

  // Null with `error` set ("line 3: unknown command 'jump'") when the text is invalid.
  static std::optional<InputScript> Parse(std::string_view text, std::string* error = nullptr);
  static std::optional<InputScript> Load(const std::string& path, std::string* error = nullptr);
  // Queues every event at its frame.
  void QueueAll() const;
};

}  // namespace engine
