#pragma once
// engine::Animation: the legacy animation component: the clips it can play, each as a
// state under a name, played, cross-faded, blended, queued, stopped and rewound by name.
// Once per frame, in the player's animation step, every live component advances the time
// of its playing states (by the scaled frame time times each state's speed), moves their
// fades, ends states whose wrap mode stops at the clip's end (Once and Default: disabled
// and rewound after their end pose is applied) and writes the blended pose of its states
// into the objects its clips animate. A state started during a frame is sampled at its
// start time in that frame's step and advances from the next one.
//
// Blending, per animated property: layers from the highest down take weight until a sum of
// 1 is used, each layer's states in proportion to their weights; the result is divided by
// the weight used, so one state of weight 0.5 alone still drives the property fully.
// Additive states add their weighted change since the clip's start on top. Properties that
// no playing state animates are left alone.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationBinding.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/math/WrapMode.h"
#include "engine/scene/Behaviour.h"

namespace engine {

enum class PlayMode : int { StopSameLayer = 0, StopAll = 4 };
enum class QueueMode : int { CompleteOthers = 0, PlayNow = 2 };

class Animation : public Behaviour {
 public:
  Animation() = default;
  // The copy gets states of its own, on the same clips.
  Animation(const Animation& other);

  // Adds the clip as a new state named `newName` (replacing a state of that name, at its
  // place); the state starts at time 0 with the clip's wrap mode, or the component's
  // when the clip's is Default. A missing clip adds nothing.
  void AddClip(const Ref<AnimationClip>& clip, const std::string& newName);
  // Adds the frames firstFrame..lastFrame of the clip (at its frame rate) as a new clip
  // starting at time 0; with addLoopFrame one more frame repeats the first frame's values.
  void AddClip(const Ref<AnimationClip>& clip, const std::string& newName, int firstFrame, int lastFrame,
               bool addLoopFrame = false);
  void RemoveClip(const Ref<AnimationClip>& clip);
  void RemoveClip(std::string_view name);
  // The clip of the state of that name; none when there is no such state.
  Ref<AnimationClip> GetClip(std::string_view name) const;
  // The state of that name (exact, case-sensitive); none when there is none.
  std::shared_ptr<AnimationState> operator[](std::string_view name) const;
  std::shared_ptr<AnimationState> GetState(std::string_view name) const { return (*this)[name]; }
  int GetClipCount() const noexcept { return static_cast<int>(states_.size()); }
  // The states in the order they were added.
  const std::vector<std::shared_ptr<AnimationState>>& states() const noexcept { return states_; }

  // Starts the state at full weight, without a fade, stopping the others the mode names;
  // a state already playing goes on from its time. False when there is no such state.
  bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
  // The default clip.
  bool Play(PlayMode mode = PlayMode::StopSameLayer);
  // Fades the state in over `fadeLength` seconds and the others the mode names out.
  void CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
  // Fades the state's weight to `targetWeight` over `fadeLength`; other states go on.
  void Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
  // Plays the state once the states it would stop have ended (CompleteOthers), or now.
  void PlayQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                  PlayMode mode = PlayMode::StopSameLayer);
  void CrossFadeQueued(std::string_view name, float fadeLength = 0.3f, QueueMode queue = QueueMode::CompleteOthers,
                       PlayMode mode = PlayMode::StopSameLayer);
  // Stops (and rewinds) every state, or the named one; queued plays are dropped.
  void Stop();
  void Stop(std::string_view name);
  void Rewind();
  void Rewind(std::string_view name);
  // Applies the pose of the playing states at their current times now.
  void Sample();
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;

  // The default clip (played by Play() and, with playAutomatically, when enabled first).
  const Ref<AnimationClip>& clip() const noexcept { return clip_; }
  void setClip(const Ref<AnimationClip>& value) { clip_ = value; }
  bool playAutomatically() const noexcept { return playAutomatically_; }
  void setPlayAutomatically(bool value) noexcept { playAutomatically_ = value; }
  // The wrap mode given to states of clips whose own mode is Default.
  WrapMode wrapMode() const noexcept { return wrapMode_; }
  void setWrapMode(WrapMode value) noexcept { wrapMode_ = value; }

  // ---- engine internals ----
  // One animation step of `dt` seconds.
  void Step(float dt);
  // The step of every live component (the player's animation hook).
  static void StepAll();

 protected:
  void EngineAwake() override;
  void EngineEnable() override;

 private:
  friend void rt::RegisterEngineAnimationTypes(rt::TypeRegistry& reg);

  struct Queued {
    std::string name;
    QueueMode queue = QueueMode::CompleteOthers;
    PlayMode mode = PlayMode::StopSameLayer;
    bool crossFade = false;
    float fadeLength = 0.0f;
  };
  struct ChannelSum {
    float value = 0.0f;
    float remaining = 1.0f;
    float groupWeight = 0.0f;
    float groupValue = 0.0f;
    float additive = 0.0f;
    bool touched = false;
  };

  // Stops the states the mode names beside `keep`, at once or by a fade.
  void StopOthers(const AnimationState& keep, PlayMode mode, float fadeLength);
  void Start(AnimationState& state, float weight);
  void RunQueue();
  void Bind(AnimationState& state);
  void ApplyPose();
  std::string DefaultClipName() const;

  std::vector<std::shared_ptr<AnimationState>> states_;
  WrapMode wrapMode_ = WrapMode::Default;
  Ref<AnimationClip> clip_;
  // Clips added as states when the component wakes (the scene's list).
  std::vector<Ref<AnimationClip>> animations_;
  bool playAutomatically_ = true;
  bool autoPlayed_ = false;
  std::vector<Queued> queue_;
  // The properties the states animate, shared between states animating the same one.
  std::vector<BoundProperty> channels_;
  // Each channel's value when it was bound: the base of states that only add to it.
  std::vector<float> rest_;
  std::vector<ChannelSum> sums_;
  std::vector<AnimationState*> order_;
  std::vector<AnimationState*> ending_;
  AnimationPose pose_;
};

}  // namespace engine
