/*
 * Reads and writes the colour, text and sprites of scene components as state actions, and
 * registers those actions for the editor. On entry an action looks its component up through the
 * target and stores it; the update and exit code then works on that stored reference, after
 * checking that it exists. A writer that can undo its change saves the old value before its first
 * write, since saving later would make the exit put back the new value. The colour and text
 * actions pass their work to EveryFrame::Enter and repeat it from OnUpdate, while the sprite
 * actions write once and finish.
 */
#include "actions/presentation/UiActions.h"

#include "actions/ActionTexts.h"
#include "hosting/HostingTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "actions/presentation/ColorChannels.h"
#include "actions/world/WorldActionHelpers.h"
#include "core/Fsm.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/ObjectRegistry.h"
#include "hosting/DesignerAttributes.h"

namespace ludomat::actions {
namespace {

// The component of the target; none (kept as it was, per the caller) without a target.
template <class T>
void LookUp(const FsmStateAction& action, const std::shared_ptr<FsmOwnerRef>& gameObject, engine::Ref<T>& out) {
  // Without a target, out is not assigned, so an action entered a second time still holds the
  // component of its earlier entry.
  const auto target = TargetOf(action, gameObject);
  if (target.exists()) out = target->GetComponent<T>();
}

// A null parameter gives an empty reference, which the setters below pass on as "no sprite".
engine::Ref<engine::Sprite> SpriteOf(const Var<FsmObject>& parameter) {
  return parameter ? parameter->Value.as<engine::Sprite>() : engine::Ref<engine::Sprite>();
}

}  // namespace

void UiGetGraphicColor::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  color = NoneVar<FsmColor>();
}
void UiGetGraphicColor::OnEnter() {
  // The lookup comes first because DoWork reads only the stored graphic_.
  LookUp(*this, gameObject, graphic_);
  EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); });
}
void UiGetGraphicColor::OnUpdate() { DoWork(); }
void UiGetGraphicColor::DoWork() {
  if (graphic_.exists()) SetResult(color, graphic_->color());
}

void UiSetGraphicColor::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  color = NoneVar<FsmColor>();
  red = NoneVar<FsmFloat>();
  green = NoneVar<FsmFloat>();
  blue = NoneVar<FsmFloat>();
  alpha = NoneVar<FsmFloat>();
  resetOnExit = false;
  everyFrame = false;
}
void UiSetGraphicColor::OnEnter() {
  LookUp(*this, gameObject, graphic_);
  // Saved before EveryFrame::Enter is given the work, as DoWork overwrites the colour that OnExit
  // has to put back.
  if (graphic_.exists() && ValueOf(resetOnExit)) originalColor_ = graphic_->color();
  EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); });
}
void UiSetGraphicColor::OnUpdate() { DoWork(); }
void UiSetGraphicColor::DoWork() {
  if (!graphic_.exists()) return;
  // A given color is the base for the channels; without one the graphic's present colour is, read
  // anew on each call, so a change made elsewhere during the state is kept as the starting point.
  const engine::Color start = Given(color) ? color->Value : graphic_->color();
  graphic_->setColor(ReplaceChannels(start, red, green, blue, alpha));
}
void UiSetGraphicColor::OnExit() {
  if (graphic_.exists() && ValueOf(resetOnExit)) graphic_->setColor(originalColor_);
}

void UiSetImageSprite::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  sprite = NoneVar<FsmObject>();
  resetOnExit = false;
}
void UiSetImageSprite::OnEnter() {
  LookUp(*this, gameObject, image_);
  if (image_.exists()) {
    // The old sprite has to be read before setSprite replaces it two steps on.
    if (ValueOf(resetOnExit)) originalSprite_ = image_->sprite();
    image_->setSprite(SpriteOf(sprite));
  }
  // Reached with or without an image, so a missing component does not hold the state up.
  Finish();
}
// The action has already finished by now; the stored image_ and originalSprite_ are what let the
// exit undo the entry's write.
void UiSetImageSprite::OnExit() {
  if (image_.exists() && ValueOf(resetOnExit)) image_->setSprite(originalSprite_);
}

void UiGetText::Reset() {
  text = NoneVar<FsmString>();
  everyFrame = false;
}
void UiGetText::OnEnter() {
  LookUp(*this, gameObject, text_);
  EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); });
}
void UiGetText::OnUpdate() { DoWork(); }
void UiGetText::DoWork() {
  if (text_.exists()) SetResult(text, text_->text());
}

