/*
 * Plain value holder passed by const reference to the GUI controls. The text constructors are
 * implicit, so a control can be called with a bare string, while building one from an image alone
 * has to be spelled out.
 */
#pragma once
// engine::GUIContent: what a control shows: text, image and tooltip.

#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Ref.h"

namespace engine {

class GUIContent {
 public:
  GUIContent() = default;
  GUIContent(std::string text) : text_(std::move(text)) {}  // NOLINT: the engine converts text implicitly
  // A null pointer gives empty text, since building a std::string from null is undefined.
  GUIContent(const char* text) : text_(text ? text : "") {}  // NOLINT
  explicit GUIContent(Ref<Texture> image) : image_(std::move(image)) {}
  GUIContent(std::string text, Ref<Texture> image) : text_(std::move(text)), image_(std::move(image)) {}
  GUIContent(std::string text, std::string tooltip) : text_(std::move(text)), tooltip_(std::move(tooltip)) {}
  GUIContent(std::string text, Ref<Texture> image, std::string tooltip)
      : text_(std::move(text)), image_(std::move(image)), tooltip_(std::move(tooltip)) {}

  static const GUIContent& none();

  const std::string& text() const noexcept { return text_; }
  void setText(std::string value) { text_ = std::move(value); }
  const Ref<Texture>& image() const noexcept { return image_; }
  void setImage(Ref<Texture> value) { image_ = std::move(value); }
  const std::string& tooltip() const noexcept { return tooltip_; }
  void setTooltip(std::string value) { tooltip_ = std::move(value); }

  // Member-wise comparison; GUILayout compares against none() this way to tell whether a group has
  // content to draw.
  friend bool operator==(const GUIContent& a, const GUIContent& b) {
    return a.text_ == b.text_ && a.image_ == b.image_ && a.tooltip_ == b.tooltip_;
  }

 private:
  std::string text_;
  Ref<Texture> image_;
  std::string tooltip_;
};

inline const GUIContent& GUIContent::none() {
  // Built on first use and shared, so the returned reference stays valid after the call.
  static const GUIContent empty;
  return empty;
}

}  // namespace engine
