#pragma once
// Audio actions: play, pause, stop and mute a target's AudioSource, change its clip, loop
// flag, pitch and volume, play clips at a position without a source of one's own (a
// temporary source), pick a clip at random by weight, and set the listener's volume.
// Only AudioPlay follows the sound it started: it finishes, with its finished event, once
// the source has stopped playing. Nothing is stopped or undone when the state is left.

#include <memory>
#include <vector>

#include "actions/foundation/CachedComponentAction.h"
#include "core/FsmEvent.h"
#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

class AudioPlay final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmFloat> volume;
  Var<FsmObject> oneShotClip;
  std::shared_ptr<FsmEvent> finishedEvent;
  AudioPlay() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::AudioSource> source_;
};

class AudioPause final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  AudioPause() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class AudioStop final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  AudioStop() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class AudioMute final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmBool> mute;
  AudioMute() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class SetAudioClip final : public CachedComponentAction<engine::AudioSource> {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmObject> audioClip;
  SetAudioClip() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class SetAudioLoop final : public CachedComponentAction<engine::AudioSource> {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmBool> loop;
  SetAudioLoop() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class SetAudioPitch final : public CachedComponentAction<engine::AudioSource> {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmFloat> pitch;
  bool everyFrame = false;
  SetAudioPitch() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSet();
};

class SetAudioVolume final : public CachedComponentAction<engine::AudioSource> {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmFloat> volume;
  bool everyFrame = false;
  SetAudioVolume() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSet();
};

class SetGameVolume final : public FsmStateAction {
 public:
  Var<FsmFloat> volume;
  bool everyFrame = false;
  SetGameVolume() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
};

class PlaySound final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmVector3> position;
  Var<FsmObject> clip;
  Var<FsmFloat> volume = 1.0f;
  PlaySound() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class PlayRandomSound final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmVector3> position;
  std::vector<engine::Ref<engine::AudioClip>> audioClips;
  std::vector<Var<FsmFloat>> weights;
  Var<FsmFloat> volume = 1.0f;
  PlayRandomSound() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

void RegisterAudioActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
