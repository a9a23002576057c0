#pragma once
// engine::RuntimeAnimatorController: the controller asset an Animator runs: parameters,
// layers, their states (speed, motion length, loop, tag, root motion, parameter curves,
// state behaviours named as assets) and transitions (conditions on the parameters, exit
// time, duration, offset, interruption), any-state transitions and a default state per
// layer. Controllers are files "<name>.controller.json" in the resources folder, in the
// format of docs/ANIMATOR_CONTROLLERS.md; Read checks a text completely (names, kinds,
// ranges, references between states) and either gives a controller whose indices all
// hold or raises AnimatorControllerError naming the place.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimatorStateInfo.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/Object.h"

namespace engine {

class AnimatorControllerError : public rt::FormatException {
 public:
  explicit AnimatorControllerError(const std::string& message) : rt::FormatException(message) {}
};

struct AnimatorControllerParameter {
  std::string name;
  std::int32_t nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  std::int32_t defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  enum class Mode : int { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
  Mode mode = Mode::If;
  std::string parameter;
  int parameterIndex = 0;
  float threshold = 0.0f;
};

struct AnimatorStateTransition {
  std::string name;  // the user name; may be empty
  std::string destination;
  int destinationIndex = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0.75f;
  // Seconds with a fixed duration, else a part of the source state's length.
  float duration = 0.25f;
  bool hasFixedDuration = true;
  float offset = 0.0f;  // the destination's normalized time at the start
  // While it runs, the destination's transitions and the any-state ones are tested.
  bool interruptible = false;
  // "From -> To", "Layer.From -> Layer.To" (From is "AnyState" for any-state ones), user name.
  std::int32_t nameHash = 0;
  std::int32_t fullPathHash = 0;
  std::int32_t userNameHash = 0;
};

// A parameter driven by the state while it plays: keys of (normalized time in the loop, value).
struct AnimatorParameterCurve {
  std::string parameter;
  int parameterIndex = 0;
  std::vector<std::pair<float, float>> keys;
  float Sample(float time) const noexcept;
};

struct AnimatorControllerState {
  std::string name;
  std::string tag;
  float speed = 1.0f;
  float length = 1.0f;
  bool loop = true;
  Vector3 rootVelocity;          // metres per second, in the object's frame
  float rootAngularSpeed = 0.0f; // degrees per second about the up axis
  std::vector<std::string> behaviours;  // asset names of StateMachineBehaviours
  std::vector<AnimatorParameterCurve> curves;
  std::vector<AnimatorStateTransition> transitions;
  std::int32_t shortNameHash = 0;
  std::int32_t fullPathHash = 0;
  std::int32_t tagHash = 0;
};

struct AnimatorControllerLayer {
  std::string name;
  float defaultWeight = 1.0f;
  bool ikPass = false;
  int defaultState = 0;
  std::vector<AnimatorControllerState> states;
  std::vector<AnimatorStateTransition> anyStateTransitions;
};

class RuntimeAnimatorController : public Object {
 public:
  static constexpr std::size_t kMaxTextSize = 4 * 1024 * 1024;
  static constexpr int kMaxDepth = 16;

  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorControllerLayer> layers;

  // Reads a controller file's text; `fileName` heads every error.
  static std::shared_ptr<RuntimeAnimatorController> Read(std::string_view text, const std::string& fileName);
  // The loader of ".controller.json" resources (kept across engine resets).
  static void InstallResourceLoader();

  // The index of the parameter with that name hash; -1 when none.
  int FindParameter(std::int32_t nameHash) const noexcept;
  bool IsCurveDriven(int parameterIndex) const noexcept;

  std::shared_ptr<Object> CloneInstance() const override { return std::make_shared<RuntimeAnimatorController>(*this); }
};

}  // namespace engine
