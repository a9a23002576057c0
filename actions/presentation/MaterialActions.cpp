/*
 * Reads, assigns and edits the materials of a renderer, switches the renderer on or off, and
 * registers these actions along with the procedural-material ones. The renderer actions resolve
 * their target with UpdateCache and leave material work to shared helpers: ChooseMaterial to read,
 * AssignMaterial to replace a slot, WriteProperty to change a property. The first two dereference
 * the renderer without a test, so the cache must be filled before they are called, while
 * WriteProperty fills it itself. Slot 0 goes through the single-material accessors; writes to
 * higher slots go through the material list, which is set back whole.
 */
#include "actions/presentation/MaterialActions.h"

#include <string>

#include "actions/ActionTexts.h"
#include "hosting/HostingTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "actions/world/WorldActionHelpers.h"
#include "core/Fsm.h"
#include "engine/math/Random.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/DesignerAttributes.h"

namespace ludomat::actions {
namespace {

// Folds a missing parameter into an empty reference, so callers have one case to handle.
// WriteProperty tests the result with exists(), while SetMaterial and SetRandomMaterial pass it on
// as the new content of the slot.
engine::Ref<engine::Material> MaterialOf(const Var<FsmMaterial>& parameter) {
  return parameter ? parameter->ValueAsMaterial().as<engine::Material>() : engine::Ref<engine::Material>();
}

// An empty result is not filtered out by SetMaterialTexture, which hands it to SetTexture like any
// other value.
engine::Ref<engine::Texture> TextureOf(const Var<FsmTexture>& parameter) {
  return parameter ? parameter->ValueAsTexture().as<engine::Texture>() : engine::Ref<engine::Texture>();
}

// The name, or the default when it is empty.
std::string NameOr(const Var<FsmString>& name, std::string_view fallback) {
  std::string text = TextOf(name);
  // The fallback is copied into a string of its own, so the result does not depend on the storage
  // behind the view.
  return text.empty() ? std::string(fallback) : text;
}

}  // namespace

// ---- shared work --------------------------------------------------------------------------

engine::Ref<engine::Material> RendererMaterialAction::ChooseMaterial(int index, bool shared) {
  // Call only after UpdateCache has returned true, since the renderer is dereferenced here
  // unchecked.
  engine::Renderer& r = *GetRenderer();
  // Slot 0 skips the bounds check, so the result is whatever the accessor returns; callers still
  // have to test it with exists().
  if (index == 0) return shared ? r.sharedMaterial() : r.material();
  // A negative index yields an empty reference, and testing it here keeps it out of the unsigned
  // cast below.
  if (index < 0) return {};
  const std::size_t i = static_cast<std::size_t>(index);
  if (shared) return i < r.sharedMaterials().size() ? r.sharedMaterials()[i] : engine::Ref<engine::Material>();
  // The size is checked against the shared list even though the other list is read, so materials()
  // is called only for an index within that size. With two materials, index 1 gives the second one
  // and index 2 gives an empty reference. This relies on both lists having the same length.
  if (i >= r.sharedMaterials().size()) return {};
  return r.materials()[i];
}

bool RendererMaterialAction::HasFirstMaterial() {
  // Also needs a filled cache. The test goes through material(), not sharedMaterial(), and a
  // failure is logged, so a caller can simply stop without reporting it again.
  if (GetRenderer()->material().exists()) return true;
  LogError(texts::kMissingMaterial);
  return false;
}

void RendererMaterialAction::AssignMaterial(int index, const engine::Ref<engine::Material>& material) {
  engine::Renderer& r = *GetRenderer();
  // Slot 0 is assigned without asking whether the renderer has any material yet, which is how
  // SetMaterial can fill an empty one.
  if (index == 0) {
    r.setMaterial(material);
    return;
  }
  // An index outside the list is ignored without a log entry; the list is never grown to fit.
  if (index < 0 || static_cast<std::size_t>(index) >= r.sharedMaterials().size()) return;
  // A slot cannot be changed on the renderer directly here: the list is copied, one entry
  // replaced, and the whole list set again. With three materials and index 2, entries 0 and 1 go
  // back as they were read. Changing only the local vector would have no effect on the renderer.
  std::vector<engine::Ref<engine::Material>> all = r.materials();
  all[static_cast<std::size_t>(index)] = material;
  r.setMaterials(std::move(all));
}

template <class Write>
void RendererMaterialAction::WriteProperty(const Var<FsmMaterial>* material,
                                           const std::shared_ptr<FsmOwnerRef>& gameObject, int index, Write&& write) {
  // A material given directly takes precedence: it is edited, and the target, the index and the
  // cache are not touched. A null pointer means the action has no material parameter at all, as
  // with SetTextureOffset; a pointer to an empty parameter falls through to the renderer in the
  // same way.
  if (material != nullptr) {
    if (const engine::Ref<engine::Material> given = MaterialOf(*material); given.exists()) {
      write(*given);
      return;
    }
  }
  // UpdateCache has to come first, because HasFirstMaterial dereferences the renderer. The first
  // slot must hold a material even when index names another one: with slot 0 empty and index 1, an
  // error is logged and nothing is written.
  if (!UpdateCache(TargetOf(*this, gameObject)) || !HasFirstMaterial()) return;
  engine::Renderer& r = *GetRenderer();
  if (index == 0) {
    write(*r.material());
    return;
  }
  // Out-of-range indices are dropped silently, in contrast to the logged error for a missing first
  // material.
  if (index < 0 || static_cast<std::size_t>(index) >= r.sharedMaterials().size()) return;
  std::vector<engine::Ref<engine::Material>> all = r.materials();
  // An empty slot is skipped, since write needs a real material to bind its reference to. The list
  // is set back afterwards in either case.
  if (all[static_cast<std::size_t>(index)].exists()) write(*all[static_cast<std::size_t>(index)]);
  r.setMaterials(std::move(all));
}

// ---- readers and assigners ----------------------------------------------------------------

void GetMaterial::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  materialIndex = 0;
  material = NoneVar<FsmMaterial>();
  getSharedMaterial = false;
}

