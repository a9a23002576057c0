/*
 * Draws immediate-mode GUI controls, changes GUI state such as colours, skin and matrix, and edits
 * legacy GUIText and GUITexture components. The controls build up in layers inside OnGUI: the base
 * computes the pixel rectangle, the content layer fills text, image and tooltip, and the concrete
 * action then draws with both, so each override calls its base first. The state actions write to
 * the engine's GUI and, when asked to apply globally, pass the value on to LudomatGUI. Actions on
 * components resolve their target and go through a cached component. The registration at the end
 * lists the parameters of all these types.
 */
#include "actions/presentation/GuiActions.h"

#include <string>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "actions/foundation/TextParams.h"
#include "core/Fsm.h"
#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIUtility.h"
#include "engine/math/Vector2.h"
#include "engine/player/Screen.h"
#include "engine/render/Camera.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionUtil.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"
#include "hosting/LudomatGUI.h"

namespace ludomat::actions {

namespace {

// The size is read at each call, so rectangles and pivots given as fractions follow a change of
// resolution at the next GUI call.
float ScreenWidth() { return static_cast<float>(engine::Screen::width()); }
float ScreenHeight() { return static_cast<float>(engine::Screen::height()); }

// The text of a style parameter, or the fallback name when it is empty.
std::string_view StyleNameOr(const Var<FsmString>& style, std::string_view fallback) {
  // The result is a view, not a copy: use it before the style parameter changes.
  const std::string& name = TextRef(style);
  return name.empty() ? fallback : std::string_view(name);
}

// An empty name is no style; another name the skin lacks is the engine's warning and its
// fallback style.
const engine::GUIStyle& StyleByName(std::string_view name) {
  if (name.empty()) return engine::GUIStyle::none();
  return engine::GUI::skin()->GetStyle(name);
}

}  // namespace

engine::Rect ComputeScreenRect(const Var<FsmRect>& screenRect, const Var<FsmFloat>& left, const Var<FsmFloat>& top,
                               const Var<FsmFloat>& width, const Var<FsmFloat>& height, const Var<FsmBool>& normalized) {
  // The rectangle is only a starting point; each single value that is given then replaces its
  // part. A rectangle (0.1, 0.1, 0.5, 0.5) with left given as 0.25 becomes (0.25, 0.1, 0.5, 0.5).
  engine::Rect r = Given(screenRect) ? screenRect->Value : engine::Rect(0.0f, 0.0f, 0.0f, 0.0f);
  if (Given(left)) r.x = left->Value;
  if (Given(top)) r.y = top->Value;
  if (Given(width)) r.width = width->Value;
  if (Given(height)) r.height = height->Value;
  // Scaling comes after the overrides, so it applies to all four numbers wherever they came from;
  // fractions and pixels cannot be mixed. On an 800 by 600 screen (0.25, 0.1, 0.5, 0.5) becomes
  // (200, 60, 400, 300).
  if (ValueOf(normalized)) {
    r.x *= ScreenWidth();
    r.width *= ScreenWidth();
    r.y *= ScreenHeight();
    r.height *= ScreenHeight();
  }
  return r;
}

// An empty parameter ends up as the none style here, not as a control's usual look. Callers that
// want the usual look test for an empty name first or use StyleNameOr.
const engine::GUIStyle& NamedStyle(const Var<FsmString>& style) { return StyleByName(TextRef(style)); }

engine::Ref<engine::Texture> TextureOf(const Var<FsmTexture>& texture) {
  // A parameter that is None and one that holds no texture both give an empty reference, so
  // callers need a single exists() test.
  if (!Given(texture)) return {};
  const engine::Ref<engine::Object> value = texture->ValueAsTexture();
  return value.exists() ? value.as<engine::Texture>() : engine::Ref<engine::Texture>();
}

void FillContent(engine::GUIContent& content, const Var<FsmTexture>& image, const Var<FsmString>& text,
                 const Var<FsmString>& tooltip) {
  // All three parts are written each time because the content object is reused: a text or image
  // that has been cleared must not linger from the previous GUI call.
  content.setText(TextRef(text));
  content.setImage(TextureOf(image));
  content.setTooltip(TextRef(tooltip));
}

// ---- controls with a screen rectangle -----------------------------------------------------

void GUIAction::Reset() {
  // With the four single values set below, the rectangle parameter has no effect until some of
  // them are made None, since a given value wins over it in ComputeScreenRect.
  screenRect = NoneVar<FsmRect>();
  left = 0.0f;
  top = 0.0f;
  width = 1.0f;
  height = 1.0f;
  // Goes together with the values above: 0, 0, 1, 1 as fractions cover the whole screen, while
  // read as pixels they would be a single pixel.
  normalized = true;
}

// Recomputed at each GUI call, so variables that move the control take effect at once. Overrides
// must call this before they use rect.
void GUIAction::OnGUI() { rect = ComputeScreenRect(screenRect, left, top, width, height, normalized); }

void GUIContentAction::Reset() {
  // The base goes first; derived types such as GUIButton rely on the same order to replace a
  // default set here.
  GUIAction::Reset();
  image = NoneVar<FsmTexture>();
  text = std::string();
  tooltip = std::string();
  style = std::string();
}

void GUIContentAction::OnGUI() {
  GUIAction::OnGUI();
  FillContent(content, image, text, tooltip);
}

void GUIBox::OnGUI() {
  GUIContentAction::OnGUI();
  // The overload without a style draws with the skin's own box look. Passing an empty name through
  // NamedStyle would draw with the none style instead.
  if (TextRef(style).empty()) engine::GUI::Box(rect, content);
  else engine::GUI::Box(rect, content, NamedStyle(style));
}

void GUILabel::OnGUI() {
  GUIContentAction::OnGUI();
  // Same choice as in GUIBox: an empty name means the skin's label look, not the none style.
  if (TextRef(style).empty()) engine::GUI::Label(rect, content);
  else engine::GUI::Label(rect, content, NamedStyle(style));
}

void GUIButton::Reset() {
  GUIContentAction::Reset();
  sendEvent = nullptr;
  storeButtonState = NoneVar<FsmBool>();
  // Set after the base reset, which empties the style. OnGUI passes the style by name without
  // testing for an empty one, so this default is what gives the button its normal look; a cleared
  // name gives the none style.
  style = std::string(texts::kButtonStyle);
}

void GUIButton::OnGUI() {
  GUIContentAction::OnGUI();
  // The call both draws the button and reports the press, so it is made once and its result kept
  // for the event and the variable.
  const bool pressed = engine::GUI::Button(rect, content, NamedStyle(style));
  if (pressed) SendIfSet(*this, sendEvent);
  // Written at each GUI call, false included, so a press stays in the variable only until a later
  // call reports none.
  SetResult(storeButtonState, pressed);
}

void GUIHorizontalSlider::Reset() {
  GUIAction::Reset();
  floatVariable = NoneVar<FsmFloat>();
  leftValue = 0.0f;
  rightValue = 100.0f;
  sliderStyle = std::string(texts::kHorizontalSliderStyle);
  thumbStyle = std::string(texts::kHorizontalSliderThumbStyle);
}

void GUIHorizontalSlider::OnGUI() {
  GUIAction::OnGUI();
  // A slider has no state of its own here: without a variable there is nothing to show or change,
  // and no control is drawn.
  if (!Given(floatVariable)) return;
  // The current value goes in and the possibly dragged value comes back into the same variable, so
  // a change made elsewhere also moves the thumb. Cleared style names fall back to the standard
  // slider styles, unlike GUIButton, where they give the none style.
  floatVariable->Value = engine::GUI::HorizontalSlider(
      rect, floatVariable->Value, ValueOf(leftValue), ValueOf(rightValue),
      StyleByName(StyleNameOr(sliderStyle, texts::kHorizontalSliderStyle)),
      StyleByName(StyleNameOr(thumbStyle, texts::kHorizontalSliderThumbStyle)));
}

void GUIVerticalSlider::Reset() {
  GUIAction::Reset();
  floatVariable = NoneVar<FsmFloat>();
  // The top is the larger end, so dragging up raises the value; swapping the two numbers reverses
  // the slider.
  topValue = 100.0f;
  bottomValue = 0.0f;
  sliderStyle = std::string(texts::kVerticalSliderStyle);
  thumbStyle = std::string(texts::kVerticalSliderThumbStyle);
  // Overrides the full width from the base reset, so this must stay after it. As a fraction it
  // makes the slider 80 pixels wide on a screen 800 wide.
  width = 0.1f;
}

void GUIVerticalSlider::OnGUI() {
  GUIAction::OnGUI();
  if (!Given(floatVariable)) return;
  // Same round trip as in the horizontal slider, with the top value passed first and the bottom
  // value second.
  floatVariable->Value = engine::GUI::VerticalSlider(
      rect, floatVariable->Value, ValueOf(topValue), ValueOf(bottomValue),
      StyleByName(StyleNameOr(sliderStyle, texts::kVerticalSliderStyle)),
      StyleByName(StyleNameOr(thumbStyle, texts::kVerticalSliderThumbStyle)));
}

void DrawTexture::Reset() {
  texture = NoneVar<FsmTexture>();
  screenRect = NoneVar<FsmRect>();
  left = 0.0f;
  top = 0.0f;
  width = 1.0f;
  height = 1.0f;
  scaleMode = engine::ScaleMode::StretchToFill;
  alphaBlend = true;
  imageAspect = 0.0f;
  // The rectangle defaults match those of GUIAction, which this type does not derive from; it
  // calls ComputeScreenRect itself and keeps no rectangle between calls.
  normalized = true;
}

void DrawTexture::OnGUI() {
  const engine::Ref<engine::Texture> image = TextureOf(texture);
  // An empty or vanished texture draws nothing, and the action stays active, so a texture assigned
  // later appears at the next GUI call.
  if (!image.exists()) return;
  const engine::Rect r = ComputeScreenRect(screenRect, left, top, width, height, normalized);
  engine::GUI::DrawTexture(r, image, scaleMode, ValueOf(alphaBlend), ValueOf(imageAspect));
}

void DrawFullscreenColor::Reset() { color = engine::Color::white(); }

void DrawFullscreenColor::OnGUI() {
  // GUI colour is shared by everything drawn afterwards. It is kept here and put back at the end,
  // otherwise later controls would be tinted too.
  const engine::Color kept = engine::GUI::color();
  engine::GUI::setColor(ValueOf(color));
  // The GUI colour multiplies the texture, so a white texture comes out as exactly the chosen
  // colour, its alpha included. The rectangle is in pixels, hence the screen size.
  engine::GUI::DrawTexture(engine::Rect(0.0f, 0.0f, ScreenWidth(), ScreenHeight()), ActionUtil::WhiteTexture());
  engine::GUI::setColor(kept);
}

// ---- GUI state ----------------------------------------------------------------------------

void SetGUIColor::Reset() { color = engine::Color::white(); }

void SetGUIColor::OnGUI() {
  // Unlike DrawFullscreenColor this does not restore the old colour: tinting what is drawn
  // afterwards is the purpose. The action does not finish, so the colour is set again at each GUI
  // call.
  engine::GUI::setColor(ValueOf(color));
  // Passes on the value read back from the GUI, so LudomatGUI gets what the GUI now holds.
  if (ValueOf(applyGlobally)) LudomatGUI::setGUIColor(engine::GUI::color());
}

void SetGUIBackgroundColor::Reset() { color = engine::Color::white(); }

void SetGUIBackgroundColor::OnGUI() {
  // Follows the same path as SetGUIColor but touches only the background colour; the general and
  // content colours stay as they are.
  engine::GUI::setBackgroundColor(ValueOf(color));
  if (ValueOf(applyGlobally)) LudomatGUI::setGUIBackgroundColor(engine::GUI::backgroundColor());
}

void SetGUIContentColor::Reset() { color = engine::Color::white(); }

void SetGUIContentColor::OnGUI() {
  // The content colour is separate from the other two, so this can be combined with SetGUIColor
  // and SetGUIBackgroundColor without overwriting them.
  engine::GUI::setContentColor(ValueOf(color));
  if (ValueOf(applyGlobally)) LudomatGUI::setGUIContentColor(engine::GUI::contentColor());
}

void SetGUIAlpha::Reset() { alpha = 1.0f; }

void SetGUIAlpha::OnGUI() {
  // Reads the present colour and changes only its alpha: (1, 0.5, 0, 1) with alpha 0.3 becomes (1,
  // 0.5, 0, 0.3). Its red, green and blue therefore depend on which colour actions ran before.
  engine::Color c = engine::GUI::color();
  c.a = ValueOf(alpha);
  engine::GUI::setColor(c);
  // There is no separate global alpha: the whole colour is passed on, so this and a global
  // SetGUIColor overwrite each other and the later one wins.
  if (ValueOf(applyGlobally)) LudomatGUI::setGUIColor(engine::GUI::color());
}

void SetGUIDepth::Reset() { depth = 0; }

void SetGUIDepth::OnPreprocess() {
  // Asks the machine to handle OnGUI, the hook in which the depth is set. The test covers an
  // action that has no machine.
  if (Fsm != nullptr) Fsm->SetHandleOnGUI(true);
}

void SetGUIDepth::OnGUI() { engine::GUI::setDepth(ValueOf(depth)); }

void SetGUISkin::Reset() {
  skin.reset();
  applyGlobally = true;
}

void SetGUISkin::OnGUI() {
  // A missing skin leaves the current one in place for this GUI call.
  if (skin.exists()) engine::GUI::setSkin(skin);
  // Only the global form finishes, since the skin has been handed to LudomatGUI. The local form
  // has to stay active and set the skin again at each GUI call.
  if (ValueOf(applyGlobally)) {
    LudomatGUI::setGUISkin(skin);
    Finish();
  }
}

void ResetGUIMatrix::OnGUI() {
  // Both matrices are reset: the first for the current GUI call, the second to clear what a global
  // RotateGUI or ScaleGUI stored in LudomatGUI. The action does not finish, so this repeats while
  // it is active.
  engine::GUI::setMatrix(engine::Matrix4x4::identity());
  LudomatGUI::setGUIMatrix(engine::Matrix4x4::identity());
}

namespace {

// Turns the pivot into pixels, which the matrix functions work in: (0.5, 0.5) on an 800 by 600
// screen is (400, 300), the centre.
engine::Vector2 Pivot(const Var<FsmFloat>& pivotX, const Var<FsmFloat>& pivotY, bool normalized) {
  engine::Vector2 pivot(ValueOf(pivotX), ValueOf(pivotY));
  if (normalized) {
    pivot.x *= ScreenWidth();
    pivot.y *= ScreenHeight();
  }
  return pivot;
}

}  // namespace

void RotateGUI::Reset() {
  angle = 0.0f;
  pivotX = 0.5f;
  pivotY = 0.5f;
  normalized = true;
  applyGlobally = false;
}

void RotateGUI::OnGUI() {
  // OnGUI can run several times between two updates, and each rotation is multiplied onto the
  // current matrix. Without this test a global rotation of 10 degrees would be added again in the
  // next call and reach 20.
  if (applied) return;
  engine::GUIUtility::RotateAroundPivot(ValueOf(angle), Pivot(pivotX, pivotY, normalized));
  // Only the global form sets the flag. A local rotation leaves it false and is applied in each
  // GUI call.
  if (applyGlobally) {
    LudomatGUI::setGUIMatrix(engine::GUI::matrix());
    applied = true;
  }
}

// Rearms the rotation, so the first GUI call after each update applies it with the angle and pivot
// of that moment.
void RotateGUI::OnUpdate() { applied = false; }

void ScaleGUI::Reset() {
  scaleX = 1.0f;
  scaleY = 1.0f;
  pivotX = 0.5f;
  pivotY = 0.5f;
  normalized = true;
  applyGlobally = false;
}

void ScaleGUI::OnGUI() {
  // Same guard as in RotateGUI: a global scale of 2 applied twice between updates would otherwise
  // become 4.
  if (applied) return;
  // A zero scale has no inverse, which the GUI matrix needs.
  engine::Vector2 scale(ValueOf(scaleX), ValueOf(scaleY));
  // Only an exact zero is replaced. Other values pass unchanged, negative ones included, and each
  // axis is tested on its own.
  if (scale.x == 0.0f) scale.x = 0.0001f;
  if (scale.y == 0.0f) scale.y = 0.0001f;
  engine::GUIUtility::ScaleAroundPivot(scale, Pivot(pivotX, pivotY, normalized));
  if (applyGlobally) {
    LudomatGUI::setGUIMatrix(engine::GUI::matrix());
    applied = true;
  }
}

// Clears the flag once per update, as RotateGUI does, so the next GUI call scales again.
void ScaleGUI::OnUpdate() { applied = false; }

void GUITooltip::Reset() { storeTooltip = NoneVar<FsmString>(); }

// Copies the tooltip the GUI holds at this moment, an empty one included, so the variable does not
// keep an old text. Controls get their tooltip text through FillContent.
void GUITooltip::OnGUI() { SetText(storeTooltip, engine::GUI::tooltip()); }

void EnableGUI::Reset() { enableGUI = true; }

void EnableGUI::OnEnter() {
  const engine::Ref<LudomatGUI> gui = LudomatGUI::Instance();
  // Without a LudomatGUI instance nothing is switched and none is created here; the action
  // finishes either way.
  if (gui.exists()) gui->setEnabled(ValueOf(enableGUI));
  Finish();
}

void SetMouseCursor::Reset() {
  cursorTexture = NoneVar<FsmTexture>();
  hideCursor = false;
  lockCursor = false;
}

void SetMouseCursor::OnEnter() {
  LudomatGUI::setLockCursor(ValueOf(lockCursor));
  LudomatGUI::setHideCursor(ValueOf(hideCursor));
  // All three settings are written on each entry, so a parameter left at its default undoes an
  // earlier setting. With no texture given an empty reference is passed, which replaces a cursor
  // set before.
  LudomatGUI::setMouseCursor(TextureOf(cursorTexture));
  Finish();
}

// ---- legacy GUI elements ------------------------------------------------------------------

void SetGUIText::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  text = std::string();
}

