#pragma once
// Quaternion actions: rotations from angles, directions and other rotations, on the shared
// base QuaternionBaseAction, which lets each run at entry only or every frame in the
// update, the late update or the fixed update (it asks the machine for fixed updates in
// its preprocess hook when it needs them). All rotation arithmetic is the engine's.
// Parameters and every frame start at their reset values, as a scene file's readable
// action starts from them.

#include <cstdint>
#include <memory>

#include "actions/foundation/CompareHelpers.h"
#include "core/FsmEvent.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/math/Quaternion.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

// Where a quaternion action repeats its work when every frame is on.
enum class QuaternionUpdateKind : std::int32_t { Update = 0, FixedUpdate = 1, LateUpdate = 2 };

class QuaternionBaseAction : public FsmStateAction {
 public:
  bool everyFrame = false;
  QuaternionUpdateKind updateKind = QuaternionUpdateKind::Update;

  // Every frame in the fixed update makes the machine handle fixed updates.
  void OnPreprocess() override;
};

// The hooks of the quaternion actions over D::DoWork(): once at entry (finishing unless
// every frame), then in the pass the update kind names.
template <class D>
class QuaternionAction : public QuaternionBaseAction {
 public:
  void OnEnter() override {
    static_cast<D&>(*this).DoWork();
    if (!everyFrame) Finish();
  }
  void OnUpdate() override {
    if (updateKind == QuaternionUpdateKind::Update) static_cast<D&>(*this).DoWork();
  }
  void OnLateUpdate() override {
    if (updateKind == QuaternionUpdateKind::LateUpdate) static_cast<D&>(*this).DoWork();
  }
  void OnFixedUpdate() override {
    if (updateKind == QuaternionUpdateKind::FixedUpdate) static_cast<D&>(*this).DoWork();
  }
};

class QuaternionAngleAxis final : public QuaternionAction<QuaternionAngleAxis> {
 public:
  QuaternionAngleAxis() { everyFrame = true; }
  Var<FsmFloat> angle;
  Var<FsmVector3> axis;
  Var<FsmQuaternion> storedResult;
  void Reset() override;
  void DoWork();
};

class QuaternionEuler final : public QuaternionAction<QuaternionEuler> {
 public:
  QuaternionEuler() { everyFrame = true; }
  Var<FsmVector3> eulerAngles;
  Var<FsmQuaternion> storedResult;
  void Reset() override;
  void DoWork();
};

class GetQuaternionEulerAngles final : public QuaternionAction<GetQuaternionEulerAngles> {
 public:
  GetQuaternionEulerAngles() { everyFrame = true; }
  Var<FsmQuaternion> quaternion;
  Var<FsmVector3> storedEulerAngles;
  void Reset() override;
  void DoWork();
};

class GetQuaternionFromRotation final : public QuaternionAction<GetQuaternionFromRotation> {
 public:
  Var<FsmVector3> fromDirection;
  Var<FsmVector3> toDirection;
  Var<FsmQuaternion> storedResult;
  void Reset() override;
  void DoWork();
};

// first * second: rotates by second first.
class GetQuaternionMultipliedByQuaternion final : public QuaternionAction<GetQuaternionMultipliedByQuaternion> {
 public:
  Var<FsmQuaternion> first;
  Var<FsmQuaternion> second;
  Var<FsmQuaternion> storedResult;
  void Reset() override;
  void DoWork();
};

class GetQuaternionMultipliedByVector final : public QuaternionAction<GetQuaternionMultipliedByVector> {
 public:
  Var<FsmQuaternion> quaternion;
  Var<FsmVector3> vector;
  Var<FsmVector3> storedResult;
  void Reset() override;
  void DoWork();
};

class QuaternionInverse final : public QuaternionAction<QuaternionInverse> {
 public:
  QuaternionInverse() { everyFrame = true; }
  Var<FsmQuaternion> rotation;
  Var<FsmQuaternion> storedResult;
  void Reset() override;
  void DoWork();
};

class QuaternionLerp final : public QuaternionAction<QuaternionLerp> {
 public:
  QuaternionLerp() { everyFrame = true; }
  Var<FsmQuaternion> from = NoneVar<FsmQuaternion>();
  Var<FsmQuaternion> to = NoneVar<FsmQuaternion>();
  Var<FsmFloat> amount = 0.5f;
  Var<FsmQuaternion> storedResult;
  void Reset() override;
  void DoWork();
};

class QuaternionSlerp final : public QuaternionAction<QuaternionSlerp> {
 public:
  QuaternionSlerp() { everyFrame = true; }
  Var<FsmQuaternion> from = NoneVar<FsmQuaternion>();
  Var<FsmQuaternion> to = NoneVar<FsmQuaternion>();
  Var<FsmFloat> amount = 0.1f;
  Var<FsmQuaternion> storedResult;
  void Reset() override;
  void DoWork();
};

// At most maximumDegrees per run (not scaled by the frame time).
class QuaternionRotateTowards final : public QuaternionAction<QuaternionRotateTowards> {
 public:
  QuaternionRotateTowards() { everyFrame = true; }
  Var<FsmQuaternion> from = NoneVar<FsmQuaternion>();
  Var<FsmQuaternion> to = NoneVar<FsmQuaternion>();
  Var<FsmFloat> maximumDegrees = 10.0f;
  Var<FsmQuaternion> storedResult;
  void Reset() override;
  void DoWork();
};

// The up direction defaults to +Y when it is not given.
class QuaternionLookRotation final : public QuaternionAction<QuaternionLookRotation> {
 public:
  QuaternionLookRotation() { everyFrame = true; }
  Var<FsmVector3> viewDirection;
  Var<FsmVector3> upDirection = NoneVar<FsmVector3>();
  Var<FsmQuaternion> storedResult;
  void Reset() override;
  void DoWork();
};

// Equal when |dot| > 0.999999, so q and -q (the same rotation) are equal.
class QuaternionCompare final : public QuaternionAction<QuaternionCompare> {
 public:
  Var<FsmQuaternion> first = NoneVar<FsmQuaternion>();
  Var<FsmQuaternion> second = NoneVar<FsmQuaternion>();
  Var<FsmBool> equal;
  std::shared_ptr<FsmEvent> equalEvent;
  std::shared_ptr<FsmEvent> notEqualEvent;
  void Reset() override;
  void DoWork();
};

// Per component: filtered := filtered * (1 - k) + q * k; then q := filtered (not
// renormalised). The filtered value is taken at entry.
class QuaternionLowPassFilter final : public QuaternionAction<QuaternionLowPassFilter> {
 public:
  QuaternionLowPassFilter() { everyFrame = true; }
  Var<FsmQuaternion> quaternion;
  Var<FsmFloat> filteringFactor = 0.1f;
  void Reset() override;
  void OnEnter() override;
  void DoWork();

 private:
  engine::Quaternion filtered_;
};

// Registers the update-kind enumeration, the abstract base and the actions.
void RegisterQuaternionActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
