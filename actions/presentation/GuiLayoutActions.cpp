/*
 * Draws automatically laid out GUI from state machine actions: each action's OnGUI makes one or a
 * few GUILayout calls from its parameters, reading them again in each GUI pass. Groups, areas and
 * scroll views are opened by one action and closed by another, so the actions of a state must run
 * in properly nested order. Actions built on GUILayoutAction share its cached option list.
 * Toggles, text fields and sliders write the edited value back to their variable, then send their
 * event and leave the pass; the toolbar does this with one event per button. The last function
 * registers the types and their editable fields.
 */
#include "actions/presentation/GuiLayoutActions.h"

#include <algorithm>
#include <string>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/TextParams.h"
#include "actions/presentation/GuiActions.h"
#include "core/Fsm.h"
#include "core/FsmHost.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIUtility.h"
#include "engine/player/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

namespace {

using engine::GUILayout;

float ScreenWidth() { return static_cast<float>(engine::Screen::width()); }
float ScreenHeight() { return static_cast<float>(engine::Screen::height()); }

// The changed protocol around one control (see the header).
template <class Draw>
void WithChangedProtocol(FsmStateAction& action, const LayoutEventPtr& changedEvent, Draw&& draw) {
  // The flag may already be set by a control drawn earlier in the same pass. It is kept here and
  // cleared, so that after draw() it tells only about this control.
  const bool saved = engine::GUI::changed();
  engine::GUI::setChanged(false);
  draw();
  // draw() has already stored the new value, so whatever reacts to the event reads the edited
  // value and not the old one. ExitGUI is called on a change even when no event is set, so the
  // controls after this one are not drawn in that pass.
  if (engine::GUI::changed()) {
    SendIfSet(action, changedEvent);
    engine::GUIUtility::ExitGUI();
  }
  // Reached with no change of this control: an earlier control's change becomes visible again to
  // code that checks the flag later. With saved true, the flag goes true, false, and back to true.
  engine::GUI::setChanged(saved);
}

// Common defaults of the actions that show image, text, tooltip and style. The image becomes a
// parameter that is not given, while the three strings become given but empty texts. Callers that
// want a named style must set it after this call.
void ResetContent(Var<FsmTexture>& image, Var<FsmString>& text, Var<FsmString>& tooltip, Var<FsmString>& style) {
  image = NoneVar<FsmTexture>();
  text = std::string();
  tooltip = std::string();
  style = std::string();
}

// A text parameter that names no variable reads and writes nothing; the fields show the
// empty text for it.
void WriteText(const Var<FsmString>& text, std::string value) {
  // The check also protects the dereference, since a parameter that is not given has no variable
  // to write to.
  if (Given(text)) text->Value = std::move(value);
}

}  // namespace

// ---- base ---------------------------------------------------------------------------------

void GUILayoutAction::Reset() { layoutOptions.clear(); }

// Turns the option records into the engine's list on the first call and hands out the same list
// afterwards, so the GUI passes don't convert the records again. While optionsBuilt is set, a
// change to a record has no effect on the control. The returned reference points to the member, so
// it is valid only as long as the action.
const engine::GUILayoutOptions& GUILayoutAction::LayoutOptions() {
  if (!optionsBuilt) {
    options.clear();
    options.reserve(layoutOptions.size());
    for (const auto& record : layoutOptions) {
      // Empty slots and records that yield no option are skipped, so the list can be shorter than
      // layoutOptions: three records with one null give at most two options.
      if (!record) continue;
      if (auto option = record->GetGUILayoutOption()) options.push_back(*option);
    }
    optionsBuilt = true;
  }
  return options;
}

// ---- groups and spacing -------------------------------------------------------------------

void GUILayoutBeginArea::Reset() {
  // With no rectangle given, the four edge values define the area. As fractions of the screen, 0,
  // 0, 1, 1 cover all of it: on a 1920 by 1080 screen the area is 1920 wide and 1080 high.
  screenRect = NoneVar<FsmRect>();
  left = 0.0f;
  top = 0.0f;
  width = 1.0f;
  height = 1.0f;
  normalized = true;
  style = std::string();
}

void GUILayoutBeginArea::OnGUI() {
  // Computed anew in each pass, so the area follows changed variables and a resized screen.
  rect = ComputeScreenRect(screenRect, left, top, width, height, normalized);
  // Opens the area without content of its own. It stays open for the actions that follow, until a
  // GUILayoutEndArea closes it.
  GUILayout::BeginArea(rect, engine::GUIContent::none(), NamedStyle(style));
}

// Offsets of zero put the area's corner on the object's screen position. The normalized size of 1
// by 1 makes the area as large as the screen.
void GUILayoutBeginAreaFollowObject::Reset() {
  gameObject = NoneVar<FsmGameObject>();
  offsetLeft = 0.0f;
  offsetTop = 0.0f;
  width = 1.0f;
  height = 1.0f;
  normalized = true;
  style = std::string();
}