void GetMaterial::OnEnter() {
  if (UpdateCache(TargetOf(*this, gameObject))) {
    // An out-of-range index or an empty slot gives no material, and the result variable then keeps
    // its earlier value. A state that reuses the variable therefore cannot take it as proof of
    // success.
    const engine::Ref<engine::Material> chosen = ChooseMaterial(ValueOf(materialIndex), getSharedMaterial);
    if (chosen.exists()) SetResult(material, engine::Ref<engine::Object>(chosen));
  }
  // Reached on failure too, so a missing renderer does not hold the action open.
  Finish();
}

void GetMaterialTexture::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  materialIndex = 0;
  namedTexture = std::string(texts::kDefaultTextureName);
  storedTexture = NoneVar<FsmTexture>();
  getFromSharedMaterial = false;
}

void GetMaterialTexture::OnEnter() {
  if (UpdateCache(TargetOf(*this, gameObject))) {
    const engine::Ref<engine::Material> chosen = ChooseMaterial(ValueOf(materialIndex), getFromSharedMaterial);
    // Only the material is tested before storing; the texture goes into the variable as GetTexture
    // returns it. An empty name is replaced by the default texture name first.
    if (chosen.exists())
      SetResult(storedTexture, engine::Ref<engine::Object>(chosen->GetTexture(NameOr(namedTexture, texts::kDefaultTextureName))));
  }
  Finish();
}

void SetMaterial::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  materialIndex = 0;
  material = NoneVar<FsmMaterial>();
}

