#pragma once
// engine::Animator: the state-machine animation component. It runs a controller asset
// (RuntimeAnimatorController) once per frame, in the player's animation phase, after the
// coroutines and before LateUpdate:
//   1. per layer, in layer order: a Play or CrossFade asked for since the last frame;
//      the states advance by the scaled frame time times the animator's and the state's
//      speed; a running blend advances and ends; when no blend runs, the any-state
//      transitions and then the current state's are tested in order (conditions, exit
//      time) and the first that holds starts (its triggers are used up); parameter
//      curves drive their parameters; state behaviours get enter, update and exit calls;
//   2. root motion of the base layer (the states' velocities blended by the transition)
//      gives deltaPosition/deltaRotation and rootPosition/rootRotation, the body, the
//      avatar target and a target match; with applyRootMotion the object's transform
//      moves by the delta;
//   3. OnAnimatorMove to the object's enabled behaviours;
//   4. the IK pass: IK goals and the look-at start from the bones' poses with weight 0;
//      OnAnimatorIK(layer) for every layer with the IK pass on; then, on a humanoid map,
//      the goals, the body and the look-at move the mapped bone transforms;
//   5. a recording takes the frame.
// While playing back a recording, the state machine stands still: speed moves the playback
// time through the recorded frames, whose state records the readers answer.
//
// Names are found by hash (StringToHash: CRC-32). An unknown parameter, state or layer is
// the engine's warning and changes nothing; its readers answer 0, false or an empty record.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {

namespace rt {
class TypeRegistry;
// The Animator, its controller and records, the state behaviours, the navigation agent.
void RegisterAnimatorTypes(TypeRegistry& reg);
}  // namespace rt

class StateMachineBehaviour;
class Transform;

class Animator : public Behaviour {
 public:
  static constexpr int kMaxRecordedFrames = 10000;
  static constexpr float kNoTime = -std::numeric_limits<float>::infinity();

  Animator() = default;
  Animator(const Animator& other);
  std::shared_ptr<Object> CloneInstance() const override { return std::make_shared<Animator>(*this); }

  static std::int32_t StringToHash(std::string_view name) noexcept { return AnimatorHash(name); }

  Ref<RuntimeAnimatorController> runtimeAnimatorController() const { return controller_; }
  // Starts over on the new controller: parameters at their defaults, layers unstarted.
  void setRuntimeAnimatorController(const Ref<RuntimeAnimatorController>& controller);

