#pragma once
// Kinetra: the tween engine's component, one per running tween on the animated object.
//
// KinetraLaunch registers an argument table and adds the component; it wakes at once
// (or when its inactive object is activated), takes the newest table naming its object
// and reads it. Its start routine waits the delay, sends `onstart`, settles conflicts
// with the object's other tweens, generates the start and end values and binds the
// applier; every frame step (Update, or FixedUpdate for an object with a Rigidbody)
// applies the eased value, sends `onupdate` and advances the progress, one frame behind
// the clock: a tween of T seconds at a fixed delta runs ceil(T / delta) update frames
// and completes on the next. At completion it snaps to the nearer end, applies once more
// and loops, ping-pongs or disposes itself, then sends `oncomplete`.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/player/IEnumerator.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "tween/KinetraArgs.h"
#include "tween/KinetraEasing.h"
#include "tween/KinetraPath.h"
#include "tween/KinetraTypes.h"

namespace engine {
class AudioClip;
class AudioSource;
class Texture;
class Texture2D;
class GameObject;
class Rigidbody;
namespace rt {
class TypeRegistry;
}
}  // namespace engine

namespace ludomat::tween {

class Kinetra;
using KinetraApplyDelegate = void (Kinetra::*)();

class Kinetra : public engine::MonoBehaviour {
 public:
  using GameObjectRef = engine::Ref<engine::GameObject>;

  // --- launch -------------------------------------------------------------------------
  // Completes the table (a generated `id`, the `target` when absent), registers it at the
  // front of the registry and adds a tween component to the target, which reads it
  // within this call. A missing target logs an error and registers nothing.
  static void KinetraLaunch(const engine::Ref<engine::GameObject>& target, const ArgsPtr& args);

