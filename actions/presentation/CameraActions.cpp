/*
 * Implements the camera and visibility actions and registers them. Some change which camera is in
 * use, by tag or by enabling it; the fades work out an overlay colour on each update and paint it
 * over the screen in OnGUI. Point conversions and camera setters keep their work in DoWork, which
 * entry and update both call, and setters reach their camera through the component cache. Fades,
 * Blink and Flicker measure time with EffectTimer, which must be started on entry and advanced
 * once per update before its elapsed time is compared.
 */
#include "actions/presentation/CameraActions.h"

#include <span>
#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "core/Fsm.h"
#include "core/FsmTime.h"
#include "engine/gui/GUI.h"
#include "engine/math/Random.h"
#include "engine/math/Rect.h"
#include "engine/player/Screen.h"
#include "engine/player/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/ActionUtil.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

namespace {

// Disables `from` and enables `to`, each when present (the same camera stays enabled).
void SwitchCamera(const engine::Ref<engine::Camera>& from, const engine::Ref<engine::Camera>& to) {
  // Disabling comes first on purpose: when both references name one camera, the second line turns
  // it back on. In the other order it would end up off.
  if (from.exists()) from->setEnabled(false);
  if (to.exists()) to->setEnabled(true);
}

// The vector parameter's value, or zero when it is not given, with each given axis
// parameter replacing its component.
engine::Vector3 PointFrom(const Var<FsmVector3>& vector, const Var<FsmFloat>& x, const Var<FsmFloat>& y,
                          const Var<FsmFloat>& z) {
  // With vector (1, 2, 3) and only y given as 5, the result is (1, 5, 3). With nothing given at
  // all it is the origin.
  engine::Vector3 p = Given(vector) ? vector->Value : engine::Vector3::zero();
  if (Given(x)) p.x = x->Value;
  if (Given(y)) p.y = y->Value;
  if (Given(z)) p.z = z->Value;
  return p;
}

// The main camera; without one, an error in the machine log and the action finishes
// (also when it runs every frame).
engine::Ref<engine::Camera> MainCameraOrFinish(FsmStateAction& action) {
  // Callers must still test the returned reference and leave: Finish marks the action as done but
  // does not stop the method that is running.
  engine::Ref<engine::Camera> main = engine::Camera::main();
  if (!main.exists()) {
    action.LogError(texts::kNoMainCamera);
    action.Finish();
  }
  return main;
}

}  // namespace

// Sets up both ways of measuring, because the choice between them is made only in Advance. Blink
// and Flicker also call this after a change, to time the next interval from zero.
void EffectTimer::Start() {
  startTime = FsmClock::RealtimeSinceStartup();
  elapsed = 0.0f;
}

void EffectTimer::Advance(bool realTime) {
  // Real time is recomputed from the start mark: started at 10.0 and read at 10.4, elapsed is 0.4
  // however many calls came between. The other way adds one frame's delta per call, so a second
  // call in the same frame would count that frame twice.
  if (realTime)
    elapsed = FsmClock::RealtimeSinceStartup() - startTime;
  else
    elapsed += engine::Time::deltaTime();
}

// ---- main camera and switching ------------------------------------------------------------

void GetMainCamera::Reset() { storeGameObject = NoneVar<FsmGameObject>(); }
void GetMainCamera::OnEnter() {
  const engine::Ref<engine::Camera> main = engine::Camera::main();
  // Having no main camera is a valid answer here: an empty reference is stored and nothing is
  // logged, unlike in the point conversions.
  SetResult(storeGameObject, main.exists() ? main->gameObject() : engine::Ref<engine::GameObject>());
  Finish();
}

void SetMainCamera::Reset() { gameObject = NoneVar<FsmGameObject>(); }
void SetMainCamera::OnEnter() {
  const engine::Ref<engine::GameObject> go = Given(gameObject) ? gameObject->Value : engine::Ref<engine::GameObject>();
  // Tested before any tag is touched, so a missing object leaves the present main camera in place.
  if (go.exists()) {
    // The old main camera has to be found and untagged before the new tag is set, or the lookup
    // could return the new object. If the object is already the main camera, it loses the tag and
    // gets it straight back.
    const engine::Ref<engine::Camera> main = engine::Camera::main();
    if (main.exists()) main->gameObject()->setTag(std::string(texts::kDefaultTag));
    go->setTag(std::string(texts::kMainCameraTag));
  }
  Finish();
}