// The work runs through the same method on entry and in updates, so both resolve the target
// afresh.
void SetGUIText::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoSetGUIText(); }); }
void SetGUIText::OnUpdate() { DoSetGUIText(); }

void SetGUIText::DoSetGUIText() {
  if (Fsm == nullptr) return;
  // The component may be used only after UpdateCache has succeeded. The target is resolved on each
  // run, so a change of the owner parameter is followed.
  if (UpdateCache(Fsm->GetOwnerDefaultTarget(gameObject.get()))) GetGuiText()->setText(TextRef(text));
}

void SetGUITexture::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  texture = NoneVar<FsmTexture>();
}

void SetGUITexture::OnEnter() {
  // The order of the tests matters: the machine is needed to resolve the target, and the cache
  // must be filled before the component is used.
  if (Fsm != nullptr && UpdateCache(Fsm->GetOwnerDefaultTarget(gameObject.get())))
    GetGuiTexture()->setTexture(TextureOf(texture));
  // Finishes even when the target or its component is missing; there is no OnUpdate to try again.
  Finish();
}

void SetGUITextureAlpha::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  alpha = 1.0f;
  everyFrame = false;
}

void SetGUITextureAlpha::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoGUITextureAlpha(); }); }
void SetGUITextureAlpha::OnUpdate() { DoGUITextureAlpha(); }