// Places the area at the projected position of the target, as seen by the main camera in this
// pass. Every path opens exactly one area, because the matching GUILayoutEndArea runs whether or
// not the target can be shown.
void GUILayoutBeginAreaFollowObject::OnGUI() {
  const engine::Ref<engine::GameObject> go = Given(gameObject) ? gameObject->Value : engine::Ref<engine::GameObject>();
  const engine::Ref<engine::Camera> camera = engine::Camera::main();
  // Without a target or a main camera there is no position to project. An area of zero size is
  // opened instead of none, which keeps begin and end paired and leaves the controls inside no
  // room.
  if (!go.exists() || !camera.exists()) {
    GUILayout::BeginArea(engine::Rect(0.0f, 0.0f, 0.0f, 0.0f));
    return;
  }
  const engine::Vector3 position = go->transform()->position();
  // A negative z in the camera's own space means that the object is behind it. Projecting such a
  // point would still give screen coordinates, and the area would show up for an object that is
  // out of view.
  if (camera->transform()->InverseTransformPoint(position).z < 0.0f) {
    GUILayout::BeginArea(engine::Rect(0.0f, 0.0f, 0.0f, 0.0f));
    return;
  }
  const engine::Vector3 screen = camera->WorldToScreenPoint(position);
  const bool norm = ValueOf(normalized);
  // Normalized offsets are fractions of the screen, otherwise they are pixels: 0.1 on a screen
  // 1920 wide shifts by 192.
  const float offsetX = norm ? ValueOf(offsetLeft) * ScreenWidth() : ValueOf(offsetLeft);
  const float offsetY = norm ? ValueOf(offsetTop) * ScreenHeight() : ValueOf(offsetTop);
  // Position and offsets are already in pixels here, while width and height are still as entered.
  // That is why only the size is scaled below.
  engine::Rect r(screen.x + offsetX, screen.y + offsetY, ValueOf(width), ValueOf(height));
  if (norm) {
    r.width *= ScreenWidth();
    r.height *= ScreenHeight();
  }
  // Screen points count y from the bottom and the GUI counts it from the top. On a screen 1080
  // high, a point at 700 becomes 380. The offset was added before this flip, so an offset of 100
  // pixels gives 1080 - 800 = 280, which is higher up.
  r.y = ScreenHeight() - r.y;
  GUILayout::BeginArea(r, engine::GUIContent(TextRef(style)));
}

// Closes the area opened last, whether it was placed by a rectangle or by an object.
void GUILayoutEndArea::OnGUI() { GUILayout::EndArea(); }

void GUILayoutBeginHorizontal::Reset() {
  GUILayoutAction::Reset();
  ResetContent(image, text, tooltip, style);
}

void GUILayoutBeginHorizontal::OnGUI() {
  // The content is put together again in each pass, so a changed text or image variable shows at
  // once. The group stays open until a GUILayoutEndHorizontal.
  GUILayout::BeginHorizontal(engine::GUIContent(TextRef(text), TextureOf(image), TextRef(tooltip)), NamedStyle(style),
                             LayoutOptions());
}

void GUILayoutEndHorizontal::OnGUI() { GUILayout::EndHorizontal(); }

void GUILayoutBeginVertical::Reset() {
  GUILayoutAction::Reset();
  ResetContent(image, text, tooltip, style);
}

void GUILayoutBeginVertical::OnGUI() {
  // The vertical counterpart of the horizontal group: the controls that follow are stacked until a
  // GUILayoutEndVertical.
  GUILayout::BeginVertical(engine::GUIContent(TextRef(text), TextureOf(image), TextRef(tooltip)), NamedStyle(style),
                           LayoutOptions());
}

void GUILayoutEndVertical::OnGUI() { GUILayout::EndVertical(); }

// Opens three nested groups. The outer vertical one starts with a flexible space that pushes the
// content down, the horizontal one with a space that pushes it to the right, and the inner
// vertical one takes the controls. GUILayoutEndCentered adds the opposite spaces, so the pair
// centres only when both are used.
void GUILayoutBeginCentered::OnGUI() {
  GUILayout::BeginVertical();
  GUILayout::FlexibleSpace();
  GUILayout::BeginHorizontal();
  GUILayout::FlexibleSpace();
  GUILayout::BeginVertical();
}

// Closes the three groups from the inside out. Each flexible space must come before the end of its
// group: the first balances the space on the left, the second the space at the top. Any change to
// the groups opened by GUILayoutBeginCentered has to be mirrored here.
void GUILayoutEndCentered::OnGUI() {
  GUILayout::EndVertical();
  GUILayout::FlexibleSpace();
  GUILayout::EndHorizontal();
  GUILayout::FlexibleSpace();
  GUILayout::EndVertical();
}

// Everything starts as not given. ErrorCheck aside, a usable view needs scrollPosition set, as it
// is the only field registered as required.
void GUILayoutBeginScrollView::Reset() {
  GUILayoutAction::Reset();
  scrollPosition = NoneVar<FsmVector2>();
  horizontalScrollbar = NoneVar<FsmBool>();
  verticalScrollbar = NoneVar<FsmBool>();
  useCustomStyle = NoneVar<FsmBool>();
  horizontalStyle = NoneVar<FsmString>();
  verticalStyle = NoneVar<FsmString>();
  backgroundStyle = NoneVar<FsmString>();
}