  // --- launch operations: a full form (target, table) and a short form each ----------
  // The full forms clean the caller's table and launch a new one; a table whose values
  // are of the wrong kind logs an engine error and launches nothing.
  static void KinetraMoveTo(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraMoveTo(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraMoveFrom(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraMoveFrom(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraMoveAdd(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraMoveAdd(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraMoveBy(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraMoveBy(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraScaleTo(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraScaleTo(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraScaleFrom(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraScaleFrom(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraScaleAdd(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraScaleAdd(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraScaleBy(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraScaleBy(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraRotateTo(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraRotateTo(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraRotateFrom(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraRotateFrom(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraRotateAdd(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraRotateAdd(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraRotateBy(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraRotateBy(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraLookTo(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraLookTo(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraLookFrom(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraLookFrom(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraShakePosition(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraShakePosition(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraShakeScale(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraShakeScale(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraShakeRotation(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraShakeRotation(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraPunchPosition(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraPunchPosition(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraPunchRotation(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraPunchRotation(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraPunchScale(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraPunchScale(const GameObjectRef& target, const engine::Vector3& value, float time);
  static void KinetraColorTo(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraColorTo(const GameObjectRef& target, const engine::Color& color, float time);
  static void KinetraColorFrom(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraColorFrom(const GameObjectRef& target, const engine::Color& color, float time);
  static void KinetraFadeTo(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraFadeTo(const GameObjectRef& target, float alpha, float time);
  static void KinetraFadeFrom(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraFadeFrom(const GameObjectRef& target, float alpha, float time);
  static void KinetraAudioTo(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraAudioTo(const GameObjectRef& target, float volume, float pitch, float time);
  static void KinetraAudioFrom(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraAudioFrom(const GameObjectRef& target, float volume, float pitch, float time);
  static void KinetraPlaySoundOnce(const GameObjectRef& target, const ArgsPtr& args);
  static void KinetraPlaySoundOnce(const GameObjectRef& target, const engine::Ref<engine::AudioClip>& clip, float delay);
  static void KinetraValueTo(const GameObjectRef& target, const ArgsPtr& args);
  // A move by nothing in no time: it completes on its second frame.
  static void KinetraWarmUp(const GameObjectRef& target);

  // --- camera fade: one screen-covering GUITexture overlay that colour tweens fade ------
  static engine::Ref<engine::Texture2D> KinetraCameraTexture(const engine::Color& color);
  // The new fade object; none (and nothing changed) while one exists.
  static GameObjectRef KinetraCameraFadeAdd(const engine::Ref<engine::Texture>& texture, int depth);
  static GameObjectRef KinetraCameraFadeAdd(const engine::Ref<engine::Texture>& texture);
  static GameObjectRef KinetraCameraFadeAdd();
  static void KinetraCameraFadeDepth(int depth);
  static void KinetraCameraFadeSwap(const engine::Ref<engine::Texture>& texture);
  static void KinetraCameraFadeDestroy();
  // The live fade object, or none.
  static GameObjectRef KinetraCameraFadeObject();
  // Colour tweens of the fade object; without one they log an error and start nothing.
  static void KinetraCameraFadeTo(const ArgsPtr& args);
  static void KinetraCameraFadeTo(float amount, float time);
  static void KinetraCameraFadeFrom(const ArgsPtr& args);
  static void KinetraCameraFadeFrom(float amount, float time);

  // --- gizmo drawing: lines between points, and the curve through them (20 segments a
  // point); the handles forms draw nothing and log one error a segment ------------------
  using PointList = std::span<const engine::Vector3>;
  using TransformList = std::span<const engine::Ref<engine::Transform>>;
  static void KinetraDrawLine(PointList points, const engine::Color& color = KinetraDefaults::color);
  static void KinetraDrawLine(TransformList points, const engine::Color& color = KinetraDefaults::color);
  static void KinetraDrawLineGizmos(PointList points, const engine::Color& color = KinetraDefaults::color);
  static void KinetraDrawLineGizmos(TransformList points, const engine::Color& color = KinetraDefaults::color);
  static void KinetraDrawLineHandles(PointList points, const engine::Color& color = KinetraDefaults::color);
  static void KinetraDrawLineHandles(TransformList points, const engine::Color& color = KinetraDefaults::color);
  static void KinetraDrawPath(PointList points, const engine::Color& color = KinetraDefaults::color);
  static void KinetraDrawPath(TransformList points, const engine::Color& color = KinetraDefaults::color);
  static void KinetraDrawPathGizmos(PointList points, const engine::Color& color = KinetraDefaults::color);
  static void KinetraDrawPathGizmos(TransformList points, const engine::Color& color = KinetraDefaults::color);
  static void KinetraDrawPathHandles(PointList points, const engine::Color& color = KinetraDefaults::color);
  static void KinetraDrawPathHandles(TransformList points, const engine::Color& color = KinetraDefaults::color);

  // --- control (by object, object and children, type, name, or scene-wide) -------------
  // A type text matches a tween whose type word followed by its method word begins with
  // it, letter case ignored (the empty text matches every tween); names match exactly.
  // A missing object logs an error and does nothing.
  static void KinetraStop();
  static void KinetraStop(const GameObjectRef& target, bool children = false);
  static void KinetraStopByType(std::string_view type);
  static void KinetraStopByType(const GameObjectRef& target, std::string_view type, bool children = false);
  static void KinetraStopByName(const std::optional<std::string>& name);
  static void KinetraStopByName(const GameObjectRef& target, const std::optional<std::string>& name,
                                bool children = false);
  static void KinetraPause();
  static void KinetraPause(const GameObjectRef& target, bool children = false);
  static void KinetraPauseByType(const GameObjectRef& target, std::string_view type, bool children = false);
  static void KinetraPauseByType(std::string_view type);
  static void KinetraResume();
  static void KinetraResume(const GameObjectRef& target, bool children = false);
  static void KinetraResumeByType(const GameObjectRef& target, std::string_view type, bool children = false);
  static void KinetraResumeByType(std::string_view type);
  static std::int32_t KinetraCount();
  static std::int32_t KinetraCountByType(std::string_view type);
  static std::int32_t KinetraCount(const GameObjectRef& target);
  static std::int32_t KinetraCount(const GameObjectRef& target, std::string_view type);
  // Whether the joined words begin with the type text (letter case ignored).
  static bool KinetraTypeMatches(std::string_view type, std::string_view method, std::string_view text);

  // --- engine messages ----------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnEnable() override;

  // Routines started and stopped by name.
  std::shared_ptr<engine::IEnumerator> KinetraDelayRoutine();
  std::shared_ptr<engine::IEnumerator> KinetraRestartRoutine();

  // Removes its table from the registry and destroys the component (at the end of the
  // frame); from then on it takes no more frame steps.
  void KinetraDispose();
  // The pause step: the remaining delay is reduced by the time already waited and the
  // delay routine stopped (once: pausing a paused tween changes nothing), then the
  // component is disabled. Resuming is enabling it again.
  void KinetraPauseTween();
  void KinetraResumeTween();

  // --- state, read by the control operations and tests -----------------------------------
  const std::string& id() const noexcept { return id_; }
  const std::string& type() const noexcept { return type_; }
  const std::string& method() const noexcept { return method_; }
  const std::string& name() const noexcept override { return name_; }
  bool hasName() const noexcept { return hasName_; }
  float time() const noexcept { return time_; }
  float delay() const noexcept { return delay_; }
  float delayStart() const noexcept { return delayStart_; }
  float percentage() const noexcept { return percentage_; }
  bool running() const noexcept { return running_; }
  bool paused() const noexcept { return paused_; }
  bool reversed() const noexcept { return reversed_; }
  bool physics() const noexcept { return physics_; }
  bool disposed() const noexcept { return disposed_; }
  EaseKind easeKind() const noexcept { return easeKind_; }
  LoopKind loopKind() const noexcept { return loopKind_; }
  engine::Space space() const noexcept { return space_; }
  ColorProperty colorProperty() const noexcept { return colorProperty_; }
  bool isLocal() const noexcept { return isLocal_; }
  bool realTime() const noexcept { return realTime_; }
  const ArgsPtr& arguments() const noexcept { return arguments_; }
  KinetraEasingDelegate easing() const noexcept { return easing_; }
  bool hasApply() const noexcept { return apply_ != nullptr; }

  // --- generators and appliers (one row of the dispatch table each) -------------------
  void KinetraGenerateFloatTargets();
  void KinetraGenerateVector2Targets();
  void KinetraGenerateVector3Targets();
  void KinetraGenerateColorValueTargets();
  void KinetraGenerateRectTargets();
  void KinetraGenerateMoveToTargets();
  void KinetraGenerateMoveToPathTargets();
  void KinetraApplyFloatTargets();
  void KinetraApplyVector2Targets();
  void KinetraApplyVector3Targets();
  void KinetraApplyColorValueTargets();
  void KinetraApplyRectTargets();
  void KinetraApplyMoveToTargets();
  void KinetraApplyMoveToPathTargets();
  void KinetraGenerateColorToTargets();
  void KinetraGenerateAudioToTargets();
  void KinetraGenerateSoundTargets();
  void KinetraGenerateMoveByTargets();
  void KinetraGenerateScaleToTargets();
  void KinetraGenerateScaleByTargets();
  void KinetraGenerateScaleAddTargets();
  void KinetraGenerateRotateToTargets();
  void KinetraGenerateRotateAddTargets();
  void KinetraGenerateRotateByTargets();
  void KinetraGenerateLookToTargets();
  void KinetraGenerateShakePositionTargets();
  void KinetraGenerateShakeScaleTargets();
  void KinetraGenerateShakeRotationTargets();
  void KinetraGeneratePunchPositionTargets();
  void KinetraGeneratePunchRotationTargets();
  void KinetraGeneratePunchScaleTargets();
  void KinetraApplyColorToTargets();
  void KinetraApplyAudioToTargets();
  void KinetraApplySoundTargets();
  void KinetraApplyMoveByTargets();
  void KinetraApplyScaleTargets();
  void KinetraApplyRotateToTargets();
  void KinetraApplyRotateAddTargets();
  void KinetraApplyLookToTargets();
  void KinetraApplyShakePositionTargets();
  void KinetraApplyShakeScaleTargets();
  void KinetraApplyShakeRotationTargets();
  void KinetraApplyPunchPositionTargets();
  void KinetraApplyPunchRotationTargets();
  void KinetraApplyPunchScaleTargets();
  // The target slots, for tests and tools.
  const std::vector<engine::Vector3>& vector3Targets() const noexcept { return vector3Targets_; }
  const std::vector<std::vector<engine::Color>>& colorTargets() const noexcept { return colorTargets_; }

 private:
  friend void RegisterKinetraTypes(engine::rt::TypeRegistry& reg);

  engine::IEnumeratorTask StartRoutineTask();
  engine::IEnumeratorTask DelayRoutineTask();
  engine::IEnumeratorTask RestartRoutineTask();
  // False (and the tween disposed, the error logged) when the table cannot be read.
  bool KinetraReadArgs();
  void KinetraStartTween();
  void KinetraResolveConflicts();
  void KinetraGenerateTargets();
  void KinetraUpdateTween();
  void KinetraUpdatePercentage();
  void KinetraCompleteTween();
  void KinetraLoopTween();
  // Sends the callback of that index (0 start, 1 update, 2 complete).
  void KinetraInvokeCallback(int callback);
  void Step();
  void Apply();
  float Ease(float start, float end) const { return easing_(start, end, percentage_); }
  engine::Vector3 Ease(const engine::Vector3& start, const engine::Vector3& end) const;
  // Runs a generator; a bad table value logs and disposes.
  template <class F>
  void Guarded(F body);
  void ApplySpeed(float distance);
  void PhysicsBefore();
  void PhysicsAfter();
  void TurnBefore();
  void TurnAfter();
  // Shared parts of the generators.
  void ShakeOrPunchAmount();
  engine::Vector3 AmountOrAxes(engine::Vector3 base, bool multiply) const;
  // Translates in `space`, turned to `startRotation` meanwhile when a look target turns
  // the object every frame.
  void TranslateKeepingLook(const engine::Vector3& by, const engine::Vector3& startRotation);
  void WriteColor(std::size_t column);

  std::string id_;
  std::string type_;
  std::string method_;
  EaseKind easeKind_ = KinetraDefaults::easeKind;
  float time_ = 0.0f;
  float delay_ = 0.0f;
  LoopKind loopKind_ = LoopKind::None;
  bool running_ = false;
  bool paused_ = false;
  std::string name_;
  bool hasName_ = false;
  float elapsed_ = 0.0f;
  float percentage_ = 0.0f;
  float delayStart_ = 0.0f;
  bool isLocal_ = false;
  bool restarting_ = false;
  bool reversed_ = false;
  bool delayResumed_ = false;
  bool physics_ = false;
  ArgsPtr arguments_;
  engine::Space space_ = KinetraDefaults::space;
  KinetraEasingDelegate easing_ = nullptr;
  KinetraApplyDelegate apply_ = nullptr;
  engine::Ref<engine::AudioSource> audioSource_;
  std::vector<engine::Vector3> vector3Targets_;
  std::vector<engine::Vector2> vector2Targets_;
  std::vector<std::vector<engine::Color>> colorTargets_;
  std::vector<float> floatTargets_;
  std::vector<engine::Rect> rectTargets_;
  std::unique_ptr<KinetraSpline> pathSpline_;
  engine::Vector3 beforeApply_;
  engine::Vector3 afterApply_;
  ColorProperty colorProperty_ = KinetraDefaults::colorProperty;
  float realTimeMark_ = 0.0f;
  bool realTime_ = false;
  // Set once disposed: a disposed tween is gone for every purpose but being removed.
  bool disposed_ = false;
  // The delay routine ran to its end (a pause stops it before).
  bool delayCompleted_ = false;
  bool idRead_ = false;
  engine::Transform* transform_ = nullptr;
  engine::Ref<engine::Rigidbody> body_;
};

void RegisterKinetraTypes(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::tween