void SetGUITextureAlpha::DoGUITextureAlpha() {
  if (Fsm == nullptr || !UpdateCache(Fsm->GetOwnerDefaultTarget(gameObject.get()))) return;
  const auto element = GetGuiTexture();
  // The element's own colour is read first so that only its alpha changes. Red, green and blue
  // keep whatever another action gave them.
  engine::Color c = element->color();
  c.a = ValueOf(alpha);
  element->setColor(c);
}

void SetGUITextureColor::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  color = engine::Color::white();
  everyFrame = false;
}

void SetGUITextureColor::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoSetGUITextureColor(); }); }
void SetGUITextureColor::OnUpdate() { DoSetGUITextureColor(); }

void SetGUITextureColor::DoSetGUITextureColor() {
  // Replaces all four channels, alpha included, so it overrides an earlier SetGUITextureAlpha on
  // the same element.
  if (Fsm != nullptr && UpdateCache(Fsm->GetOwnerDefaultTarget(gameObject.get())))
    GetGuiTexture()->setColor(ValueOf(color));
}

void GUIElementHitTest::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  camera.reset();
  screenPoint = NoneVar<FsmVector3>();
  screenX = NoneVar<FsmFloat>();
  screenY = NoneVar<FsmFloat>();
  normalized = true;
  hitEvent = nullptr;
  storeResult = NoneVar<FsmBool>();
  // Repeats by default, unlike the setters above, since a hit test usually follows a moving point.
  everyFrame = true;
}

