/*
 * Builds the default GUI skin in code, with small generated textures for backgrounds, and looks up
 * styles by name. CreateBuiltin fills one style after another through the file-local helpers, and
 * some later styles reuse textures or whole states of earlier ones, so the order of its blocks
 * matters. Lookups go through ForEachStyle, which visits the built-in styles before customStyles.
 * FindStyle reports a missing name as null, while GetStyle logs a warning and substitutes
 * GUIStyle::none().
 */
#include "engine/gui/GUISkin.h"

#include <cctype>

#include "engine/player/Debug.h"

namespace engine {
namespace {

// A generated background: one flat colour, not owned by the engine (it survives in the
// skin that holds it and never shows in object searches).
Ref<Texture2D> Flat(Color32 c, const char* name) {
  auto tex = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, false);
  tex->setName(name);
  // Four entries for the 2 x 2 texture; a larger size needs a larger array.
  const Color32 px[4] = {c, c, c, c};
  tex->SetPixels32(px);
  tex->Apply();
  return Ref<Texture2D>(tex);
}

// The toggle's check box: a 14 x 14 box at the left of a 16 x 14 image whose right
// columns are transparent, drawn with border (14, 0, 14, 0) so that the box keeps its
// size and the transparent part stretches under the label.
Ref<Texture2D> CheckBox(bool on, Color32 fill, const char* name) {
  auto tex = std::make_shared<Texture2D>(16, 14, TextureFormat::RGBA32, false);
  tex->setName(name);
  // Everything starts transparent and the loops write only x 0 to 13, so columns 14 and 15 stay
  // clear.
  std::vector<Color32> px(16 * 14, Color32(0, 0, 0, 0));
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 14; ++x) {
      const bool edge = x == 0 || y == 0 || x == 13 || y == 13;
      Color32 c = edge ? Color32(120, 120, 120, 255) : fill;
      // The mark covers 4 to 9 on both axes, which leaves three pixels of fill (1 to 3 and 10 to
      // 12) between it and the edge. Being symmetric, it looks the same whichever row comes first.
      if (on && !edge && x >= 4 && x <= 9 && y >= 4 && y <= 9) c = Color32(220, 220, 220, 255);
      // The row stride is the image width of 16, not the box width of 14: the last box pixel (13,
      // 13) lands at 13 * 16 + 13 = 221 of 224.
      px[static_cast<std::size_t>(y * 16 + x)] = c;
    }
  tex->SetPixels32(px);
  tex->Apply();
  return Ref<Texture2D>(tex);
}

// The offsets are given as left, right, top, bottom. Whatever is not passed here keeps the
// GUIStyle default until the caller sets it.
GUIStyle Make(const char* name, RectOffset padding, RectOffset margin, RectOffset border, TextAnchor alignment) {
  GUIStyle s;
  s.setName(name);
  s.padding = padding;
  s.margin = margin;
  s.border = border;
  s.setAlignment(alignment);
  return s;
}

// Each colour goes to the off and the on variant of a state, so switching a control on never
// changes its text colour. Backgrounds are left alone.
void SetText(GUIStyle& s, Color normal, Color hover, Color active, Color focused) {
  s.normal.textColor = s.onNormal.textColor = normal;
  s.hover.textColor = s.onHover.textColor = hover;
  s.active.textColor = s.onActive.textColor = active;
  s.focused.textColor = s.onFocused.textColor = focused;
}

// Compares without regard to case, so "Button" matches "button". The length check keeps b[i] in
// range, and the unsigned char casts are needed because tolower is undefined for negative char
// values.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

