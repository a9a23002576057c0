#pragma once
// The kinds of typed variables. The codes are stored in scene data and in the action
// store; they never change.

#include <cstdint>

namespace ludomat {

enum class VariableType : std::int32_t {
  Unknown = -1,
  Float = 0,
  Int = 1,
  Bool = 2,
  GameObject = 3,
  String = 4,
  Vector2 = 5,
  Vector3 = 6,
  Color = 7,
  Rect = 8,
  Material = 9,
  Texture = 10,
  Quaternion = 11,
  Object = 12,
  Array = 13,
  Enum = 14,
};

// A code within -1..14.
constexpr bool IsKnownVariableType(VariableType type) noexcept {
  const auto code = static_cast<std::int32_t>(type);
  return code >= -1 && code <= 14;
}

// Placeholder enumeration: the type of enum variables and enum arrays whose type is
// missing, abstract or not an enumeration.
enum class EnumPlaceholder : std::int32_t { None = 0 };

}  // namespace ludomat
