/*
 * Turns a category into text by using its number as an index into a table of names, so the table
 * must keep the order of the enumeration's values.
 */
#include "hosting/ActionCategory.h"

#include <array>
#include <string_view>

namespace ludomat {

namespace {
// The array's size is fixed by kActionCategoryCount: a name too many fails to compile, while a
// name too few leaves an empty text at the end.
constexpr std::array<std::string_view, kActionCategoryCount> kNames = {
    "Animation",   "Application", "Audio",      "Camera",      "Character",    "Color",        "Debug",
    "Device",      "Effects",     "GameObject", "GUI",         "GUILayout",    "Input",        "Level",
    "Lights",      "Logic",       "Material",   "Math",        "Movement",     "Network",      "Physics",
    "PlayerPrefs", "Renderer",    "ScriptControl", "StateMachine", "String",   "Time",         "Transform",
    "Vector3",     "Convert",     "Vector2",    "Quaternion",  "Rect",         "Array",        "Enum",
    "Events",      "Physics2D",   "Animator",   "UI",          "Trigonometry", "Scene",        "Sprite",
    "Particles",   "Navigation",  "Tween",      "Collections", "Data",         "Web",          "Screen",
    "Random",      "Variables",   "Flow",       "Texture",     "Miscellaneous",
};
}  // namespace

std::string ActionCategoryName(ActionCategory category) {
  const auto code = static_cast<std::int32_t>(category);
  // The enumeration can hold any 32-bit number, so both bounds are tested before indexing: 17
  // gives "Math", 54 gives "54".
  if (code >= 0 && code < kActionCategoryCount) return std::string(kNames[static_cast<std::size_t>(code)]);
  return std::to_string(code);
}

}  // namespace ludomat