void GUILayoutBeginScrollView::OnGUI() {
  // The action keeps no scroll offset itself. The variable supplies the position for this pass and
  // receives the new one below, which carries the scrolling over to the next pass.
  const engine::Vector2 position = ValueOf(scrollPosition);
  engine::Vector2 result;
  // The three style names are looked up only when custom styles are asked for; otherwise the
  // engine's own scroll view styles apply.
  if (ValueOf(useCustomStyle)) {
    result = GUILayout::BeginScrollView(position, ValueOf(horizontalScrollbar), ValueOf(verticalScrollbar),
                                        NamedStyle(horizontalStyle), NamedStyle(verticalStyle),
                                        NamedStyle(backgroundStyle), LayoutOptions());
  } else {
    result = GUILayout::BeginScrollView(position, ValueOf(horizontalScrollbar), ValueOf(verticalScrollbar),
                                        LayoutOptions());
  }
  SetResult(scrollPosition, result);
}

void GUILayoutEndScrollView::OnGUI() { GUILayout::EndScrollView(); }

void GUILayoutFlexibleSpace::OnGUI() { GUILayout::FlexibleSpace(); }

void GUILayoutSpace::Reset() { space = 10.0f; }

// Read in each pass, so a variable can animate the gap. Reset gives it 10.
void GUILayoutSpace::OnGUI() { GUILayout::Space(ValueOf(space)); }

// ---- controls -----------------------------------------------------------------------------

void GUILayoutBox::Reset() {
  GUILayoutAction::Reset();
  ResetContent(image, text, tooltip, style);
}

void GUILayoutBox::OnGUI() {
  const engine::GUIContent content(TextRef(text), TextureOf(image), TextRef(tooltip));
  // An empty style name selects the overload without a style, so the box keeps its default look
  // and no empty name is looked up in the skin.
  if (TextRef(style).empty()) GUILayout::Box(content, LayoutOptions());
  else GUILayout::Box(content, NamedStyle(style), LayoutOptions());
}

void GUILayoutLabel::Reset() {
  GUILayoutAction::Reset();
  ResetContent(image, text, tooltip, style);
}

void GUILayoutLabel::OnGUI() {
  const engine::GUIContent content(TextRef(text), TextureOf(image), TextRef(tooltip));
  // The same choice as for the box: the default label look unless a style is named.
  if (TextRef(style).empty()) GUILayout::Label(content, LayoutOptions());
  else GUILayout::Label(content, NamedStyle(style), LayoutOptions());
}

namespace {

// Shared by the text, float and int labels, which differ only in how they build the text. An empty
// style name leaves the label in its default look.
void LabelStyledWhenGiven(const engine::GUIContent& content, const Var<FsmString>& style,
                          const engine::GUILayoutOptions& options) {
  if (TextRef(style).empty()) GUILayout::Label(content, options);
  else GUILayout::Label(content, NamedStyle(style), options);
}

}  // namespace

void GUILayoutTextLabel::Reset() {
  GUILayoutAction::Reset();
  text = std::string();
  style = std::string();
}

void GUILayoutTextLabel::OnGUI() { LabelStyledWhenGiven(engine::GUIContent(TextRef(text)), style, LayoutOptions()); }

void GUILayoutFloatLabel::Reset() {
  GUILayoutAction::Reset();
  prefix = std::string();
  floatVariable = NoneVar<FsmFloat>();
  style = std::string();
}

void GUILayoutFloatLabel::OnGUI() {
  // The number is formatted in each pass and follows the prefix directly. A separator must be part
  // of the prefix: "Speed: " with 2.5 shows as "Speed: 2.5".
  LabelStyledWhenGiven(engine::GUIContent(TextRef(prefix) + engine::rt::FormatSingle(ValueOf(floatVariable))), style,
                       LayoutOptions());
}

void GUILayoutIntLabel::Reset() {
  GUILayoutAction::Reset();
  prefix = std::string();
  intVariable = NoneVar<FsmInt>();
  style = std::string();
}

void GUILayoutIntLabel::OnGUI() {
  // As with the float label, nothing is put between the two parts: "Score:" with 42 shows as
  // "Score:42".
  LabelStyledWhenGiven(engine::GUIContent(TextRef(prefix) + std::to_string(ValueOf(intVariable))), style,
                       LayoutOptions());
}

void GUILayoutButton::Reset() {
  GUILayoutAction::Reset();
  sendEvent = nullptr;
  storeButtonState = NoneVar<FsmBool>();
  ResetContent(image, text, tooltip, style);
}

// Draws the button and reports a press in two ways, by event and by variable. It does not use the
// changed flag or leave the pass, so the actions after it still draw.
void GUILayoutButton::OnGUI() {
  const engine::GUIContent content(TextRef(text), TextureOf(image), TextRef(tooltip));
  const bool pressed = TextRef(style).empty() ? GUILayout::Button(content, LayoutOptions())
                                              : GUILayout::Button(content, NamedStyle(style), LayoutOptions());
  if (pressed) SendIfSet(*this, sendEvent);
  // Stored in every pass, also when the button is not pressed. The variable therefore goes back to
  // false in the next pass without a press, and code that needs to remember the press should use
  // the event.
  SetResult(storeButtonState, pressed);
}