void CutToCamera::Reset() {
  camera = {};
  makeMainCamera = true;
  cutBackOnExit = false;
}
void CutToCamera::OnEnter() {
  // The camera to cut back to is this entry's: an entry that does not cut has none.
  oldCamera_ = {};
  if (!camera.exists()) {
    LogError(texts::kCutToCameraMissing);
    return;
  }
  // Read before the switch and the new tag, both of which can change what main() returns. It may
  // be empty, in which case only the new camera is switched.
  oldCamera_ = engine::Camera::main();
  SwitchCamera(oldCamera_, camera);
  if (makeMainCamera) camera->gameObject()->setTag(std::string(texts::kMainCameraTag));
  Finish();
}
void CutToCamera::OnExit() {
  // The same switch with the roles reversed. After an entry that did not cut, both references are
  // empty and nothing happens; if there was no main camera on entry, this only disables the camera
  // cut to. Tags are not touched here.
  if (cutBackOnExit) SwitchCamera(camera, oldCamera_);
}

// ---- fades --------------------------------------------------------------------------------

void CameraFadeAction::Reset() {
  color = engine::Color::black();
  time = 1.0f;
  finishEvent.reset();
  realTime = false;
}

void CameraFadeAction::StartFade(const engine::Color& first) {
  // The first colour is set along with the timer so that an OnGUI call arriving before the first
  // update draws this fade's start, not the last colour of an earlier run.
  timer_.Start();
  colorLerp_ = first;
}

// Moves the timer on and returns the progress of the fade: 0.5 s into a fade of 2 s gives 0.25.
// The value is not capped here, so the last step can be slightly above 1. Call it once per update,
// since each call advances the timer.
float CameraFadeAction::Advance() {
  timer_.Advance(realTime);
  // A time that is not positive is over at once (no division by zero).
  const float total = ValueOf(time);
  return total > 0.0f ? timer_.elapsed / total : 1.0f;
}

void CameraFadeAction::OnGUI() {
  // The GUI colour is shared by everything drawn after this, so it is saved and put back. Tinting
  // a white texture gives exactly the fade colour, and its alpha decides how much of the scene
  // shows through.
  const engine::Color saved = engine::GUI::color();
  engine::GUI::setColor(colorLerp_);
  const engine::Rect screen(0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                            static_cast<float>(engine::Screen::height()));
  engine::GUI::DrawTexture(screen, ActionUtil::WhiteTexture());
  engine::GUI::setColor(saved);
}

void CameraFadeIn::OnEnter() { StartFade(ValueOf(color)); }
void CameraFadeIn::OnUpdate() {
  // Runs from the full colour to clear, so the scene appears. Colour and time are read again on
  // each update, so variables behind them can change during the fade.
  colorLerp_ = engine::Color::Lerp(ValueOf(color), engine::Color::clear(), Advance());
  // The comparison is strict: an elapsed time exactly equal to the fade time waits for one more
  // update. With a time of 0, the first update with a positive delta ends the fade.
  if (Elapsed() > ValueOf(time)) {
    SendIfSet(*this, finishEvent);
    Finish();
  }
}

void CameraFadeOut::OnEnter() { StartFade(engine::Color::clear()); }
void CameraFadeOut::OnUpdate() {
  // The reverse of CameraFadeIn, from clear to the full colour. This action does not finish itself
  // when the time is over, so the end colour stays on screen for as long as the action keeps
  // running.
  colorLerp_ = engine::Color::Lerp(engine::Color::clear(), ValueOf(color), Advance());
  if (Elapsed() > ValueOf(time)) SendIfSet(*this, finishEvent);
}

// ---- point conversions --------------------------------------------------------------------