void SetMaterial::OnEnter() {
  // HasFirstMaterial is not asked here, so a renderer without a first material can still be given
  // one. An empty material parameter is assigned as well and empties the slot.
  if (UpdateCache(TargetOf(*this, gameObject))) AssignMaterial(ValueOf(materialIndex), MaterialOf(material));
  Finish();
}

void SetRandomMaterial::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  materialIndex = 0;
  // Three unset entries to start with; OnEnter works from the actual size, so the list may be
  // longer or shorter.
  materials = {NoneVar<FsmMaterial>(), NoneVar<FsmMaterial>(), NoneVar<FsmMaterial>()};
}

void SetRandomMaterial::OnEnter() {
  // The empty list is ruled out first, as there would be nothing to pick from. Unlike SetMaterial,
  // this action also demands an existing first material, and logs an error without one.
  if (!materials.empty() && UpdateCache(TargetOf(*this, gameObject)) && HasFirstMaterial()) {
    // The upper bound must be exclusive, because the result indexes the list directly: three
    // entries may give 0, 1 or 2. An entry without a material can be picked too and is assigned
    // like the others.
    const int pick = engine::Random::Range(0, static_cast<std::int32_t>(materials.size()));
    AssignMaterial(ValueOf(materialIndex), MaterialOf(materials[static_cast<std::size_t>(pick)]));
  }
  Finish();
}

// ---- property writers ---------------------------------------------------------------------

void SetMaterialColor::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  materialIndex = 0;
  material = NoneVar<FsmMaterial>();
  namedColor = std::string(texts::kDefaultColorName);
  color = engine::Color::black();
  everyFrame = false;
}
// The same DoWork serves entry and update, so the parameters are read afresh on each run and
// changed variables are picked up.
void SetMaterialColor::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void SetMaterialColor::OnUpdate() { DoWork(); }
void SetMaterialColor::DoWork() {
  // Without a given colour nothing is written and the target is not even looked up.
  // SetMaterialFloat has no such test and writes whatever ValueOf yields.
  if (!Given(color)) return;
  const std::string name = NameOr(namedColor, texts::kDefaultColorName);
  // color is dereferenced directly, so this line depends on the Given test above.
  const engine::Color value = color->Value;
  // The lambda captures name and value by reference. That holds because WriteProperty runs it
  // before returning and does not keep it.
  WriteProperty(&material, gameObject, ValueOf(materialIndex), [&](engine::Material& m) { m.SetColor(name, value); });
}

void SetMaterialFloat::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  materialIndex = 0;
  material = NoneVar<FsmMaterial>();
  floatName = std::string();
  floatValue = 0.0f;
  everyFrame = false;
}
void SetMaterialFloat::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void SetMaterialFloat::OnUpdate() { DoWork(); }
void SetMaterialFloat::DoWork() {
  // There is no default name for a float property: an empty floatName is passed to SetFloat as it
  // is.
  const std::string name = TextOf(floatName);
  const float value = ValueOf(floatValue);
  WriteProperty(&material, gameObject, ValueOf(materialIndex), [&](engine::Material& m) { m.SetFloat(name, value); });
}

void SetMaterialTexture::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  materialIndex = 0;
  material = NoneVar<FsmMaterial>();
  namedTexture = std::string(texts::kDefaultTextureName);
  texture = NoneVar<FsmTexture>();
}
// Writes once and finishes; there is no everyFrame flag. An unset texture parameter is still
// written, as an empty reference.
void SetMaterialTexture::OnEnter() {
  const std::string name = NameOr(namedTexture, texts::kDefaultTextureName);
  const engine::Ref<engine::Texture> value = TextureOf(texture);
  WriteProperty(&material, gameObject, ValueOf(materialIndex), [&](engine::Material& m) { m.SetTexture(name, value); });
  Finish();
}

