#pragma once
// Camera and effect actions: finding, switching and tagging cameras, fading the screen
// from or to a colour (a full-screen quad drawn in the action's GUI hook, so the machine
// needs a GUI host), converting points between screen and world space through the main
// camera, camera setters, and Blink / Flicker, which switch an object or only its
// renderer on and off over time.
//
// The timed actions (fades, Blink, Flicker) advance by the scaled frame time, or with
// their real-time option by the kit clock, which keeps running at a time scale of 0.

#include <memory>
#include <vector>

#include "actions/foundation/CachedComponentAction.h"
#include "actions/foundation/CompareHelpers.h"
#include "core/FsmEvent.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Ref.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

using EventPtr = std::shared_ptr<FsmEvent>;

// The timed actions' clock: the start reading of the kit clock and the seconds elapsed
// since, summed from scaled frame times or, in real time, read from the kit clock.
struct EffectTimer {
  float startTime = 0.0f;
  float elapsed = 0.0f;
  void Start();
  void Advance(bool realTime);
};

// ---- main camera and switching ------------------------------------------------------------

// Stores the main camera's game object, or none when there is no main camera.
class GetMainCamera final : public FsmStateAction {
 public:
  Var<FsmGameObject> storeGameObject = NoneVar<FsmGameObject>();
  void Reset() override;
  void OnEnter() override;
};

// Tags the object "MainCamera"; the current main camera's object becomes "Untagged".
class SetMainCamera final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObject = NoneVar<FsmGameObject>();
  void Reset() override;
  void OnEnter() override;
};

// Disables the main camera and enables the given one (optionally tagging it as the main
// camera); with cut back on exit the exit hook switches back to the camera that was main.
// Without a camera it logs an error and stays active doing nothing.
class CutToCamera final : public FsmStateAction {
 public:
  engine::Ref<engine::Camera> camera;
  bool makeMainCamera = true;
  bool cutBackOnExit = false;
  void Reset() override;
  void OnEnter() override;
  void OnExit() override;

 private:
  engine::Ref<engine::Camera> oldCamera_;
};

// ---- fades --------------------------------------------------------------------------------

// The fades' shared timer and drawing: the colour drawn over the whole screen in the GUI
// hook with the white texture, GUI.color saved and restored around it.
class CameraFadeAction : public FsmStateAction {
 public:
  Var<FsmColor> color = engine::Color::black();
  Var<FsmFloat> time = 1.0f;
  EventPtr finishEvent;
  bool realTime = false;

  void Reset() override;
  void OnGUI() override;

  // The colour the GUI hook draws now.
  engine::Color DrawnColor() const noexcept { return colorLerp_; }

 protected:
  // Starts the timer and sets the first colour drawn.
  void StartFade(const engine::Color& first);
  // Advances the timer; the interpolation fraction (1 for a time that is not positive).
  float Advance();
  float Elapsed() const noexcept { return timer_.elapsed; }

  EffectTimer timer_;
  engine::Color colorLerp_;
};

// From the colour to transparent black over the time; finishes (after sending its event)
// in the first update past the time, and no longer draws.
class CameraFadeIn final : public CameraFadeAction {
 public:
  void OnEnter() override;
  void OnUpdate() override;
};

// From transparent black to the colour over the time; never finishes: it keeps covering
// the screen and sends its event in every update past the time until the state is left.
class CameraFadeOut final : public CameraFadeAction {
 public:
  void OnEnter() override;
  void OnUpdate() override;
};

// ---- point conversions through the main camera --------------------------------------------

// Screen point (pixels from the bottom left, z the distance in front of the camera; with
// normalized, x and y as fractions of the screen) to a world point.
class ScreenToWorldPoint final : public FsmStateAction {
 public:
  Var<FsmVector3> screenVector = NoneVar<FsmVector3>();
  Var<FsmFloat> screenX = NoneVar<FsmFloat>();
  Var<FsmFloat> screenY = NoneVar<FsmFloat>();
  Var<FsmFloat> screenZ = 1.0f;
  Var<FsmBool> normalized = false;
  Var<FsmVector3> storeWorldVector = NoneVar<FsmVector3>();
  Var<FsmFloat> storeWorldX = NoneVar<FsmFloat>();
  Var<FsmFloat> storeWorldY = NoneVar<FsmFloat>();
  Var<FsmFloat> storeWorldZ = NoneVar<FsmFloat>();
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

// World point to screen pixels from the bottom left (with normalize, fractions of the
// screen), z the depth in front of the camera.
class WorldToScreenPoint final : public FsmStateAction {
 public:
  Var<FsmVector3> worldPosition = NoneVar<FsmVector3>();
  Var<FsmFloat> worldX = NoneVar<FsmFloat>();
  Var<FsmFloat> worldY = NoneVar<FsmFloat>();
  Var<FsmFloat> worldZ = NoneVar<FsmFloat>();
  Var<FsmVector3> storeScreenPoint = NoneVar<FsmVector3>();
  Var<FsmFloat> storeScreenX = NoneVar<FsmFloat>();
  Var<FsmFloat> storeScreenY = NoneVar<FsmFloat>();
  Var<FsmBool> normalize = false;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

// ---- camera setters -----------------------------------------------------------------------

class SetBackgroundColor final : public CachedComponentAction<engine::Camera> {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmColor> backgroundColor = engine::Color::black();
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

// The layers' bits, optionally inverted; no bit at all gives every layer but layer 2.
class SetCameraCullingMask final : public CachedComponentAction<engine::Camera> {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  std::vector<Var<FsmInt>> cullingMask;
  Var<FsmBool> invertMask = false;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

class SetCameraFOV final : public CachedComponentAction<engine::Camera> {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmFloat> fieldOfView = 50.0f;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

// ---- effects ------------------------------------------------------------------------------

// Shared by Blink and Flicker: switching the target (the whole object, or only its
// renderer) and the timer.
class RendererEffectAction : public CachedComponentAction<engine::Renderer> {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();

 protected:
  // Switches the target on or off; false (nothing changed) when it is missing.
  bool Apply(const engine::Ref<engine::GameObject>& target, bool on, bool rendererOnly);

  EffectTimer timer_;
};

// On for time on, off for time off, starting with start on; the object is left as it
// was last set when the state is left.
class Blink final : public RendererEffectAction {
 public:
  Var<FsmFloat> timeOff = 0.5f;
  Var<FsmFloat> timeOn = 0.5f;
  Var<FsmBool> startOn = false;
  bool rendererOnly = true;
  bool realTime = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

  bool IsOn() const noexcept { return blinkOn_; }

 private:
  void UpdateBlinkState(bool state);
  bool blinkOn_ = false;
};

// Every frequency seconds draws a random number in [0, 1] and switches the target on
// when it is below amount on, off otherwise.
class Flicker final : public RendererEffectAction {
 public:
  Var<FsmFloat> frequency = 0.1f;
  Var<FsmFloat> amountOn = 0.5f;
  bool rendererOnly = true;
  bool realTime = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
};

void RegisterCameraActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
