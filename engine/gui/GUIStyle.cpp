/*
 * Measures GUI content and turns a control into an entry of the frame's draw list; no pixels are
 * produced here. ContentSize gives the bare size of text and image, and CalcSize, CalcHeight and
 * CalcMinMaxWidth add padding or let a fixed size take over. The Draw overload with a control id
 * works out hover, active and focus from the shared GUI state and the current event, then hands
 * these flags to the other overload. That one acts only during Repaint, where it resolves
 * background, colours and screen rectangles into one item.
 */
#include "engine/gui/GUIStyle.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/Event.h"
#include "engine/gui/GUIDrawList.h"
#include "engine/gui/GUIState.h"
#include "engine/gui/GUIUtility.h"

namespace engine {

const GUIStyle& GUIStyle::none() {
  static const GUIStyle style = [] {
    GUIStyle s;
    s.setName("none");
    return s;
  }();
  return style;
}

float GUIStyle::lineHeight() const { return text::LineHeight(fontSize_); }

// A wrapWidth of 0 means measure without wrapping. The result never includes padding or fixed
// sizes; callers add those.
Vector2 GUIStyle::ContentSize(const GUIContent& content, float wrapWidth) const {
  const bool hasImage = content.image().exists() && imagePosition_ != ImagePosition::TextOnly;
  // Empty text still counts when there is no image, so an empty label keeps the height of one
  // line. Beside an image, empty text takes no space.
  const bool hasText = imagePosition_ != ImagePosition::ImageOnly && (!content.text().empty() || !hasImage);
  float textW = 0.0f, textH = 0.0f;
  if (hasText) {
    float wrap = 0.0f;
    if (wordWrap_ && wrapWidth > 0.0f) {
      wrap = wrapWidth;
      // The image uses up part of the line: 100 wide with a 30 wide image wraps at 70. The floor
      // of 1 matters because 0 stands for no wrapping.
      if (hasImage && imagePosition_ == ImagePosition::ImageLeft)
        wrap = std::max(1.0f, wrap - static_cast<float>(content.image()->width()));
    }
    const auto lines = text::LayoutLines(content.text(), fontSize_, fontStyle_, wrap);
    for (const auto& l : lines) textW = std::max(textW, l.width);
    textH = static_cast<float>(std::max<std::size_t>(lines.size(), 1)) * lineHeight();
  }
  float imgW = 0.0f, imgH = 0.0f;
  if (hasImage) {
    imgW = static_cast<float>(content.image()->width());
    imgH = static_cast<float>(content.image()->height());
  }
  if (!hasImage) return {textW, textH};
  if (!hasText) return {imgW, imgH};
  // A 32x32 image with 50x16 text gives 50x48 when stacked and 82x32 side by side.
  if (imagePosition_ == ImagePosition::ImageAbove) return {std::max(imgW, textW), imgH + textH};
  return {imgW + textW, std::max(imgH, textH)};
}

Vector2 GUIStyle::CalcSize(const GUIContent& content) const {
  Vector2 size = ContentSize(content, 0.0f);
  size.x += static_cast<float>(padding.horizontal());
  size.y += static_cast<float>(padding.vertical());
  // A fixed size is the whole outer size, so it replaces the padded measure instead of being added
  // to it.
  if (fixedWidth_ != 0.0f) size.x = fixedWidth_;
  if (fixedHeight_ != 0.0f) size.y = fixedHeight_;
  return size;
}

float GUIStyle::CalcHeight(const GUIContent& content, float width) const {
  if (fixedHeight_ != 0.0f) return fixedHeight_;
  // Padding comes off before wrapping and goes back on after. A width smaller than the padding is
  // held at 1, since ContentSize would treat 0 or less as unwrapped and return too small a height.
  const float inner = std::max(1.0f, width - static_cast<float>(padding.horizontal()));
  return ContentSize(content, inner).y + static_cast<float>(padding.vertical());
}

void GUIStyle::CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const {
  if (fixedWidth_ != 0.0f) {
    minWidth = maxWidth = fixedWidth_;
    return;
  }
  maxWidth = ContentSize(content, 0.0f).x + static_cast<float>(padding.horizontal());
  if (!wordWrap_) {
    minWidth = maxWidth;
    return;
  }
  // Wrapped text can shrink to its longest word.
  float longest = 0.0f;
  std::string word;
  auto flush = [&] {
    if (!word.empty()) longest = std::max(longest, text::MeasureWidth(word, fontSize_, fontStyle_));
    word.clear();
  };
  for (char c : content.text()) {
    if (c == ' ' || c == '\n' || c == '\t') flush();
    else word += c;
  }
  // The last word has no separator after it, so it must be flushed by hand.
  flush();
  // With a longest word of 40, padding of 8 and an unwrapped line of 120, the range is 48 to 128.
  // The cap keeps min from passing max, for instance when only the image was measured but the text
  // has a wide word.
  minWidth = std::min(maxWidth, longest + static_cast<float>(padding.horizontal()));
}

// Active beats focus, and focus beats hover: a focused toggle that is on and under the mouse is
// drawn as OnFocused.
GUIStyleStateKind GUIStyle::ChooseState(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) {
  if (isActive) return on ? GUIStyleStateKind::OnActive : GUIStyleStateKind::Active;
  if (hasKeyboardFocus) return on ? GUIStyleStateKind::OnFocused : GUIStyleStateKind::Focused;
  if (isHover) return on ? GUIStyleStateKind::OnHover : GUIStyleStateKind::Hover;
  return on ? GUIStyleStateKind::OnNormal : GUIStyleStateKind::Normal;
}

const GUIStyleState& GUIStyle::state(GUIStyleStateKind kind) const {
  switch (kind) {
    case GUIStyleStateKind::Normal: return normal;
    case GUIStyleStateKind::Hover: return hover;
    case GUIStyleStateKind::Active: return active;
    case GUIStyleStateKind::Focused: return focused;
    case GUIStyleStateKind::OnNormal: return onNormal;
    case GUIStyleStateKind::OnHover: return onHover;
    case GUIStyleStateKind::OnActive: return onActive;
    case GUIStyleStateKind::OnFocused: return onFocused;
  }
  return normal;
}

void GUIStyle::Draw(const Rect& position, const GUIContent& content, int controlId, bool on) const {
  const auto& s = gui_detail::State();
  const Event* e = Event::current();
  const bool inside = e && position.Contains(e->mousePosition());
  // While another control holds the mouse, this one shows no hover, even with the cursor over it.
  const bool isHover = inside && s.enabled && (s.hotControl == 0 || s.hotControl == controlId);
  // Dragging off a pressed control makes it look released while it stays hot. Id 0 is excluded
  // because a hotControl of 0 means that no control is hot.
  const bool isActive = controlId != 0 && s.hotControl == controlId && inside;
  const bool focus = controlId != 0 && s.keyboardControl == controlId;
  Draw(position, content, isHover, isActive, on, focus);
}

void GUIStyle::Draw(const Rect& position, const GUIContent& content, bool isHover, bool isActive, bool on,
                    bool hasKeyboardFocus) const {
  const Event* e = Event::current();
  // The same OnGUI code also runs for layout and input events, which must not add items.
  if (!e || e->type() != EventType::Repaint) return;
  const auto& s = gui_detail::State();
  GUIDrawItem item;
  item.kind = GUIDrawKind::Style;
  item.rect = position;
  // The position is relative to the current group, so it needs the group offset and then the
  // matrix. The clip's visible area is already absolute and takes only the matrix.
  item.screenRect = gui_detail::ToScreen(gui_detail::ToAbsolute(position));
  item.clipRect = gui_detail::ToScreen(gui_detail::CurrentClip().visible);
  item.content = content;
  item.style = *this;
  item.state = ChooseState(isHover, isActive, on, hasKeyboardFocus);
  const GUIStyleState& st = state(item.state);
  item.background = st.background;
  // Only the background falls back, first to onNormal when on, then to normal. The text colour
  // stays that of the chosen state.
  if (!item.background.exists()) item.background = on ? onNormal.background : normal.background;
  if (!item.background.exists() && on) item.background = normal.background;
  item.textColor = st.textColor;
  item.color = s.color;
  item.backgroundColor = s.color * s.backgroundColor;
  item.contentColor = s.color * s.contentColor;
  // Halving comes after the tints are multiplied in, so an alpha of 0.8 ends as 0.4. item.color
  // keeps its full alpha.
  if (!s.enabled) {
    item.backgroundColor.a *= 0.5f;
    item.contentColor.a *= 0.5f;
  }
  item.matrix = s.matrix;
  item.depth = s.depth;
  item.enabled = s.enabled;
  GUIDrawList::Add(std::move(item));
}

}  // namespace engine
