#pragma once
// The fixed texts of the engine's Animator: its warnings. Each is followed by the name,
// hash or number it is about.

#include <string_view>

namespace engine::texts {

// How names are joined: "Layer.State" (full path) and "From -> To" (a transition, whose
// source is "AnyState" for the any-state transitions).
inline constexpr std::string_view kAnimatorPathSeparator = ".";
inline constexpr std::string_view kAnimatorTransitionArrow = " -> ";
inline constexpr std::string_view kAnimatorAnyState = "AnyState";

inline constexpr std::string_view kAnimatorNoController = "Animator is not playing an AnimatorController: ";
inline constexpr std::string_view kAnimatorNoParameter = "Animator parameter does not exist, hash ";
inline constexpr std::string_view kAnimatorParameterType = "Animator parameter is of another type, hash ";
inline constexpr std::string_view kAnimatorNoState = "Animator state could not be found, hash ";
inline constexpr std::string_view kAnimatorNoLayer = "Animator layer index is out of range: ";
inline constexpr std::string_view kAnimatorNoBehaviour = "Animator state behaviour asset could not be found: ";
inline constexpr std::string_view kAnimatorRecordingCut = "Animator recording is limited to 10000 frames, asked for ";
inline constexpr std::string_view kAnimatorNotInPlayback = "Animator playback time can only be set in playback mode: ";

}  // namespace engine::texts