void GUIElementHitTest::OnEnter() {
  // The first test runs on entry, before the flag is looked at, so a single test still stores its
  // result and may send its event.
  DoHitTest();
  if (!ValueOf(everyFrame)) Finish();
}

void GUIElementHitTest::OnUpdate() { DoHitTest(); }

void GUIElementHitTest::DoHitTest() {
  if (Fsm == nullptr) return;
  const engine::Ref<engine::GameObject> target = Fsm->GetOwnerDefaultTarget(gameObject.get());
  // A missing target only skips this run; the action stays as it is and can test again once the
  // target exists.
  if (!target.exists()) return;
  // Components are looked up only when the target changes, which saves the search in each update.
  // A GUITexture is preferred, and a GUIText is taken only when there is none.
  if (!(target == cachedTarget)) {
    engine::Ref<engine::GUIElement> element = target->GetComponent<engine::GUITexture>();
    if (!element.exists()) element = target->GetComponent<engine::GUIText>();
    cachedElement = element;
    cachedTarget = target;
  }
  // With no element on the target there is nothing to test, so the action ends, and neither the
  // result variable nor the event is touched.
  if (!cachedElement.exists()) {
    Finish();
    return;
  }
  // Built like the rectangles: the vector is the base and a given x or y replaces its part.
  // Without any input the point is (0, 0, 0).
  engine::Vector3 point = Given(screenPoint) ? screenPoint->Value : engine::Vector3();
  if (Given(screenX)) point.x = screenX->Value;
  if (Given(screenY)) point.y = screenY->Value;
  // Only x and y are fractions of the screen; z is left alone. On an 800 by 600 screen (0.5, 0.25)
  // becomes (400, 150).
  if (ValueOf(normalized)) {
    point.x *= ScreenWidth();
    point.y *= ScreenHeight();
  }
  const bool hit = cachedElement->HitTest(point, camera);
  // Stored before the event is sent, so whatever reacts to the event reads the fresh result. A
  // miss stores false and sends nothing.
  SetResult(storeResult, hit);
  if (hit) SendIfSet(*this, hitEvent);
}

