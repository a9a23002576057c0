#pragma once
// ActionCategory: the designer's action categories (a 32-bit enumeration). An action
// class names its category with ActionCategoryAttribute, by a member of this enumeration
// (its name becomes the category text) or by a text.

#include <cstdint>
#include <string>

namespace ludomat {

enum class ActionCategory : std::int32_t {
  Animation = 0,
  Application = 1,
  Audio = 2,
  Camera = 3,
  Character = 4,
  Color = 5,
  Debug = 6,
  Device = 7,
  Effects = 8,
  GameObject = 9,
  GUI = 10,
  GUILayout = 11,
  Input = 12,
  Level = 13,
  Lights = 14,
  Logic = 15,
  Material = 16,
  Math = 17,
  Movement = 18,
  Network = 19,
  Physics = 20,
  PlayerPrefs = 21,
  Renderer = 22,
  ScriptControl = 23,
  StateMachine = 24,
  String = 25,
  Time = 26,
  Transform = 27,
  Vector3 = 28,
  Convert = 29,
  Vector2 = 30,
  Quaternion = 31,
  Rect = 32,
  Array = 33,
  Enum = 34,
  Events = 35,
  Physics2D = 36,
  Animator = 37,
  UI = 38,
  Trigonometry = 39,
  Scene = 40,
  Sprite = 41,
  Particles = 42,
  Navigation = 43,
  Tween = 44,
  Collections = 45,
  Data = 46,
  Web = 47,
  Screen = 48,
  Random = 49,
  Variables = 50,
  Flow = 51,
  Texture = 52,
  Miscellaneous = 53,
};

inline constexpr std::int32_t kActionCategoryCount = 54;

// The member's name ("Math" for ActionCategory::Math); the decimal number for a code that
// names no member, as the runtime prints such a value.
std::string ActionCategoryName(ActionCategory category);

}  // namespace ludomat
