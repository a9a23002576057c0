#pragma once
// The records and enumerations of the engine's state-machine animation (Animator): the
// state and transition records that the Animator answers per layer, and the numbered
// goals, targets, bones and modes of its humanoid and playback side.

#include <cstdint>
#include <string_view>

#include "engine/math/Vector3.h"

namespace engine {

// The name hashes used by the Animator: CRC-32 of the text's bytes, as a signed int.
std::int32_t AnimatorHash(std::string_view text) noexcept;

struct AnimatorStateInfo {
  std::int32_t fullPathHash = 0;  // "Layer.State"
  std::int32_t shortNameHash = 0;  // "State"
  std::int32_t pathHash = 0;       // the same as the full path (no sub-state machines)
  float normalizedTime = 0.0f;     // whole loops plus the part of the current one
  float length = 0.0f;             // seconds of one loop at speed 1
  float speed = 0.0f;
  float speedMultiplier = 0.0f;
  std::int32_t tagHash = 0;
  bool loop = false;

  // The text's hash equals the full path, short name or path hash.
  bool IsName(std::string_view name) const noexcept;
  bool IsTag(std::string_view tag) const noexcept;
};

struct AnimatorTransitionInfo {
  std::int32_t fullPathHash = 0;  // "Layer.From -> Layer.To"
  std::int32_t userNameHash = 0;  // the name the controller gives the transition
  std::int32_t nameHash = 0;      // "From -> To"
  float normalizedTime = 0.0f;    // 0 at the start, 1 at the end of the blend
  bool anyState = false;

  bool IsName(std::string_view name) const noexcept;
  bool IsUserName(std::string_view name) const noexcept;
};

enum class AvatarIKGoal : int { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
enum class AvatarTarget : int { Root = 0, Body = 1, LeftFoot = 2, RightFoot = 3, LeftHand = 4, RightHand = 5 };
enum class AnimatorCullingMode : int { AlwaysAnimate = 0, CullUpdateTransforms = 1, CullCompletely = 2 };
enum class AnimatorRecorderMode : int { Offline = 0, Playback = 1, Record = 2 };
enum class AnimatorControllerParameterType : int { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

enum class HumanBodyBones : int {
  Hips = 0, LeftUpperLeg, RightUpperLeg, LeftLowerLeg, RightLowerLeg, LeftFoot, RightFoot, Spine, Chest, Neck,
  Head, LeftShoulder, RightShoulder, LeftUpperArm, RightUpperArm, LeftLowerArm, RightLowerArm, LeftHand, RightHand,
  LeftToes, RightToes, LeftEye, RightEye, Jaw,
  LeftThumbProximal, LeftThumbIntermediate, LeftThumbDistal, LeftIndexProximal, LeftIndexIntermediate,
  LeftIndexDistal, LeftMiddleProximal, LeftMiddleIntermediate, LeftMiddleDistal, LeftRingProximal,
  LeftRingIntermediate, LeftRingDistal, LeftLittleProximal, LeftLittleIntermediate, LeftLittleDistal,
  RightThumbProximal, RightThumbIntermediate, RightThumbDistal, RightIndexProximal, RightIndexIntermediate,
  RightIndexDistal, RightMiddleProximal, RightMiddleIntermediate, RightMiddleDistal, RightRingProximal,
  RightRingIntermediate, RightRingDistal, RightLittleProximal, RightLittleIntermediate, RightLittleDistal,
  LastBone
};

// Which parts of a matched target's position (per axis) and rotation count.
struct MatchTargetWeightMask {
  Vector3 positionXYZWeight;
  float rotationWeight = 0.0f;
  MatchTargetWeightMask(const Vector3& position, float rotation) : positionXYZWeight(position), rotationWeight(rotation) {}
};

}  // namespace engine