  // ---- parameters ----
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(std::int32_t id) const;
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(std::int32_t id, float value);
  // Moves towards the value with a critically damped spring of that smoothing time.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    SetFloat(StringToHash(name), value, dampTime, deltaTime);
  }
  void SetFloat(std::int32_t id, float value, float dampTime, float deltaTime);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(std::int32_t id) const;
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(std::int32_t id, bool value);
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(std::int32_t id) const;
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(std::int32_t id, int value);
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(std::int32_t id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(std::int32_t id);
  bool IsParameterControlledByCurve(std::string_view name) const { return IsParameterControlledByCurve(StringToHash(name)); }
  bool IsParameterControlledByCurve(std::int32_t id) const;
  int parameterCount() const;

  // ---- playing states (carried out at the next evaluation) ----
  // Layer -1: the first layer holding the state. Normalized time kNoTime: from the start,
  // or where it is when the state already plays.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kNoTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
  }
  void Play(std::int32_t stateHash, int layer = -1, float normalizedTime = kNoTime);
  // A blend from the current state over the duration (a part of the current state's
  // length); the destination starts at the normalized time (0 for kNoTime).
  void CrossFade(std::string_view stateName, float duration, int layer = -1, float normalizedTime = kNoTime) {
    CrossFade(StringToHash(stateName), duration, layer, normalizedTime);
  }
  void CrossFade(std::int32_t stateHash, float duration, int layer = -1, float normalizedTime = kNoTime);

  float speed() const noexcept { return speed_; }
  void setSpeed(float value) noexcept { speed_ = value; }

  int layerCount() const;
  std::string GetLayerName(int layer) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
  bool IsInTransition(int layer) const;

  // ---- recording and playback ----
  // Records up to frameCount frames (0: up to the engine's maximum; more is cut to it).
  void StartRecording(int frameCount);
  void StopRecording();
  void StartPlayback();
  void StopPlayback();
  AnimatorRecorderMode recorderMode() const noexcept { return recorderMode_; }
  // The animator's times of the first and the last frame in the buffer (-1 when empty).
  float recorderStartTime() const noexcept { return recorderStartTime_; }
  float recorderStopTime() const noexcept { return recorderStopTime_; }
  float playbackTime() const noexcept { return playbackTime_; }
  // Kept within the recorded times; only in playback mode.
  void setPlaybackTime(float value);

  // ---- root motion, body and targets ----
  bool applyRootMotion() const noexcept { return applyRootMotion_; }
  void setApplyRootMotion(bool value) noexcept { applyRootMotion_ = value; }
  Vector3 deltaPosition() const noexcept { return deltaPosition_; }
  Quaternion deltaRotation() const noexcept { return deltaRotation_; }
  Vector3 rootPosition() const noexcept { return rootPosition_; }
  void setRootPosition(const Vector3& value) noexcept { rootPosition_ = value; }
  Quaternion rootRotation() const noexcept { return rootRotation_; }
  void setRootRotation(const Quaternion& value) noexcept { rootRotation_ = value; }
  Vector3 bodyPosition() const noexcept { return bodyPosition_; }
  void setBodyPosition(const Vector3& value) noexcept { bodyPosition_ = value; bodySet_ = true; }
  Quaternion bodyRotation() const noexcept { return bodyRotation_; }
  void setBodyRotation(const Quaternion& value) noexcept { bodyRotation_ = value; bodySet_ = true; }
  // The target's pose at that normalized time of the current state, after the next evaluation.
  void SetTarget(AvatarTarget target, float targetNormalizedTime);
  Vector3 targetPosition() const noexcept { return targetPosition_; }
  Quaternion targetRotation() const noexcept { return targetRotation_; }
  // Warps the root motion of the current state so that the body part reaches the pose at
  // the target normalized time, between the start and the target times.
  void MatchTarget(const Vector3& matchPosition, const Quaternion& matchRotation, AvatarTarget targetBodyPart,
                   const MatchTargetWeightMask& weightMask, float startNormalizedTime, float targetNormalizedTime = 1.0f);
  void InterruptMatchTarget(bool completeMatch = true);
  bool isMatchingTarget() const noexcept { return match_.active; }

  // ---- IK (meant for the IK pass) ----
  Vector3 GetIKPosition(AvatarIKGoal goal) const;
  void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
  Quaternion GetIKRotation(AvatarIKGoal goal) const;
  void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
  float GetIKPositionWeight(AvatarIKGoal goal) const;
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  float GetIKRotationWeight(AvatarIKGoal goal) const;
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  void SetLookAtPosition(const Vector3& position) noexcept { lookAt_.position = position; }
  void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                       float clampWeight = 0.5f);
  Vector3 lookAtPosition() const noexcept { return lookAt_.position; }
  float lookAtWeight() const noexcept { return lookAt_.weight; }

  // ---- humanoid rig ----
  // A humanoid map: bone paths below the animator's object, by HumanBodyBones number.
  bool isHuman() const noexcept { return !humanBones.empty(); }
  float humanScale() const noexcept { return isHuman() ? humanScale_ : 1.0f; }
  // The mapped bone; none on a generic rig or for a bone the map leaves empty.
  Ref<Transform> GetBoneTransform(HumanBodyBones bone);
  float pivotWeight() const noexcept { return pivotWeight_; }
  Vector3 pivotPosition() const noexcept { return pivotPosition_; }
  float gravityWeight() const noexcept { return gravityWeight_; }
  float feetPivotActive() const noexcept { return feetPivotActive_; }
  void setFeetPivotActive(float value) noexcept { feetPivotActive_ = value; }
  bool layersAffectMassCenter() const noexcept { return layersAffectMassCenter_; }
  void setLayersAffectMassCenter(bool value) noexcept { layersAffectMassCenter_ = value; }
  bool stabilizeFeet() const noexcept { return stabilizeFeet_; }
  void setStabilizeFeet(bool value) noexcept { stabilizeFeet_ = value; }
  float leftFeetBottomHeight() const noexcept { return leftFeetBottomHeight_; }
  float rightFeetBottomHeight() const noexcept { return rightFeetBottomHeight_; }
  AnimatorCullingMode cullingMode() const noexcept { return cullingMode_; }
  void setCullingMode(AnimatorCullingMode value) noexcept { cullingMode_ = value; }

  // One evaluation over `deltaTime` seconds (the player calls it with Time.deltaTime).
  void Evaluate(float deltaTime);

  // Scene-file settings.
  std::vector<std::string> humanBones;

 protected:
  void EngineEnable() override;

 private:
  friend void rt::RegisterAnimatorTypes(rt::TypeRegistry& reg);

  struct Parameter {
    float f = 0.0f;
    int i = 0;
    bool b = false;
    float velocity = 0.0f;  // of the damped float
  };
  struct Request {
    bool pending = false;
    bool crossFade = false;
    int state = -1;
    float duration = 0.0f;
    float normalizedTime = kNoTime;
  };
  struct LayerRun {
    int current = -1;
    float currentTime = 0.0f;
    int next = -1;
    float nextTime = 0.0f;
    // The running blend: a controller transition (or none for a cross-fade).
    const AnimatorStateTransition* transition = nullptr;
    bool anyState = false;
    float elapsed = 0.0f;
    float duration = 0.0f;
    float weight = 1.0f;
    Request request;
  };
  struct Goal {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
  };
  struct LookAt {
    Vector3 position;
    float weight = 0.0f, body = 0.0f, head = 1.0f, eyes = 0.0f, clamp = 0.5f;
  };
  struct Match {
    bool active = false;
    int layerState = -1;
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    AvatarTarget part = AvatarTarget::Root;
    Vector3 positionWeight;
    float rotationWeight = 0.0f;
    float start = 0.0f, end = 1.0f;
  };
  struct Frame {
    float time = 0.0f;
    struct Layer {
      AnimatorStateInfo current, next;
      AnimatorTransitionInfo transition;
      bool inTransition = false;
    };
    std::vector<Layer> layers;
  };

  const RuntimeAnimatorController* Controller() const noexcept;
  int ParameterIndex(std::int32_t id, AnimatorControllerParameterType kind, bool warn) const;
  // The run value of the parameter at that index of the controller (its default before the
  // run values are made).
  Parameter ParameterValue(int index) const;
  bool LayerOk(int layer) const;
  const AnimatorControllerState* StateOf(int layer, int state) const;
  void Restart();
  void ResolveBones();
  void ResolveBehaviours();
  void RequestState(std::int32_t stateHash, int layer, float normalizedTime, bool crossFade, float duration);

  void EvaluateLayer(int layerIndex, float dt);
  void EnterState(int layerIndex, int state, float normalizedTime);
  void StartTransition(int layerIndex, int destination, float offset, float seconds,
                       const AnimatorStateTransition* transition, bool anyState);
  void EndTransition(int layerIndex);
  bool TestTransitions(int layerIndex, int source, float before, float after);
  bool Holds(const AnimatorStateTransition& t, bool exitTimeReached);
  void CallBehaviours(int layerIndex, int state, int which);
  AnimatorStateInfo InfoOf(int layerIndex, int state, float time) const;

  void RootMotion(float dt);
  Vector3 PartPosition(AvatarTarget part) const;
  void IkPass();
  void ApplyIk();
  void Record();
  const Frame* PlaybackFrame() const;

  Ref<RuntimeAnimatorController> controller_;
  std::vector<Parameter> parameters_;
  std::vector<LayerRun> layers_;
  std::vector<std::vector<std::vector<Ref<StateMachineBehaviour>>>> behaviours_;  // layer, state
  std::vector<Ref<Transform>> bones_;
  bool bonesResolved_ = false;
  bool behavioursResolved_ = false;

  float speed_ = 1.0f;
  float time_ = 0.0f;
  bool applyRootMotion_ = true;
  AnimatorCullingMode cullingMode_ = AnimatorCullingMode::AlwaysAnimate;
  float feetPivotActive_ = 1.0f;
  bool layersAffectMassCenter_ = false;
  bool stabilizeFeet_ = false;
  float humanScale_ = 1.0f;

  Vector3 deltaPosition_;
  Quaternion deltaRotation_ = Quaternion::identity();
  Vector3 rootPosition_;
  Quaternion rootRotation_ = Quaternion::identity();
  Vector3 bodyPosition_;
  Quaternion bodyRotation_ = Quaternion::identity();
  bool bodySet_ = false;
  bool targetAsked_ = false;
  AvatarTarget target_ = AvatarTarget::Root;
  float targetTime_ = 0.0f;
  Vector3 targetPosition_;
  Quaternion targetRotation_ = Quaternion::identity();
  Match match_;
  float pivotWeight_ = 0.0f;
  Vector3 pivotPosition_;
  float gravityWeight_ = 0.0f;
  float leftFeetBottomHeight_ = 0.0f;
  float rightFeetBottomHeight_ = 0.0f;

  Goal goals_[4];
  LookAt lookAt_;
  bool inIkPass_ = false;
  float lastBaseTime_ = 0.0f;

  AnimatorRecorderMode recorderMode_ = AnimatorRecorderMode::Offline;
  int recordLimit_ = 0;
  std::vector<Frame> recorded_;
  float recorderStartTime_ = -1.0f;
  float recorderStopTime_ = -1.0f;
  float playbackTime_ = -1.0f;
};

}  // namespace engine