void GUILayoutRepeatButton::Reset() {
  GUILayoutAction::Reset();
  sendEvent = nullptr;
  storeButtonState = NoneVar<FsmBool>();
  ResetContent(image, text, tooltip, style);
}

// Works like GUILayoutButton, but with the engine's repeating control. The event is sent in each
// pass in which the control reports true, with nothing here to limit the repeats, so a receiver
// must cope with several in a row.
void GUILayoutRepeatButton::OnGUI() {
  const engine::GUIContent content(TextRef(text), TextureOf(image), TextRef(tooltip));
  const bool pressed = TextRef(style).empty() ? GUILayout::RepeatButton(content, LayoutOptions())
                                              : GUILayout::RepeatButton(content, NamedStyle(style), LayoutOptions());
  if (pressed) SendIfSet(*this, sendEvent);
  SetResult(storeButtonState, pressed);
}

void GUILayoutToggle::Reset() {
  GUILayoutAction::Reset();
  storeButtonState = NoneVar<FsmBool>();
  ResetContent(image, text, tooltip, style);
  // Has to come after ResetContent, which empties the style. The toggle always draws with a named
  // style and has no branch for an empty one.
  style = std::string(texts::kToggleStyle);
  changedEvent = nullptr;
}

void GUILayoutToggle::OnGUI() {
  WithChangedProtocol(*this, changedEvent, [this] {
    const engine::GUIContent content(TextRef(text), TextureOf(image), TextRef(tooltip));
    // The variable is both input and output: its value decides how the toggle is drawn, and the
    // returned state replaces it. With no variable there is nowhere to keep a click.
    SetResult(storeButtonState, GUILayout::Toggle(ValueOf(storeButtonState), content, NamedStyle(style), LayoutOptions()));
  });
}

void GUILayoutTextField::Reset() {
  GUILayoutAction::Reset();
  text = NoneVar<FsmString>();
  // The longest text the field accepts by default; OnGUI reads it in each pass, so it can come
  // from a variable.
  maxLength = 25;
  style = std::string(texts::kTextFieldStyle);
  changedEvent = nullptr;
}

void GUILayoutTextField::OnGUI() {
  WithChangedProtocol(*this, changedEvent, [this] {
    // The variable holds the only copy of the text. The field shows it and the edited text is
    // written back, inside the protocol, before the event is sent.
    WriteText(text, GUILayout::TextField(TextRef(text), ValueOf(maxLength), NamedStyle(style), LayoutOptions()));
  });
}

void GUILayoutPasswordField::Reset() {
  // The password fields keep their layout options through a reset.
  text = NoneVar<FsmString>();
  maxLength = 25;
  style = std::string(texts::kTextFieldStyle);
  changedEvent = nullptr;
  // Gives the field a visible masking character from the start; OnGUI falls back to the same one
  // when the mask is emptied.
  mask = std::string(texts::kPasswordMask);
}

namespace {
// The default mask is one ASCII character.
static_assert(texts::kPasswordMask.size() == 1 && static_cast<unsigned char>(texts::kPasswordMask[0]) < 0x80);
// A single ASCII byte has the same value as its code point, so it can be widened without decoding.
// The assertion above keeps this true if the constant is edited.
constexpr char32_t kDefaultMaskChar = static_cast<unsigned char>(texts::kPasswordMask[0]);
}  // namespace

void GUILayoutPasswordField::OnGUI() {
  WithChangedProtocol(*this, changedEvent, [this] {
    // The mask is UTF-8 text, so it is decoded before its first character is taken. A bullet takes
    // three bytes but gives one character here; taking the first byte would give a broken one. Of
    // a longer mask such as "ab" only the "a" is used.
    const std::u32string maskChars = engine::text::DecodeUtf8(TextRef(mask));
    // No mask character would show the password in clear text: an empty mask (or one
    // starting with NUL) hides it with the default mask.
    const char32_t maskChar = maskChars.empty() || maskChars.front() == U'\0' ? kDefaultMaskChar : maskChars.front();
    WriteText(text, GUILayout::PasswordField(TextRef(text), maskChar, NamedStyle(style), LayoutOptions()));
  });
}

void GUILayoutConfirmPasswordField::Reset() {
  // The base reset restores text, style, event and mask, and it leaves the layout options alone,
  // so this action keeps them too.
  GUILayoutPasswordField::Reset();
  confirm = false;
  confirmText.clear();
}

void GUILayoutEmailField::Reset() {
  text = NoneVar<FsmString>();
  maxLength = 25;
  style = std::string(texts::kTextFieldStyle);
  changedEvent = nullptr;
  valid = true;
}

void GUILayoutEmailField::OnGUI() {
  WithChangedProtocol(*this, changedEvent, [this] {
    WriteText(text, GUILayout::TextField(TextRef(text), -1, NamedStyle(style), LayoutOptions()));
  });
}

namespace {

// Edits a number as text, for the float and int fields. An empty style name keeps the default
// look. These fields have no length parameter, so -1 is passed where the styled overload wants
// one.
std::string FieldText(const std::string& shown, const Var<FsmString>& style, const engine::GUILayoutOptions& options) {
  if (TextRef(style).empty()) return GUILayout::TextField(shown, options);
  return GUILayout::TextField(shown, -1, NamedStyle(style), options);
}

}  // namespace

