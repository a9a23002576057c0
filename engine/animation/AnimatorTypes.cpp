// The Animator's types under the engine's full names: the component, its controller
// asset, the state behaviour base, the records' enumerations and the navigation agent.

#include "engine/ai/NavMeshAgent.h"
#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/scene/ScriptableObject.h"

namespace engine::rt {

// Describes the animation enumerations, the animation classes and the navigation agent to the
// given TypeRegistry under UnityEngine names. The chains bind name strings to enumerators, data
// members or member functions. The strings stand apart from the C++ identifiers, so renaming a C++
// member leaves its registered name alone, and a new one stays out of the registry until it gets
// its own entry. The last step installs the controller's resource loader.
void RegisterAnimatorTypes(TypeRegistry& reg) {
  // The value comes from the enumerator passed next to the name, not from the order of the
  // entries. Swapping two enumerators here would still compile and give LeftFoot, for example, the
  // value of RightFoot.
  reg.type<AvatarIKGoal>("UnityEngine", "AvatarIKGoal")
      .value("LeftFoot", AvatarIKGoal::LeftFoot)
      .value("RightFoot", AvatarIKGoal::RightFoot)
      .value("LeftHand", AvatarIKGoal::LeftHand)
      .value("RightHand", AvatarIKGoal::RightHand);
  // Four of these names also occur in AvatarIKGoal, but the two are separate types, so a number
  // taken from one need not mean the same limb in the other.
  reg.type<AvatarTarget>("UnityEngine", "AvatarTarget")
      .value("Root", AvatarTarget::Root)
      .value("Body", AvatarTarget::Body)
      .value("LeftFoot", AvatarTarget::LeftFoot)
      .value("RightFoot", AvatarTarget::RightFoot)
      .value("LeftHand", AvatarTarget::LeftHand)
      .value("RightHand", AvatarTarget::RightHand);
  reg.type<AnimatorCullingMode>("UnityEngine", "AnimatorCullingMode")
      .value("AlwaysAnimate", AnimatorCullingMode::AlwaysAnimate)
      .value("CullUpdateTransforms", AnimatorCullingMode::CullUpdateTransforms)
      .value("CullCompletely", AnimatorCullingMode::CullCompletely);
  reg.type<AnimatorRecorderMode>("UnityEngine", "AnimatorRecorderMode")
      .value("Offline", AnimatorRecorderMode::Offline)
      .value("Playback", AnimatorRecorderMode::Playback)
      .value("Record", AnimatorRecorderMode::Record);
  // 24 body and face entries come first, then 30 for the fingers: two hands, five fingers, three
  // joints, named side, finger, joint, as in LeftRingDistal. LastBone is the 55th; in Unity it
  // marks the end of the range and is no bone, so code that walks these values has to leave it
  // out.
  reg.type<HumanBodyBones>("UnityEngine", "HumanBodyBones")
      .value("Hips", HumanBodyBones::Hips)
      .value("LeftUpperLeg", HumanBodyBones::LeftUpperLeg)
      .value("RightUpperLeg", HumanBodyBones::RightUpperLeg)
      .value("LeftLowerLeg", HumanBodyBones::LeftLowerLeg)
      .value("RightLowerLeg", HumanBodyBones::RightLowerLeg)
      .value("LeftFoot", HumanBodyBones::LeftFoot)
      .value("RightFoot", HumanBodyBones::RightFoot)
      .value("Spine", HumanBodyBones::Spine)
      .value("Chest", HumanBodyBones::Chest)
      .value("Neck", HumanBodyBones::Neck)
      .value("Head", HumanBodyBones::Head)
      .value("LeftShoulder", HumanBodyBones::LeftShoulder)
      .value("RightShoulder", HumanBodyBones::RightShoulder)
      .value("LeftUpperArm", HumanBodyBones::LeftUpperArm)
      .value("RightUpperArm", HumanBodyBones::RightUpperArm)
      .value("LeftLowerArm", HumanBodyBones::LeftLowerArm)
      .value("RightLowerArm", HumanBodyBones::RightLowerArm)
      .value("LeftHand", HumanBodyBones::LeftHand)
      .value("RightHand", HumanBodyBones::RightHand)
      .value("LeftToes", HumanBodyBones::LeftToes)
      .value("RightToes", HumanBodyBones::RightToes)
      .value("LeftEye", HumanBodyBones::LeftEye)
      .value("RightEye", HumanBodyBones::RightEye)
      .value("Jaw", HumanBodyBones::Jaw)
      .value("LeftThumbProximal", HumanBodyBones::LeftThumbProximal)
      .value("LeftThumbIntermediate", HumanBodyBones::LeftThumbIntermediate)
      .value("LeftThumbDistal", HumanBodyBones::LeftThumbDistal)
      .value("LeftIndexProximal", HumanBodyBones::LeftIndexProximal)
      .value("LeftIndexIntermediate", HumanBodyBones::LeftIndexIntermediate)
      .value("LeftIndexDistal", HumanBodyBones::LeftIndexDistal)
      .value("LeftMiddleProximal", HumanBodyBones::LeftMiddleProximal)
      .value("LeftMiddleIntermediate", HumanBodyBones::LeftMiddleIntermediate)
      .value("LeftMiddleDistal", HumanBodyBones::LeftMiddleDistal)
      .value("LeftRingProximal", HumanBodyBones::LeftRingProximal)
      .value("LeftRingIntermediate", HumanBodyBones::LeftRingIntermediate)
      .value("LeftRingDistal", HumanBodyBones::LeftRingDistal)
      .value("LeftLittleProximal", HumanBodyBones::LeftLittleProximal)
      .value("LeftLittleIntermediate", HumanBodyBones::LeftLittleIntermediate)
      .value("LeftLittleDistal", HumanBodyBones::LeftLittleDistal)
      .value("RightThumbProximal", HumanBodyBones::RightThumbProximal)
      .value("RightThumbIntermediate", HumanBodyBones::RightThumbIntermediate)
      .value("RightThumbDistal", HumanBodyBones::RightThumbDistal)
      .value("RightIndexProximal", HumanBodyBones::RightIndexProximal)
      .value("RightIndexIntermediate", HumanBodyBones::RightIndexIntermediate)
      .value("RightIndexDistal", HumanBodyBones::RightIndexDistal)
      .value("RightMiddleProximal", HumanBodyBones::RightMiddleProximal)
      .value("RightMiddleIntermediate", HumanBodyBones::RightMiddleIntermediate)
      .value("RightMiddleDistal", HumanBodyBones::RightMiddleDistal)
      .value("RightRingProximal", HumanBodyBones::RightRingProximal)
      .value("RightRingIntermediate", HumanBodyBones::RightRingIntermediate)
      .value("RightRingDistal", HumanBodyBones::RightRingDistal)
      .value("RightLittleProximal", HumanBodyBones::RightLittleProximal)
      .value("RightLittleIntermediate", HumanBodyBones::RightLittleIntermediate)
      .value("RightLittleDistal", HumanBodyBones::RightLittleDistal)
      .value("LastBone", HumanBodyBones::LastBone);

  reg.type<RuntimeAnimatorController>("UnityEngine", "RuntimeAnimatorController").base<engine::Object>().noFactory();
  // The constructors of StateMachineBehaviour are protected, so outside code cannot build a plain
  // one, and the type is registered without a factory. Concrete behaviours derive from it and
  // override its callbacks, which do nothing by default.
  reg.type<StateMachineBehaviour>("UnityEngine", "StateMachineBehaviour").base<ScriptableObject>().noFactory();
  // A field entry hands over a pointer to a data member, so the registry has the stored value to
  // work with and no setter. The property entries get one member function each and likewise no
  // setter. Registered names may differ from the members: controller stands for controller_.
  reg.type<Animator>("UnityEngine", "Animator")
      .base<Behaviour>()
      .field("controller", &Animator::controller_)
      .field("applyRootMotion", &Animator::applyRootMotion_)
      .field("speed", &Animator::speed_)
      .field("cullingMode", &Animator::cullingMode_)
      .field("humanBones", &Animator::humanBones)
      .property("isHuman", &Animator::isHuman)
      .property("humanScale", &Animator::humanScale)
      .property("layerCount", &Animator::layerCount)
      .property("isMatchingTarget", &Animator::isMatchingTarget);
  // Binding a pointer to a private member compiles here only if its class grants this function
  // access.
  reg.type<NavMeshAgent>("UnityEngine", "NavMeshAgent")
      .base<Behaviour>()
      .field("velocity", &NavMeshAgent::velocity_)
      .field("updatePosition", &NavMeshAgent::updatePosition_);
  // This call does not take the registry, so it changes state outside it, and it runs again
  // whenever this function is called for another registry.
  RuntimeAnimatorController::InstallResourceLoader();
}

}  // namespace engine::rt