// Each call makes a new skin with its own textures, owned by the returned pointer.
std::shared_ptr<GUISkin> GUISkin::CreateBuiltin() {
  auto skin = std::make_shared<GUISkin>();
  skin->setName("GameSkin");
  const Color light(0.9f, 0.9f, 0.9f, 1.0f);
  const Color grey(0.8f, 0.8f, 0.8f, 1.0f);
  const Color white = Color::white();

  // The chained assignment yields the skin's own member, so the reference edits the skin and not a
  // temporary copy. The blocks below rely on the same form.
  GUIStyle& box = skin->box = Make("box", {4, 4, 4, 4}, {4, 4, 4, 4}, {6, 6, 6, 6}, TextAnchor::UpperCenter);
  box.normal.background = Flat(Color32(38, 38, 38, 200), "box");
  SetText(box, grey, grey, grey, grey);
  box.setWordWrap(true);

  GUIStyle& button = skin->button = Make("button", {6, 6, 3, 3}, {4, 4, 4, 4}, {6, 6, 4, 4}, TextAnchor::MiddleCenter);
  button.normal.background = Flat(Color32(72, 72, 72, 235), "button");
  button.hover.background = Flat(Color32(92, 92, 92, 235), "button hover");
  button.active.background = Flat(Color32(48, 48, 48, 235), "button active");
  button.onNormal.background = Flat(Color32(60, 60, 60, 235), "button on");
  // Shares the texture with the off state, so repainting its pixels would change both.
  button.onHover.background = button.hover.background;
  button.onActive.background = button.active.background;
  SetText(button, light, white, white, light);

  // The left padding of 15 starts the text just past the 14-pixel check box.
  GUIStyle& toggle = skin->toggle = Make("toggle", {15, 0, 3, 0}, {4, 4, 4, 4}, {14, 0, 14, 0}, TextAnchor::UpperLeft);
  toggle.normal.background = CheckBox(false, Color32(50, 50, 50, 255), "toggle");
  toggle.hover.background = CheckBox(false, Color32(70, 70, 70, 255), "toggle hover");
  toggle.active.background = CheckBox(false, Color32(35, 35, 35, 255), "toggle active");
  toggle.onNormal.background = CheckBox(true, Color32(50, 50, 50, 255), "toggle on");
  toggle.onHover.background = CheckBox(true, Color32(70, 70, 70, 255), "toggle on hover");
  toggle.onActive.background = CheckBox(true, Color32(35, 35, 35, 255), "toggle on active");
  toggle.overflow = {-1, 0, -4, 0};
  SetText(toggle, Color(0.89f, 0.89f, 0.89f, 1.0f), white, white, white);

  GUIStyle& label = skin->label = Make("label", {2, 2, 1, 2}, {4, 4, 2, 2}, {0, 0, 0, 0}, TextAnchor::UpperLeft);
  label.setWordWrap(true);
  SetText(label, light, light, light, light);

  GUIStyle& field = skin->textField = Make("textfield", {3, 3, 3, 3}, {4, 4, 2, 2}, {3, 3, 3, 3}, TextAnchor::UpperLeft);
  field.normal.background = Flat(Color32(28, 28, 28, 235), "textfield");
  field.hover.background = Flat(Color32(36, 36, 36, 235), "textfield hover");
  field.focused.background = Flat(Color32(20, 20, 20, 245), "textfield focused");
  field.setClipping(TextClipping::Clip);
  SetText(field, grey, light, white, white);

  // Copies the finished text field, so settings meant for both must be made above this line. The
  // copy also carries the name, which has to be replaced or a search for "textarea" would find
  // nothing.
  GUIStyle& area = skin->textArea = field;
  area.setName("textarea");
  area.setWordWrap(true);

  GUIStyle& window = skin->window = Make("window", {8, 8, 18, 8}, {0, 0, 0, 0}, {8, 8, 18, 8}, TextAnchor::UpperCenter);
  window.normal.background = Flat(Color32(52, 52, 52, 240), "window");
  window.onNormal.background = Flat(Color32(60, 60, 60, 245), "window on");
  window.overflow = {10, 10, 7, 13};
  // Cancels the top padding of 18, lifting the title into the strip above the window's contents.
  window.setContentOffset({0.0f, -18.0f});
  SetText(window, white, white, white, white);

  GUIStyle& hs = skin->horizontalSlider = Make("horizontalslider", {-1, -1, 0, 0}, {4, 4, 4, 4}, {3, 3, 0, 0}, TextAnchor::UpperLeft);
  hs.normal.background = Flat(Color32(60, 60, 60, 255), "slider");
  hs.setFixedHeight(12.0f);
  hs.overflow = {0, 0, -4, -3};
  GUIStyle& hst = skin->horizontalSliderThumb = Make("horizontalsliderthumb", {7, 7, 0, 0}, {0, 0, 0, 0}, {4, 4, 0, 0}, TextAnchor::UpperLeft);
  hst.normal.background = Flat(Color32(165, 165, 165, 255), "thumb");
  hst.hover.background = Flat(Color32(190, 190, 190, 255), "thumb hover");
  hst.active.background = Flat(Color32(140, 140, 140, 255), "thumb active");
  hst.setFixedWidth(10.0f);
  hst.setFixedHeight(12.0f);

  GUIStyle& vs = skin->verticalSlider = Make("verticalslider", {0, 0, -1, -1}, {4, 4, 4, 4}, {0, 0, 3, 3}, TextAnchor::UpperLeft);
  vs.normal.background = hs.normal.background;
  vs.setFixedWidth(12.0f);
  // Keeps the slider at its narrow width while it takes up spare height.
  vs.setStretchWidth(false);
  vs.setStretchHeight(true);
  GUIStyle& vst = skin->verticalSliderThumb = Make("verticalsliderthumb", {0, 0, 7, 7}, {0, 0, 0, 0}, {0, 0, 4, 4}, TextAnchor::UpperLeft);
  // Copies whole states, text colour included, so the horizontal thumb must be complete first.
  vst.normal = hst.normal;
  vst.hover = hst.hover;
  vst.active = hst.active;
  vst.setFixedWidth(12.0f);
  vst.setFixedHeight(10.0f);

  GUIStyle& hsb = skin->horizontalScrollbar = Make("horizontalscrollbar", {0, 0, 0, 0}, {4, 4, 1, 4}, {9, 9, 0, 0}, TextAnchor::UpperLeft);
  hsb.normal.background = Flat(Color32(45, 45, 45, 255), "scrollbar");
  hsb.setFixedHeight(15.0f);
  GUIStyle& hsbt = skin->horizontalScrollbarThumb = Make("horizontalscrollbarthumb", {6, 6, 0, 0}, {0, 0, 0, 0}, {6, 6, 6, 6}, TextAnchor::UpperLeft);
  hsbt.normal.background = Flat(Color32(110, 110, 110, 255), "scrollbar thumb");
  // Only the thickness is fixed, 13 against the bar's 15; the length stays open.
  hsbt.setFixedHeight(13.0f);
  // The scrollbar buttons have no background or offsets, but their names can still be looked up.
  skin->horizontalScrollbarLeftButton = Make("horizontalscrollbarleftbutton", {}, {}, {}, TextAnchor::UpperLeft);
  skin->horizontalScrollbarRightButton = Make("horizontalscrollbarrightbutton", {}, {}, {}, TextAnchor::UpperLeft);
  GUIStyle& vsb = skin->verticalScrollbar = Make("verticalscrollbar", {0, 0, 0, 0}, {1, 4, 4, 4}, {0, 0, 9, 9}, TextAnchor::UpperLeft);
  vsb.normal.background = hsb.normal.background;
  vsb.setFixedWidth(15.0f);
  vsb.setStretchWidth(false);
  vsb.setStretchHeight(true);
  GUIStyle& vsbt = skin->verticalScrollbarThumb = Make("verticalscrollbarthumb", {0, 0, 6, 6}, {0, 0, 0, 0}, {6, 6, 6, 6}, TextAnchor::UpperLeft);
  vsbt.normal.background = hsbt.normal.background;
  vsbt.setFixedWidth(13.0f);
  skin->verticalScrollbarUpButton = Make("verticalscrollbarupbutton", {}, {}, {}, TextAnchor::UpperLeft);
  skin->verticalScrollbarDownButton = Make("verticalscrollbardownbutton", {}, {}, {}, TextAnchor::UpperLeft);
  skin->scrollView = Make("scrollview", {}, {}, {}, TextAnchor::UpperLeft);
  skin->scrollView.setStretchHeight(true);
  return skin;
}