void UiSetText::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  text = NoneVar<FsmString>();
  resetOnExit = NoneVar<FsmBool>();
  everyFrame = false;
}
void UiSetText::OnEnter() {
  LookUp(*this, gameObject, text_);
  // Taken before the first setText; later updates do not touch it, so the exit restores the text
  // from before the entry even after many writes.
  if (text_.exists() && ValueOf(resetOnExit)) originalString_ = text_->text();
  EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); });
}
void UiSetText::OnUpdate() { DoWork(); }
void UiSetText::DoWork() {
  if (text_.exists()) text_->setText(TextOf(text));
}
void UiSetText::OnExit() {
  if (text_.exists() && ValueOf(resetOnExit)) text_->setText(originalString_);
}

void SwapSingleSprite::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  // A new empty sprite, as the parameter starts.
  auto empty = std::make_shared<engine::Sprite>();
  // The cloner is set before the sprite is added to the registry and wrapped as the parameter's
  // value. Each Reset makes its own sprite, and the constructor runs Reset too, so two actions do
  // not start with a shared one.
  empty->SetCloner(engine::Object::ClonerFor<engine::Sprite>());
  engine::ObjectRegistry::Add(empty);
  spriteToSwap = FsmObject::FromRaw(engine::Ref<engine::Object>(empty));
  resetOnExit = false;
}
void SwapSingleSprite::OnEnter() {
  const auto target = TargetOf(*this, gameObject);
  if (!target.exists()) return;
  spriteRenderer_ = target->GetComponent<engine::SpriteRenderer>();
  if (!spriteRenderer_.exists()) {
    LogError(texts::kNoSpriteRenderer);
    return;
  }
  // Saved whatever resetOnExit says, so the flag can still be switched on during the state and the
  // exit has the right sprite to restore.
  originalSprite_ = spriteRenderer_->sprite();
  spriteRenderer_->setSprite(SpriteOf(spriteToSwap));
  Finish();
}
void SwapSingleSprite::OnExit() {
  if (ValueOf(resetOnExit) && spriteRenderer_.exists()) spriteRenderer_->setSprite(originalSprite_);
}

// Each field is bound under a string name of its own, so renaming a C++ member leaves the
// registered name as it is until the string is changed too.
void RegisterUiActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto ui = ActionCategoryAttribute(ActionCategory::UI);
  const auto sprite = ActionCategoryAttribute(ActionCategory::Sprite);
  const auto required = ParamRequiredAttribute();
  // Marks the parameters that receive a result, so that the editor asks for a variable; here it
  // goes on the color and text of the two getters.
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);

  reg.type<UiGetGraphicColor>(ns, "UiGetGraphicColor")
      .base<FsmStateAction>()
      .attributes(ui)
      .field("gameObject", &UiGetGraphicColor::gameObject, required)
      .field("color", &UiGetGraphicColor::color, required, store)
      .field("everyFrame", &UiGetGraphicColor::everyFrame);
  reg.type<UiSetGraphicColor>(ns, "UiSetGraphicColor")
      .base<FsmStateAction>()
      .attributes(ui)
      .field("gameObject", &UiSetGraphicColor::gameObject, required)
      .field("color", &UiSetGraphicColor::color)
      .field("red", &UiSetGraphicColor::red)
      .field("green", &UiSetGraphicColor::green)
      .field("blue", &UiSetGraphicColor::blue)
      .field("alpha", &UiSetGraphicColor::alpha)
      .field("resetOnExit", &UiSetGraphicColor::resetOnExit)
      .field("everyFrame", &UiSetGraphicColor::everyFrame);
  reg.type<UiSetImageSprite>(ns, "UiSetImageSprite")
      .base<FsmStateAction>()
      .attributes(ui)
      .field("gameObject", &UiSetImageSprite::gameObject, required)
      .field("sprite", &UiSetImageSprite::sprite, required)
      .field("resetOnExit", &UiSetImageSprite::resetOnExit);
  reg.type<UiGetText>(ns, "UiGetText")
      .base<FsmStateAction>()
      .attributes(ui)
      .field("gameObject", &UiGetText::gameObject, required)
      .field("text", &UiGetText::text, required, store)
      .field("everyFrame", &UiGetText::everyFrame);
  reg.type<UiSetText>(ns, "UiSetText")
      .base<FsmStateAction>()
      .attributes(ui)
      .field("gameObject", &UiSetText::gameObject, required)
      .field("text", &UiSetText::text)
      .field("resetOnExit", &UiSetText::resetOnExit)
      .field("everyFrame", &UiSetText::everyFrame);
  reg.type<SwapSingleSprite>(ns, "SwapSingleSprite")
      .base<FsmStateAction>()
      .attributes(sprite)
      .field("gameObject", &SwapSingleSprite::gameObject, required)
      .field("spriteToSwap", &SwapSingleSprite::spriteToSwap, required)
      .field("resetOnExit", &SwapSingleSprite::resetOnExit);
}

}  // namespace ludomat::actions