// ---- registration -------------------------------------------------------------------------

void RegisterGuiActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto gui = ActionCategoryAttribute(ActionCategory::GUI);
  // Holds the same category as gui but is used for the actions on legacy components, so that
  // group's category can be changed in one place.
  const auto elements = ActionCategoryAttribute(ActionCategory::GUI);
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);
  const auto required = ParamRequiredAttribute();

  // The two abstract entries carry the parameters their derived types share. That is why GUIBox
  // and GUILabel list no fields and GUIButton lists only its own two; a new shared parameter
  // belongs here.
  reg.type<GUIAction>(ns, "GUIAction")
      .base<FsmStateAction>()
      .abstract()
      .field("screenRect", &GUIAction::screenRect)
      .field("left", &GUIAction::left)
      .field("top", &GUIAction::top)
      .field("width", &GUIAction::width)
      .field("height", &GUIAction::height)
      .field("normalized", &GUIAction::normalized);
  reg.type<GUIContentAction>(ns, "GUIContentAction")
      .base<GUIAction>()
      .abstract()
      .field("image", &GUIContentAction::image)
      .field("text", &GUIContentAction::text)
      .field("tooltip", &GUIContentAction::tooltip)
      .field("style", &GUIContentAction::style);
  reg.type<GUIBox>(ns, "GUIBox").base<GUIContentAction>().attributes(gui);
  reg.type<GUILabel>(ns, "GUILabel").base<GUIContentAction>().attributes(gui);
  reg.type<GUIButton>(ns, "GUIButton")
      .base<GUIContentAction>()
      .attributes(gui)
      .field("sendEvent", &GUIButton::sendEvent)
      .field("storeButtonState", &GUIButton::storeButtonState, store);
  reg.type<GUIHorizontalSlider>(ns, "GUIHorizontalSlider")
      .base<GUIAction>()
      .attributes(gui)
      .field("floatVariable", &GUIHorizontalSlider::floatVariable, required, store)
      .field("leftValue", &GUIHorizontalSlider::leftValue, required)
      .field("rightValue", &GUIHorizontalSlider::rightValue, required)
      .field("sliderStyle", &GUIHorizontalSlider::sliderStyle)
      .field("thumbStyle", &GUIHorizontalSlider::thumbStyle);
  reg.type<GUIVerticalSlider>(ns, "GUIVerticalSlider")
      .base<GUIAction>()
      .attributes(gui)
      .field("floatVariable", &GUIVerticalSlider::floatVariable, required, store)
      .field("topValue", &GUIVerticalSlider::topValue, required)
      .field("bottomValue", &GUIVerticalSlider::bottomValue, required)
      .field("sliderStyle", &GUIVerticalSlider::sliderStyle)
      .field("thumbStyle", &GUIVerticalSlider::thumbStyle);
  // Lists its rectangle fields itself because its base is FsmStateAction, not GUIAction.
  reg.type<DrawTexture>(ns, "DrawTexture")
      .base<FsmStateAction>()
      .attributes(gui)
      .field("texture", &DrawTexture::texture, required)
      .field("screenRect", &DrawTexture::screenRect)
      .field("left", &DrawTexture::left)
      .field("top", &DrawTexture::top)
      .field("width", &DrawTexture::width)
      .field("height", &DrawTexture::height)
      .field("scaleMode", &DrawTexture::scaleMode)
      .field("alphaBlend", &DrawTexture::alphaBlend)
      .field("imageAspect", &DrawTexture::imageAspect)
      .field("normalized", &DrawTexture::normalized);
  reg.type<DrawFullscreenColor>(ns, "DrawFullscreenColor")
      .base<FsmStateAction>()
      .attributes(gui)
      .field("color", &DrawFullscreenColor::color, required);

  reg.type<SetGUIColor>(ns, "SetGUIColor")
      .base<FsmStateAction>()
      .attributes(gui)
      .field("color", &SetGUIColor::color, required)
      .field("applyGlobally", &SetGUIColor::applyGlobally);
  reg.type<SetGUIBackgroundColor>(ns, "SetGUIBackgroundColor")
      .base<FsmStateAction>()
      .attributes(gui)
      .field("color", &SetGUIBackgroundColor::color, required)
      .field("applyGlobally", &SetGUIBackgroundColor::applyGlobally);
  reg.type<SetGUIContentColor>(ns, "SetGUIContentColor")
      .base<FsmStateAction>()
      .attributes(gui)
      .field("color", &SetGUIContentColor::color, required)
      .field("applyGlobally", &SetGUIContentColor::applyGlobally);
  reg.type<SetGUIAlpha>(ns, "SetGUIAlpha")
      .base<FsmStateAction>()
      .attributes(gui)
      .field("alpha", &SetGUIAlpha::alpha, required)
      .field("applyGlobally", &SetGUIAlpha::applyGlobally);
  reg.type<SetGUIDepth>(ns, "SetGUIDepth").base<FsmStateAction>().attributes(gui).field("depth", &SetGUIDepth::depth, required);
  reg.type<SetGUISkin>(ns, "SetGUISkin")
      .base<FsmStateAction>()
      .attributes(gui)
      .field("skin", &SetGUISkin::skin, required)
      .field("applyGlobally", &SetGUISkin::applyGlobally);
  reg.type<ResetGUIMatrix>(ns, "ResetGUIMatrix").base<FsmStateAction>().attributes(gui);
  // The applied flag is not listed: it is state that changes between updates, not a parameter.
  reg.type<RotateGUI>(ns, "RotateGUI")
      .base<FsmStateAction>()
      .attributes(gui)
      .field("angle", &RotateGUI::angle, required)
      .field("pivotX", &RotateGUI::pivotX, required)
      .field("pivotY", &RotateGUI::pivotY, required)
      .field("normalized", &RotateGUI::normalized)
      .field("applyGlobally", &RotateGUI::applyGlobally);
  reg.type<ScaleGUI>(ns, "ScaleGUI")
      .base<FsmStateAction>()
      .attributes(gui)
      .field("scaleX", &ScaleGUI::scaleX, required)
      .field("scaleY", &ScaleGUI::scaleY, required)
      .field("pivotX", &ScaleGUI::pivotX, required)
      .field("pivotY", &ScaleGUI::pivotY, required)
      .field("normalized", &ScaleGUI::normalized)
      .field("applyGlobally", &ScaleGUI::applyGlobally);
  reg.type<GUITooltip>(ns, "GUITooltip")
      .base<FsmStateAction>()
      .attributes(gui)
      .field("storeTooltip", &GUITooltip::storeTooltip, store);
  reg.type<EnableGUI>(ns, "EnableGUI").base<FsmStateAction>().attributes(gui).field("enableGUI", &EnableGUI::enableGUI, required);
  reg.type<SetMouseCursor>(ns, "SetMouseCursor")
      .base<FsmStateAction>()
      .attributes(gui)
      .field("cursorTexture", &SetMouseCursor::cursorTexture)
      .field("hideCursor", &SetMouseCursor::hideCursor)
      .field("lockCursor", &SetMouseCursor::lockCursor);

  // The actions on a single kind of component name the cached base for that kind, GUIText here and
  // GUITexture for those that follow.
  reg.type<SetGUIText>(ns, "SetGUIText")
      .base<CachedComponentAction<engine::GUIText>>()
      .attributes(elements)
      .field("gameObject", &SetGUIText::gameObject, required)
      .field("text", &SetGUIText::text)
      .field("everyFrame", &SetGUIText::everyFrame);
  reg.type<SetGUITexture>(ns, "SetGUITexture")
      .base<CachedComponentAction<engine::GUITexture>>()
      .attributes(elements)
      .field("gameObject", &SetGUITexture::gameObject, required)
      .field("texture", &SetGUITexture::texture);
  reg.type<SetGUITextureAlpha>(ns, "SetGUITextureAlpha")
      .base<CachedComponentAction<engine::GUITexture>>()
      .attributes(elements)
      .field("gameObject", &SetGUITextureAlpha::gameObject, required)
      .field("alpha", &SetGUITextureAlpha::alpha, required)
      .field("everyFrame", &SetGUITextureAlpha::everyFrame);
  reg.type<SetGUITextureColor>(ns, "SetGUITextureColor")
      .base<CachedComponentAction<engine::GUITexture>>()
      .attributes(elements)
      .field("gameObject", &SetGUITextureColor::gameObject, required)
      .field("color", &SetGUITextureColor::color, required)
      .field("everyFrame", &SetGUITextureColor::everyFrame);
  // Registered directly on FsmStateAction: the element can be either of two component types, so
  // this action keeps its own cache, which is not listed as a field.
  reg.type<GUIElementHitTest>(ns, "GUIElementHitTest")
      .base<FsmStateAction>()
      .attributes(elements)
      .field("gameObject", &GUIElementHitTest::gameObject, required)
      .field("camera", &GUIElementHitTest::camera)
      .field("screenPoint", &GUIElementHitTest::screenPoint)
      .field("screenX", &GUIElementHitTest::screenX)
      .field("screenY", &GUIElementHitTest::screenY)
      .field("normalized", &GUIElementHitTest::normalized)
      .field("hitEvent", &GUIElementHitTest::hitEvent)
      .field("storeResult", &GUIElementHitTest::storeResult, store)
      .field("everyFrame", &GUIElementHitTest::everyFrame);
}

}  // namespace ludomat::actions
