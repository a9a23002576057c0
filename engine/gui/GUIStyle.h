#pragma once
// engine::GUIStyle: how a GUI control looks: per-state background and text colour, font
// size and style, alignment, wrapping, clipping, padding, margin, border, overflow and
// fixed sizes. CalcSize and CalcHeight measure content with the GUI font (see
// render/Font.h): text size plus padding, with the image beside or above the text.

#include <string>

#include "engine/gui/GUIContent.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"

namespace engine {

// The engine's values.
enum class TextAnchor : int {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2, MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};
enum class TextClipping : int { Overflow = 0, Clip = 1 };
enum class ImagePosition : int { ImageLeft = 0, ImageAbove = 1, ImageOnly = 2, TextOnly = 3 };

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  constexpr RectOffset() = default;
  constexpr RectOffset(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}
  constexpr int horizontal() const { return left + right; }
  constexpr int vertical() const { return top + bottom; }
  constexpr Rect Add(const Rect& r) const {
    return {r.x - static_cast<float>(left), r.y - static_cast<float>(top), r.width + static_cast<float>(horizontal()),
            r.height + static_cast<float>(vertical())};
  }
  constexpr Rect Remove(const Rect& r) const {
    return {r.x + static_cast<float>(left), r.y + static_cast<float>(top), r.width - static_cast<float>(horizontal()),
            r.height - static_cast<float>(vertical())};
  }
  friend constexpr bool operator==(const RectOffset&, const RectOffset&) = default;
};

struct GUIStyleState {
  Ref<Texture2D> background;
  Color textColor = Color::black();
};

// Which state of a style a control is drawn in.
enum class GUIStyleStateKind : int { Normal, Hover, Active, Focused, OnNormal, OnHover, OnActive, OnFocused };

class GUIStyle {
 public:
  GUIStyle() = default;
  GUIStyle(const GUIStyle& other) = default;
  GUIStyle& operator=(const GUIStyle& other) = default;

  // The empty style: no background, no padding, black text.
  static const GUIStyle& none();

  const std::string& name() const noexcept { return name_; }
  void setName(std::string value) { name_ = std::move(value); }

  GUIStyleState normal, hover, active, focused, onNormal, onHover, onActive, onFocused;
  RectOffset border, margin, padding, overflow;

  int fontSize() const noexcept { return fontSize_; }
  void setFontSize(int value) noexcept { fontSize_ = value < 0 ? 0 : value; }
  FontStyle fontStyle() const noexcept { return fontStyle_; }
  void setFontStyle(FontStyle value) noexcept { fontStyle_ = value; }
  TextAnchor alignment() const noexcept { return alignment_; }
  void setAlignment(TextAnchor value) noexcept { alignment_ = value; }
  bool wordWrap() const noexcept { return wordWrap_; }
  void setWordWrap(bool value) noexcept { wordWrap_ = value; }
  bool richText() const noexcept { return richText_; }
  void setRichText(bool value) noexcept { richText_ = value; }
  TextClipping clipping() const noexcept { return clipping_; }
  void setClipping(TextClipping value) noexcept { clipping_ = value; }
  ImagePosition imagePosition() const noexcept { return imagePosition_; }
  void setImagePosition(ImagePosition value) noexcept { imagePosition_ = value; }
  Vector2 contentOffset() const noexcept { return contentOffset_; }
  void setContentOffset(Vector2 value) noexcept { contentOffset_ = value; }
  float fixedWidth() const noexcept { return fixedWidth_; }
  void setFixedWidth(float value) noexcept { fixedWidth_ = value; }
  float fixedHeight() const noexcept { return fixedHeight_; }
  void setFixedHeight(float value) noexcept { fixedHeight_ = value; }
  bool stretchWidth() const noexcept { return stretchWidth_; }
  void setStretchWidth(bool value) noexcept { stretchWidth_ = value; }
  bool stretchHeight() const noexcept { return stretchHeight_; }
  void setStretchHeight(bool value) noexcept { stretchHeight_ = value; }

  // Height of one text line at this style's font size.
  float lineHeight() const;
  bool isHeightDependantOnWidth() const { return fixedHeight_ == 0.0f && wordWrap_ && imagePosition_ != ImagePosition::ImageOnly; }

  // Size of the content with padding; fixedWidth / fixedHeight replace the measure.
  // Word wrapping does not narrow the text here (the engine's rule).
  Vector2 CalcSize(const GUIContent& content) const;
  // Height of the content at that width (text wrapped when wordWrap is set).
  float CalcHeight(const GUIContent& content, float width) const;
  void CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const;
  // The state a control is drawn in, and that state (a state without a background takes
  // the background of `normal` / `onNormal`).
  static GUIStyleStateKind ChooseState(bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
  const GUIStyleState& state(GUIStyleStateKind kind) const;

  // Draws on a repaint: adds an item to the draw list (see GUIDrawList).
  void Draw(const Rect& position, const GUIContent& content, bool isHover, bool isActive, bool on,
            bool hasKeyboardFocus) const;
  void Draw(const Rect& position, const GUIContent& content, int controlId, bool on = false) const;

  // The rectangle the content goes in.
  Rect ContentRect(const Rect& position) const { return padding.Remove(position); }

 private:
  Vector2 ContentSize(const GUIContent& content, float wrapWidth) const;

  std::string name_;
  int fontSize_ = 0;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool wordWrap_ = false;
  bool richText_ = true;
  TextClipping clipping_ = TextClipping::Overflow;
  ImagePosition imagePosition_ = ImagePosition::ImageLeft;
  Vector2 contentOffset_;
  float fixedWidth_ = 0.0f;
  float fixedHeight_ = 0.0f;
  bool stretchWidth_ = true;
  bool stretchHeight_ = false;
};

}  // namespace engine