void ScreenToWorldPoint::Reset() {
  screenVector = NoneVar<FsmVector3>();
  screenX = NoneVar<FsmFloat>();
  screenY = NoneVar<FsmFloat>();
  // Starts as a given value, unlike x and y. PointFrom therefore replaces the z of screenVector
  // with 1 until screenZ is set to none or to another value.
  screenZ = 1.0f;
  normalized = false;
  storeWorldVector = NoneVar<FsmVector3>();
  storeWorldX = NoneVar<FsmFloat>();
  storeWorldY = NoneVar<FsmFloat>();
  storeWorldZ = NoneVar<FsmFloat>();
  everyFrame = false;
}
void ScreenToWorldPoint::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void ScreenToWorldPoint::OnUpdate() { DoWork(); }
void ScreenToWorldPoint::DoWork() {
  const engine::Ref<engine::Camera> main = MainCameraOrFinish(*this);
  if (!main.exists()) return;
  engine::Vector3 point = PointFrom(screenVector, screenX, screenY, screenZ);
  // Scaling follows PointFrom, so fractions from the vector and from the single axes are treated
  // alike: x 0.5 on a screen 1920 wide becomes 960. The z component is no screen fraction and
  // stays as it is.
  if (ValueOf(normalized)) {
    point.x *= static_cast<float>(engine::Screen::width());
    point.y *= static_cast<float>(engine::Screen::height());
  }
  const engine::Vector3 world = main->ScreenToWorldPoint(point);
  SetResult(storeWorldVector, world);
  SetResult(storeWorldX, world.x);
  SetResult(storeWorldY, world.y);
  SetResult(storeWorldZ, world.z);
}

// The normalize flag keeps its value through a reset.
void WorldToScreenPoint::Reset() {
  worldPosition = NoneVar<FsmVector3>();
  worldX = NoneVar<FsmFloat>();
  worldY = NoneVar<FsmFloat>();
  worldZ = NoneVar<FsmFloat>();
  storeScreenPoint = NoneVar<FsmVector3>();
  storeScreenX = NoneVar<FsmFloat>();
  storeScreenY = NoneVar<FsmFloat>();
  everyFrame = false;
}
void WorldToScreenPoint::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void WorldToScreenPoint::OnUpdate() { DoWork(); }
void WorldToScreenPoint::DoWork() {
  const engine::Ref<engine::Camera> main = MainCameraOrFinish(*this);
  if (!main.exists()) return;
  // With no position parameter given, the point converted is the world origin.
  engine::Vector3 screen = main->WorldToScreenPoint(PointFrom(worldPosition, worldX, worldY, worldZ));
  // Divides before any result is stored, so the vector and the single axes agree: x 960 on a
  // screen 1920 wide is stored as 0.5. The z component is left alone and is available only through
  // the vector.
  if (ValueOf(normalize)) {
    screen.x /= static_cast<float>(engine::Screen::width());
    screen.y /= static_cast<float>(engine::Screen::height());
  }
  SetResult(storeScreenPoint, screen);
  SetResult(storeScreenX, screen.x);
  SetResult(storeScreenY, screen.y);
}

// ---- camera setters -----------------------------------------------------------------------

void SetBackgroundColor::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  backgroundColor = engine::Color::black();
  everyFrame = false;
}
void SetBackgroundColor::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void SetBackgroundColor::OnUpdate() { DoWork(); }
void SetBackgroundColor::DoWork() {
  // GetCamera may be used only after UpdateCache has returned true; a target without a camera is
  // skipped quietly. The target is resolved anew on each call, so a changed one is picked up.
  if (UpdateCache(Fsm->GetOwnerDefaultTarget(gameObject.get()))) GetCamera()->setBackgroundColor(ValueOf(backgroundColor));
}

void SetCameraCullingMask::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  cullingMask.clear();
  invertMask = false;
  everyFrame = false;
}
void SetCameraCullingMask::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void SetCameraCullingMask::OnUpdate() { DoWork(); }
void SetCameraCullingMask::DoWork() {
  // The mask is rebuilt from the layer list on each call, so layer variables and the invert flag
  // can change while the action runs every frame.
  if (UpdateCache(Fsm->GetOwnerDefaultTarget(gameObject.get())))
    GetCamera()->setCullingMask(
        ActionUtil::LayerArrayToLayerMask(std::span<const Var<FsmInt>>(cullingMask), ValueOf(invertMask)));
}

void SetCameraFOV::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  fieldOfView = 50.0f;
  everyFrame = false;
}
void SetCameraFOV::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void SetCameraFOV::OnUpdate() { DoWork(); }
void SetCameraFOV::DoWork() {
  if (UpdateCache(Fsm->GetOwnerDefaultTarget(gameObject.get()))) GetCamera()->setFieldOfView(ValueOf(fieldOfView));
}

// ---- effects ------------------------------------------------------------------------------