void GUILayoutFloatField::Reset() {
  GUILayoutAction::Reset();
  floatVariable = NoneVar<FsmFloat>();
  style = std::string();
  changedEvent = nullptr;
}

void GUILayoutFloatField::OnGUI() {
  WithChangedProtocol(*this, changedEvent, [this] {
    // The number is turned into text, edited and parsed back within one pass; the text itself is
    // not kept between passes.
    const std::string edited = FieldText(engine::rt::FormatSingle(ValueOf(floatVariable)), style, LayoutOptions());
    float parsed = 0.0f;
    // Text that doesn't parse, such as "abc", leaves the variable at its last valid number, which
    // the next pass shows again. The event depends on the GUI's changed flag and not on the
    // parsing, so it can be sent although the variable kept its value.
    if (Given(floatVariable) && engine::rt::TryParseSingle(edited, parsed)) floatVariable->Value = parsed;
  });
}

void GUILayoutIntField::Reset() {
  GUILayoutAction::Reset();
  intVariable = NoneVar<FsmInt>();
  style = std::string();
  changedEvent = nullptr;
}

void GUILayoutIntField::OnGUI() {
  WithChangedProtocol(*this, changedEvent, [this] {
    const std::string edited = FieldText(std::to_string(ValueOf(intVariable)), style, LayoutOptions());
    std::int32_t parsed = 0;
    // The variable is written only when it is given and the whole edit was accepted as a 32-bit
    // integer. The result goes through a local, so a failed parse cannot overwrite it.
    if (Given(intVariable) && engine::rt::TryParseInt32(edited, parsed)) intVariable->Value = parsed;
  });
}

void GUILayoutHorizontalSlider::Reset() {
  GUILayoutAction::Reset();
  floatVariable = NoneVar<FsmFloat>();
  // The default range runs from 0 at the left end to 100 at the right end.
  leftValue = 0.0f;
  rightValue = 100.0f;
  changedEvent = nullptr;
}

void GUILayoutHorizontalSlider::OnGUI() {
  WithChangedProtocol(*this, changedEvent, [this] {
    // Without a variable the slider is not drawn at all. The return leaves only the lambda, so the
    // changed flag is still restored afterwards.
    if (!Given(floatVariable)) return;
    floatVariable->Value =
        GUILayout::HorizontalSlider(floatVariable->Value, ValueOf(leftValue), ValueOf(rightValue), LayoutOptions());
  });
}

void GUILayoutVerticalSlider::Reset() {
  GUILayoutAction::Reset();
  floatVariable = NoneVar<FsmFloat>();
  // The larger value belongs to the top end, so moving the thumb up raises the value by default.
  topValue = 100.0f;
  bottomValue = 0.0f;
  changedEvent = nullptr;
}

void GUILayoutVerticalSlider::OnGUI() {
  WithChangedProtocol(*this, changedEvent, [this] {
    // As with the horizontal slider, no variable means no slider, and the flag handling around it
    // still completes.
    if (!Given(floatVariable)) return;
    floatVariable->Value =
        GUILayout::VerticalSlider(floatVariable->Value, ValueOf(topValue), ValueOf(bottomValue), LayoutOptions());
  });
}

// ---- toolbar ------------------------------------------------------------------------------

void GUILayoutToolbar::Reset() {
  GUILayoutAction::Reset();
  numberOfButtons = 0;
  selectedButton = NoneVar<FsmInt>();
  buttonEvents.clear();
  images.clear();
  tooltips.clear();
  style = std::string(texts::kButtonStyle);
  everyFrame = false;
}

// Checks that each list of images, texts or tooltips is either empty or exactly as long as the
// number of buttons. With three buttons, no images is fine and two images is an error. The
// messages are joined, so one call reports all mismatches.
std::string GUILayoutToolbar::ErrorCheck() {
  std::string error;
  // A negative count is raised to 0 before the conversion; cast directly, -1 would become a huge
  // unsigned number.
  const auto count = static_cast<std::size_t>(std::max(0, ValueOf(numberOfButtons)));
  if (!images.empty() && images.size() != count) error += texts::kToolbarImagesCount;
  if (!texts.empty() && texts.size() != count) error += texts::kToolbarTextsCount;
  if (!tooltips.empty() && tooltips.size() != count) error += texts::kToolbarTooltipsCount;
  return error;
}

// Fills one content per button from the three lists. The first call fixes the number of buttons
// and later calls only refresh what they show. If 3 were built and the count rises to 5, n is 3;
// if it falls to 2, the first two are refreshed and the third stays as it was.
void GUILayoutToolbar::BuildContents() {
  const auto count = static_cast<std::size_t>(std::max(0, ValueOf(numberOfButtons)));
  // The contents keep the size they were first given.
  if (!contentsBuilt) contents.resize(count);
  contentsBuilt = true;
  const std::size_t n = std::min(count, contents.size());
  // Blank contents first, so that a text or image taken out of its list does not linger from an
  // earlier build.
  for (std::size_t i = 0; i < n; ++i) contents[i] = engine::GUIContent();
  // The lists may be shorter or longer than the toolbar, so each loop stops at whichever ends
  // first. A button beyond the end of a list keeps that part blank.
  for (std::size_t j = 0; j < images.size() && j < n; ++j) contents[j].setImage(TextureOf(images[j]));
  for (std::size_t k = 0; k < texts.size() && k < n; ++k) contents[k].setText(TextRef(texts[k]));
  for (std::size_t l = 0; l < tooltips.size() && l < n; ++l) contents[l].setTooltip(TextRef(tooltips[l]));
}