void SetTextureOffset::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  materialIndex = 0;
  namedTexture = std::string(texts::kDefaultTextureName);
  offsetX = 0.0f;
  offsetY = 0.0f;
  everyFrame = false;
}
void SetTextureOffset::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void SetTextureOffset::OnUpdate() { DoWork(); }
void SetTextureOffset::DoWork() {
  const std::string name = TextOf(namedTexture);
  const engine::Vector2 value(ValueOf(offsetX), ValueOf(offsetY));
  // nullptr stands for the material parameter this action does not have, so the write always goes
  // through the renderer of gameObject.
  WriteProperty(nullptr, gameObject, ValueOf(materialIndex), [&](engine::Material& m) { m.SetTextureOffset(name, value); });
}

void SetTextureScale::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  materialIndex = 0;
  namedTexture = std::string(texts::kDefaultTextureName);
  // A scale of 1 on both axes is the neutral default, just as 0 is for the offset above.
  scaleX = 1.0f;
  scaleY = 1.0f;
  everyFrame = false;
}
void SetTextureScale::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void SetTextureScale::OnUpdate() { DoWork(); }
void SetTextureScale::DoWork() {
  const std::string name = TextOf(namedTexture);
  const engine::Vector2 value(ValueOf(scaleX), ValueOf(scaleY));
  WriteProperty(nullptr, gameObject, ValueOf(materialIndex), [&](engine::Material& m) { m.SetTextureScale(name, value); });
}

// ---- visibility ---------------------------------------------------------------------------

void SetVisibility::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  toggle = false;
  visible = false;
  resetOnExit = true;
}

void SetVisibility::OnEnter() {
  if (UpdateCache(TargetOf(*this, gameObject))) {
    engine::Renderer& r = *GetRenderer();
    // The state has to be saved before setEnabled, or OnExit would restore the new value. toggle
    // decides which input counts: when true, an enabled renderer becomes disabled and visible is
    // ignored; when false, visible is applied directly.
    initialVisibility_ = r.enabled();
    r.setEnabled(ValueOf(toggle) ? !r.enabled() : ValueOf(visible));
  }
  Finish();
}

// Finish in OnEnter does not undo anything; the saved state comes back only when the state is
// left. The exists() test keeps GetRenderer from being dereferenced when no component is cached.
void SetVisibility::OnExit() {
  if (resetOnExit && cachedComponent.exists()) GetRenderer()->setEnabled(initialVisibility_);
}

// ---- procedural materials -----------------------------------------------------------------

void RebuildTextures::Reset() {
  substanceMaterial = NoneVar<FsmMaterial>();
  immediately = false;
  everyFrame = false;
}
void SetProceduralBoolean::Reset() {
  substanceMaterial = NoneVar<FsmMaterial>();
  boolProperty = std::string();
  boolValue = false;
  everyFrame = false;
}
void SetProceduralColor::Reset() {
  substanceMaterial = NoneVar<FsmMaterial>();
  colorProperty = std::string();
  colorValue = engine::Color::white();
  everyFrame = false;
}
void SetProceduralFloat::Reset() {
  substanceMaterial = NoneVar<FsmMaterial>();
  floatProperty = std::string();
  floatValue = 0.0f;
  everyFrame = false;
}
void SetProceduralVector2::Reset() {
  substanceMaterial = NoneVar<FsmMaterial>();
  // The vector actions start with both name and value unset, whereas the boolean, colour and float
  // ones start with an empty name and a concrete value.
  vectorProperty = NoneVar<FsmString>();
  vectorValue = NoneVar<FsmVector2>();
  everyFrame = false;
}
void SetProceduralVector3::Reset() {
  substanceMaterial = NoneVar<FsmMaterial>();
  vectorProperty = NoneVar<FsmString>();
  vectorValue = NoneVar<FsmVector3>();
  everyFrame = false;
}

void RegisterMaterialActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto materialCategory = ActionCategoryAttribute(ActionCategory::Material);
  const auto rendererCategory = ActionCategoryAttribute(ActionCategory::Renderer);
  const auto substance = ActionCategoryAttribute(ActionCategory::Material);
  const auto required = ParamRequiredAttribute();
  // Marks output parameters, those that an action writes its result to, such as material in
  // GetMaterial and storedTexture in GetMaterialTexture.
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);
  using Base = CachedComponentAction<engine::Renderer>;

  reg.type<GetMaterial>(ns, "GetMaterial")
      .base<Base>()
      .attributes(materialCategory)
      .field("gameObject", &GetMaterial::gameObject, required)
      .field("materialIndex", &GetMaterial::materialIndex)
      .field("material", &GetMaterial::material, required, store)
      .field("getSharedMaterial", &GetMaterial::getSharedMaterial);
  reg.type<GetMaterialTexture>(ns, "GetMaterialTexture")
      .base<Base>()
      .attributes(materialCategory)
      .field("gameObject", &GetMaterialTexture::gameObject, required)
      .field("materialIndex", &GetMaterialTexture::materialIndex)
      .field("namedTexture", &GetMaterialTexture::namedTexture)
      .field("storedTexture", &GetMaterialTexture::storedTexture, required, store)
      .field("getFromSharedMaterial", &GetMaterialTexture::getFromSharedMaterial);
  reg.type<SetMaterial>(ns, "SetMaterial")
      .base<Base>()
      .attributes(materialCategory)
      .field("gameObject", &SetMaterial::gameObject, required)
      .field("materialIndex", &SetMaterial::materialIndex)
      .field("material", &SetMaterial::material, required);
  reg.type<SetRandomMaterial>(ns, "SetRandomMaterial")
      .base<Base>()
      .attributes(materialCategory)
      .field("gameObject", &SetRandomMaterial::gameObject, required)
      .field("materialIndex", &SetRandomMaterial::materialIndex)
      .field("materials", &SetRandomMaterial::materials);
  // gameObject is not marked required here or in the float and texture writers, because a material
  // given directly makes the target unnecessary.
  reg.type<SetMaterialColor>(ns, "SetMaterialColor")
      .base<Base>()
      .attributes(materialCategory)
      .field("gameObject", &SetMaterialColor::gameObject)
      .field("materialIndex", &SetMaterialColor::materialIndex)
      .field("material", &SetMaterialColor::material)
      .field("namedColor", &SetMaterialColor::namedColor)
      .field("color", &SetMaterialColor::color, required)
      .field("everyFrame", &SetMaterialColor::everyFrame);
  reg.type<SetMaterialFloat>(ns, "SetMaterialFloat")
      .base<Base>()
      .attributes(materialCategory)
      .field("gameObject", &SetMaterialFloat::gameObject)
      .field("materialIndex", &SetMaterialFloat::materialIndex)
      .field("material", &SetMaterialFloat::material)
      .field("floatName", &SetMaterialFloat::floatName, required)
      .field("floatValue", &SetMaterialFloat::floatValue, required)
      .field("everyFrame", &SetMaterialFloat::everyFrame);
  reg.type<SetMaterialTexture>(ns, "SetMaterialTexture")
      .base<Base>()
      .attributes(materialCategory)
      .field("gameObject", &SetMaterialTexture::gameObject)
      .field("materialIndex", &SetMaterialTexture::materialIndex)
      .field("material", &SetMaterialTexture::material)
      .field("namedTexture", &SetMaterialTexture::namedTexture)
      .field("texture", &SetMaterialTexture::texture);
  // Here gameObject is required again: with no material parameter, the renderer is the only way to
  // reach a material.
  reg.type<SetTextureOffset>(ns, "SetTextureOffset")
      .base<Base>()
      .attributes(materialCategory)
      .field("gameObject", &SetTextureOffset::gameObject, required)
      .field("materialIndex", &SetTextureOffset::materialIndex)
      .field("namedTexture", &SetTextureOffset::namedTexture)
      .field("offsetX", &SetTextureOffset::offsetX, required)
      .field("offsetY", &SetTextureOffset::offsetY, required)
      .field("everyFrame", &SetTextureOffset::everyFrame);
  reg.type<SetTextureScale>(ns, "SetTextureScale")
      .base<Base>()
      .attributes(materialCategory)
      .field("gameObject", &SetTextureScale::gameObject, required)
      .field("materialIndex", &SetTextureScale::materialIndex)
      .field("namedTexture", &SetTextureScale::namedTexture)
      .field("scaleX", &SetTextureScale::scaleX, required)
      .field("scaleY", &SetTextureScale::scaleY, required)
      .field("everyFrame", &SetTextureScale::everyFrame);
  // Listed under the renderer category, since it switches the renderer itself and leaves its
  // materials alone.
  reg.type<SetVisibility>(ns, "SetVisibility")
      .base<Base>()
      .attributes(rendererCategory)
      .field("gameObject", &SetVisibility::gameObject, required)
      .field("toggle", &SetVisibility::toggle)
      .field("visible", &SetVisibility::visible)
      .field("resetOnExit", &SetVisibility::resetOnExit);

  // From here on the actions take their material as a parameter and have no gameObject, so their
  // base is FsmStateAction rather than the renderer cache.
  reg.type<RebuildTextures>(ns, "RebuildTextures")
      .base<FsmStateAction>()
      .attributes(substance)
      .field("substanceMaterial", &RebuildTextures::substanceMaterial, required)
      .field("immediately", &RebuildTextures::immediately, required)
      .field("everyFrame", &RebuildTextures::everyFrame);
  reg.type<SetProceduralBoolean>(ns, "SetProceduralBoolean")
      .base<FsmStateAction>()
      .attributes(substance)
      .field("substanceMaterial", &SetProceduralBoolean::substanceMaterial, required)
      .field("boolProperty", &SetProceduralBoolean::boolProperty, required)
      .field("boolValue", &SetProceduralBoolean::boolValue, required)
      .field("everyFrame", &SetProceduralBoolean::everyFrame);
  reg.type<SetProceduralColor>(ns, "SetProceduralColor")
      .base<FsmStateAction>()
      .attributes(substance)
      .field("substanceMaterial", &SetProceduralColor::substanceMaterial, required)
      .field("colorProperty", &SetProceduralColor::colorProperty, required)
      .field("colorValue", &SetProceduralColor::colorValue, required)
      .field("everyFrame", &SetProceduralColor::everyFrame);
  reg.type<SetProceduralFloat>(ns, "SetProceduralFloat")
      .base<FsmStateAction>()
      .attributes(substance)
      .field("substanceMaterial", &SetProceduralFloat::substanceMaterial, required)
      .field("floatProperty", &SetProceduralFloat::floatProperty, required)
      .field("floatValue", &SetProceduralFloat::floatValue, required)
      .field("everyFrame", &SetProceduralFloat::everyFrame);
  reg.type<SetProceduralVector2>(ns, "SetProceduralVector2")
      .base<FsmStateAction>()
      .attributes(substance)
      .field("substanceMaterial", &SetProceduralVector2::substanceMaterial, required)
      .field("vectorProperty", &SetProceduralVector2::vectorProperty, required)
      .field("vectorValue", &SetProceduralVector2::vectorValue, required)
      .field("everyFrame", &SetProceduralVector2::everyFrame);
  reg.type<SetProceduralVector3>(ns, "SetProceduralVector3")
      .base<FsmStateAction>()
      .attributes(substance)
      .field("substanceMaterial", &SetProceduralVector3::substanceMaterial, required)
      .field("vectorProperty", &SetProceduralVector3::vectorProperty, required)
      .field("vectorValue", &SetProceduralVector3::vectorValue, required)
      .field("everyFrame", &SetProceduralVector3::everyFrame);
}

}  // namespace ludomat::actions