bool RendererEffectAction::Apply(const engine::Ref<engine::GameObject>& target, bool on, bool rendererOnly) {
  // The result says whether there was a target, not whether anything changed: a target without a
  // renderer still returns true, and Blink keeps its rhythm. Without rendererOnly the whole object
  // is switched on or off, and no renderer is looked up.
  if (!target.exists()) return false;
  if (!rendererOnly)
    target->SetActive(on);
  else if (UpdateCache(target))
    GetRenderer()->setEnabled(on);
  return true;
}

void Blink::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  timeOff = 0.5f;
  timeOn = 0.5f;
  startOn = false;
  rendererOnly = true;
  realTime = false;
}

void Blink::UpdateBlinkState(bool state) {
  // When there is no target, neither the state nor the timer changes, so the elapsed time keeps
  // growing and the next update tries the same switch again.
  if (!Apply(Fsm->GetOwnerDefaultTarget(gameObject.get()), state, rendererOnly)) return;
  blinkOn_ = state;
  timer_.Start();
}

void Blink::OnEnter() {
  // Needed although UpdateBlinkState starts the timer too: without a target that method returns
  // early, and the timer would still hold the time of an earlier entry.
  timer_.Start();
  UpdateBlinkState(ValueOf(startOn));
}

void Blink::OnUpdate() {
  timer_.Advance(realTime);
  // A switch restarts the timer, so the second test normally fails in the same update: with both
  // times 0.5, on for 0.52 turns off here, and then 0 is not above 0.5. The extra 0.02 is dropped,
  // not carried into the next phase.
  if (blinkOn_ && timer_.elapsed > ValueOf(timeOn)) UpdateBlinkState(false);
  if (!blinkOn_ && timer_.elapsed > ValueOf(timeOff)) UpdateBlinkState(true);
}

void Flicker::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  frequency = 0.1f;
  amountOn = 0.5f;
  rendererOnly = true;
  realTime = false;
}

// Nothing is switched on entry: the target keeps its present look until the first interval has
// passed.
void Flicker::OnEnter() { timer_.Start(); }

void Flicker::OnUpdate() {
  const engine::Ref<engine::GameObject> target = Fsm->GetOwnerDefaultTarget(gameObject.get());
  // Leaves before the timer advances, so without real time the interval stands still while the
  // target is missing.
  if (!target.exists()) return;
  timer_.Advance(realTime);
  if (timer_.elapsed <= ValueOf(frequency)) return;
  // Each draw is independent, so the same state can come up several times running. An amount of
  // 0.5 means on about half the time; with 0 no draw lies below it and the target stays off.
  const bool on = engine::Random::Range(0.0f, 1.0f) < ValueOf(amountOn);
  Apply(target, on, rendererOnly);
  timer_.Start();
}

// ---- registration -------------------------------------------------------------------------

void RegisterCameraActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto camera = ActionCategoryAttribute(ActionCategory::Camera);
  const auto effects = ActionCategoryAttribute(ActionCategory::Effects);
  const auto required = ParamRequiredAttribute();
  // Put on the fields an action writes its results to, marking them for the editor as variables.
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);

  reg.type<GetMainCamera>(ns, "GetMainCamera")
      .base<FsmStateAction>()
      .attributes(camera)
      .field("storeGameObject", &GetMainCamera::storeGameObject, required, store);
  reg.type<SetMainCamera>(ns, "SetMainCamera")
      .base<FsmStateAction>()
      .attributes(camera)
      .field("gameObject", &SetMainCamera::gameObject, required);
  reg.type<CutToCamera>(ns, "CutToCamera")
      .base<FsmStateAction>()
      .attributes(camera)
      .field("camera", &CutToCamera::camera, required)
      .field("makeMainCamera", &CutToCamera::makeMainCamera)
      .field("cutBackOnExit", &CutToCamera::cutBackOnExit);
  // The fade fields are listed again for each fade, because the class they share is not registered
  // here; the base named is FsmStateAction.
  reg.type<CameraFadeIn>(ns, "CameraFadeIn")
      .base<FsmStateAction>()
      .attributes(camera)
      .field("color", &CameraFadeIn::color, required)
      .field("time", &CameraFadeIn::time, required)
      .field("finishEvent", &CameraFadeIn::finishEvent)
      .field("realTime", &CameraFadeIn::realTime);
  reg.type<CameraFadeOut>(ns, "CameraFadeOut")
      .base<FsmStateAction>()
      .attributes(camera)
      .field("color", &CameraFadeOut::color, required)
      .field("time", &CameraFadeOut::time, required)
      .field("finishEvent", &CameraFadeOut::finishEvent)
      .field("realTime", &CameraFadeOut::realTime);
  reg.type<ScreenToWorldPoint>(ns, "ScreenToWorldPoint")
      .base<FsmStateAction>()
      .attributes(camera)
      .field("screenVector", &ScreenToWorldPoint::screenVector)
      .field("screenX", &ScreenToWorldPoint::screenX)
      .field("screenY", &ScreenToWorldPoint::screenY)
      .field("screenZ", &ScreenToWorldPoint::screenZ)
      .field("normalized", &ScreenToWorldPoint::normalized)
      .field("storeWorldVector", &ScreenToWorldPoint::storeWorldVector, store)
      .field("storeWorldX", &ScreenToWorldPoint::storeWorldX, store)
      .field("storeWorldY", &ScreenToWorldPoint::storeWorldY, store)
      .field("storeWorldZ", &ScreenToWorldPoint::storeWorldZ, store)
      .field("everyFrame", &ScreenToWorldPoint::everyFrame);
  reg.type<WorldToScreenPoint>(ns, "WorldToScreenPoint")
      .base<FsmStateAction>()
      .attributes(camera)
      .field("worldPosition", &WorldToScreenPoint::worldPosition)
      .field("worldX", &WorldToScreenPoint::worldX)
      .field("worldY", &WorldToScreenPoint::worldY)
      .field("worldZ", &WorldToScreenPoint::worldZ)
      .field("storeScreenPoint", &WorldToScreenPoint::storeScreenPoint, store)
      .field("storeScreenX", &WorldToScreenPoint::storeScreenX, store)
      .field("storeScreenY", &WorldToScreenPoint::storeScreenY, store)
      .field("normalize", &WorldToScreenPoint::normalize)
      .field("everyFrame", &WorldToScreenPoint::everyFrame);
  reg.type<SetBackgroundColor>(ns, "SetBackgroundColor")
      .base<CachedComponentAction<engine::Camera>>()
      .attributes(camera)
      .field("gameObject", &SetBackgroundColor::gameObject, required)
      .field("backgroundColor", &SetBackgroundColor::backgroundColor, required)
      .field("everyFrame", &SetBackgroundColor::everyFrame);
  reg.type<SetCameraCullingMask>(ns, "SetCameraCullingMask")
      .base<CachedComponentAction<engine::Camera>>()
      .attributes(camera)
      .field("gameObject", &SetCameraCullingMask::gameObject, required)
      .field("cullingMask", &SetCameraCullingMask::cullingMask)
      .field("invertMask", &SetCameraCullingMask::invertMask)
      .field("everyFrame", &SetCameraCullingMask::everyFrame);
  reg.type<SetCameraFOV>(ns, "SetCameraFOV")
      .base<CachedComponentAction<engine::Camera>>()
      .attributes(camera)
      .field("gameObject", &SetCameraFOV::gameObject, required)
      .field("fieldOfView", &SetCameraFOV::fieldOfView, required)
      .field("everyFrame", &SetCameraFOV::everyFrame);
  // Blink and Flicker go into the effects category. Their registered base is the renderer cache,
  // not the RendererEffectAction class that holds Apply.
  reg.type<Blink>(ns, "Blink")
      .base<CachedComponentAction<engine::Renderer>>()
      .attributes(effects)
      .field("gameObject", &Blink::gameObject, required)
      .field("timeOff", &Blink::timeOff)
      .field("timeOn", &Blink::timeOn)
      .field("startOn", &Blink::startOn)
      .field("rendererOnly", &Blink::rendererOnly)
      .field("realTime", &Blink::realTime);
  reg.type<Flicker>(ns, "Flicker")
      .base<CachedComponentAction<engine::Renderer>>()
      .attributes(effects)
      .field("gameObject", &Flicker::gameObject, required)
      .field("frequency", &Flicker::frequency)
      .field("amountOn", &Flicker::amountOn)
      .field("rendererOnly", &Flicker::rendererOnly)
      .field("realTime", &Flicker::realTime);
}

}  // namespace ludomat::actions
