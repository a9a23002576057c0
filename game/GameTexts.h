#pragma once
// The game's fixed texts: the tags its scene components look for and its literals.

#include <string_view>

namespace ludomat::game::texts {

// The game's own classes sit in the global namespace, as game scripts do: their full
// names are their class names.
inline constexpr std::string_view kNamespace = "";

// The object whose camera a canvas draws through, and the object that holds the canvas.
inline constexpr std::string_view kCameraTag = "UICamera";
inline constexpr std::string_view kCanvasTag = "UICanvas";

inline constexpr std::string_view kPresetLabel = "PRESETS";

}  // namespace ludomat::game::texts