// Calls f on each style until it returns true. A custom style with a built-in's name is therefore
// visited later and never wins a lookup. A new built-in member must be added to this list to be
// found by name. The template is defined here, so other source files cannot instantiate it.
template <class F>
void GUISkin::ForEachStyle(F&& f) const {
  for (const GUIStyle* s :
       {&box, &button, &toggle, &label, &textField, &textArea, &window, &horizontalSlider, &horizontalSliderThumb,
        &verticalSlider, &verticalSliderThumb, &horizontalScrollbar, &horizontalScrollbarThumb,
        &horizontalScrollbarLeftButton, &horizontalScrollbarRightButton, &verticalScrollbar, &verticalScrollbarThumb,
        &verticalScrollbarUpButton, &verticalScrollbarDownButton, &scrollView})
    if (f(*s)) return;
  for (const GUIStyle& s : customStyles)
    if (f(s)) return;
}

// The result points into the skin itself, so it must not outlive the skin or a change that moves
// the elements of customStyles.
const GUIStyle* GUISkin::FindStyle(std::string_view styleName) const {
  const GUIStyle* found = nullptr;
  ForEachStyle([&](const GUIStyle& s) {
    if (!SameName(s.name(), styleName)) return false;
    found = &s;
    return true;
  });
  return found;
}

GUIStyle* GUISkin::FindStyle(std::string_view styleName) {
  // The cast to const selects the other overload; without it this would call itself forever.
  // Removing const afterwards is valid because this object is not const here.
  return const_cast<GUIStyle*>(static_cast<const GUISkin&>(*this).FindStyle(styleName));
}

// Warns on every failed call, so a wrong name used in per-frame GUI code repeats the message. Use
// FindStyle where absence is expected.
const GUIStyle& GUISkin::GetStyle(std::string_view styleName) const {
  if (const GUIStyle* s = FindStyle(styleName)) return *s;
  Debug::LogWarning("Unable to find style '" + std::string(styleName) + "' in skin '" + name() + "'");
  return GUIStyle::none();
}

}  // namespace engine
