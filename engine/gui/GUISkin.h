#pragma once
// engine::GUISkin: the set of styles GUI controls use. CreateBuiltin() makes the
// stand-in's builtin skin: flat generated backgrounds in the dark builtin look, with the
// builtin skin's paddings, margins, alignments and fixed sizes.

#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/GUIStyle.h"
#include "engine/math/Color.h"
#include "engine/scene/ScriptableObject.h"

namespace engine {

struct GUISettings {
  bool doubleClickSelectsWord = true;
  bool tripleClickSelectsLine = true;
  Color cursorColor = Color::white();
  float cursorFlashSpeed = -1.0f;
  Color selectionColor{0.5f, 0.5f, 1.0f, 1.0f};
};

class GUISkin : public ScriptableObject {
 public:
  GUISkin() = default;
  GUISkin(const GUISkin& other) = default;

  // A new skin with the builtin styles (not owned by the engine).
  static std::shared_ptr<GUISkin> CreateBuiltin();

  GUIStyle box, button, toggle, label, textField, textArea, window;
  GUIStyle horizontalSlider, horizontalSliderThumb, verticalSlider, verticalSliderThumb;
  GUIStyle horizontalScrollbar, horizontalScrollbarThumb, horizontalScrollbarLeftButton, horizontalScrollbarRightButton;
  GUIStyle verticalScrollbar, verticalScrollbarThumb, verticalScrollbarUpButton, verticalScrollbarDownButton;
  GUIStyle scrollView;
  std::vector<GUIStyle> customStyles;
  GUISettings settings;

  // The style of that name (case-insensitive, as the engine), null when none.
  const GUIStyle* FindStyle(std::string_view styleName) const;
  GUIStyle* FindStyle(std::string_view styleName);
  // As FindStyle; a missing style logs a warning and gives GUIStyle::none().
  const GUIStyle& GetStyle(std::string_view styleName) const;

  std::shared_ptr<Object> CloneInstance() const override { return std::make_shared<GUISkin>(*this); }

 private:
  template <class F>
  void ForEachStyle(F&& f) const;
};

}  // namespace engine