// Reports mismatched lists when the state is entered and finishes the action at once. With
// matching lists it stays active for its GUI passes.
void GUILayoutToolbar::OnEnter() {
  const std::string error = ErrorCheck();
  if (!error.empty()) {
    LogError(error);
    Finish();
  }
}

void GUILayoutToolbar::OnGUI() {
  // The contents must exist before the first draw. After that they are rebuilt only with
  // everyFrame, so without it changed texts or images do not show.
  if (everyFrame || !contentsBuilt) BuildContents();
  // The same saving and clearing as in WithChangedProtocol, written out here because the event
  // depends on the selected button and a button without one must not end the pass.
  const bool saved = engine::GUI::changed();
  engine::GUI::setChanged(false);
  SetResult(selectedButton, GUILayout::Toolbar(ValueOf(selectedButton), contents, NamedStyle(style), LayoutOptions()));
  if (engine::GUI::changed()) {
    // Read after the result was stored, so this is the new selection and not the one the toolbar
    // was drawn with.
    const int selected = ValueOf(selectedButton);
    // buttonEvents may be shorter than the row of buttons. With two events, pressing the third
    // button gives index 2, which fails the check and sends nothing. The test for negative values
    // comes first because the cast would turn them into large indices.
    if (selected >= 0 && static_cast<std::size_t>(selected) < buttonEvents.size()) {
      SendIfSet(*this, buttonEvents[static_cast<std::size_t>(selected)]);
      engine::GUIUtility::ExitGUI();
    }
    // A button without an event: the pass goes on, and the changed flag stays set.
    return;
  }
  // No selection change in this pass: hand back the flag as earlier controls left it.
  engine::GUI::setChanged(saved);
}

// ---- layout switch ------------------------------------------------------------------------

void UseGUILayout::Reset() { turnOffGUILayout = true; }

// Sets the switch on the component that hosts the machine, once on entering. Nothing here turns it
// back when the state is left. The parameter is inverted: true switches the layout off.
void UseGUILayout::OnEnter() {
  if (Fsm != nullptr) {
    // The owner is looked up through existing(), so a host that is gone is skipped and the action
    // still finishes.
    if (FsmHost* owner = Fsm->Owner.existing()) owner->setUseGUILayout(!turnOffGUILayout);
  }
  Finish();
}

// ---- registration -------------------------------------------------------------------------

void RegisterGuiLayoutActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  // These attribute values are shared by the registrations below: the category for the actions,
  // and the variable hint and required mark for single fields.
  const auto layout = ActionCategoryAttribute(ActionCategory::GUILayout);
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);
  const auto required = ParamRequiredAttribute();

  // Registered as abstract, so it only lends layoutOptions to the types that name it as their
  // base.
  reg.type<GUILayoutAction>(ns, "GUILayoutAction")
      .base<FsmStateAction>()
      .abstract()
      .field("layoutOptions", &GUILayoutAction::layoutOptions);

  // Areas are placed by a rectangle and not by the layout, so this type is based directly on
  // FsmStateAction and has no layout options.
  reg.type<GUILayoutBeginArea>(ns, "GUILayoutBeginArea")
      .base<FsmStateAction>()
      .attributes(layout)
      .field("screenRect", &GUILayoutBeginArea::screenRect)
      .field("left", &GUILayoutBeginArea::left)
      .field("top", &GUILayoutBeginArea::top)
      .field("width", &GUILayoutBeginArea::width)
      .field("height", &GUILayoutBeginArea::height)
      .field("normalized", &GUILayoutBeginArea::normalized)
      .field("style", &GUILayoutBeginArea::style);
  reg.type<GUILayoutBeginAreaFollowObject>(ns, "GUILayoutBeginAreaFollowObject")
      .base<FsmStateAction>()
      .attributes(layout)
      .field("gameObject", &GUILayoutBeginAreaFollowObject::gameObject, required)
      .field("offsetLeft", &GUILayoutBeginAreaFollowObject::offsetLeft, required)
      .field("offsetTop", &GUILayoutBeginAreaFollowObject::offsetTop, required)
      .field("width", &GUILayoutBeginAreaFollowObject::width)
      .field("height", &GUILayoutBeginAreaFollowObject::height)
      .field("normalized", &GUILayoutBeginAreaFollowObject::normalized)
      .field("style", &GUILayoutBeginAreaFollowObject::style);
  reg.type<GUILayoutEndArea>(ns, "GUILayoutEndArea").base<FsmStateAction>().attributes(layout);
  reg.type<GUILayoutBeginHorizontal>(ns, "GUILayoutBeginHorizontal")
      .base<GUILayoutAction>()
      .attributes(layout)
      .field("image", &GUILayoutBeginHorizontal::image)
      .field("text", &GUILayoutBeginHorizontal::text)
      .field("tooltip", &GUILayoutBeginHorizontal::tooltip)
      .field("style", &GUILayoutBeginHorizontal::style);
  reg.type<GUILayoutEndHorizontal>(ns, "GUILayoutEndHorizontal").base<FsmStateAction>().attributes(layout);
  reg.type<GUILayoutBeginVertical>(ns, "GUILayoutBeginVertical")
      .base<GUILayoutAction>()
      .attributes(layout)
      .field("image", &GUILayoutBeginVertical::image)
      .field("text", &GUILayoutBeginVertical::text)
      .field("tooltip", &GUILayoutBeginVertical::tooltip)
      .field("style", &GUILayoutBeginVertical::style);
  reg.type<GUILayoutEndVertical>(ns, "GUILayoutEndVertical").base<FsmStateAction>().attributes(layout);
  reg.type<GUILayoutBeginCentered>(ns, "GUILayoutBeginCentered").base<FsmStateAction>().attributes(layout);
  reg.type<GUILayoutEndCentered>(ns, "GUILayoutEndCentered").base<FsmStateAction>().attributes(layout);
  reg.type<GUILayoutBeginScrollView>(ns, "GUILayoutBeginScrollView")
      .base<GUILayoutAction>()
      .attributes(layout)
      .field("scrollPosition", &GUILayoutBeginScrollView::scrollPosition, required)
      .field("horizontalScrollbar", &GUILayoutBeginScrollView::horizontalScrollbar)
      .field("verticalScrollbar", &GUILayoutBeginScrollView::verticalScrollbar)
      .field("useCustomStyle", &GUILayoutBeginScrollView::useCustomStyle)
      .field("horizontalStyle", &GUILayoutBeginScrollView::horizontalStyle)
      .field("verticalStyle", &GUILayoutBeginScrollView::verticalStyle)
      .field("backgroundStyle", &GUILayoutBeginScrollView::backgroundStyle);
  reg.type<GUILayoutEndScrollView>(ns, "GUILayoutEndScrollView").base<FsmStateAction>().attributes(layout);
  reg.type<GUILayoutFlexibleSpace>(ns, "GUILayoutFlexibleSpace").base<FsmStateAction>().attributes(layout);
  reg.type<GUILayoutSpace>(ns, "GUILayoutSpace")
      .base<FsmStateAction>()
      .attributes(layout)
      .field("space", &GUILayoutSpace::space);

  reg.type<GUILayoutBox>(ns, "GUILayoutBox")
      .base<GUILayoutAction>()
      .attributes(layout)
      .field("image", &GUILayoutBox::image)
      .field("text", &GUILayoutBox::text)
      .field("tooltip", &GUILayoutBox::tooltip)
      .field("style", &GUILayoutBox::style);
  reg.type<GUILayoutLabel>(ns, "GUILayoutLabel")
      .base<GUILayoutAction>()
      .attributes(layout)
      .field("image", &GUILayoutLabel::image)
      .field("text", &GUILayoutLabel::text)
      .field("tooltip", &GUILayoutLabel::tooltip)
      .field("style", &GUILayoutLabel::style);
  reg.type<GUILayoutTextLabel>(ns, "GUILayoutTextLabel")
      .base<GUILayoutAction>()
      .attributes(layout)
      .field("text", &GUILayoutTextLabel::text)
      .field("style", &GUILayoutTextLabel::style);
  reg.type<GUILayoutFloatLabel>(ns, "GUILayoutFloatLabel")
      .base<GUILayoutAction>()
      .attributes(layout)
      .field("prefix", &GUILayoutFloatLabel::prefix)
      .field("floatVariable", &GUILayoutFloatLabel::floatVariable, required)
      .field("style", &GUILayoutFloatLabel::style);
  reg.type<GUILayoutIntLabel>(ns, "GUILayoutIntLabel")
      .base<GUILayoutAction>()
      .attributes(layout)
      .field("prefix", &GUILayoutIntLabel::prefix)
      .field("intVariable", &GUILayoutIntLabel::intVariable, required)
      .field("style", &GUILayoutIntLabel::style);
  reg.type<GUILayoutButton>(ns, "GUILayoutButton")
      .base<GUILayoutAction>()
      .attributes(layout)
      .field("sendEvent", &GUILayoutButton::sendEvent)
      .field("storeButtonState", &GUILayoutButton::storeButtonState, store)
      .field("image", &GUILayoutButton::image)
      .field("text", &GUILayoutButton::text)
      .field("tooltip", &GUILayoutButton::tooltip)
      .field("style", &GUILayoutButton::style);
  reg.type<GUILayoutRepeatButton>(ns, "GUILayoutRepeatButton")
      .base<GUILayoutAction>()
      .attributes(layout)
      .field("sendEvent", &GUILayoutRepeatButton::sendEvent)
      .field("storeButtonState", &GUILayoutRepeatButton::storeButtonState, store)
      .field("image", &GUILayoutRepeatButton::image)
      .field("text", &GUILayoutRepeatButton::text)
      .field("tooltip", &GUILayoutRepeatButton::tooltip)
      .field("style", &GUILayoutRepeatButton::style);
  // The state is marked both required and as a variable, since the toggle reads it as well as
  // writing it. For the buttons above it is only an optional output.
  reg.type<GUILayoutToggle>(ns, "GUILayoutToggle")
      .base<GUILayoutAction>()
      .attributes(layout)
      .field("storeButtonState", &GUILayoutToggle::storeButtonState, required, store)
      .field("image", &GUILayoutToggle::image)
      .field("text", &GUILayoutToggle::text)
      .field("tooltip", &GUILayoutToggle::tooltip)
      .field("style", &GUILayoutToggle::style)
      .field("changedEvent", &GUILayoutToggle::changedEvent);
  reg.type<GUILayoutTextField>(ns, "GUILayoutTextField")
      .base<GUILayoutAction>()
      .attributes(layout)
      .field("text", &GUILayoutTextField::text, required, store)
      .field("maxLength", &GUILayoutTextField::maxLength)
      .field("style", &GUILayoutTextField::style)
      .field("changedEvent", &GUILayoutTextField::changedEvent);
  reg.type<GUILayoutPasswordField>(ns, "GUILayoutPasswordField")
      .base<GUILayoutAction>()
      .attributes(layout)
      .field("text", &GUILayoutPasswordField::text, required, store)
      .field("maxLength", &GUILayoutPasswordField::maxLength)
      .field("style", &GUILayoutPasswordField::style)
      .field("changedEvent", &GUILayoutPasswordField::changedEvent)
      .field("mask", &GUILayoutPasswordField::mask);
  // Based on the password field's type, so only the additional field is listed here. confirmText
  // is left out and is therefore not an editable parameter.
  reg.type<GUILayoutConfirmPasswordField>(ns, "GUILayoutConfirmPasswordField")
      .base<GUILayoutPasswordField>()
      .attributes(layout)
      .field("confirm", &GUILayoutConfirmPasswordField::confirm);
  reg.type<GUILayoutEmailField>(ns, "GUILayoutEmailField")
      .base<GUILayoutAction>()
      .attributes(layout)
      .field("text", &GUILayoutEmailField::text, required, store)
      .field("maxLength", &GUILayoutEmailField::maxLength)
      .field("style", &GUILayoutEmailField::style)
      .field("changedEvent", &GUILayoutEmailField::changedEvent)
      .field("valid", &GUILayoutEmailField::valid);
  reg.type<GUILayoutFloatField>(ns, "GUILayoutFloatField")
      .base<GUILayoutAction>()
      .attributes(layout)
      .field("floatVariable", &GUILayoutFloatField::floatVariable, required, store)
      .field("style", &GUILayoutFloatField::style)
      .field("changedEvent", &GUILayoutFloatField::changedEvent);
  reg.type<GUILayoutIntField>(ns, "GUILayoutIntField")
      .base<GUILayoutAction>()
      .attributes(layout)
      .field("intVariable", &GUILayoutIntField::intVariable, required, store)
      .field("style", &GUILayoutIntField::style)
      .field("changedEvent", &GUILayoutIntField::changedEvent);
  reg.type<GUILayoutHorizontalSlider>(ns, "GUILayoutHorizontalSlider")
      .base<GUILayoutAction>()
      .attributes(layout)
      .field("floatVariable", &GUILayoutHorizontalSlider::floatVariable, required, store)
      .field("leftValue", &GUILayoutHorizontalSlider::leftValue, required)
      .field("rightValue", &GUILayoutHorizontalSlider::rightValue, required)
      .field("changedEvent", &GUILayoutHorizontalSlider::changedEvent);
  reg.type<GUILayoutVerticalSlider>(ns, "GUILayoutVerticalSlider")
      .base<GUILayoutAction>()
      .attributes(layout)
      .field("floatVariable", &GUILayoutVerticalSlider::floatVariable, required, store)
      .field("topValue", &GUILayoutVerticalSlider::topValue, required)
      .field("bottomValue", &GUILayoutVerticalSlider::bottomValue, required)
      .field("changedEvent", &GUILayoutVerticalSlider::changedEvent);
  // The three content lists and buttonEvents are matched to the buttons by index, so an entry's
  // position in its list decides which button it belongs to.
  reg.type<GUILayoutToolbar>(ns, "GUILayoutToolbar")
      .base<GUILayoutAction>()
      .attributes(layout)
      .field("numberOfButtons", &GUILayoutToolbar::numberOfButtons)
      .field("selectedButton", &GUILayoutToolbar::selectedButton, store)
      .field("buttonEvents", &GUILayoutToolbar::buttonEvents)
      .field("images", &GUILayoutToolbar::images)
      .field("texts", &GUILayoutToolbar::texts)
      .field("tooltips", &GUILayoutToolbar::tooltips)
      .field("style", &GUILayoutToolbar::style)
      .field("everyFrame", &GUILayoutToolbar::everyFrame);
  reg.type<UseGUILayout>(ns, "UseGUILayout")
      .base<FsmStateAction>()
      .attributes(layout)
      .field("turnOffGUILayout", &UseGUILayout::turnOffGUILayout);
}

}  // namespace ludomat::actions
